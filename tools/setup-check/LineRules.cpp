// setup-check: the script's lines as the document reads them: the layout of sections and lines,
// key lines and their values, placeholders, and the list sections.
#include "CheckerImpl.h"
#include "MessageTable.h"
#include "funcs/SetFunc.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"

namespace check::detail {

// Covers the numbered diskette sections as well as the fixed names. CheckLayout asks this before
// IsKeySection, so a name that passed both would be checked as a list.
bool IsListSection(const std::string& name) {
    return ini::IsListSectionName(name) || rules::DisketteNumber(name) > 0;
}

// Needs info_ to hold one entry for each line of the document, in the same order. A header's case
// looks ahead over its body and has it checked from there.
void Checker::CheckLayout() {
    const std::vector<std::string>& lines = doc_.GetLines();
    std::string lastSection;
    for (size_t n = 0; n < lines.size(); ++n) {
        const int i = static_cast<int>(n);
        const std::string& line = lines[n];
        const ini::LineInfo& li = info_[n];
        switch (li.role) {
            // Nothing to report for these by themselves: Body lines are checked from their header,
            // and SecondBody lines fall into the line range that the SecondHeader finding gives.
            case ini::LineRole::Empty:
            case ini::LineRole::SecondBody:
            case ini::LineRole::Body:
                break;
            case ini::LineRole::Outside: {
                const std::string trimmed = ini::Trim(line);
                if (trimmed.empty() || trimmed[0] == ';') break;
                // Tested before endedBy, so an indented header behind a blank line is reported as
                // a header that is never found and not as a stray line.
                if (trimmed[0] == '[') {
                    Error(i, msg::IndentedHeader, {Q(trimmed)});
                } else if (li.endedBy >= 0) {
                    Error(i, msg::BehindBlankLine, {N(li.endedBy + 1), U(lastSection)});
                } else {
                    Error(i, msg::OutsideSection);
                }
                break;
            }
            case ini::LineRole::SecondHeader: {
                size_t end = n + 1;
                while (end < lines.size() && info_[end].role == ini::LineRole::SecondBody) ++end;
                lastSection = ini::HeaderName(line);
                Error(i, msg::SecondSection, {Q(line), N(li.firstHeader + 1), N(n + 1), N(end)});
                break;
            }
            case ini::LineRole::Header: {
                const std::string name = ini::HeaderName(line);
                lastSection = name;
                size_t end = n + 1;
                while (end < lines.size() && info_[end].role == ini::LineRole::Body) ++end;
                // back() needs a line that is not empty, so the Header role must not be given to
                // an empty line. A mere blank behind the "]" counts as a tail too, and then the
                // body is not checked at all.
                if (line.back() != ']') {
                    // For "[Dateien] x" close is 8, and substr(1, 7) gives "Dateien". Without any
                    // "]" the name is all that follows the "[".
                    const size_t close = line.find(']');
                    const std::string meant =
                        close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
                    Error(i, msg::HeaderTail, {U(meant)});
                    // Later findings about lines behind a blank line then name the section as this
                    // finding does.
                    lastSection = meant;
                } else if (IsListSection(name)) {
                    CheckListSection(name, i, static_cast<int>(end));
                } else if (IsKeySection(name)) {
                    for (size_t k = n + 1; k < end; ++k) CheckKeyLine(name, i, static_cast<int>(k));
                } else {
                    Error(i, msg::UnknownSection, {U(name)});
                }
                break;
            }
        }
    }
}

// The tests run from the line's form to its key and then its value, and each one returns after its
// finding. CheckValue therefore sees only the line that the key search itself would pick.
void Checker::CheckKeyLine(const std::string& section, int header, int i) {
    const std::string& line = doc_.GetLines()[static_cast<size_t>(i)];
    const std::string trimmed = ini::Trim(line);
    if (trimmed.empty() || trimmed[0] == ';') return;
    if (trimmed[0] == '[') {
        Error(i, msg::IndentedHeaderInKeys, {Q(trimmed)});
        return;
    }
    if (line.find('=') == std::string::npos || line[0] == '=') {
        Error(i, msg::NoKey);
        return;
    }
    const std::string key = doc_.KeyOf(line);
    const std::string bare = ini::Trim(key);
    if (bare != key) {
        // The trimmed key is looked up only to tell which default takes effect. For an unknown key
        // the added clause stays empty.
        const KeyInfo* meant = FindKeyInfo(section, bare);
        const std::string def = meant ? std::string(meant->defaultValue) : std::string();
        const std::string defaultApplies =
            meant ? Fill(T("; es gilt der Vorgabewert \"{1}\"", "; the default \"{1}\" applies"),
                         {U(def)})
                  : "";
        Error(i, msg::BlankAroundKey, {Q(key), U(bare), defaultApplies});
        return;
    }
    const KeyInfo* keyInfo = FindKeyInfo(section, key);
    if (!keyInfo) {
        Error(i, msg::UnknownKey, {U(section), U(key)});
        return;
    }
    int start = header;
    const int found = doc_.FindKeyFrom(start, key);
    if (found != i) {
        Error(i, msg::DuplicateKey, {U(key), N(found + 1)});
        return;
    }
    CheckValue(*keyInfo, doc_.ValueOf(line), i);
}

void Checker::CheckValue(const KeyInfo& info, const std::string& value, int i) {
    // An empty value passes for every kind, and the cases below may rely on value[0].
    if (value.empty()) return;
    const std::string def = info.defaultValue;
    switch (info.kind) {
        case ini::KeyKind::Flag:
            if (value != "0" && value != "1")
                Error(i, msg::Flag, {Q(value), def});
            return;
        case ini::KeyKind::Choice: {
            // The wizard compares ignoring letter case, as it does key names.
            const std::string upper = AnsiUpperCase(value);
            std::string names, choices = info.choices;
            bool known = false;
            // The "<=" keeps an empty choice at the end: for "a|" the second round starts at 2,
            // the size of the string, and yields "". The loop runs on after a match, but names is
            // used only when there is none.
            for (size_t start = 0; start <= choices.size();) {
                size_t end = choices.find('|', start);
                if (end == std::string::npos) end = choices.size();
                const std::string name = choices.substr(start, end - start);
                known = known || AnsiUpperCase(name) == upper;
                names += (names.empty() ? "\"" : ", \"") + name + "\"";
                start = end + 1;
            }
            if (!known) Error(i, msg::Choice, {Q(value), names, def});
            return;
        }
        case ini::KeyKind::Url: {
            const std::string upper = AnsiUpperCase(value);
            const size_t scheme = upper.rfind("HTTP://", 0) == 0 ? 7 : upper.rfind("HTTPS://", 0) == 0 ? 8 : 0;
            if (scheme == 0 || value.size() == scheme || value.find_first_of(" \t") != std::string::npos)
                Error(i, msg::Url, {Q(value)});
            return;
        }
        case ini::KeyKind::Number: {
            int number = 0;
            if (!text::ParseInt32(value, number, true))
                Error(i, msg::Number, {Q(value), def});
            return;
        }
        case ini::KeyKind::Folder:
        case ini::KeyKind::Text:
            if (IsBlank(value[0]))
                Error(i, msg::BlankInValue);
            if (info.kind == ini::KeyKind::Folder) {
                CheckPlaceholders(value, i, value);
            } else {
                // Looks at the first pair of marks only. In "a@@B@@c" at is 1 and close is 4, so
                // the token is the five characters "@@B@@". An unknown token is ordinary text here
                // and gives no finding.
                const size_t at = value.find("@@");
                const size_t close = at == std::string::npos ? at : value.find("@@", at + 2);
                if (close != std::string::npos &&
                    IsKnownPlaceholder(value.substr(at, close + 2 - at)))
                    Error(i, msg::PlaceholderNotExpanded,
                          {U(info.key), U(value.substr(at, close + 2 - at))});
            }
            return;
    }
}

// The last parameter is the text quoted in the finding; callers that check part of a line pass
// that part. A "@@" without a closing partner ends the search without a finding.
void Checker::CheckPlaceholders(const std::string& value, int i, const std::string& what) {
    std::vector<std::string> tokens;
    size_t at = value.find("@@");
    // Only the first two tokens are ever reported.
    while (at != std::string::npos && tokens.size() < 2) {
        const size_t close = value.find("@@", at + 2);
        if (close == std::string::npos) break;
        tokens.push_back(value.substr(at, close + 2 - at));
        // Going on behind the closing marks keeps them from opening a token: "@@A@@B@@C@@" gives
        // "@@A@@" and "@@C@@", never "@@B@@".
        at = value.find("@@", close + 2);
    }
    if (tokens.empty()) return;
    if (!IsKnownPlaceholder(tokens[0]))
        Error(i, msg::UnknownPlaceholder, {U(tokens[0]), Q(what)});
    if (tokens.size() > 1)
        Error(i, msg::SecondPlaceholder, {U(tokens[1]), Q(what)});
}

// Gives indexes into GetLines(), in script order, and an empty result when the section is not
// found. Lines without a key are included, so callers have to sort them out.
std::vector<int> Checker::ListedLines(const std::string& section) {
    std::vector<int> result;
    const int header = doc_.FindSection(section);
    if (header < 0) return result;
    const auto& lines = doc_.GetLines();
    for (size_t i = static_cast<size_t>(header) + 1; i < lines.size(); ++i) {
        const std::string trimmed = ini::Trim(lines[i]);
        // The trimmed line is tested, so indentation cannot hide what ends the body.
        if (ini::EndsBody(trimmed)) break;
        if (trimmed[0] == ';') continue;
        result.push_back(static_cast<int>(i));
    }
    return result;
}

// A list section as the wizard reads it: ReadSection lists its items (each line trimmed), then
// each value is read by its item.
void Checker::CheckListSection(const std::string& section, int header, int end) {
    const auto& lines = doc_.GetLines();
    // The first line of each item, for items listed twice.
    std::vector<int> keyed;
    for (int line : ListedLines(section)) {
        const std::string item = ItemAt(line);
        if (!item.empty()) keyed.push_back(line);
    }
    // The index numbers positions in keyed, not script lines, so a result of First has to go
    // through keyed to become a line.
    const NameIndex items(keyed.size(), [&](size_t k) { return ItemAt(keyed[k]); });
    int endedAt = -1;
    for (int i = header + 1; i < end; ++i) {
        const std::string& line = lines[static_cast<size_t>(i)];
        const std::string trimmed = ini::Trim(line);
        // Once the list has ended, the remaining lines are only reported as unread; their items
        // and values are not looked at.
        if (endedAt >= 0) {
            if (!trimmed.empty() && trimmed[0] != ';')
                Error(i, msg::BehindListEnd, {N(endedAt + 1), U(section)});
            continue;
        }
        if (trimmed.empty()) {
            endedAt = i;
            continue;
        }
        if (trimmed[0] == '[') {
            Error(i, msg::IndentedHeaderEndsList, {Q(trimmed), U(section)});
            endedAt = i;
            continue;
        }
        if (trimmed[0] == ';') continue;
        if (trimmed.find('=') == std::string::npos || trimmed[0] == '=') {
            Error(i, msg::NoKeyInList);
            continue;
        }
        // Taken from the trimmed line, so leading blanks are gone, but a blank before the "="
        // stays part of the item and is reported below.
        const std::string item = doc_.KeyOf(trimmed);
        int start = header;
        const int found = doc_.FindKeyFrom(start, item);
        if (found < 0) {
            Error(i, msg::IndentedItem, {Q(item)});
        }
        // First must find the item here, since its result is used as an index unchecked. That
        // holds as long as this loop and ListedLines stop at the same line and read items alike.
        const int first = keyed[static_cast<size_t>(items.First(item))];
        if (first != i)
            Error(i, msg::DuplicateItem, {Q(item), N(first + 1)});
        if (ini::Trim(item) != item)
            Error(i, msg::BlankAroundItem, {Q(item)});
        const std::string value = found >= 0 ? doc_.ValueOf(lines[static_cast<size_t>(found)]) : "";
        if (found == i && !value.empty() && IsBlank(value[0]))
            Error(i, msg::BlankInValue);
        // Only the line that supplies the value is checked, so a repeated item does not report the
        // same value twice.
        if (found == i) CheckListValue(section, item, value, i);
    }
}

// The value of a list's item by what the list holds.
void Checker::CheckListValue(const std::string& section, const std::string& item,
                             const std::string& value, int i) {
    if (SameName(section, "Auswahl")) {
        // Without a ";" find gives npos and the whole value is the flag; "1;2" gives the flag "1".
        const std::string flag = value.substr(0, value.find(';'));
        if (!flag.empty() && flag != "0" && flag != "1")
            Error(i, msg::ModuleFlag, {Q(flag)});
        const int code = ModuleFilePlatform(value);
        if (code != 0 && code != 1 && code != 2 && code != -1)
            Error(i, msg::ModulePlatform, {std::to_string(code)});
        else if (code == -1)
            Note(i, msg::ModulePlatformNoNumber, {Q(value.substr(value.find(';') + 1))});
    } else if (SameName(section, "Dateien")) {
        CheckPlaceholders(value, i, value);
    } else if (rules::DisketteNumber(section) > 0) {
        if (!value.empty())
            Note(i, msg::DisketteValue);
    } else if (SameName(section, "ShortCuts")) {
        CheckPlaceholders(item, i, item);
        // Only the part behind the first comma is searched for placeholders; a value without a
        // comma has no such part.
        const size_t comma = value.find(',');
        if (comma != std::string::npos)
            CheckPlaceholders(value.substr(comma + 1), i, value.substr(comma + 1));
    } else if (SameName(section, "Starten")) {
        CheckPlaceholders(item.substr(0, item.find(',')), i, item.substr(0, item.find(',')));
        int number = 0;
        if (!value.empty() && !text::ParseInt32(value, number, true))
            Error(i, msg::StartNumber, {Q(value)});
    }
}

}  // namespace check::detail
