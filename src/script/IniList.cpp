// TIniList: reads and writes keys in an INI document held as lines.
#include "script/IniList.h"

#include <cstdint>

#include "platform/Platform.h"
#include "script/IniText.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"

// Keeps the document in lines_ and the lookup tables over those lines in index_. A read turns
// section and key into a line number through FindSection and FindKeyFrom, then cuts the value out
// of that line. A write finds its place the same way, changes lines_ and then reports the change
// to index_ or clears it; a change to lines_ without that step would leave the tables pointing at
// the wrong lines. A new document holds one comment line.
TIniList::TIniList() : lines_{"; NoTitle"} {}

TIniList::~TIniList() = default;

bool TIniList::Load() {
    if (FileName.empty()) return false;
    SetFileData(platform::ReadWholeFile(platform::Current().Files(), FileName));
    return true;
}

void TIniList::SetFileData(std::string data) {
    // Code page 1252, or with a byte-order mark UTF-8 or UTF-16; the document holds UTF-8.
    MarkedTextToUtf8(data);
    SetText(data);
}

bool TIniList::Save() {
    if (FileName.empty()) return false;
    platform::WriteWholeFile(platform::Current().Files(), FileName, FileText(GetText()));
    return true;
}

const std::vector<std::string>& TIniList::GetLines() const { return lines_; }

// The tables describe the lines that were just replaced, so they are dropped with them.
void TIniList::SetLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    index_.Clear();
}

void TIniList::SetText(const std::string& text) {
    SetLines(ini::SplitLines(text.data(), text.size()));
}

std::string TIniList::GetText() const {
    size_t size = 0;
    // The 2 is the CR LF that the loop below puts after each line, the last one included. Line
    // ends are not kept by the document, so a text that came with lone LFs leaves with CR LF.
    for (const auto& line : lines_) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string TIniList::KeyOf(const std::string& line) const { return ini::KeyOf(line, Separator); }

std::string TIniList::ValueOf(const std::string& line) const {
    return ini::ValueOf(line, Separator);
}

// Names are compared by this form on both sides; a raw name on one side would miss when case does
// not count.
std::string TIniList::Normalize(const std::string& text) const {
    return ini::Normalize(text, CaseSensitive);
}

// Separator and CaseSensitive are public fields that change without a call, so they are handed
// over before each use of the tables. Go through here for lookups; index_ is touched directly just
// to clear it.
IniIndex& TIniList::Index() {
    index_.Use(Separator, CaseSensitive);
    return index_;
}

int TIniList::FindSection(const std::string& section) {
    if (lines_.empty()) return -1;
    return Index().Section(lines_, Normalize(section));
}

// Only the lines of the body are compared: the empty line or header that ends it is not a key
// line, so a write can never overwrite it.
int TIniList::FindKeyFrom(int& start, const std::string& key) {
    if (lines_.empty() || start < 0) return -1;
    const size_t n = lines_.size();
    const std::string normalizedKey = Normalize(key);
    size_t s = static_cast<size_t>(start);
    // A start on a header is answered from the tables; a start on another line is scanned line by
    // line below.
    if (s < n && ini::IsHeader(lines_[s])) {
        size_t end = 0;
        int found = Index().Key(lines_, s, normalizedKey, end);
        // On a miss start takes the end of the body, which WriteKeyLine uses as the place for the
        // new line.
        start = found >= 0 ? found : static_cast<int>(end);
        return found;
    }
    size_t i = s;
    for (;;) {
        if (++i >= n) break;  // a start at or past the end stops one line further on
        if (ini::EndsBody(lines_[i])) break;
        // A line without a separator has an empty key, so a search for an empty key stops at such
        // a line.
        if (Normalize(KeyOf(lines_[i])) == normalizedKey) {
            start = static_cast<int>(i);
            return start;
        }
    }
    start = static_cast<int>(i);
    return -1;
}

int TIniList::FindKey(const std::string& section, const std::string& key) {
    int header = FindSection(section);
    if (header < 0) return -1;
    return FindKeyFrom(header, key);
}

std::string TIniList::ReadValue(const std::string& section, const std::string& key) {
    int i = FindKey(section, key);
    return i >= 0 ? ValueOf(lines_[i]) : std::string();
}

// A key that is there with nothing after the separator counts as missing: "Name=" gives
// defaultValue.
std::string TIniList::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) {
    std::string value = ReadValue(section, key);
    return value.empty() ? defaultValue : value;
}

int32_t TIniList::ReadInteger(const std::string& section, const std::string& key,
                              int32_t defaultValue) {
    int value = 0;
    return text::ParseInt32(ReadValue(section, key), value, true) ? value : defaultValue;
}

// The value is compared as it stands, without trimming: "true" or " 1" gives defaultValue.
bool TIniList::ReadBool(const std::string& section, const std::string& key, bool defaultValue) {
    std::string value = ReadValue(section, key);
    if (value == "0") return false;
    if (value == "1") return true;
    return defaultValue;
}

// A name that occurs twice is listed twice. Both brackets are required here, so "[A" is not
// listed. With no lines target keeps its old content.
void TIniList::ReadSections(std::vector<std::string>* target) {
    if (lines_.empty() || !target) return;
    target->clear();
    for (const auto& line : lines_) {
        std::string trimmed = ini::Trim(line);
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']')
            target->push_back(trimmed.substr(1, trimmed.size() - 2));
    }
}

// Unlike the key search this trims each line first: a line of blanks or an indented header
// ends the list, and an indented key is listed without its indent.
void TIniList::ReadSection(const std::string& section, std::vector<std::string>* target) {
    if (lines_.empty() || !target) return;
    int header = FindSection(section);
    // An unknown section leaves target as the caller passed it, while a section without keys
    // empties it.
    if (header < 0) return;
    target->clear();
    for (size_t i = static_cast<size_t>(header) + 1; i < lines_.size(); ++i) {
        std::string trimmed = ini::Trim(lines_[i]);
        if (ini::EndsBody(trimmed)) break;
        // The empty text has already left the loop, so there is a first character to look at.
        if (trimmed[0] == ';') continue;
        target->push_back(KeyOf(trimmed));
    }
}

int TIniList::FindOrAddSection(const std::string& section) {
    int header = FindSection(section);
    if (header >= 0) return header;
    // The empty line ends the body of the section above and sets the new one apart from it.
    lines_.emplace_back();
    lines_.push_back("[" + section + "]");
    header = static_cast<int>(lines_.size() - 1);
    Index().SectionAppended(lines_, static_cast<size_t>(header));
    return header;
}

void TIniList::WriteKeyLine(int header, const std::string& key, const std::string& value) {
    std::string line = key + Separator + value;
    // FindKeyFrom moves its argument, and header is still needed for the calls to the tables, so
    // the search runs on a copy.
    int stop = header;
    int found = FindKeyFrom(stop, key);
    if (found >= 0) {
        // The whole line is replaced, so the key takes the caller's spelling: writing "name" over
        // "Name=x" leaves "name=...".
        lines_[found] = std::move(line);
        Index().LineReplaced(lines_, static_cast<size_t>(header), static_cast<size_t>(found),
                             Normalize(key));
        return;
    }
    // The new line goes in where the body ended and pushes the ending line down. With the header
    // at 3, keys at 4 and 5 and an empty line at 6, the key lands at 6 and the empty line moves to
    // 7.
    size_t at = static_cast<size_t>(stop);
    if (at < lines_.size())
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    else
        lines_.push_back(std::move(line));
    Index().LineInserted(lines_, static_cast<size_t>(header), at);
}

void TIniList::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    WriteKeyLine(FindOrAddSection(section), key, value);
}

void TIniList::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniList::EraseSection(const std::string& section) {
    int found = FindSection(section);
    if (found < 0) return;
    size_t header = static_cast<size_t>(found);
    size_t first = header;
    // The empty line that FindOrAddSection put before the header goes with the section.
    if (header > 0 && ini::Trim(lines_[header - 1]).empty()) first = header - 1;
    size_t last = header + 1;
    while (last < lines_.size() && !ini::EndsBody(lines_[last])) ++last;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                 lines_.begin() + static_cast<std::ptrdiff_t>(last));
    // Lines after the gap have moved up, so the tables start afresh.
    index_.Clear();
}
