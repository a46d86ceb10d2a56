// setup-check: the script's lines as the document reads them: the layout of sections and lines,
// key lines and their values, placeholders, and the list sections.
#include "CheckerImpl.h"
#include "funcs/SetFunc.h"
#include "text/TextLines.h"

namespace check::detail {

namespace {

// The keys the wizard reads outside the list sections, with the defaults it reads them with.
const KeyInfo Keys[] = {
    {"ProgInfos", "Firma", Kind::Text, ""},
    {"ProgInfos", "Name", Kind::Text, ""},
    {"ProgInfos", "Version", Kind::Text, "1.0"},
    {"ProgInfos", "Logo", Kind::Text, ""},
    {"ProgInfos", "StretchLogo", Kind::Flag, "1"},
    {"ProgInfos", "AutoSizeLogo", Kind::Flag, "0"},
    {"ProgInfos", "LogoTransparent", Kind::Flag, "0"},
    {"ProgInfos", "ZielVerz", Kind::Folder, "@@PRGDIR@@"},
    {"ProgInfos", "Auswahl", Kind::Flag, "0"},
    {"ProgInfos", "UseInstallFilesFolder", Kind::Flag, "0"},
    {"ProgInfos", "InstallFilesFolder", Kind::Text, ""},
    {"ProgInfos", "Uninstaller", Kind::Text, ""},
    {"Infodatei", "Anzeigen", Kind::Number, "0"},
    {"Infodatei", "Dateiname", Kind::Text, ""},
    {"Infodatei", "OK_Button", Kind::Flag, "1"},
    {"Infodatei", "Ja_Button", Kind::Flag, "0"},
    {"Infodatei", "Nein_Button", Kind::Flag, "0"},
    {"Infodatei", "Abbruch_Button", Kind::Flag, "0"},
    {"Update", "Anbieten", Kind::Flag, "0"},
    {"Update", "ExeName", Kind::Text, ""},
    {"Update", "ParallelInstallation", Kind::Flag, "1"},
    {"Update", "MinimumVersionNr", Kind::Text, ""},
    {"Registry", "SoftwareKey", Kind::Text, ""},
    {"Registry", "DateiErweiterung", Kind::Text, ""},
    {"Registry", "Dateityp", Kind::Text, ""},
    {"Registry", "Beschreibung", Kind::Text, ""},
    {"Registry", "Programm", Kind::Folder, ""},
    {"ProgGruppe", "Name", Kind::Folder, ""},
    {"Disketten", "Anzahl", Kind::Number, "1"},
};

const char* const ListSections[] = {"Auswahl", "Dateien", "ShortCuts", "Starten"};

}  // namespace

const KeyInfo* FindKeyInfo(const std::string& section, const std::string& key) {
    for (const KeyInfo& info : Keys)
        if (SameName(section, info.section) && SameName(key, info.key)) return &info;
    return nullptr;
}

bool IsKeySection(const std::string& name) {
    for (const KeyInfo& info : Keys)
        if (SameName(name, info.section)) return true;
    return false;
}

bool IsListSection(const std::string& name) {
    for (const char* list : ListSections)
        if (SameName(name, list)) return true;
    return rules::DisketteNumber(name) > 0;
}

void Checker::CheckLayout() {
    const std::vector<std::string>& lines = doc_.GetLines();
    std::string lastSection;
    for (size_t n = 0; n < lines.size(); ++n) {
        const int i = static_cast<int>(n);
        const std::string& line = lines[n];
        const ini::LineInfo& li = info_[n];
        switch (li.role) {
            case ini::LineRole::Empty:
            case ini::LineRole::SecondBody:
            case ini::LineRole::Body:
                break;
            case ini::LineRole::Outside: {
                const std::string trimmed = ini::Trim(line);
                if (trimmed.empty() || trimmed[0] == ';') break;
                if (trimmed[0] == '[') {
                    Error(i, "indented-header",
                          "{1} beginnt mit Leerzeichen und ist darum kein Abschnittskopf: der "
                          "Abschnitt wird nie gefunden.",
                          "{1} begins with blanks and so is no section header: the section is "
                          "never found.",
                          {Q(trimmed)});
                } else if (li.endedBy >= 0) {
                    Error(i, "behind-blank-line",
                          "Steht hinter der Leerzeile {1}, die [{2}] beendet: wird nie gelesen. "
                          "Die Leerzeile entfernen.",
                          "Stands behind the blank line {1}, which ends [{2}]: never read. Remove "
                          "the blank line.",
                          {N(li.endedBy + 1), U(lastSection)});
                } else {
                    Error(i, "outside-section",
                          "Steht vor dem ersten Abschnittskopf: wird nie gelesen.",
                          "Stands before the first section header: never read.");
                }
                break;
            }
            case ini::LineRole::SecondHeader: {
                size_t end = n + 1;
                while (end < lines.size() && info_[end].role == ini::LineRole::SecondBody) ++end;
                lastSection = ini::HeaderName(line);
                Error(i, "second-section",
                      "Zweiter Abschnitt {1}: nur der erste (Zeile {2}) wird gelesen, die Zeilen "
                      "{3} bis {4} nie.",
                      "Second section {1}: only the first (line {2}) is read, lines {3} to {4} "
                      "never are.",
                      {Q(line), N(li.firstHeader + 1), N(n + 1), N(end)});
                break;
            }
            case ini::LineRole::Header: {
                const std::string name = ini::HeaderName(line);
                lastSection = name;
                size_t end = n + 1;
                while (end < lines.size() && info_[end].role == ini::LineRole::Body) ++end;
                if (line.back() != ']') {
                    const size_t close = line.find(']');
                    const std::string meant =
                        close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
                    Error(i, "header-tail",
                          "Hinter \"]\" steht noch etwas: der Abschnitt wird unter [{1}] nie "
                          "gefunden.",
                          "Something follows the \"]\": the section is never found as [{1}].",
                          {U(meant)});
                    lastSection = meant;
                } else if (IsListSection(name)) {
                    CheckListSection(name, i, static_cast<int>(end));
                } else if (IsKeySection(name)) {
                    for (size_t k = n + 1; k < end; ++k) CheckKeyLine(name, i, static_cast<int>(k));
                } else {
                    Error(i, "unknown-section", "Den Abschnitt [{1}] liest der Assistent nicht.",
                          "The wizard does not read a section [{1}].", {U(name)});
                }
                break;
            }
        }
    }
}

void Checker::CheckKeyLine(const std::string& section, int header, int i) {
    const std::string& line = doc_.GetLines()[static_cast<size_t>(i)];
    const std::string trimmed = ini::Trim(line);
    if (trimmed.empty() || trimmed[0] == ';') return;
    if (trimmed[0] == '[') {
        Error(i, "indented-header",
              "{1} beginnt mit Leerzeichen und ist darum kein Abschnittskopf.",
              "{1} begins with blanks and so is no section header.", {Q(trimmed)});
        return;
    }
    if (line.find('=') == std::string::npos || line[0] == '=') {
        Error(i, "no-key", "Keine Zeile Schlüssel=Wert: wird nie gelesen.",
              "Not a key=value line: never read.");
        return;
    }
    const std::string key = doc_.KeyOf(line);
    const std::string bare = ini::Trim(key);
    if (bare != key) {
        const KeyInfo* meant = FindKeyInfo(section, bare);
        const std::string def = meant ? std::string(meant->defaultValue) : std::string();
        Error(i, "blank-around-key",
              "Leerzeichen um den Schlüssel ({1}): so heißt er nicht {2}, die Zeile wird nie "
              "gelesen{3}.",
              "Blanks around the key ({1}): it is not {2}, and the line is never read{3}.",
              {Q(key), U(bare),
               meant ? Fill(T("; es gilt der Vorgabewert \"{1}\"", "; the default \"{1}\" applies"),
                            {U(def)})
                     : ""});
        return;
    }
    const KeyInfo* keyInfo = FindKeyInfo(section, key);
    if (!keyInfo) {
        Error(i, "unknown-key", "[{1}] kennt den Schlüssel {2} nicht: wird nie gelesen.",
              "[{1}] has no key {2}: never read.", {U(section), U(key)});
        return;
    }
    int start = header;
    const int found = doc_.FindKeyFrom(start, key);
    if (found != i) {
        Error(i, "duplicate-key", "{1} steht schon in Zeile {2}: diese Zeile wird nie gelesen.",
              "{1} is already set in line {2}: this line is never read.", {U(key), N(found + 1)});
        return;
    }
    CheckValue(*keyInfo, doc_.ValueOf(line), i);
}

void Checker::CheckValue(const KeyInfo& info, const std::string& value, int i) {
    if (value.empty()) return;
    const std::string def = info.defaultValue;
    switch (info.kind) {
        case Kind::Flag:
            if (value != "0" && value != "1")
                Error(i, "flag",
                      "{1} ist weder \"0\" noch \"1\": gilt als nicht gesetzt, der Vorgabewert "
                      "\"{2}\" gilt.",
                      "{1} is neither \"0\" nor \"1\": counts as missing, the default \"{2}\" "
                      "applies.",
                      {Q(value), def});
            return;
        case Kind::Number: {
            int number = 0;
            if (!text::ParseInt32(value, number, true))
                Error(i, "number", "{1} ist keine Zahl: der Vorgabewert {2} gilt.",
                      "{1} is not a number: the default {2} applies.", {Q(value), def});
            return;
        }
        case Kind::Folder:
        case Kind::Text:
            if (IsBlank(value[0]))
                Error(i, "blank-in-value",
                      "Der Wert beginnt mit einem Leerzeichen, das zum Wert gehört.",
                      "The value begins with a blank, which becomes part of it.");
            if (info.kind == Kind::Folder) {
                CheckPlaceholders(value, i, value);
            } else {
                const size_t at = value.find("@@");
                const size_t close = at == std::string::npos ? at : value.find("@@", at + 2);
                if (close != std::string::npos &&
                    IsKnownPlaceholder(value.substr(at, close + 2 - at)))
                    Error(i, "placeholder-not-expanded",
                          "In {1} werden Platzhalter nicht ersetzt: {2} bleibt so stehen.",
                          "Placeholders are not expanded in {1}: {2} stays as written.",
                          {U(info.key), U(value.substr(at, close + 2 - at))});
            }
            return;
    }
}

void Checker::CheckPlaceholders(const std::string& value, int i, const std::string& what) {
    std::vector<std::string> tokens;
    size_t at = value.find("@@");
    // Only the first two tokens are ever reported.
    while (at != std::string::npos && tokens.size() < 2) {
        const size_t close = value.find("@@", at + 2);
        if (close == std::string::npos) break;
        tokens.push_back(value.substr(at, close + 2 - at));
        at = value.find("@@", close + 2);
    }
    if (tokens.empty()) return;
    if (!IsKnownPlaceholder(tokens[0]))
        Error(i, "unknown-placeholder",
              "{1} in {2} ist kein Platzhalter des Assistenten: er fällt ersatzlos weg.",
              "{1} in {2} is no placeholder the wizard knows: it is dropped.",
              {U(tokens[0]), Q(what)});
    if (tokens.size() > 1)
        Error(i, "second-placeholder",
              "Nur der erste Platzhalter eines Werts wird ersetzt: {1} in {2} bleibt so stehen.",
              "Only the first placeholder of a value is expanded: {1} in {2} stays as written.",
              {U(tokens[1]), Q(what)});
}

std::vector<int> Checker::ListedLines(const std::string& section) {
    std::vector<int> result;
    const int header = doc_.FindSection(section);
    if (header < 0) return result;
    const auto& lines = doc_.GetLines();
    for (size_t i = static_cast<size_t>(header) + 1; i < lines.size(); ++i) {
        const std::string trimmed = ini::Trim(lines[i]);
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
    const NameIndex items(keyed.size(), [&](size_t k) { return ItemAt(keyed[k]); });
    int endedAt = -1;
    for (int i = header + 1; i < end; ++i) {
        const std::string& line = lines[static_cast<size_t>(i)];
        const std::string trimmed = ini::Trim(line);
        if (endedAt >= 0) {
            if (!trimmed.empty() && trimmed[0] != ';')
                Error(i, "behind-list-end",
                      "Steht hinter Zeile {1}, die die Liste [{2}] beendet (nur Leerzeichen oder "
                      "ein eingerückter Kopf): wird nie gelesen.",
                      "Stands behind line {1}, which ends the list [{2}] (blanks only, or an "
                      "indented header): never read.",
                      {N(endedAt + 1), U(section)});
            continue;
        }
        if (trimmed.empty()) {
            endedAt = i;
            continue;
        }
        if (trimmed[0] == '[') {
            Error(i, "indented-header",
                  "{1} beginnt mit Leerzeichen: kein Abschnittskopf, beendet aber die Liste [{2}].",
                  "{1} begins with blanks: no section header, but it ends the list [{2}].",
                  {Q(trimmed), U(section)});
            endedAt = i;
            continue;
        }
        if (trimmed[0] == ';') continue;
        if (trimmed.find('=') == std::string::npos || trimmed[0] == '=') {
            Error(i, "no-key",
                  "Ohne \"=\" (oder ohne Text davor) wird die Zeile als leerer Eintrag gelesen.",
                  "Without \"=\" (or without text before it) the line is read as an empty item.");
            continue;
        }
        const std::string item = doc_.KeyOf(trimmed);
        int start = header;
        const int found = doc_.FindKeyFrom(start, item);
        if (found < 0) {
            Error(i, "indented-item",
                  "Eingerückt: als {1} aufgeführt, aber sein Wert wird nie gelesen (es gilt der "
                  "Vorgabewert).",
                  "Indented: listed as {1}, but its value is never read (the default applies).",
                  {Q(item)});
        }
        const int first = keyed[static_cast<size_t>(items.First(item))];
        if (first != i)
            Error(i, "duplicate-item",
                  "{1} steht schon in Zeile {2}: doppelt aufgeführt, der Wert von Zeile {2} gilt "
                  "für beide.",
                  "{1} is already listed in line {2}: listed twice, the value of line {2} "
                  "applies to both.",
                  {Q(item), N(first + 1)});
        if (ini::Trim(item) != item)
            Error(i, "blank-around-key",
                  "Leerzeichen vor dem \"=\": der Eintrag heißt {1}, mit dem Leerzeichen.",
                  "Blank before the \"=\": the item is {1}, blank included.", {Q(item)});
        const std::string value = found >= 0 ? doc_.ValueOf(lines[static_cast<size_t>(found)]) : "";
        if (found == i && !value.empty() && IsBlank(value[0]))
            Error(i, "blank-in-value",
                  "Der Wert beginnt mit einem Leerzeichen, das zum Wert gehört.",
                  "The value begins with a blank, which becomes part of it.");
        if (found == i) CheckListValue(section, item, value, i);
    }
}

// The value of a list's item by what the list holds.
void Checker::CheckListValue(const std::string& section, const std::string& item,
                             const std::string& value, int i) {
    if (SameName(section, "Auswahl")) {
        const std::string flag = value.substr(0, value.find(';'));
        if (!flag.empty() && flag != "0" && flag != "1")
            Error(i, "flag",
                  "{1} ist weder \"0\" noch \"1\": das Modul wird angeboten, aber nicht "
                  "vorgewählt.",
                  "{1} is neither \"0\" nor \"1\": the module is offered, not preselected.",
                  {Q(flag)});
        const int code = ModuleFilePlatform(value);
        if (code != 0 && code != 1 && code != 2 && code != -1)
            Error(i, "module-platform",
                  "Plattform {1}: das Modul wird nicht angeboten und seine Dateien werden nie "
                  "installiert (nur 1 = Windows 9x und 2 = NT gelten).",
                  "Platform {1}: the module is not offered and its files are never installed "
                  "(only 1 = Windows 9x and 2 = NT count).",
                  {std::to_string(code)});
        else if (code == -1)
            Note(i, "module-platform",
                 "Der Teil hinter \";\" ({1}) ist keine Zahl: das Modul gilt als eines ohne "
                 "Plattform.",
                 "The part after \";\" ({1}) is not a number: the module counts as one "
                 "without a platform.",
                 {Q(value.substr(value.find(';') + 1))});
    } else if (SameName(section, "Dateien")) {
        CheckPlaceholders(value, i, value);
    } else if (rules::DisketteNumber(section) > 0) {
        if (!value.empty())
            Note(i, "diskette-value",
                 "Werte in [Diskette...] liest der Assistent nicht: die Datei kommt in den "
                 "Zielordner.",
                 "Values in [Diskette...] are not read: the file goes into the target folder.");
    } else if (SameName(section, "ShortCuts")) {
        CheckPlaceholders(item, i, item);
        const size_t comma = value.find(',');
        if (comma != std::string::npos)
            CheckPlaceholders(value.substr(comma + 1), i, value.substr(comma + 1));
    } else if (SameName(section, "Starten")) {
        CheckPlaceholders(item.substr(0, item.find(',')), i, item.substr(0, item.find(',')));
        int number = 0;
        if (!value.empty() && !text::ParseInt32(value, number, true))
            Error(i, "number", "{1} ist keine Zahl: der Vorgabewert 1 gilt.",
                  "{1} is not a number: the default 1 applies.", {Q(value)});
    }
}

}  // namespace check::detail
