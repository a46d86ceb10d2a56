// setup-check's checker inside: the Checker, the report it fills and the helpers its parts share.
// Private to the tool; Check.h is the interface.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Messages.h"
#include "funcs/InstallRules.h"
#include "install/Executor.h"
#include "install/PlanCheck.h"
#include "script/ScriptKeys.h"
#include "script/IniLayout.h"
#include "script/IniList.h"
#include "script/IniText.h"
#include "text/AnsiText.h"

namespace check::detail {

namespace fs = std::filesystem;

using KeyInfo = ini::ScriptKey;

// The key the wizard reads outside the list sections, or null.
inline const KeyInfo* FindKeyInfo(const std::string& section, const std::string& key) {
    return ini::FindScriptKey(section, key);
}
inline bool IsKeySection(const std::string& name) { return ini::IsKeySection(name); }
bool IsListSection(const std::string& name);

inline std::string Upper(const std::string& text) { return ini::Normalize(text, false); }

// Equal ignoring case as the document compares names; called for every line of large scripts,
// so it copies nothing.
inline bool SameName(std::string_view a, std::string_view b) { return ini::SameNoCase(a, b); }

inline uint64_t HashNoCase(std::string_view text) {
    // Beyond ASCII the bytes of the upper case are hashed; ASCII letters fold the same way.
    const std::string folded = ini::IsAscii(text.data(), text.size()) ? std::string()
                                                                       : Upper(std::string(text));
    if (!folded.empty()) text = folded;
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


// Script text for the report: both are UTF-8.
inline std::string U(const std::string& text) { return text; }
inline std::string Q(const std::string& ansi) {
    std::string quoted = U(ansi);  // room to spare: no copy for the quotes
    quoted.insert(quoted.begin(), '"');
    return quoted += '"';
}
inline std::string N(size_t n) { return std::to_string(n); }

inline bool IsFullPath(const std::string& path) {
    return (path.size() >= 3 && path[1] == ':' && path[2] == '\\') ||
           path.compare(0, 2, "\\\\") == 0;
}

inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Finds a script's relative path ("Hilfe\Kassenbuch.hlp") below a folder, matching names ignoring
// case as Windows does. A folder is listed at most once, however many entries look into it.
class ProductFiles {
public:
    bool Find(const fs::path& folder, const std::string& relative, fs::path* found,
              bool wantFolder = false);

private:
    // The folder's entries by their upper-case ANSI name; the first of names equal but for case.
    const std::unordered_map<std::string, fs::path>& Listing(const fs::path& folder);

    std::map<std::string, std::unordered_map<std::string, fs::path>> listings_;
};

enum class StreamState { Ok, Damaged, Truncated, Unreadable };

// Inflates the whole file as the wizard will, keeping nothing.
StreamState TestZlibFile(const fs::path& file);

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
    // The message's pattern is kept as it is (a string literal); args fill it.
    void Add(int line, bool error, const Message& message,
             std::initializer_list<std::string> args) {
        const std::string_view text = argText_.Add(args);
        findings_.push_back({message.code, english_ ? message.en : message.de, text.data(),
                             static_cast<uint32_t>(text.size()), line, error});
    }
    void Error(int docLine, const Message& message, std::initializer_list<std::string> args = {}) {
        Add(docLine + 1, true, message, args);
    }
    void Note(int docLine, const Message& message, std::initializer_list<std::string> args = {}) {
        Add(docLine + 1, false, message, args);
    }
    std::string T(const char* de, const char* en) const { return english_ ? en : de; }
    int Errors() const {
        return static_cast<int>(std::count_if(findings_.begin(), findings_.end(),
                                              [](const Finding& f) { return f.error; }));
    }

    // ------------------------------------------------------------ passes, by file
    // Encoding.cpp
    bool ReadBytes();
    void CheckEncoding();
    void CheckCharacters();
    // LineRules.cpp
    void CheckLayout();
    void CheckKeyLine(const std::string& section, int header, int i);
    void CheckValue(const KeyInfo& info, const std::string& value, int i);
    void CheckPlaceholders(const std::string& value, int i, const std::string& what);
    void CheckListSection(const std::string& section, int header, int end);
    void CheckListValue(const std::string& section, const std::string& item,
                        const std::string& value, int i);
    // Settings.cpp
    void CheckSettings();
    void CheckSourceFolder();
    void CheckTargetFolder();
    void CheckProgramGroup();
    void CheckUninstaller();
    void CheckLogoAndInfo();
    void CheckShortcuts();
    void CheckStart();
    void CheckRegistry();
    // What the uninstaller would refuse of the settings (the files' entries name their own).
    void CheckUninstallRules();
    void CheckFileTypeTaken(const std::string& extension);
    void Refused(int docLine, const install::PlanFault& fault);
    // ProductFiles.cpp
    void CheckDiskettes();
    void CheckModulesAndFiles();
    void CheckFileEntry(int line, const NameIndex& modules);
    // Plans.cpp
    void BuildPlans();
    void WritePlanText(std::ostream& out);
    void WritePlanJson(std::ostream& out);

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
    install::PlanPlaces places_;  // for the uninstaller's rules, once the settings are read
    std::vector<int> moduleLines_;    // listed in [Auswahl]
    std::vector<int> fileLines_;      // the entries the copy step installs, in its order
    std::vector<int> shortcutLines_;  // the [ShortCuts] items that become shortcuts
    std::pair<std::string, std::string> uninstallShortcut_;  // link file, program; or empty
    std::vector<FamilyPlan> plans_;
    TextBlocks argText_;
    std::deque<Finding> findings_;  // a deque: growing never copies what is there
    std::vector<uint32_t> order_;   // findings_ by line
};

// ---------------------------------------------------------------- writing the report

// UTF-8 text as it stands, or escaped for a JSON string.
void WriteUtf8(std::ostream& out, std::string_view text, bool json);

// Script text (code page 1252) for the text report: out << AsUtf8{text}.
struct AsUtf8 {
    std::string_view ansi;
};
std::ostream& operator<<(std::ostream& out, AsUtf8 text);

// Script text as a JSON string, made of one or two parts.
void WriteJ(std::ostream& out, std::string_view ansi, std::string_view more = {});

void WriteMessage(std::ostream& out, const Finding& f, bool json);

}  // namespace check::detail
