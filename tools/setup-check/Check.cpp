// setup-check's reading of a script. Every read goes through the wizard's own document and
// function library, so a line counts as read exactly when the wizard reads it. What is listed per
// line (files, shortcuts, findings) is kept as line numbers and message arguments and worded only
// as the report is written, so that memory stays a small multiple of the script's size.
#include "Check.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "funcs/InstallRules.h"
#include "funcs/PathRules.h"
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "script/IniLayout.h"
#include "script/IniList.h"
#include "script/IniText.h"
#include "script/ScriptLimits.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"

namespace fs = std::filesystem;

namespace check {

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

// Equal ignoring case as the document compares names; called for every line of large scripts,
// so it copies nothing.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const unsigned char* upper = ini::UpperTable();
    for (size_t i = 0; i < a.size(); ++i)
        if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

uint64_t HashNoCase(std::string_view text) {
    const unsigned char* upper = ini::UpperTable();
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : text) hash = (hash ^ upper[static_cast<unsigned char>(c)]) * 1099511628211ull;
    return hash;
}

// Names looked up ignoring case, at 16 bytes a name: each is held as its hash, and read again
// through nameOf to rule out a collision. Stands where a set of the names' copies would take
// several times the script's size.
class NameIndex {
public:
    NameIndex(size_t count, std::function<std::string(size_t)> nameOf)
        : nameOf_(std::move(nameOf)) {
        sorted_.reserve(count);
        for (size_t k = 0; k < count; ++k)
            sorted_.emplace_back(HashNoCase(nameOf_(k)), static_cast<uint32_t>(k));
        std::sort(sorted_.begin(), sorted_.end());
    }

    // The first of the names that is name ignoring case, or -1.
    long First(const std::string& name) const {
        const uint64_t hash = HashNoCase(name);
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(hash, 0u));
        for (; it != sorted_.end() && it->first == hash; ++it)
            if (SameName(nameOf_(it->second), name)) return static_cast<long>(it->second);
        return -1;
    }

private:
    std::function<std::string(size_t)> nameOf_;
    std::vector<std::pair<uint64_t, uint32_t>> sorted_;
};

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

// ---------------------------------------------------------------- messages

// "{1}" ... "{9}" in pattern stand for args; the text goes to put piece by piece.
template <class Put>
void Fill(std::string_view pattern, const std::vector<std::string_view>& args, Put&& put) {
    size_t plain = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            put(pattern.substr(plain, i - plain));
            const size_t k = static_cast<size_t>(pattern[i + 1] - '1');
            if (k < args.size()) put(args[k]);
            i += 2;
            plain = i + 1;
        }
    }
    put(pattern.substr(plain));
}

std::string Fill(std::string_view pattern, const std::vector<std::string_view>& args) {
    std::string out;
    Fill(pattern, args, [&out](std::string_view piece) { out += piece; });
    return out;
}

// Script text (code page 1252) for the report, which is UTF-8.
std::string U(const std::string& ansi) { return AnsiToUtf8(ansi); }
std::string Q(const std::string& ansi) {
    std::string quoted = U(ansi);  // room to spare: no copy for the quotes
    quoted.insert(quoted.begin(), '"');
    return quoted += '"';
}
std::string N(size_t n) { return std::to_string(n); }

bool IsFullPath(const std::string& path) {
    return (path.size() >= 3 && path[1] == ':' && path[2] == '\\') ||
           path.compare(0, 2, "\\\\") == 0;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// ---------------------------------------------------------------- files of the product

// Finds a script's relative path ("Hilfe\Kassenbuch.hlp") below a folder, matching names ignoring
// case as Windows does. A folder is listed at most once, however many entries look into it.
class ProductFiles {
public:
    bool Find(const fs::path& folder, const std::string& relative, fs::path* found,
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
            if (part == "..") {
                at = at.parent_path();
            } else if (fs::exists(at / fs::u8path(U(part)), ec)) {
                at /= fs::u8path(U(part));
            } else {
                const auto& names = Listing(at);
                auto it = names.find(Upper(part));
                if (it == names.end()) return false;
                at = it->second;
            }
            if (end == relative.size()) break;
        }
        const bool ok = wantFolder ? fs::is_directory(at, ec) : fs::is_regular_file(at, ec);
        if (ok && found) *found = at;
        return ok;
    }

private:
    // The folder's entries by their upper-case ANSI name; the first of names equal but for case.
    const std::unordered_map<std::string, fs::path>& Listing(const fs::path& folder) {
        auto [it, added] = listings_.try_emplace(folder.u8string());
        if (added) {
            std::error_code ec;
            for (const auto& item : fs::directory_iterator(folder, ec))
                it->second.try_emplace(Upper(Utf8ToAnsi(item.path().filename().u8string())),
                                       item.path());
        }
        return it->second;
    }

    std::map<std::string, std::unordered_map<std::string, fs::path>> listings_;
};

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

// ---------------------------------------------------------------- the script's text

// The code points of the text as the document will see it, before conversion to the code page,
// one at a time: bytes for ANSI, UTF-8 or UTF-16 after the byte-order mark.
class CodePoints {
public:
    CodePoints(const std::string& bytes, const std::string& encoding)
        : b_(reinterpret_cast<const unsigned char*>(bytes.data())),
          n_(bytes.size()),
          utf16_(encoding == "utf-16le" || encoding == "utf-16be"),
          bigEndian_(encoding == "utf-16be"),
          ansi_(encoding == "ansi"),
          i_(utf16_                    ? 2
             : encoding == "utf-8-bom" ? 3
                                       : 0) {}

    // False at the end. A byte that is no UTF-8 gives U+FFFD and counts in invalid.
    bool Next(uint32_t& cp) {
        if (utf16_) return NextUtf16(cp);
        if (i_ >= n_) return false;
        const unsigned char c = b_[i_];
        if (ansi_) {
            cp = c;
            ++i_;
            return true;
        }
        int more = c < 0x80             ? 0
                   : (c & 0xE0) == 0xC0 ? 1
                   : (c & 0xF0) == 0xE0 ? 2
                   : (c & 0xF8) == 0xF0 ? 3
                                        : -1;
        bool ok = more >= 0 && i_ + static_cast<size_t>(more) < n_;
        cp = more == 0 ? c : more == 1 ? c & 0x1F : more == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; ok && k <= more; ++k) {
            if ((b_[i_ + k] & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (b_[i_ + k] & 0x3F);
        }
        if (ok && more > 0 && cp < 0x80) ok = false;  // overlong
        if (!ok) {
            ++invalid;
            cp = 0xFFFD;
            ++i_;
            return true;
        }
        i_ += static_cast<size_t>(more) + 1;
        return true;
    }

    size_t invalid = 0;

private:
    bool NextUtf16(uint32_t& cp) {
        if (i_ + 1 >= n_) return false;
        cp = Unit(i_);
        if (cp >= 0xD800 && cp < 0xDC00 && i_ + 3 < n_) {
            const uint32_t lo = Unit(i_ + 2);
            if (lo >= 0xDC00 && lo < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                i_ += 2;
            }
        }
        i_ += 2;
        return true;
    }
    uint32_t Unit(size_t at) const {
        return bigEndian_ ? (b_[at] << 8 | b_[at + 1]) : (b_[at + 1] << 8 | b_[at]);
    }

    const unsigned char* b_;
    size_t n_;
    bool utf16_, bigEndian_, ansi_;
    size_t i_;
};

std::string Utf8Of(uint32_t c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    if (c < 0x800) return {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    if (c < 0x10000)
        return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    return {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
            char(0x80 | (c & 0x3F))};
}

// ---------------------------------------------------------------- the check

// Holds texts one after another in blocks that never move, so that each can be pointed at: the
// findings' arguments, without an allocation of their own each.
class TextBlocks {
public:
    // The parts, each ended by a NUL (which no line of a script holds).
    std::string_view Add(std::initializer_list<std::string> parts) {
        size_t size = 0;
        for (const std::string& part : parts) size += part.size() + 1;
        if (size > free_) {
            const size_t block = std::max(size, BlockSize);
            blocks_.emplace_back(new char[block]);
            next_ = blocks_.back().get();
            free_ = block;
        }
        char* const start = next_;
        for (const std::string& part : parts) {
            std::copy(part.begin(), part.end(), next_);
            next_ += part.size();
            *next_++ = '\0';
        }
        free_ -= size;
        return {start, size};
    }

private:
    static constexpr size_t BlockSize = 1 << 20;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t free_ = 0;
};

// A finding keeps its message as the pattern in the language chosen and the arguments, and is
// worded only when written: a script may have a finding on every line.
struct Finding {
    const char* code;
    const char* pattern;
    const char* args;  // in the checker's TextBlocks, each ended by a NUL
    uint32_t argsSize;
    int line;  // 1-based; 0 for the script as a whole
    bool error;

    template <class Put>
    void Write(Put&& put) const {
        std::vector<std::string_view> list;
        for (const char *at = args, *end = args + argsSize; at < end;) {
            list.emplace_back(at);
            at += list.back().size() + 1;
        }
        Fill(pattern, list, put);
    }
};

using rules::PlannedFile;

struct FileGroup {
    // The module's line in [Auswahl]; -1: files of no module, or of a module fixed to the family.
    int moduleLine = -1;
    bool preselected = false;
    std::vector<uint32_t> files;  // indices into the file entries
};

struct FamilyPlan {
    const char* family;  // "NT" or "9x"
    std::vector<FileGroup> groups;
};

// What the report says besides the files, shortcuts and findings.
struct Report {
    std::string script;
    std::string encoding;  // "ansi", "utf-8-bom", "utf-16le", "utf-16be"
    std::string lineEnds;  // "CRLF", "LF", "CR", "mixed", "none"
    std::string company, product, version;
    std::string targetValue, targetDir;
    std::string programGroup;
    bool modulePage = false;
    std::string uninstaller;  // source name; empty: no uninstall support
    std::string uninstallLog;
    std::vector<std::string> uninstallerTargets;  // in the target folder, in the Windows folder
    std::string fileType;                         // one line, or empty
    std::string removalKey;
    std::vector<std::string> startAtOnce, startByButton;
    bool unreadable = false;
};

class Checker {
public:
    Checker(const std::string& path, bool english) : english_(english) {
        report_.script = path;
        scriptDir_ = fs::u8path(path).parent_path();
        if (scriptDir_.empty()) scriptDir_ = ".";
    }

    void Run();
    int ExitCode() const { return report_.unreadable ? 2 : Errors() > 0 ? 1 : 0; }
    void WriteText(std::ostream& out);
    void WriteFindings(std::ostream& out);
    void WriteJson(std::ostream& out);

private:
    // ------------------------------------------------------------ findings
    // de and en are the message's patterns (string literals, kept as they are); args fill them.
    void Add(int line, bool error, const char* code, const char* de, const char* en,
             std::initializer_list<std::string> args) {
        const std::string_view text = argText_.Add(args);
        findings_.push_back({code, english_ ? en : de, text.data(),
                             static_cast<uint32_t>(text.size()), line, error});
    }
    void Error(int docLine, const char* code, const char* de, const char* en,
               std::initializer_list<std::string> args = {}) {
        Add(docLine + 1, true, code, de, en, args);
    }
    void Note(int docLine, const char* code, const char* de, const char* en,
              std::initializer_list<std::string> args = {}) {
        Add(docLine + 1, false, code, de, en, args);
    }
    std::string T(const char* de, const char* en) const { return english_ ? en : de; }
    int Errors() const {
        return static_cast<int>(std::count_if(findings_.begin(), findings_.end(),
                                              [](const Finding& f) { return f.error; }));
    }

    // ------------------------------------------------------------ passes
    bool ReadBytes();
    void CheckEncoding();
    void CheckLayout();
    void CheckKeyLine(const std::string& section, int header, int i);
    void CheckValue(const KeyInfo& info, const std::string& value, int i);
    void CheckPlaceholders(const std::string& value, int i, const std::string& what);
    void CheckListSection(const std::string& section, int header, int end);
    void CheckSettings();
    void CheckDiskettes();
    void CheckModulesAndFiles();
    void CheckFileEntry(int line, const NameIndex& modules);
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
    // The lines of the items ReadSection lists, in its order.
    std::vector<int> ListedLines(const std::string& section);
    // The item ReadSection lists for a line of a list.
    std::string ItemAt(int line) const {
        return doc_.KeyOf(ini::Trim(doc_.GetLines()[static_cast<size_t>(line)]));
    }
    // The file entry of a line as the copy step installs it.
    PlannedFile Plan(int line);
    // A [ShortCuts] item's link, expanded, and the program it starts.
    std::pair<std::string, std::string> Shortcut(int line);

    bool english_;
    Report report_;
    fs::path scriptDir_, sourceDir_;
    ProductFiles productFiles_;
    std::string bytes_;
    TIniList doc_;
    std::vector<ini::LineInfo> info_;
    std::string installDir_;
    bool withUninstall_ = false;
    std::vector<int> moduleLines_;    // listed in [Auswahl]
    std::vector<int> fileLines_;      // the entries the copy step installs, in its order
    std::vector<int> shortcutLines_;  // the [ShortCuts] items that become shortcuts
    std::pair<std::string, std::string> uninstallShortcut_;  // link file, program; or empty
    std::vector<FamilyPlan> plans_;
    TextBlocks argText_;
    std::deque<Finding> findings_;  // a deque: growing never copies what is there
    std::vector<uint32_t> order_;   // findings_ by line
};

// Looks at what the path is before opening it: opening a FIFO would block, and a device may never
// end. Reads at most one byte more than the wizard takes, so a file that grows cannot either.
bool Checker::ReadBytes() {
    auto unreadable = [&](const std::string& why) {
        Error(-1, "unreadable", "Das Script kann nicht gelesen werden: {1}.",
              "The script cannot be read: {1}.", {why});
        return false;
    };
    auto tooLarge = [&](const std::string& size) {
        Error(-1, "too-large",
              "Das Script hat {1} Bytes; der Assistent liest höchstens {2} Bytes ({3} MiB) und "
              "weist es als unlesbar zurück.",
              "The script has {1} bytes; the wizard reads at most {2} bytes ({3} MiB) and refuses "
              "it as unreadable.",
              {size, N(MaxScriptBytes), N(MaxScriptBytes >> 20)});
        return false;
    };
    const fs::path path = fs::u8path(report_.script);
    std::error_code ec;
    switch (fs::status(path, ec).type()) {
        case fs::file_type::regular:
            break;
        case fs::file_type::not_found:
            return unreadable(T("die Datei gibt es nicht", "there is no such file"));
        case fs::file_type::directory:
            return unreadable(T("es ist ein Ordner", "it is a folder"));
        case fs::file_type::fifo:
            return unreadable(T("es ist eine FIFO (benannte Pipe), keine gewöhnliche Datei",
                                "it is a FIFO (named pipe), not a regular file"));
        case fs::file_type::character:
        case fs::file_type::block:
            return unreadable(T("es ist ein Gerät, keine gewöhnliche Datei",
                                "it is a device, not a regular file"));
        case fs::file_type::none:
            return unreadable(ec.message());
        default:
            return unreadable(T("es ist keine gewöhnliche Datei", "it is not a regular file"));
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > MaxScriptBytes) return tooLarge(N(size));

    std::ifstream in(path, std::ios::binary);
    if (!in) return unreadable(T("es lässt sich nicht öffnen", "it cannot be opened"));
    bytes_.resize(static_cast<size_t>(ec ? 0 : size) + 1);
    size_t got = 0;
    while (got <= MaxScriptBytes && in) {
        if (got == bytes_.size()) bytes_.resize(std::min<size_t>(2 * got, MaxScriptBytes + 1));
        in.read(&bytes_[got], static_cast<std::streamsize>(bytes_.size() - got));
        got += static_cast<size_t>(in.gcount());
    }
    if (in.bad()) return unreadable(T("ein Lesefehler", "a read error"));
    if (got > MaxScriptBytes) return tooLarge(T("mehr als ", "more than ") + N(MaxScriptBytes));
    bytes_.resize(got);
    return true;
}

// ---------------------------------------------------------------- encoding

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

    if (enc == "ansi") {
        CodePoints asUtf8(bytes_, "utf-8");
        bool multibyte = false;
        for (uint32_t cp; asUtf8.Next(cp);) multibyte |= cp >= 0x80 && cp != 0xFFFD;
        if (multibyte && asUtf8.invalid == 0) {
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
        Note(-1, "byte-order-mark",
             "Die Datei beginnt mit einer Byte-Order-Mark ({1}); der Assistent wandelt sie in "
             "ANSI (Codepage 1252) um.",
             "The file begins with a byte-order mark ({1}); the wizard converts it to ANSI "
             "(code page 1252).",
             {enc});
    }

    // One pass over the text as the document splits it: line ends, NUL, characters the code
    // page cannot hold. Behind a NUL only the lines that are lost are counted.
    CodePoints text(bytes_, enc);
    size_t crlf = 0, lf = 0, cr = 0, lost = 0;
    int line = 0, nulLine = -1, lastOutside = -1;
    uint32_t c = 0;
    bool more = text.Next(c);
    while (more) {
        if (c == '\r' || c == '\n') {
            size_t* kind = c == '\n' ? &lf : &cr;
            more = text.Next(c);
            if (kind == &cr && more && c == '\n') {
                kind = &crlf;
                more = text.Next(c);
            }
            if (nulLine >= 0) {
                ++lost;
            } else {
                ++*kind;
                ++line;
            }
            continue;
        }
        if (c == 0 && nulLine < 0) nulLine = line;
        if (nulLine < 0 && enc != "ansi" && c >= 0x80 && line != lastOutside) {
            const std::string utf8 = Utf8Of(c);
            if (Utf8ToAnsi(utf8) == "?") {
                lastOutside = line;
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                Error(line, "outside-code-page",
                      "Das Zeichen \"{1}\" ({2}) gibt es in Codepage 1252 nicht; der Assistent "
                      "liest dafür \"?\".",
                      "The character \"{1}\" ({2}) is not in code page 1252; the wizard reads "
                      "\"?\" instead.",
                      {utf8, code});
            }
        }
        more = text.Next(c);
    }
    if (nulLine >= 0)
        Error(nulLine, "nul-byte",
              "Ein NUL-Zeichen: hier hört der Assistent auf zu lesen; der Rest der Zeile und {1} "
              "weitere Zeilen werden nie gelesen.",
              "A NUL character: the wizard stops reading here; the rest of this line and {1} more "
              "lines are never read.",
              {N(lost)});
    const int kinds = (crlf > 0) + (lf > 0) + (cr > 0);
    report_.lineEnds = kinds > 1 ? "mixed" : crlf ? "CRLF" : lf ? "LF" : cr ? "CR" : "none";
    if (kinds > 1)
        Note(-1, "mixed-line-ends",
             "Gemischte Zeilenenden (CR LF: {1}, LF: {2}, CR: {3}); der Assistent liest sie alle "
             "gleich, Editoren vielleicht nicht.",
             "Mixed line ends (CR LF: {1}, LF: {2}, CR: {3}); the wizard reads them all alike, "
             "editors may not.",
             {N(crlf), N(lf), N(cr)});
}

// ---------------------------------------------------------------- layout and keys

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
        if (found != i) continue;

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
            if (productFiles_.Find(scriptDir_, folder, &found, true))
                sourceDir_ = found;
            else
                Error(LineOr0("ProgInfos", "InstallFilesFolder"), "source-folder-missing",
                      "Der Ordner {1} der Programmdateien fehlt neben dem Script.",
                      "The program files' folder {1} is missing beside the script.", {Q(folder)});
        }
    }

    // The target folder: proposed as the script loads (no target yet), then given its backslash
    // when the page is left.
    report_.targetValue = s.ReadString("ProgInfos", "ZielVerz", "@@PRGDIR@@");
    installDir_ = AddBackslash(ExpandPlaceholders(report_.targetValue, ""));
    report_.targetDir = installDir_;
    const int targetLine = LineOr0("ProgInfos", "ZielVerz");
    const std::string target = Q(report_.targetValue);
    if (installDir_.empty()) {
        Error(targetLine, "target-empty", "Der Zielordner {1} ist nach dem Ersetzen leer.",
              "The target folder {1} is empty after expansion.", {target});
    } else if (!IsFullPath(installDir_)) {
        Error(targetLine, "target-relative",
              "Der Zielordner {1} ist nach dem Ersetzen relativ ({2}): er hinge vom aktuellen "
              "Ordner ab.",
              "The target folder {1} is relative after expansion ({2}): it would depend on the "
              "current folder.",
              {target, Q(installDir_)});
    } else {
        // The wizard's own rule, which refuses exactly the folders the uninstaller would.
        switch (pathrules::CheckTargetFolder(installDir_, pathrules::MachineFolders())) {
        case pathrules::TargetFault::None: break;
        case pathrules::TargetFault::NotCleanPath:
            Error(targetLine, "target-bad-parts",
                  "Der Zielordner {1} hat unzulässige Namensteile ({2}), etwa \"..\": der "
                  "Assistent weist ihn zurück.",
                  "The target folder {1} has parts a folder may not have ({2}), such as \"..\": "
                  "the wizard refuses it.",
                  {target, Q(installDir_)});
            break;
        case pathrules::TargetFault::Protected:
            if (installDir_.size() <= 3)
                Error(targetLine, "target-root", "Der Zielordner {1} ist ein Laufwerk ({2}).",
                      "The target folder {1} is a drive root ({2}).", {target, Q(installDir_)});
            else
                Error(targetLine, "target-shell-folder",
                      "Der Zielordner {1} ist ein Ordner des Systems oder enthält einen ({2}): "
                      "der Assistent weist ihn zurück.",
                      "The target folder {1} is a folder of the system or holds one ({2}): the "
                      "wizard refuses it.",
                      {target, Q(installDir_)});
            break;
        case pathrules::TargetFault::Link:
            Error(targetLine, "target-link",
                  "Der Zielordner {1} ist eine Verknüpfung (Link) auf einen anderen Ort ({2}).",
                  "The target folder {1} is a link to another place ({2}).",
                  {target, Q(installDir_)});
            break;
        }
    }

    // The program group is expanded as the script loads, with no target folder yet.
    const std::string groupValue = s.ReadString("ProgGruppe", "Name", "");
    ProgramGroupDir = AddBackslash(ExpandPlaceholders(groupValue, ""));
    report_.programGroup = ProgramGroupDir;
    if (!ProgramGroupDir.empty() && !IsFullPath(ProgramGroupDir))
        Error(LineOr0("ProgGruppe", "Name"), "group-relative",
              "Die Programmgruppe {1} ist nach dem Ersetzen relativ ({2}).",
              "The program group {1} is relative after expansion ({2}).",
              {Q(groupValue), Q(ProgramGroupDir)});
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
    } else if (!productFiles_.Find(sourceDir_, uninstaller, &found)) {
        Error(uninstallerLine, "uninstaller-missing",
              "Das Deinstallationsprogramm {1} fehlt: ohne es gibt es kein "
              "Deinstallationsprotokoll, keine Verknüpfung und keinen Eintrag zum Entfernen.",
              "The uninstaller {1} is missing: without it there is no uninstall log, no removal "
              "shortcut and no removal entry.",
              {Q(uninstaller)});
    } else {
        withUninstall_ = true;
        report_.uninstaller = uninstaller;
        if (rules::IsPackedUninstaller(uninstaller) && TestZlibFile(found) != StreamState::Ok)
            Error(uninstallerLine, "not-zlib",
                  "{1} wird entpackt, ist aber kein vollständiger zlib-Strom.",
                  "{1} is unpacked, but is no complete zlib stream.", {Q(uninstaller)});
        report_.uninstallLog = rules::UninstallLogPath(installDir_, uninstaller);
        report_.uninstallerTargets = {installDir_ + rules::InstalledUninstallerName(uninstaller),
                                      GetWindowsDir() + rules::UninstallerFileName};
    }

    // The logo and the information page.
    const std::string logo = s.ReadString("ProgInfos", "Logo", "");
    if (!logo.empty() && !productFiles_.Find(scriptDir_, logo, nullptr))
        Error(LineOr0("ProgInfos", "Logo"), "logo-missing",
              "Das Logo {1} fehlt neben dem Script: der Kopf bleibt ohne Bild.",
              "The logo {1} is missing beside the script: the header shows no picture.", {Q(logo)});
    const int mode = s.ReadInteger("Infodatei", "Anzeigen", 0);
    const std::string infoFile = s.ReadString("Infodatei", "Dateiname", "");
    const bool updateCheck = s.ReadBool("Update", "Anbieten", false);
    if (!infoFile.empty()) {
        const bool hasFolder = infoFile.find_first_of("\\:") != std::string::npos;
        if (!hasFolder && !productFiles_.Find(scriptDir_, infoFile, nullptr) && mode != 0)
            Error(LineOr0("Infodatei", "Dateiname"), "info-missing",
                  "Die Infodatei {1} fehlt neben dem Script: die Seite wird nicht gezeigt.",
                  "The information file {1} is missing beside the script: the page is not shown.",
                  {Q(infoFile)});
        if (mode == 1 && !updateCheck)
            Error(LineOr0("Infodatei", "Anzeigen"), "info-never",
                  "Anzeigen=1 zeigt die Infoseite nur, wenn nach einer früheren Installation "
                  "gesucht wird ([Update] Anbieten=1): so nie.",
                  "Anzeigen=1 shows the information page only when an earlier installation is "
                  "looked for ([Update] Anbieten=1): so never.");
        else if (mode != 1 && mode != 2)
            Note(LineOr0("Infodatei", "Anzeigen"), "info-off",
                 "Anzeigen={1}: die Infodatei wird nie gezeigt.",
                 "Anzeigen={1}: the information file is never shown.", {std::to_string(mode)});
    }
    if (updateCheck && s.ReadString("Registry", "SoftwareKey", "").empty())
        Note(LineOr0("Update", "Anbieten"), "update-without-key",
             "Ohne [Registry] SoftwareKey findet die Suche keine frühere Installation.",
             "Without [Registry] SoftwareKey the search finds no earlier installation.");
}

PlannedFile Checker::Plan(int line) {
    PlannedFile f = rules::ReadFileEntry(ItemAt(line));
    f.targetDir = rules::FileTargetFolder(doc_, f.entry, installDir_);
    return f;
}

void Checker::CheckFileEntry(int line, const NameIndex& modules) {
    const PlannedFile f = Plan(line);
    const std::string& entry = f.entry;
    const std::string& file = f.source;
    const std::string afterHash = entry.substr(
        f.module.empty() && entry.find('#') == std::string::npos ? 0 : entry.find('#') + 1);
    if (afterHash.find('@') != std::string::npos && !f.packed)
        Error(line, "at-not-packed", "Nur \"@1\" heißt gepackt: {1} wird unverändert kopiert.",
              "Only \"@1\" means packed: {1} is copied as it is.", {Q(entry)});
    else if (!f.packed && !file.empty() && file.back() == '_')
        Error(line, "packed-name-copied",
              "{1} endet auf \"_\", hat aber kein \"@1\": die Datei wird kopiert, nicht entpackt.",
              "{1} ends in \"_\" but has no \"@1\": the file is copied, not unpacked.", {Q(file)});
    if (!f.module.empty() && modules.First(f.module) < 0)
        Error(line, "module-not-listed",
              "Das Modul {1} steht nicht in [Auswahl]: diese Datei wird nie installiert.",
              "The module {1} is not listed in [Auswahl]: this file is never installed.",
              {Q(f.module)});
    fs::path source;
    if (file.empty() || !productFiles_.Find(sourceDir_, file, &source)) {
        Error(line, "source-missing",
              "Die Quelldatei {1} fehlt: der Assistent bittet um die nächste Diskette.",
              "The source file {1} is missing: the wizard asks for the next diskette.", {Q(file)});
    } else if (f.packed) {
        const StreamState state = TestZlibFile(source);
        if (state == StreamState::Damaged)
            Error(line, "not-zlib",
                  "{1} ist kein zlib-Strom (RFC 1950): das Entpacken schlägt fehl. Mit setup-pack "
                  "packen.",
                  "{1} is no zlib stream (RFC 1950): unpacking fails. Pack it with setup-pack.",
                  {Q(file)});
        else if (state != StreamState::Ok)
            Error(line, "not-zlib",
                  "{1} endet vor dem Ende seines zlib-Stroms: das Entpacken schlägt fehl.",
                  "{1} ends before its zlib stream does: unpacking fails.", {Q(file)});
    }

    fileLines_.push_back(line);
    const std::string& targetDir = f.targetDir;
    if (!IsFullPath(targetDir)) {
        Error(line, "target-relative", "Der Zielordner {1} ist relativ.",
              "The target folder {1} is relative.", {Q(targetDir)});
    } else if (withUninstall_ && !SameName(targetDir, installDir_) &&
               !pathrules::IsBelow(targetDir, installDir_)) {
        if (SameName(targetDir, GetWindowsDir()) || SameName(targetDir, GetSystemDir()))
            Note(line, "kept-on-removal",
                 "{1} liegt im Windows- oder Systemordner: beim Entfernen bleibt die Datei.",
                 "{1} goes into the Windows or system folder: removal leaves it in place.",
                 {Q(f.name)});
        else
            Error(line, "outside-target",
                  "{1} liegt außerhalb des Zielordners ({2}): das Deinstallationsprogramm weist "
                  "ein Protokoll mit einer solchen neuen Datei ganz zurück.",
                  "{1} lies outside the target folder ({2}): the uninstaller refuses a log with "
                  "such a new file as a whole.",
                  {Q(f.name), Q(targetDir)});
    }
}

// The [Diskette n] sections that are read, and those that are not.
void Checker::CheckDiskettes() {
    const bool listed = !ListedLines("Dateien").empty();
    const int disks = doc_.ReadInteger("Disketten", "Anzahl", 1);
    for (size_t n = 0; n < info_.size(); ++n) {
        if (info_[n].role != ini::LineRole::Header) continue;
        const std::string name = ini::HeaderName(doc_.GetLines()[n]);
        const int k = rules::DisketteNumber(name);
        if (k == 0 && Upper(name).compare(0, 8, "DISKETTE") == 0 && !SameName(name, "Disketten"))
            Error(static_cast<int>(n), "unknown-section",
                  "[{1}] liest der Assistent nicht: er liest [Diskette1], [Diskette2], ...",
                  "The wizard does not read [{1}]: it reads [Diskette1], [Diskette2], ...",
                  {U(name)});
        if (k == 0) continue;
        if (listed)
            Error(static_cast<int>(n), "diskette-unused",
                  "[{1}] wird nicht gelesen, weil [Dateien] Einträge hat.",
                  "[{1}] is not read, since [Dateien] has entries.", {U(name)});
        else if (k > disks)
            Error(static_cast<int>(n), "diskette-unused",
                  "[{1}] wird nicht gelesen: [Disketten] Anzahl ist {2}.",
                  "[{1}] is not read: [Disketten] Anzahl is {2}.",
                  {U(name), std::to_string(disks)});
    }
}

void Checker::CheckModulesAndFiles() {
    moduleLines_ = ListedLines("Auswahl");
    bool anyOffered = false, anyPreselected = false;
    for (int line : moduleLines_) {
        const std::string value = doc_.ReadString("Auswahl", ItemAt(line), "");
        if (ModuleListPlatform(value) != 0) continue;
        anyOffered = true;
        anyPreselected |= ModulePreselected(value);
    }
    const int auswahl = doc_.FindSection("Auswahl");
    if (anyOffered && !report_.modulePage)
        Error(auswahl, "no-module-page",
              "[ProgInfos] Auswahl ist nicht 1: die Modulseite erscheint nicht, und die Dateien "
              "der angebotenen Module werden nie installiert.",
              "[ProgInfos] Auswahl is not 1: the module page is not shown, and the files of the "
              "offered modules are never installed.");
    else if (anyOffered && !anyPreselected)
        Error(auswahl, "no-preselected-module",
              "Kein Modul ist vorgewählt (Wert 1): der Assistent überspringt die Modulseite und "
              "installiert keines.",
              "No module is preselected (value 1): the wizard skips the module page and installs "
              "none of them.");

    std::vector<int> entries = ListedLines("Dateien");
    const int dateien = doc_.FindSection("Dateien");
    if (entries.empty()) {
        // The diskettes in turn, an item listed on an earlier one taken only once.
        std::vector<int> listed;
        for (int k : rules::DisketteNumbers(doc_)) {
            const std::vector<int> lines = ListedLines("Diskette" + std::to_string(k));
            listed.insert(listed.end(), lines.begin(), lines.end());
        }
        const NameIndex items(listed.size(), [&](size_t j) { return ItemAt(listed[j]); });
        for (size_t j = 0; j < listed.size(); ++j)
            if (items.First(ItemAt(listed[j])) == static_cast<long>(j))
                entries.push_back(listed[j]);
    }
    if (entries.empty()) {
        Error(dateien >= 0 ? dateien : -1, "no-files",
              "Weder [Dateien] noch [Diskette1] haben Einträge: der Kopierschritt installiert "
              "nichts und warnt, die Diskette enthalte keine Dateien.",
              "Neither [Dateien] nor [Diskette1] has entries: the copy step installs nothing and "
              "warns that the diskette holds no files.");
        return;
    }
    const NameIndex modules(moduleLines_.size(),
                            [this](size_t k) { return ItemAt(moduleLines_[k]); });
    fileLines_.reserve(entries.size());
    for (int line : entries)
        if (!ItemAt(line).empty()) CheckFileEntry(line, modules);  // else a line without "="
}

std::pair<std::string, std::string> Checker::Shortcut(int line) {
    rules::Shortcut link = rules::ReadShortcut(ItemAt(line), "", installDir_);
    return {std::move(link.linkPath), std::move(link.program)};
}

void Checker::CheckShortcuts() {
    const std::vector<int> lines = ListedLines("ShortCuts");
    const NameIndex installed(lines.empty() ? 0 : fileLines_.size(), [this](size_t k) {
        const PlannedFile f = Plan(fileLines_[k]);
        return f.targetDir + f.name;
    });
    for (int line : lines) {
        if (ItemAt(line).empty()) continue;
        const auto [linkPath, program] = Shortcut(line);
        if (installed.First(program) < 0) {
            Error(line, "shortcut-program",
                  "{1} wird nicht in den Zielordner installiert: diese Verknüpfung wird nie "
                  "angelegt.",
                  "{1} is not installed into the target folder: this shortcut is never made.",
                  {Q(paths::ExtractFileName(linkPath))});
            continue;
        }
        // A folder the machine does not give leaves a relative path behind.
        if (!IsFullPath(linkPath))
            Error(line, "shortcut-relative",
                  "Die Verknüpfung {1} hat nach dem Ersetzen keinen vollständigen Pfad.",
                  "The shortcut {1} has no full path after expansion.", {Q(linkPath)});
        shortcutLines_.push_back(line);
    }
    if (withUninstall_) {
        // In the program group when the user takes it, else in the target folder.
        const std::string folder = ProgramGroupDir.empty() ? installDir_ : ProgramGroupDir;
        uninstallShortcut_ = {rules::UninstallLinkFile(folder, report_.product),
                              report_.uninstallerTargets.back()};
    }
}

void Checker::CheckStart() {
    const std::vector<int> lines = ListedLines("Starten");
    for (size_t j = 0; j < lines.size(); ++j) {
        if (j >= MaxStartEntries) {
            Error(lines[j], "start-limit",
                  "Nur die ersten {1} Einträge von [Starten] werden gelesen: dieser nicht.",
                  "Only the first {1} entries of [Starten] are read: this one is not.",
                  {N(MaxStartEntries)});
            continue;
        }
        const std::string key = ItemAt(lines[j]);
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
                  "Die Dateierweiterung {1} hat keinen Punkt vorne.",
                  "The file extension {1} has no leading dot.", {Q(extension)});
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

// Each family's files by group: those of no module first, then one group per module offered
// (when the page is shown and preselects one). A file of a module that is not offered is
// installed only on the family its platform code names.
void Checker::BuildPlans() {
    std::vector<int> offered;
    std::vector<bool> preselected;
    bool anyPreselected = false;
    for (int line : moduleLines_) {
        const std::string value = doc_.ReadString("Auswahl", ItemAt(line), "");
        if (ModuleListPlatform(value) != 0) continue;
        offered.push_back(line);
        preselected.push_back(ModulePreselected(value));
        anyPreselected |= ModulePreselected(value);
    }
    const bool choice = report_.modulePage && anyPreselected;
    const NameIndex modules(choice ? offered.size() : 0,
                            [&](size_t k) { return ItemAt(offered[k]); });
    std::vector<FileGroup> groups(1);
    std::vector<size_t> groupOf(offered.size(), 0);
    for (size_t k = 0; choice && k < offered.size(); ++k) {
        // A line without a name lists no module a file could belong to.
        const std::string name = ItemAt(offered[k]);
        if (name.empty() || modules.First(name) != static_cast<long>(k)) continue;
        groupOf[k] = groups.size();
        groups.push_back({offered[k], preselected[k], {}});
    }
    plans_ = {{"NT", groups}, {"9x", groups}};
    for (size_t i = 0; i < fileLines_.size(); ++i) {
        const std::string module = EntryModule(ItemAt(fileLines_[i]));
        const long k = module.empty() ? -1 : modules.First(module);
        if (module.empty() || k >= 0) {
            for (FamilyPlan& plan : plans_)
                plan.groups[k >= 0 ? groupOf[static_cast<size_t>(k)] : 0].files.push_back(
                    static_cast<uint32_t>(i));
            continue;
        }
        const int code = ModuleFilePlatform(doc_.ReadString("Auswahl", module, ""));
        if (code == 2 || code == 1)
            plans_[code == 2 ? 0 : 1].groups[0].files.push_back(static_cast<uint32_t>(i));
    }
}

void Checker::Run() {
    report_.unreadable = !ReadBytes();
    if (!report_.unreadable) {
        CheckEncoding();
        // Lines as the wizard counts them, after a byte-order mark's conversion.
        MarkedTextToAnsi(bytes_);
        if (ini::CountLines(bytes_.data(), bytes_.size()) > MaxScriptLines) {
            Error(-1, "too-many-lines",
                  "Das Script hat mehr als {1} Zeilen; der Assistent weist es als unlesbar zurück.",
                  "The script has more than {1} lines; the wizard refuses it as unreadable.",
                  {N(MaxScriptLines)});
            report_.unreadable = true;
        }
    }
    if (!report_.unreadable) {
        doc_.SetText(bytes_);
        bytes_ = std::string();
        info_ = ini::DescribeLines(doc_);
        ProgramGroupDir.clear();
        CheckSettings();
        CheckLayout();
        CheckDiskettes();
        info_ = std::vector<ini::LineInfo>();
        CheckModulesAndFiles();
        CheckShortcuts();
        CheckStart();
        CheckRegistry();
        BuildPlans();
    }
    order_.resize(findings_.size());
    for (size_t k = 0; k < order_.size(); ++k) order_[k] = static_cast<uint32_t>(k);
    std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        return findings_[a].line < findings_[b].line;
    });
}

// ---------------------------------------------------------------- output

// UTF-8 text as it stands, or escaped for a JSON string.
void WriteUtf8(std::ostream& out, std::string_view text, bool json) {
    if (!json) {
        out << text;
        return;
    }
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\t':
                out << "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out << buf;
                } else {
                    out << static_cast<char>(c);
                }
        }
    }
}

// Script text (code page 1252) as UTF-8, converted a slice at a time: a value may be as long as
// the script, and the report is never held whole.
void WriteAnsi(std::ostream& out, std::string_view ansi, bool json) {
    constexpr size_t Slice = 4096;
    for (size_t at = 0; at < ansi.size(); at += Slice)
        WriteUtf8(out, AnsiToUtf8(std::string(ansi.substr(at, Slice))), json);
}

// Script text for the text report: out << AsUtf8{text}.
struct AsUtf8 {
    std::string_view ansi;
};
std::ostream& operator<<(std::ostream& out, AsUtf8 text) {
    WriteAnsi(out, text.ansi, false);
    return out;
}

// Script text as a JSON string, made of one or two parts.
void WriteJ(std::ostream& out, std::string_view ansi, std::string_view more = {}) {
    out << '"';
    WriteAnsi(out, ansi, true);
    WriteAnsi(out, more, true);
    out << '"';
}

void WriteMessage(std::ostream& out, const Finding& f, bool json) {
    f.Write([&](std::string_view piece) { WriteUtf8(out, piece, json); });
}

void Checker::WriteText(std::ostream& out) {
    const Report& r = report_;
    const bool en = english_;
    auto T = [en](const char* de, const char* english) { return en ? english : de; };
    auto U = [](const std::string& ansi) { return AsUtf8{ansi}; };
    out << "setup-check " << r.script << "\n";
    if (r.unreadable) return WriteFindings(out);
    const std::string enc = r.encoding == "ansi" ? "ANSI (Windows-1252)" : r.encoding;
    out << T("  Kodierung:       ", "  Encoding:        ") << enc << ", "
        << T("Zeilenenden ", "line ends ") << r.lineEnds << "\n";
    out << T("  Produkt:         ", "  Product:         ") << U(r.company)
        << (r.company.empty() ? "" : " ") << U(r.product) << ", Version " << U(r.version) << "\n";
    out << T("  Zielordner:      ", "  Target folder:   ") << U(r.targetValue) << " -> "
        << U(r.targetDir) << "\n";
    out << T("  Programmgruppe:  ", "  Program group:   ");
    if (r.programGroup.empty())
        out << T("(keine)", "(none)") << "\n";
    else
        out << U(r.programGroup) << "\n";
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
    for (const FamilyPlan& plan : plans_) {
        out << (plan.family == std::string("NT")
                    ? T("  Dateien unter Windows NT/2000/XP und neuer:\n",
                        "  Files on Windows NT/2000/XP and later:\n")
                    : T("  Dateien unter Windows 95/98/Me:\n", "  Files on Windows 95/98/Me:\n"));
        for (const FileGroup& group : plan.groups) {
            if (group.moduleLine < 0 && group.files.empty()) continue;
            if (group.moduleLine < 0)
                out << T("    immer:\n", "    always:\n");
            else
                out << T("    Modul ", "    module ") << U(ItemAt(group.moduleLine))
                    << (group.preselected ? T(" (vorgewählt)", " (preselected)")
                                          : T(" (angeboten)", " (offered)"))
                    << ":\n";
            if (group.files.empty()) out << T("      (keine Dateien)\n", "      (no files)\n");
            for (uint32_t index : group.files) {
                const PlannedFile f = Plan(fileLines_[index]);
                out << "      " << U(f.source) << (f.packed ? T(" (entpackt)", " (unpacked)") : "")
                    << " -> " << U(f.targetDir) << U(f.name) << "\n";
            }
        }
    }
    if (!shortcutLines_.empty() || !uninstallShortcut_.first.empty()) {
        out << T("  Verknüpfungen:\n", "  Shortcuts:\n");
        for (int line : shortcutLines_) {
            const auto [link, program] = Shortcut(line);
            out << "    " << U(paths::ChangeFileExt(link, ".lnk")) << " -> " << U(program) << "\n";
        }
        if (!uninstallShortcut_.first.empty())
            out << "    " << U(uninstallShortcut_.first) << " -> " << U(uninstallShortcut_.second)
                << "\n";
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
    WriteFindings(out);
}

void Checker::WriteFindings(std::ostream& out) {
    const bool en = english_;
    auto T = [en](const char* de, const char* english) { return en ? english : de; };
    if (report_.unreadable) {
        out << T("Fehler: ", "error: ");
        WriteMessage(out, findings_.front(), false);
        out << "\n";
        return;
    }
    for (uint32_t k : order_) {
        const Finding& f = findings_[k];
        if (f.line > 0) out << T("Zeile ", "line ") << f.line << ": ";
        out << (f.error ? T("Fehler", "error") : T("Hinweis", "note")) << " [" << f.code << "] ";
        WriteMessage(out, f, false);
        out << "\n";
    }
    const int errors = Errors();
    const int notes = static_cast<int>(findings_.size()) - errors;
    if (errors == 0)
        out << T("Ergebnis: der Assistent liest alles (", "Result: the wizard reads everything (")
            << notes << T(" Hinweise).\n", " notes).\n");
    else
        out << T("Ergebnis: ", "Result: ") << errors << T(" Fehler, ", " errors, ") << notes
            << T(" Hinweise.\n", " notes.\n");
}

void Checker::WriteJson(std::ostream& out) {
    const Report& r = report_;
    auto field = [&](const char* name, const std::string& ansi) {
        out << ",\n  \"" << name << "\": ";
        WriteJ(out, ansi);
    };
    auto list = [&](const std::vector<std::string>& items) {
        for (size_t k = 0; k < items.size(); ++k) {
            out << (k ? ", " : "");
            WriteJ(out, items[k]);
        }
    };
    // The script's path and the codes are UTF-8 already.
    auto utf8 = [&](std::string_view text) {
        out << '"';
        WriteUtf8(out, text, true);
        out << '"';
    };
    out << "{\n  \"script\": ";
    utf8(r.script);
    out << ",\n  \"exitCode\": " << ExitCode() << ",\n  \"encoding\": ";
    utf8(r.encoding);
    out << ",\n  \"lineEnds\": ";
    utf8(r.lineEnds);
    field("company", r.company);
    field("product", r.product);
    field("version", r.version);
    field("targetValue", r.targetValue);
    field("targetDir", r.targetDir);
    field("programGroup", r.programGroup);
    out << ",\n  \"modulePage\": " << (r.modulePage ? "true" : "false");
    field("uninstaller", r.uninstaller);
    field("uninstallLog", r.uninstallLog);
    out << ",\n  \"uninstallerTargets\": [";
    list(r.uninstallerTargets);
    out << "],\n  \"families\": [";
    for (size_t p = 0; p < plans_.size(); ++p) {
        const FamilyPlan& plan = plans_[p];
        out << (p ? "," : "") << "\n    {\"family\": \"" << plan.family << "\", \"groups\": [";
        bool firstGroup = true;
        for (const FileGroup& g : plan.groups) {
            if (g.moduleLine < 0 && g.files.empty()) continue;
            out << (firstGroup ? "" : ",") << "\n      {\"module\": ";
            WriteJ(out, g.moduleLine < 0 ? std::string() : ItemAt(g.moduleLine));
            out << ", \"offered\": " << (g.moduleLine >= 0 ? "true" : "false")
                << ", \"preselected\": " << (g.preselected ? "true" : "false") << ", \"files\": [";
            firstGroup = false;
            for (size_t k = 0; k < g.files.size(); ++k) {
                const int line = fileLines_[g.files[k]];
                const PlannedFile f = Plan(line);
                out << (k ? ", " : "") << "{\"line\": " << line + 1 << ", \"source\": ";
                WriteJ(out, f.source);
                out << ", \"target\": ";
                WriteJ(out, f.targetDir, f.name);
                out << ", \"packed\": " << (f.packed ? "true" : "false") << "}";
            }
            out << "]}";
        }
        out << "]}";
    }
    out << "\n  ],\n  \"shortcuts\": [";
    auto shortcut = [&](bool first, const std::string& link, const std::string& program) {
        out << (first ? "" : ", ") << "{\"link\": ";
        WriteJ(out, link);
        out << ", \"program\": ";
        WriteJ(out, program);
        out << "}";
    };
    for (size_t k = 0; k < shortcutLines_.size(); ++k) {
        const auto [link, program] = Shortcut(shortcutLines_[k]);
        shortcut(k == 0, paths::ChangeFileExt(link, ".lnk"), program);
    }
    if (!uninstallShortcut_.first.empty())
        shortcut(shortcutLines_.empty(), uninstallShortcut_.first, uninstallShortcut_.second);
    out << "]";
    field("fileType", r.fileType);
    field("removalKey", r.removalKey);
    out << ",\n  \"startAtOnce\": [";
    list(r.startAtOnce);
    out << "],\n  \"startByButton\": [";
    list(r.startByButton);
    out << "],\n  \"findings\": [";
    for (size_t k = 0; k < order_.size(); ++k) {
        const Finding& f = findings_[order_[k]];
        out << (k ? "," : "") << "\n    {\"line\": " << f.line << ", \"severity\": \""
            << (f.error ? "error" : "note") << "\", \"code\": ";
        utf8(f.code);
        out << ", \"message\": \"";
        WriteMessage(out, f, true);
        out << "\"}";
    }
    out << "\n  ]\n}\n";
}

}  // namespace

int CheckScript(const std::string& scriptPath, bool english, Format format, std::ostream& out) {
    Checker checker(scriptPath, english);
    checker.Run();
    if (format == Format::Json)
        checker.WriteJson(out);
    else if (format == Format::Findings)
        checker.WriteFindings(out);
    else
        checker.WriteText(out);
    return checker.ExitCode();
}

}  // namespace check
