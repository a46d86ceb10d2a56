// setup-check's reading of a script. Every read goes through the wizard's own document and
// function library, so a line counts as read exactly when the wizard reads it.
#include "Check.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>

#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "script/IniLayout.h"
#include "script/IniList.h"
#include "script/IniText.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"
#include "wizard/Texts.h"

namespace fs = std::filesystem;

namespace check {

int Report::Errors() const {
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.error; }));
}

int Report::ExitCode() const { return unreadable ? 2 : Errors() > 0 ? 1 : 0; }

namespace {

enum class Kind { Text, Flag, Number, Folder };

struct KeyInfo {
    const char* section;
    const char* key;
    Kind kind;
    const char* defaultValue;
};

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
constexpr size_t MaxStartEntries = 256;

std::string Upper(const std::string& text) { return ini::Normalize(text, false); }
bool SameName(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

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

// The number n of a section "Diskette" n as the copy step names it; 0 for any other name.
int DisketteNumber(const std::string& name) {
    const std::string upper = Upper(name);
    if (upper.compare(0, 8, "DISKETTE") != 0 || upper.size() == 8) return 0;
    const std::string digits = upper.substr(8);
    int n = 0;
    if (!text::ParseInt32(digits, n) || n <= 0 || std::to_string(n) != digits) return 0;
    return n;
}

bool IsListSection(const std::string& name) {
    for (const char* list : ListSections)
        if (SameName(name, list)) return true;
    return DisketteNumber(name) > 0;
}

// ---------------------------------------------------------------- messages

// "{1}" ... "{9}" in pattern stand for args.
std::string Fill(const std::string& pattern, std::initializer_list<std::string> args) {
    std::vector<std::string> list(args);
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const size_t k = static_cast<size_t>(pattern[i + 1] - '1');
            if (k < list.size()) out += list[k];
            i += 2;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

// Script text (code page 1252) for the report, which is UTF-8.
std::string U(const std::string& ansi) { return AnsiToUtf8(ansi); }
std::string Q(const std::string& ansi) { return "\"" + U(ansi) + "\""; }
std::string N(size_t n) { return std::to_string(n); }

bool IsBelowNoCase(const std::string& path, const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' && path.size() > folder.size() &&
           SameName(path.substr(0, folder.size()), folder);
}

bool IsFullPath(const std::string& path) {
    return (path.size() >= 3 && path[1] == ':' && path[2] == '\\') ||
           path.compare(0, 2, "\\\\") == 0;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// ---------------------------------------------------------------- files of the product

// A file below folder by a script's relative path ("Hilfe\Kassenbuch.hlp"); names are matched
// ignoring case, as Windows does.
bool FindProductFile(const fs::path& folder, const std::string& relative, fs::path* found,
                     bool wantFolder = false) {
    fs::path at = folder;
    size_t start = 0;
    std::error_code ec;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("\\/", start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            if (end == relative.size()) break;
            continue;
        }
        const std::string name = U(part);
        if (part == "..") {
            at = at.parent_path();
        } else if (fs::exists(at / fs::u8path(name), ec)) {
            at /= fs::u8path(name);
        } else {
            bool matched = false;
            for (const auto& item : fs::directory_iterator(at, ec)) {
                if (SameName(Utf8ToAnsi(item.path().filename().u8string()), part)) {
                    at = item.path();
                    matched = true;
                    break;
                }
            }
            if (!matched) return false;
        }
        if (end == relative.size()) break;
    }
    const bool ok = wantFolder ? fs::is_directory(at, ec) : fs::is_regular_file(at, ec);
    if (ok && found) *found = at;
    return ok;
}

enum class StreamState { Ok, Damaged, Truncated, Unreadable };

// Inflates the whole file as the wizard will, keeping nothing.
StreamState TestZlibFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return StreamState::Unreadable;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return StreamState::Unreadable;
    std::vector<unsigned char> input(65536), output(65536);
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
        const auto got = in.gcount();
        if (got <= 0) break;
        z.next_in = input.data();
        z.avail_in = static_cast<uInt>(got);
        while (z.avail_in > 0 && rc != Z_STREAM_END) {
            z.next_out = output.data();
            z.avail_out = static_cast<uInt>(output.size());
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                inflateEnd(&z);
                return StreamState::Damaged;
            }
        }
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? StreamState::Ok : StreamState::Truncated;
}

// ---------------------------------------------------------------- the check

struct FileEntry {
    std::string entry;
    int line;  // 0-based document line
    std::string module;
    std::string targetDir;
    std::string installedName;
    bool packed;
};

class Checker {
public:
    Checker(const std::string& path, bool english) : english_(english) {
        report_.script = path;
        scriptDir_ = fs::u8path(path).parent_path();
        if (scriptDir_.empty()) scriptDir_ = ".";
    }

    Report Run();

private:
    // ------------------------------------------------------------ findings
    void Add(int line, bool error, const char* code, const std::string& de, const std::string& en) {
        report_.findings.push_back({line, error, code, english_ ? en : de});
    }
    void Error(int docLine, const char* code, const std::string& de, const std::string& en) {
        Add(docLine + 1, true, code, de, en);
    }
    void Note(int docLine, const char* code, const std::string& de, const std::string& en) {
        Add(docLine + 1, false, code, de, en);
    }
    std::string T(const std::string& de, const std::string& en) const { return english_ ? en : de; }

    // ------------------------------------------------------------ passes
    bool ReadBytes();
    void CheckEncoding();
    void CheckLayout();
    void CheckKeyLine(const std::string& section, int header, int i);
    void CheckValue(const KeyInfo& info, const std::string& value, int i);
    void CheckPlaceholders(const std::string& value, int i, const std::string& what);
    void CheckListSection(const std::string& section, int header, int end);
    void CheckSettings();
    void CheckModulesAndFiles();
    void CheckFileEntry(const std::string& entry, int line);
    void CheckShortcuts();
    void CheckStart();
    void CheckRegistry();
    void BuildPlans();

    // The line of a key as the wizard reads it, or -1.
    int KeyLine(const std::string& section, const std::string& key) {
        int header = doc_.FindSection(section);
        if (header < 0) return -1;
        return doc_.FindKeyFrom(header, key);
    }
    int LineOr0(const std::string& section, const std::string& key) {
        const int line = KeyLine(section, key);
        return line >= 0 ? line : doc_.FindSection(section);
    }
    std::vector<std::string> Listed(const std::string& section) {
        std::vector<std::string> items;
        doc_.ReadSection(section, &items);
        return items;
    }
    // The line a listed item came from (the n-th listed line of the section).
    std::vector<int> ListedLines(const std::string& section);

    bool english_;
    Report report_;
    fs::path scriptDir_, sourceDir_;
    std::string bytes_;
    TIniList doc_;
    std::vector<ini::LineInfo> info_;
    std::string installDir_;
    bool withUninstall_ = false;
    std::vector<std::string> machineFolders_;
    std::vector<FileEntry> files_;
    std::vector<std::string> modules_;  // listed in [Auswahl]
};

bool Checker::ReadBytes() {
    std::ifstream in(fs::u8path(report_.script), std::ios::binary);
    std::error_code ec;
    if (!in || fs::is_directory(fs::u8path(report_.script), ec)) return false;
    std::ostringstream data;
    data << in.rdbuf();
    if (in.bad()) return false;
    bytes_ = data.str();
    return true;
}

// ---------------------------------------------------------------- encoding

// Code points of the text as the document will see it, before conversion to the code page.
std::vector<uint32_t> CodePoints(const std::string& bytes, const std::string& encoding,
                                 size_t* invalidUtf8) {
    std::vector<uint32_t> cps;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (encoding == "utf-16le" || encoding == "utf-16be") {
        const bool be = encoding == "utf-16be";
        for (size_t i = 2; i + 1 < n; i += 2) {
            uint32_t u = be ? (b[i] << 8 | b[i + 1]) : (b[i + 1] << 8 | b[i]);
            if (u >= 0xD800 && u < 0xDC00 && i + 3 < n) {
                const uint32_t lo = be ? (b[i + 2] << 8 | b[i + 3]) : (b[i + 3] << 8 | b[i + 2]);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                }
            }
            cps.push_back(u);
        }
        return cps;
    }
    size_t i = encoding == "utf-8-bom" ? 3 : 0;
    while (i < n) {
        const unsigned char c = b[i];
        int more = c < 0x80             ? 0
                   : (c & 0xE0) == 0xC0 ? 1
                   : (c & 0xF0) == 0xE0 ? 2
                   : (c & 0xF8) == 0xF0 ? 3
                                        : -1;
        bool ok = more >= 0 && i + static_cast<size_t>(more) < n;
        uint32_t cp = more == 0 ? c : more == 1 ? c & 0x1F : more == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; ok && k <= more; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (b[i + k] & 0x3F);
        }
        if (ok && more > 0 && cp < 0x80) ok = false;  // overlong
        if (!ok) {
            if (invalidUtf8) ++*invalidUtf8;
            cps.push_back(0xFFFD);
            ++i;
            continue;
        }
        cps.push_back(cp);
        i += static_cast<size_t>(more) + 1;
    }
    return cps;
}

void Checker::CheckEncoding() {
    std::string& enc = report_.encoding;
    if (bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0)
        enc = "utf-8-bom";
    else if (bytes_.compare(0, 2, "\xFF\xFE") == 0)
        enc = "utf-16le";
    else if (bytes_.compare(0, 2, "\xFE\xFF") == 0)
        enc = "utf-16be";
    else
        enc = "ansi";

    size_t invalid = 0;
    std::vector<uint32_t> cps;
    if (enc == "ansi") {
        const std::vector<uint32_t> asUtf8 = CodePoints(bytes_, "utf-8", &invalid);
        bool multibyte = false;
        for (uint32_t cp : asUtf8) multibyte |= cp >= 0x80 && cp != 0xFFFD;
        for (unsigned char c : bytes_) cps.push_back(c);
        if (multibyte && invalid == 0) {
            int line = 0;
            for (size_t i = 0; i < bytes_.size(); ++i) {
                if (static_cast<unsigned char>(bytes_[i]) >= 0x80) break;
                if (bytes_[i] == '\n' ||
                    (bytes_[i] == '\r' && (i + 1 >= bytes_.size() || bytes_[i + 1] != '\n')))
                    ++line;
            }
            Error(line, "utf8-without-bom",
                  "Die Datei ist UTF-8 ohne Byte-Order-Mark; der Assistent liest ANSI (Codepage "
                  "1252), Umlaute kommen verstümmelt an (\"Ã¼\" statt \"ü\"). Als ANSI "
                  "(Windows-1252) oder als UTF-8 mit BOM speichern.",
                  "The file is UTF-8 without a byte-order mark; the wizard reads ANSI (code page "
                  "1252), so umlauts come out garbled (\"Ã¼\" for \"ü\"). Save it as ANSI "
                  "(Windows-1252) or as UTF-8 with a BOM.");
        }
    } else {
        cps = CodePoints(bytes_, enc, nullptr);
        Note(-1, "byte-order-mark",
             Fill("Die Datei beginnt mit einer Byte-Order-Mark ({1}); der Assistent wandelt sie in "
                  "ANSI (Codepage 1252) um.",
                  {enc}),
             Fill("The file begins with a byte-order mark ({1}); the wizard converts it to ANSI "
                  "(code page 1252).",
                  {enc}));
    }

    // One pass over the text as the document splits it: line ends, NUL, characters the code
    // page cannot hold.
    size_t crlf = 0, lf = 0, cr = 0;
    int line = 0;
    int lastOutside = -1;
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t c = cps[i];
        if (c == 0) {
            size_t rest = 0;
            for (size_t k = i; k < cps.size(); ++k)
                if (cps[k] == '\n' ||
                    (cps[k] == '\r' && (k + 1 >= cps.size() || cps[k + 1] != '\n')))
                    ++rest;
            Error(line, "nul-byte",
                  Fill("Ein NUL-Zeichen: hier hört der Assistent auf zu lesen; der Rest der Zeile "
                       "und {1} weitere Zeilen werden nie gelesen.",
                       {N(rest)}),
                  Fill("A NUL character: the wizard stops reading here; the rest of this line and "
                       "{1} more lines are never read.",
                       {N(rest)}));
            break;
        }
        if (c == '\r') {
            if (i + 1 < cps.size() && cps[i + 1] == '\n') {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
            ++line;
            continue;
        }
        if (c == '\n') {
            ++lf;
            ++line;
            continue;
        }
        if (enc != "ansi" && c >= 0x80 && line != lastOutside) {
            std::string utf8;
            if (c < 0x800)
                utf8 = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
            else if (c < 0x10000)
                utf8 = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)),
                        char(0x80 | (c & 0x3F))};
            else
                utf8 = {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                        char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
            if (Utf8ToAnsi(utf8) == "?") {
                lastOutside = line;
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                Error(
                    line, "outside-code-page",
                    Fill("Das Zeichen \"{1}\" ({2}) gibt es in Codepage 1252 nicht; der Assistent "
                         "liest dafür \"?\".",
                         {utf8, code}),
                    Fill("The character \"{1}\" ({2}) is not in code page 1252; the wizard reads "
                         "\"?\" instead.",
                         {utf8, code}));
            }
        }
    }
    const int kinds = (crlf > 0) + (lf > 0) + (cr > 0);
    report_.lineEnds = kinds > 1 ? "mixed" : crlf ? "CRLF" : lf ? "LF" : cr ? "CR" : "none";
    if (kinds > 1)
        Note(
            -1, "mixed-line-ends",
            Fill("Gemischte Zeilenenden (CR LF: {1}, LF: {2}, CR: {3}); der Assistent liest sie "
                 "alle gleich, Editoren vielleicht nicht.",
                 {N(crlf), N(lf), N(cr)}),
            Fill("Mixed line ends (CR LF: {1}, LF: {2}, CR: {3}); the wizard reads them all alike, "
                 "editors may not.",
                 {N(crlf), N(lf), N(cr)}));
}

// ---------------------------------------------------------------- layout and keys

void Checker::CheckLayout() {
    const std::vector<std::string>& lines = doc_.GetLines();
    std::string lastSection;
    for (size_t n = 0; n < lines.size(); ++n) {
        const int i = static_cast<int>(n);
        const std::string& line = lines[n];
        const ini::LineInfo& li = info_[n];
        const std::string trimmed = ini::Trim(line);
        switch (li.role) {
            case ini::LineRole::Empty:
            case ini::LineRole::SecondBody:
                break;
            case ini::LineRole::Outside:
                if (trimmed.empty() || trimmed[0] == ';') break;
                if (trimmed[0] == '[') {
                    Error(i, "indented-header",
                          Fill("{1} beginnt mit Leerzeichen und ist darum kein Abschnittskopf: der "
                               "Abschnitt wird nie gefunden.",
                               {Q(trimmed)}),
                          Fill("{1} begins with blanks and so is no section header: the section is "
                               "never found.",
                               {Q(trimmed)}));
                } else if (li.endedBy >= 0) {
                    Error(
                        i, "behind-blank-line",
                        Fill("Steht hinter der Leerzeile {1}, die [{2}] beendet: wird nie gelesen. "
                             "Die Leerzeile entfernen.",
                             {N(li.endedBy + 1), U(lastSection)}),
                        Fill("Stands behind the blank line {1}, which ends [{2}]: never read. "
                             "Remove "
                             "the blank line.",
                             {N(li.endedBy + 1), U(lastSection)}));
                } else {
                    Error(i, "outside-section",
                          "Steht vor dem ersten Abschnittskopf: wird nie gelesen.",
                          "Stands before the first section header: never read.");
                }
                break;
            case ini::LineRole::SecondHeader: {
                size_t end = n + 1;
                while (end < lines.size() && info_[end].role == ini::LineRole::SecondBody) ++end;
                lastSection = ini::HeaderName(line);
                Error(
                    i, "second-section",
                    Fill(
                        "Zweiter Abschnitt {1}: nur der erste (Zeile {2}) wird gelesen, die Zeilen "
                        "{3} bis {4} nie.",
                        {Q(line), N(li.firstHeader + 1), N(n + 1), N(end)}),
                    Fill("Second section {1}: only the first (line {2}) is read, lines {3} to {4} "
                         "never are.",
                         {Q(line), N(li.firstHeader + 1), N(n + 1), N(end)}));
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
                          Fill("Hinter \"]\" steht noch etwas: der Abschnitt wird unter [{1}] nie "
                               "gefunden.",
                               {U(meant)}),
                          Fill("Something follows the \"]\": the section is never found as [{1}].",
                               {U(meant)}));
                    lastSection = meant;
                } else if (IsListSection(name)) {
                    CheckListSection(name, i, static_cast<int>(end));
                } else if (IsKeySection(name)) {
                    for (size_t k = n + 1; k < end; ++k) CheckKeyLine(name, i, static_cast<int>(k));
                } else {
                    Error(i, "unknown-section",
                          Fill("Den Abschnitt [{1}] liest der Assistent nicht.", {U(name)}),
                          Fill("The wizard does not read a section [{1}].", {U(name)}));
                }
                break;
            }
            case ini::LineRole::Body:
                break;
        }
    }
}

void Checker::CheckKeyLine(const std::string& section, int header, int i) {
    const std::string& line = doc_.GetLines()[static_cast<size_t>(i)];
    const std::string trimmed = ini::Trim(line);
    if (trimmed.empty() || trimmed[0] == ';') return;
    if (trimmed[0] == '[') {
        Error(i, "indented-header",
              Fill("{1} beginnt mit Leerzeichen und ist darum kein Abschnittskopf.", {Q(trimmed)}),
              Fill("{1} begins with blanks and so is no section header.", {Q(trimmed)}));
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
        Error(
            i, "blank-around-key",
            Fill("Leerzeichen um den Schlüssel ({1}): so heißt er nicht {2}, die Zeile wird nie "
                 "gelesen{3}.",
                 {Q(key), U(bare),
                  meant ? Fill("; es gilt der Vorgabewert \"{1}\"", {U(def)}) : ""}),
            Fill("Blanks around the key ({1}): it is not {2}, and the line is never read{3}.",
                 {Q(key), U(bare), meant ? Fill("; the default \"{1}\" applies", {U(def)}) : ""}));
        return;
    }
    const KeyInfo* keyInfo = FindKeyInfo(section, key);
    if (!keyInfo) {
        Error(i, "unknown-key",
              Fill("[{1}] kennt den Schlüssel {2} nicht: wird nie gelesen.", {U(section), U(key)}),
              Fill("[{1}] has no key {2}: never read.", {U(section), U(key)}));
        return;
    }
    int start = header;
    const int found = doc_.FindKeyFrom(start, key);
    if (found != i) {
        Error(i, "duplicate-key",
              Fill("{1} steht schon in Zeile {2}: diese Zeile wird nie gelesen.",
                   {U(key), N(found + 1)}),
              Fill("{1} is already set in line {2}: this line is never read.",
                   {U(key), N(found + 1)}));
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
                Error(
                    i, "flag",
                    Fill("{1} ist weder \"0\" noch \"1\": gilt als nicht gesetzt, der Vorgabewert "
                         "\"{2}\" gilt.",
                         {Q(value), def}),
                    Fill("{1} is neither \"0\" nor \"1\": counts as missing, the default \"{2}\" "
                         "applies.",
                         {Q(value), def}));
            return;
        case Kind::Number: {
            int number = 0;
            if (!text::ParseInt32(value, number, true))
                Error(i, "number",
                      Fill("{1} ist keine Zahl: der Vorgabewert {2} gilt.", {Q(value), def}),
                      Fill("{1} is not a number: the default {2} applies.", {Q(value), def}));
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
                          Fill("In {1} werden Platzhalter nicht ersetzt: {2} bleibt so stehen.",
                               {U(info.key), U(value.substr(at, close + 2 - at))}),
                          Fill("Placeholders are not expanded in {1}: {2} stays as written.",
                               {U(info.key), U(value.substr(at, close + 2 - at))}));
            }
            return;
    }
}

void Checker::CheckPlaceholders(const std::string& value, int i, const std::string& what) {
    std::vector<std::string> tokens;
    size_t at = value.find("@@");
    while (at != std::string::npos) {
        const size_t close = value.find("@@", at + 2);
        if (close == std::string::npos) break;
        tokens.push_back(value.substr(at, close + 2 - at));
        at = value.find("@@", close + 2);
    }
    if (tokens.empty()) return;
    if (!IsKnownPlaceholder(tokens[0]))
        Error(i, "unknown-placeholder",
              Fill("{1} in {2} ist kein Platzhalter des Assistenten: er fällt ersatzlos weg.",
                   {U(tokens[0]), Q(what)}),
              Fill("{1} in {2} is no placeholder the wizard knows: it is dropped.",
                   {U(tokens[0]), Q(what)}));
    if (tokens.size() > 1)
        Error(
            i, "second-placeholder",
            Fill("Nur der erste Platzhalter eines Werts wird ersetzt: {1} in {2} bleibt so stehen.",
                 {U(tokens[1]), Q(what)}),
            Fill("Only the first placeholder of a value is expanded: {1} in {2} stays as written.",
                 {U(tokens[1]), Q(what)}));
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
    int endedAt = -1;
    std::map<std::string, int> seen;
    for (int i = header + 1; i < end; ++i) {
        const std::string& line = lines[static_cast<size_t>(i)];
        const std::string trimmed = ini::Trim(line);
        if (endedAt >= 0) {
            if (!trimmed.empty() && trimmed[0] != ';')
                Error(i, "behind-list-end",
                      Fill("Steht hinter Zeile {1}, die die Liste [{2}] beendet (nur Leerzeichen "
                           "oder ein eingerückter Kopf): wird nie gelesen.",
                           {N(endedAt + 1), U(section)}),
                      Fill("Stands behind line {1}, which ends the list [{2}] (blanks only, or an "
                           "indented header): never read.",
                           {N(endedAt + 1), U(section)}));
            continue;
        }
        if (trimmed.empty()) {
            endedAt = i;
            continue;
        }
        if (trimmed[0] == '[') {
            Error(i, "indented-header",
                  Fill("{1} beginnt mit Leerzeichen: kein Abschnittskopf, beendet aber die Liste "
                       "[{2}].",
                       {Q(trimmed), U(section)}),
                  Fill("{1} begins with blanks: no section header, but it ends the list [{2}].",
                       {Q(trimmed), U(section)}));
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
                  Fill("Eingerückt: als {1} aufgeführt, aber sein Wert wird nie gelesen (es gilt "
                       "der Vorgabewert).",
                       {Q(item)}),
                  Fill("Indented: listed as {1}, but its value is never read (the default "
                       "applies).",
                       {Q(item)}));
        }
        auto [it, added] = seen.emplace(Upper(item), i);
        if (!added)
            Error(i, "duplicate-item",
                  Fill("{1} steht schon in Zeile {2}: doppelt aufgeführt, der Wert von Zeile {2} "
                       "gilt für beide.",
                       {Q(item), N(it->second + 1)}),
                  Fill("{1} is already listed in line {2}: listed twice, the value of line {2} "
                       "applies to both.",
                       {Q(item), N(it->second + 1)}));
        if (ini::Trim(item) != item)
            Error(i, "blank-around-key",
                  Fill("Leerzeichen vor dem \"=\": der Eintrag heißt {1}, mit dem Leerzeichen.",
                       {Q(item)}),
                  Fill("Blank before the \"=\": the item is {1}, blank included.", {Q(item)}));
        const std::string value = found >= 0 ? doc_.ValueOf(lines[static_cast<size_t>(found)]) : "";
        if (found == i && !value.empty() && IsBlank(value[0]))
            Error(i, "blank-in-value",
                  "Der Wert beginnt mit einem Leerzeichen, das zum Wert gehört.",
                  "The value begins with a blank, which becomes part of it.");
        if (found != i) continue;

        if (SameName(section, "Auswahl")) {
            const std::string flag = value.substr(0, value.find(';'));
            if (!flag.empty() && flag != "0" && flag != "1")
                Error(
                    i, "flag",
                    Fill("{1} ist weder \"0\" noch \"1\": das Modul wird angeboten, aber nicht "
                         "vorgewählt.",
                         {Q(flag)}),
                    Fill("{1} is neither \"0\" nor \"1\": the module is offered, not preselected.",
                         {Q(flag)}));
            const int code = ModuleFilePlatform(value);
            if (code != 0 && code != 1 && code != 2 && code != -1)
                Error(i, "module-platform",
                      Fill("Plattform {1}: das Modul wird nicht angeboten und seine Dateien werden "
                           "nie installiert (nur 1 = Windows 9x und 2 = NT gelten).",
                           {std::to_string(code)}),
                      Fill("Platform {1}: the module is not offered and its files are never "
                           "installed (only 1 = Windows 9x and 2 = NT count).",
                           {std::to_string(code)}));
            else if (code == -1)
                Note(
                    i, "module-platform",
                    Fill(
                        "Der Teil hinter \";\" ({1}) ist keine Zahl: das Modul gilt als eines ohne "
                        "Plattform.",
                        {Q(value.substr(value.find(';') + 1))}),
                    Fill("The part after \";\" ({1}) is not a number: the module counts as one "
                         "without a platform.",
                         {Q(value.substr(value.find(';') + 1))}));
        } else if (SameName(section, "Dateien")) {
            CheckPlaceholders(value, i, value);
        } else if (DisketteNumber(section) > 0) {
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
                Error(i, "number", Fill("{1} ist keine Zahl: der Vorgabewert 1 gilt.", {Q(value)}),
                      Fill("{1} is not a number: the default 1 applies.", {Q(value)}));
        }
    }
}

// ---------------------------------------------------------------- what the wizard will do

void Checker::CheckSettings() {
    TIniList& s = doc_;
    report_.company = s.ReadString("ProgInfos", "Firma", "");
    report_.product = s.ReadString("ProgInfos", "Name", "");
    report_.version = s.ReadString("ProgInfos", "Version", "1.0");
    report_.modulePage = s.ReadBool("ProgInfos", "Auswahl", false);

    // Where the files come from.
    sourceDir_ = scriptDir_;
    if (s.ReadBool("ProgInfos", "UseInstallFilesFolder", false)) {
        const std::string folder = s.ReadString("ProgInfos", "InstallFilesFolder", "");
        fs::path found;
        if (!folder.empty()) {
            if (FindProductFile(scriptDir_, folder, &found, true))
                sourceDir_ = found;
            else
                Error(
                    LineOr0("ProgInfos", "InstallFilesFolder"), "source-folder-missing",
                    Fill("Der Ordner {1} der Programmdateien fehlt neben dem Script.", {Q(folder)}),
                    Fill("The program files' folder {1} is missing beside the script.",
                         {Q(folder)}));
        }
    }

    // The machine's folders, as the wizard's placeholders give them.
    for (std::string folder :
         {GetWindowsDir(), GetSystemDir(), GetProgramFilesDir(), GetCommonFilesDir()})
        if (!folder.empty()) machineFolders_.push_back(folder);
    for (int csidl :
         {platform::CSIDL_PROGRAMS, platform::CSIDL_FAVORITES, platform::CSIDL_STARTUP,
          platform::CSIDL_SENDTO, platform::CSIDL_STARTMENU, platform::CSIDL_DESKTOPDIRECTORY}) {
        std::string folder;
        GetSpecialFolder(csidl, folder);
        if (!folder.empty()) machineFolders_.push_back(folder);
        folder = GetCommonShellFolder(csidl);
        if (!folder.empty()) machineFolders_.push_back(folder);
    }

    // The target folder: proposed as the script loads (no target yet), then given its backslash
    // when the page is left.
    report_.targetValue = s.ReadString("ProgInfos", "ZielVerz", "@@PRGDIR@@");
    installDir_ = AddBackslash(ExpandPlaceholders(report_.targetValue, ""));
    report_.targetDir = installDir_;
    const int targetLine = LineOr0("ProgInfos", "ZielVerz");
    if (installDir_.empty()) {
        Error(targetLine, "target-empty",
              Fill("Der Zielordner {1} ist nach dem Ersetzen leer.", {Q(report_.targetValue)}),
              Fill("The target folder {1} is empty after expansion.", {Q(report_.targetValue)}));
    } else if (!IsFullPath(installDir_)) {
        Error(
            targetLine, "target-relative",
            Fill("Der Zielordner {1} ist nach dem Ersetzen relativ ({2}): er hinge vom aktuellen "
                 "Ordner ab.",
                 {Q(report_.targetValue), Q(installDir_)}),
            Fill("The target folder {1} is relative after expansion ({2}): it would depend on the "
                 "current folder.",
                 {Q(report_.targetValue), Q(installDir_)}));
    } else if (installDir_.size() <= 3) {
        Error(targetLine, "target-root",
              Fill("Der Zielordner {1} ist ein Laufwerk ({2}).",
                   {Q(report_.targetValue), Q(installDir_)}),
              Fill("The target folder {1} is a drive root ({2}).",
                   {Q(report_.targetValue), Q(installDir_)}));
    } else {
        for (const std::string& folder : machineFolders_) {
            if (SameName(folder, installDir_)) {
                Error(targetLine, "target-shell-folder",
                      Fill("Der Zielordner {1} ist selbst ein Ordner des Systems ({2}).",
                           {Q(report_.targetValue), Q(installDir_)}),
                      Fill("The target folder {1} is itself a folder of the system ({2}).",
                           {Q(report_.targetValue), Q(installDir_)}));
                break;
            }
        }
    }

    // The program group is expanded as the script loads, with no target folder yet.
    const std::string groupValue = s.ReadString("ProgGruppe", "Name", "");
    ProgramGroupDir = AddBackslash(ExpandPlaceholders(groupValue, ""));
    report_.programGroup = ProgramGroupDir;
    if (!ProgramGroupDir.empty() && !IsFullPath(ProgramGroupDir))
        Error(LineOr0("ProgGruppe", "Name"), "group-relative",
              Fill("Die Programmgruppe {1} ist nach dem Ersetzen relativ ({2}).",
                   {Q(groupValue), Q(ProgramGroupDir)}),
              Fill("The program group {1} is relative after expansion ({2}).",
                   {Q(groupValue), Q(ProgramGroupDir)}));
    if (Upper(groupValue).find("@@INSTDIR@@") != std::string::npos)
        Error(LineOr0("ProgGruppe", "Name"), "instdir-too-early",
              "@@INSTDIR@@ steht hier für nichts: die Programmgruppe wird gelesen, bevor es einen "
              "Zielordner gibt.",
              "@@INSTDIR@@ stands for nothing here: the program group is read before there is a "
              "target folder.");
    if (Upper(report_.targetValue).find("@@INSTDIR@@") != std::string::npos)
        Error(targetLine, "instdir-too-early", "@@INSTDIR@@ steht im Zielordner für nichts.",
              "@@INSTDIR@@ stands for nothing in the target folder.");

    // Uninstall support.
    const std::string uninstaller = s.ReadString("ProgInfos", "Uninstaller", "");
    const int uninstallerLine = LineOr0("ProgInfos", "Uninstaller");
    fs::path found;
    if (uninstaller.empty()) {
        Note(doc_.FindSection("ProgInfos"), "no-uninstaller",
             "Ohne [ProgInfos] Uninstaller: kein Deinstallationsprotokoll, keine Verknüpfung zum "
             "Entfernen, kein Eintrag in der Systemsteuerung.",
             "Without [ProgInfos] Uninstaller: no uninstall log, no removal shortcut, no entry in "
             "the control panel.");
    } else if (!FindProductFile(sourceDir_, uninstaller, &found)) {
        Error(uninstallerLine, "uninstaller-missing",
              Fill("Das Deinstallationsprogramm {1} fehlt: ohne es gibt es kein "
                   "Deinstallationsprotokoll, keine Verknüpfung und keinen Eintrag zum Entfernen.",
                   {Q(uninstaller)}),
              Fill("The uninstaller {1} is missing: without it there is no uninstall log, no "
                   "removal shortcut and no removal entry.",
                   {Q(uninstaller)}));
    } else {
        withUninstall_ = true;
        report_.uninstaller = uninstaller;
        const bool packed =
            SameName(paths::ExtractFileExt(uninstaller), ".zip") || uninstaller.back() == '_';
        if (packed && TestZlibFile(found) != StreamState::Ok)
            Error(uninstallerLine, "not-zlib",
                  Fill("{1} wird entpackt, ist aber kein vollständiger zlib-Strom.",
                       {Q(uninstaller)}),
                  Fill("{1} is unpacked, but is no complete zlib stream.", {Q(uninstaller)}));
        report_.uninstallLog =
            installDir_ + paths::ChangeFileExt(paths::ExtractFileName(uninstaller), ".ini");
        const std::string name = paths::ExtractFileName(uninstaller);
        report_.uninstallerTargets = {
            installDir_ + (packed ? paths::ChangeFileExt(name, ".exe") : name),
            GetWindowsDir() + "QUIBUninstall.exe"};
    }

    // The logo and the information page.
    const std::string logo = s.ReadString("ProgInfos", "Logo", "");
    if (!logo.empty() && !FindProductFile(scriptDir_, logo, nullptr))
        Error(LineOr0("ProgInfos", "Logo"), "logo-missing",
              Fill("Das Logo {1} fehlt neben dem Script: der Kopf bleibt ohne Bild.", {Q(logo)}),
              Fill("The logo {1} is missing beside the script: the header shows no picture.",
                   {Q(logo)}));
    const int mode = s.ReadInteger("Infodatei", "Anzeigen", 0);
    const std::string infoFile = s.ReadString("Infodatei", "Dateiname", "");
    const bool updateCheck = s.ReadBool("Update", "Anbieten", false);
    if (!infoFile.empty()) {
        const bool hasFolder = infoFile.find_first_of("\\:") != std::string::npos;
        if (!hasFolder && !FindProductFile(scriptDir_, infoFile, nullptr) && mode != 0)
            Error(
                LineOr0("Infodatei", "Dateiname"), "info-missing",
                Fill("Die Infodatei {1} fehlt neben dem Script: die Seite wird nicht gezeigt.",
                     {Q(infoFile)}),
                Fill(
                    "The information file {1} is missing beside the script: the page is not shown.",
                    {Q(infoFile)}));
        if (mode == 1 && !updateCheck)
            Error(LineOr0("Infodatei", "Anzeigen"), "info-never",
                  "Anzeigen=1 zeigt die Infoseite nur, wenn nach einer früheren Installation "
                  "gesucht wird ([Update] Anbieten=1): so nie.",
                  "Anzeigen=1 shows the information page only when an earlier installation is "
                  "looked for ([Update] Anbieten=1): so never.");
        else if (mode != 1 && mode != 2)
            Note(
                LineOr0("Infodatei", "Anzeigen"), "info-off",
                Fill("Anzeigen={1}: die Infodatei wird nie gezeigt.", {std::to_string(mode)}),
                Fill("Anzeigen={1}: the information file is never shown.", {std::to_string(mode)}));
    }
    if (updateCheck && s.ReadString("Registry", "SoftwareKey", "").empty())
        Note(LineOr0("Update", "Anbieten"), "update-without-key",
             "Ohne [Registry] SoftwareKey findet die Suche keine frühere Installation.",
             "Without [Registry] SoftwareKey the search finds no earlier installation.");
}

void Checker::CheckFileEntry(const std::string& entry, int line) {
    const std::string module = EntryModule(entry);
    const std::string file = EntryFileName(entry);
    const bool packed = IsPackedEntry(entry);
    const std::string afterHash = entry.substr(
        module.empty() && entry.find('#') == std::string::npos ? 0 : entry.find('#') + 1);
    if (afterHash.find('@') != std::string::npos && !packed)
        Error(line, "at-not-packed",
              Fill("Nur \"@1\" heißt gepackt: {1} wird unverändert kopiert.", {Q(entry)}),
              Fill("Only \"@1\" means packed: {1} is copied as it is.", {Q(entry)}));
    else if (!packed && !file.empty() && file.back() == '_')
        Error(line, "packed-name-copied",
              Fill("{1} endet auf \"_\", hat aber kein \"@1\": die Datei wird kopiert, nicht "
                   "entpackt.",
                   {Q(file)}),
              Fill("{1} ends in \"_\" but has no \"@1\": the file is copied, not unpacked.",
                   {Q(file)}));
    if (!module.empty()) {
        const bool listed = std::any_of(modules_.begin(), modules_.end(),
                                        [&](const std::string& m) { return SameName(m, module); });
        if (!listed)
            Error(line, "module-not-listed",
                  Fill("Das Modul {1} steht nicht in [Auswahl]: diese Datei wird nie installiert.",
                       {Q(module)}),
                  Fill("The module {1} is not listed in [Auswahl]: this file is never installed.",
                       {Q(module)}));
    }
    fs::path source;
    if (file.empty() || !FindProductFile(sourceDir_, file, &source)) {
        Error(line, "source-missing",
              Fill("Die Quelldatei {1} fehlt: der Assistent bittet um die nächste Diskette.",
                   {Q(file)}),
              Fill("The source file {1} is missing: the wizard asks for the next diskette.",
                   {Q(file)}));
    } else if (packed) {
        const StreamState state = TestZlibFile(source);
        if (state == StreamState::Damaged)
            Error(
                line, "not-zlib",
                Fill("{1} ist kein zlib-Strom (RFC 1950): das Entpacken schlägt fehl. Mit "
                     "setup-pack packen.",
                     {Q(file)}),
                Fill("{1} is no zlib stream (RFC 1950): unpacking fails. Pack it with setup-pack.",
                     {Q(file)}));
        else if (state != StreamState::Ok)
            Error(line, "not-zlib",
                  Fill("{1} endet vor dem Ende seines zlib-Stroms: das Entpacken schlägt fehl.",
                       {Q(file)}),
                  Fill("{1} ends before its zlib stream does: unpacking fails.", {Q(file)}));
    }

    std::string targetDir = AddBackslash(
        ExpandPlaceholders(doc_.ReadString("Dateien", entry, installDir_), installDir_));
    if (targetDir.empty()) targetDir = AddBackslash(installDir_);
    const std::string name =
        packed ? StripChar('_', paths::ExtractFileName(file)) : paths::ExtractFileName(file);
    files_.push_back({entry, line, module, targetDir, name, packed});

    if (!IsFullPath(targetDir)) {
        Error(line, "target-relative", Fill("Der Zielordner {1} ist relativ.", {Q(targetDir)}),
              Fill("The target folder {1} is relative.", {Q(targetDir)}));
    } else if (withUninstall_ && !SameName(targetDir, installDir_) &&
               !IsBelowNoCase(targetDir, installDir_)) {
        if (SameName(targetDir, GetWindowsDir()) || SameName(targetDir, GetSystemDir()))
            Note(line, "kept-on-removal",
                 Fill("{1} liegt im Windows- oder Systemordner: beim Entfernen bleibt die Datei.",
                      {Q(name)}),
                 Fill("{1} goes into the Windows or system folder: removal leaves it in place.",
                      {Q(name)}));
        else
            Error(line, "outside-target",
                  Fill("{1} liegt außerhalb des Zielordners ({2}): das Deinstallationsprogramm "
                       "weist ein Protokoll mit einer solchen neuen Datei ganz zurück.",
                       {Q(name), Q(targetDir)}),
                  Fill("{1} lies outside the target folder ({2}): the uninstaller refuses a log "
                       "with such a new file as a whole.",
                       {Q(name), Q(targetDir)}));
    }
}

void Checker::CheckModulesAndFiles() {
    modules_ = Listed("Auswahl");
    std::vector<std::string> offered;
    bool anyPreselected = false;
    for (const std::string& module : modules_) {
        const std::string value = doc_.ReadString("Auswahl", module, "");
        if (ModuleListPlatform(value) != 0) continue;
        offered.push_back(module);
        anyPreselected |= ModulePreselected(value);
    }
    const int auswahl = doc_.FindSection("Auswahl");
    if (!offered.empty() && !report_.modulePage)
        Error(
            auswahl, "no-module-page",
            "[ProgInfos] Auswahl ist nicht 1: die Modulseite erscheint nicht, und die Dateien der "
            "angebotenen Module werden nie installiert.",
            "[ProgInfos] Auswahl is not 1: the module page is not shown, and the files of the "
            "offered modules are never installed.");
    else if (!offered.empty() && !anyPreselected)
        Error(auswahl, "no-preselected-module",
              "Kein Modul ist vorgewählt (Wert 1): der Assistent überspringt die Modulseite und "
              "installiert keines.",
              "No module is preselected (value 1): the wizard skips the module page and installs "
              "none of them.");

    std::vector<std::string> entries = Listed("Dateien");
    std::vector<int> lines = ListedLines("Dateien");
    const int dateien = doc_.FindSection("Dateien");
    const int disks = doc_.ReadInteger("Disketten", "Anzahl", 1);
    // The [Diskette n] sections that are read, and those that are not.
    for (size_t n = 0; n < info_.size(); ++n) {
        if (info_[n].role != ini::LineRole::Header) continue;
        const std::string name = ini::HeaderName(doc_.GetLines()[n]);
        const int k = DisketteNumber(name);
        if (k == 0 && Upper(name).compare(0, 8, "DISKETTE") == 0 && !SameName(name, "Disketten"))
            Error(static_cast<int>(n), "unknown-section",
                  Fill("[{1}] liest der Assistent nicht: er liest [Diskette1], [Diskette2], ...",
                       {U(name)}),
                  Fill("The wizard does not read [{1}]: it reads [Diskette1], [Diskette2], ...",
                       {U(name)}));
        if (k == 0) continue;
        if (!entries.empty())
            Error(static_cast<int>(n), "diskette-unused",
                  Fill("[{1}] wird nicht gelesen, weil [Dateien] Einträge hat.", {U(name)}),
                  Fill("[{1}] is not read, since [Dateien] has entries.", {U(name)}));
        else if (k > disks)
            Error(static_cast<int>(n), "diskette-unused",
                  Fill("[{1}] wird nicht gelesen: [Disketten] Anzahl ist {2}.",
                       {U(name), std::to_string(disks)}),
                  Fill("[{1}] is not read: [Disketten] Anzahl is {2}.",
                       {U(name), std::to_string(disks)}));
    }
    if (entries.empty()) {
        std::set<std::string> seen;
        for (int k = 1; k <= disks && k <= 1000; ++k) {
            const std::string section = "Diskette" + std::to_string(k);
            const std::vector<std::string> keys = Listed(section);
            const std::vector<int> keyLines = ListedLines(section);
            for (size_t j = 0; j < keys.size(); ++j) {
                if (!seen.insert(Upper(keys[j])).second) continue;
                entries.push_back(keys[j]);
                lines.push_back(j < keyLines.size() ? keyLines[j] : doc_.FindSection(section));
            }
        }
    }
    if (entries.empty()) {
        Error(
            dateien >= 0 ? dateien : -1, "no-files",
            "Weder [Dateien] noch [Diskette1] haben Einträge: der Kopierschritt installiert nichts "
            "und warnt, die Diskette enthalte keine Dateien.",
            "Neither [Dateien] nor [Diskette1] has entries: the copy step installs nothing and "
            "warns that the diskette holds no files.");
        return;
    }
    for (size_t j = 0; j < entries.size(); ++j) {
        if (entries[j].empty()) continue;  // reported as a line without "="
        CheckFileEntry(entries[j], j < lines.size() ? lines[j] : -1);
    }
}

void Checker::CheckShortcuts() {
    const std::vector<std::string> keys = Listed("ShortCuts");
    const std::vector<int> lines = ListedLines("ShortCuts");
    for (size_t j = 0; j < keys.size(); ++j) {
        const std::string& key = keys[j];
        if (key.empty()) continue;
        const int line = j < lines.size() ? lines[j] : -1;
        const std::string linkPath = ExpandPlaceholders(key, installDir_);
        const std::string program = installDir_ + paths::ExtractFileName(linkPath);
        const bool installed = std::any_of(files_.begin(), files_.end(), [&](const FileEntry& f) {
            return SameName(f.targetDir + f.installedName, program);
        });
        if (!installed) {
            Error(line, "shortcut-program",
                  Fill("{1} wird nicht in den Zielordner installiert: diese Verknüpfung wird nie "
                       "angelegt.",
                       {Q(paths::ExtractFileName(linkPath))}),
                  Fill("{1} is not installed into the target folder: this shortcut is never made.",
                       {Q(paths::ExtractFileName(linkPath))}));
            continue;
        }
        // A folder the machine does not give leaves a relative path behind.
        if (!IsFullPath(linkPath))
            Error(line, "shortcut-relative",
                  Fill("Die Verknüpfung {1} hat nach dem Ersetzen keinen vollständigen Pfad.",
                       {Q(linkPath)}),
                  Fill("The shortcut {1} has no full path after expansion.", {Q(linkPath)}));
        report_.shortcuts.emplace_back(paths::ChangeFileExt(linkPath, ".lnk"), program);
    }
    if (withUninstall_) {
        // In the program group when the user takes it, else in the target folder.
        const std::string folder = ProgramGroupDir.empty() ? installDir_ : ProgramGroupDir;
        report_.shortcuts.emplace_back(
            folder + wizard::texts::UninstallLinkPrefix + TrimNameEnd(report_.product) + ".lnk",
            report_.uninstallerTargets.back());
    }
}

void Checker::CheckStart() {
    const std::vector<std::string> keys = Listed("Starten");
    const std::vector<int> lines = ListedLines("Starten");
    for (size_t j = 0; j < keys.size(); ++j) {
        const std::string& key = keys[j];
        if (j >= MaxStartEntries) {
            Error(j < lines.size() ? lines[j] : -1, "start-limit",
                  Fill("Nur die ersten {1} Einträge von [Starten] werden gelesen: dieser nicht.",
                       {N(MaxStartEntries)}),
                  Fill("Only the first {1} entries of [Starten] are read: this one is not.",
                       {N(MaxStartEntries)}));
            continue;
        }
        if (key.empty()) continue;
        const bool atOnce = key.find(',') != std::string::npos && key.back() == '1';
        const std::string path = ExpandPlaceholders(key.substr(0, key.find(',')), installDir_);
        (atOnce ? report_.startAtOnce : report_.startByButton).push_back(path);
    }
}

void Checker::CheckRegistry() {
    TIniList& s = doc_;
    const std::string extension = s.ReadString("Registry", "DateiErweiterung", "");
    const std::string typeName = s.ReadString("Registry", "Dateityp", "");
    const std::string description = s.ReadString("Registry", "Beschreibung", "");
    const std::string program =
        ExpandPlaceholders(s.ReadString("Registry", "Programm", ""), installDir_);
    const int given =
        !extension.empty() + !typeName.empty() + !description.empty() + !program.empty();
    if (given == 4) {
        report_.fileType =
            extension + " -> " + typeName + " (" + description + "), \"" + program + "\" \"%1\"";
        if (extension[0] != '.')
            Error(LineOr0("Registry", "DateiErweiterung"), "extension-dot",
                  Fill("Die Dateierweiterung {1} hat keinen Punkt vorne.", {Q(extension)}),
                  Fill("The file extension {1} has no leading dot.", {Q(extension)}));
    } else if (given > 0) {
        Error(doc_.FindSection("Registry"), "file-type-incomplete",
              "Der Dateityp wird nur mit DateiErweiterung, Dateityp, Beschreibung und Programm "
              "zusammen eingetragen: so gar nicht.",
              "The file type is registered only when DateiErweiterung, Dateityp, Beschreibung and "
              "Programm are all given: so not at all.");
    }
    const std::string key = s.ReadString("Registry", "SoftwareKey", "");
    if (!key.empty() && withUninstall_) report_.removalKey = key;
}

void Checker::BuildPlans() {
    std::vector<std::string> offered;
    std::map<std::string, bool> preselected;
    bool anyPreselected = false;
    for (const std::string& module : modules_) {
        const std::string value = doc_.ReadString("Auswahl", module, "");
        if (ModuleListPlatform(value) != 0) continue;
        offered.push_back(module);
        preselected[Upper(module)] = ModulePreselected(value);
        anyPreselected |= ModulePreselected(value);
    }
    const bool choice = report_.modulePage && anyPreselected;
    for (const char* family : {"NT", "9x"}) {
        FamilyPlan plan;
        plan.family = family;
        plan.groups.push_back({});
        std::map<std::string, size_t> groupOf;
        if (choice) {
            for (const std::string& module : offered) {
                if (groupOf.count(Upper(module))) continue;
                groupOf[Upper(module)] = plan.groups.size();
                plan.groups.push_back({module, true, preselected[Upper(module)], {}});
            }
        }
        for (const FileEntry& f : files_) {
            size_t group = 0;
            if (!f.module.empty()) {
                auto it = groupOf.find(Upper(f.module));
                if (it != groupOf.end()) {
                    group = it->second;
                } else {
                    const int code = ModuleFilePlatform(doc_.ReadString("Auswahl", f.module, ""));
                    if (code != (std::string(family) == "NT" ? 2 : 1)) continue;
                }
            }
            plan.groups[group].files.push_back({f.line + 1, f.entry, EntryFileName(f.entry),
                                                f.targetDir + f.installedName, f.packed});
        }
        report_.plans.push_back(std::move(plan));
    }
}

Report Checker::Run() {
    if (!ReadBytes()) {
        report_.unreadable = true;
        Add(0, true, "unreadable", "Das Script kann nicht gelesen werden.",
            "The script cannot be read.");
        return report_;
    }
    CheckEncoding();
    doc_.SetFileData(bytes_);
    info_ = ini::DescribeLines(doc_);
    ProgramGroupDir.clear();
    CheckSettings();
    CheckLayout();
    CheckModulesAndFiles();
    CheckShortcuts();
    CheckStart();
    CheckRegistry();
    BuildPlans();
    std::stable_sort(report_.findings.begin(), report_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return report_;
}

// ---------------------------------------------------------------- output

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string J(const std::string& ansi) { return JsonString(AnsiToUtf8(ansi)); }

}  // namespace

Report CheckScript(const std::string& scriptPath, bool english) {
    return Checker(scriptPath, english).Run();
}

std::string FormatText(const Report& r, bool en) {
    auto T = [en](const char* de, const char* english) { return std::string(en ? english : de); };
    std::ostringstream out;
    out << "setup-check " << r.script << "\n";
    if (r.unreadable) {
        out << T("Fehler: Das Script kann nicht gelesen werden.\n",
                 "error: the script cannot be read.\n");
        return out.str();
    }
    const std::string enc = r.encoding == "ansi" ? "ANSI (Windows-1252)" : r.encoding;
    out << T("  Kodierung:       ", "  Encoding:        ") << enc << ", "
        << T("Zeilenenden ", "line ends ") << r.lineEnds << "\n";
    out << T("  Produkt:         ", "  Product:         ") << U(r.company)
        << (r.company.empty() ? "" : " ") << U(r.product) << ", Version " << U(r.version) << "\n";
    out << T("  Zielordner:      ", "  Target folder:   ") << U(r.targetValue) << " -> "
        << U(r.targetDir) << "\n";
    out << T("  Programmgruppe:  ", "  Program group:   ")
        << (r.programGroup.empty() ? T("(keine)", "(none)") : U(r.programGroup)) << "\n";
    out << T("  Modulseite:      ", "  Module page:     ")
        << (r.modulePage ? T("ja", "yes") : T("nein", "no")) << "\n";
    out << T("  Deinstallation:  ", "  Uninstall:       ");
    if (r.uninstaller.empty())
        out << T("aus", "off") << "\n";
    else
        out << U(r.uninstaller) << " -> " << U(r.uninstallerTargets.front()) << "\n"
            << T("                   und ", "                   and ")
            << U(r.uninstallerTargets.back()) << "\n"
            << T("  Protokoll:       ", "  Log:             ") << U(r.uninstallLog) << "\n";
    for (const FamilyPlan& plan : r.plans) {
        out << (plan.family == "NT"
                    ? T("  Dateien unter Windows NT/2000/XP und neuer:\n",
                        "  Files on Windows NT/2000/XP and later:\n")
                    : T("  Dateien unter Windows 95/98/Me:\n", "  Files on Windows 95/98/Me:\n"));
        for (const FileGroup& group : plan.groups) {
            if (group.module.empty() && group.files.empty()) continue;
            if (group.module.empty())
                out << T("    immer:\n", "    always:\n");
            else
                out << T("    Modul ", "    module ") << U(group.module)
                    << (group.preselected ? T(" (vorgewählt)", " (preselected)")
                                          : T(" (angeboten)", " (offered)"))
                    << ":\n";
            if (group.files.empty()) out << T("      (keine Dateien)\n", "      (no files)\n");
            for (const PlannedFile& f : group.files)
                out << "      " << U(f.source) << (f.packed ? T(" (entpackt)", " (unpacked)") : "")
                    << " -> " << U(f.target) << "\n";
        }
    }
    if (!r.shortcuts.empty()) {
        out << T("  Verknüpfungen:\n", "  Shortcuts:\n");
        for (const auto& [link, program] : r.shortcuts)
            out << "    " << U(link) << " -> " << U(program) << "\n";
    }
    if (!r.fileType.empty())
        out << T("  Dateityp:        ", "  File type:       ") << U(r.fileType) << "\n";
    if (!r.removalKey.empty())
        out << T("  Zum Entfernen:   ", "  Removal entry:   ") << U(r.removalKey) << "\n";
    for (const std::string& p : r.startAtOnce)
        out << T("  Öffnet sofort:   ", "  Opens at once:   ") << U(p) << "\n";
    for (const std::string& p : r.startByButton)
        out << T("  Mit \"Starten\":   ", "  With \"Starten\":  ") << U(p) << "\n";

    out << "\n";
    for (const Finding& f : r.findings) {
        out << (f.line > 0 ? T("Zeile ", "line ") + std::to_string(f.line) + ": " : std::string())
            << (f.error ? T("Fehler", "error") : T("Hinweis", "note")) << " [" << f.code << "] "
            << f.message << "\n";
    }
    const int errors = r.Errors();
    const int notes = static_cast<int>(r.findings.size()) - errors;
    if (errors == 0)
        out << T("Ergebnis: der Assistent liest alles (", "Result: the wizard reads everything (")
            << notes << T(" Hinweise).\n", " notes).\n");
    else
        out << T("Ergebnis: ", "Result: ") << errors << T(" Fehler, ", " errors, ") << notes
            << T(" Hinweise.\n", " notes.\n");
    return out.str();
}

std::string FormatJson(const Report& r) {
    std::ostringstream out;
    out << "{\n  \"script\": " << JsonString(r.script) << ",\n  \"exitCode\": " << r.ExitCode();
    out << ",\n  \"encoding\": " << JsonString(r.encoding)
        << ",\n  \"lineEnds\": " << JsonString(r.lineEnds);
    out << ",\n  \"company\": " << J(r.company) << ",\n  \"product\": " << J(r.product)
        << ",\n  \"version\": " << J(r.version);
    out << ",\n  \"targetValue\": " << J(r.targetValue) << ",\n  \"targetDir\": " << J(r.targetDir);
    out << ",\n  \"programGroup\": " << J(r.programGroup)
        << ",\n  \"modulePage\": " << (r.modulePage ? "true" : "false");
    out << ",\n  \"uninstaller\": " << J(r.uninstaller)
        << ",\n  \"uninstallLog\": " << J(r.uninstallLog);
    out << ",\n  \"uninstallerTargets\": [";
    for (size_t k = 0; k < r.uninstallerTargets.size(); ++k)
        out << (k ? ", " : "") << J(r.uninstallerTargets[k]);
    out << "]";
    out << ",\n  \"families\": [";
    for (size_t p = 0; p < r.plans.size(); ++p) {
        const FamilyPlan& plan = r.plans[p];
        out << (p ? "," : "") << "\n    {\"family\": " << JsonString(plan.family)
            << ", \"groups\": [";
        bool firstGroup = true;
        for (const FileGroup& g : plan.groups) {
            if (g.module.empty() && g.files.empty()) continue;
            out << (firstGroup ? "" : ",") << "\n      {\"module\": " << J(g.module)
                << ", \"offered\": " << (g.offered ? "true" : "false")
                << ", \"preselected\": " << (g.preselected ? "true" : "false") << ", \"files\": [";
            firstGroup = false;
            for (size_t k = 0; k < g.files.size(); ++k) {
                const PlannedFile& f = g.files[k];
                out << (k ? ", " : "") << "{\"line\": " << f.line << ", \"source\": " << J(f.source)
                    << ", \"target\": " << J(f.target)
                    << ", \"packed\": " << (f.packed ? "true" : "false") << "}";
            }
            out << "]}";
        }
        out << "]}";
    }
    out << "\n  ],\n  \"shortcuts\": [";
    for (size_t k = 0; k < r.shortcuts.size(); ++k)
        out << (k ? ", " : "") << "{\"link\": " << J(r.shortcuts[k].first)
            << ", \"program\": " << J(r.shortcuts[k].second) << "}";
    out << "],\n  \"fileType\": " << J(r.fileType) << ",\n  \"removalKey\": " << J(r.removalKey);
    out << ",\n  \"startAtOnce\": [";
    for (size_t k = 0; k < r.startAtOnce.size(); ++k) out << (k ? ", " : "") << J(r.startAtOnce[k]);
    out << "],\n  \"startByButton\": [";
    for (size_t k = 0; k < r.startByButton.size(); ++k)
        out << (k ? ", " : "") << J(r.startByButton[k]);
    out << "],\n  \"findings\": [";
    for (size_t k = 0; k < r.findings.size(); ++k) {
        const Finding& f = r.findings[k];
        out << (k ? "," : "") << "\n    {\"line\": " << f.line << ", \"severity\": \""
            << (f.error ? "error" : "note") << "\", \"code\": " << JsonString(f.code)
            << ", \"message\": " << JsonString(f.message) << "}";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

}  // namespace check
