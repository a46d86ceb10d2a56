// setup-check's reading of one script: the findings and what the wizard will do with it.
#pragma once

#include <string>
#include <vector>

namespace check {

struct Finding {
    int line = 0;        // 1-based; 0 for the script as a whole
    bool error = false;  // something will not be read or will go wrong
    std::string code;
    std::string message;  // UTF-8, in the language chosen
};

struct PlannedFile {
    int line = 0;
    std::string entry;   // as listed
    std::string source;  // relative to the source folder
    std::string target;  // full path of the installed file
    bool packed = false;
};

struct FileGroup {
    std::string module;  // empty: files of no module, or of a module fixed to the family
    bool offered = false;
    bool preselected = false;
    std::vector<PlannedFile> files;
};

struct FamilyPlan {
    std::string family;  // "9x" or "NT"
    std::vector<FileGroup> groups;
};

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
    std::vector<FamilyPlan> plans;
    std::vector<std::pair<std::string, std::string>> shortcuts;  // link file, program
    std::string fileType;                                        // one line, or empty
    std::string removalKey;
    std::vector<std::string> startAtOnce, startByButton;
    std::vector<Finding> findings;
    bool unreadable = false;

    int Errors() const;
    // 0 everything will be read, 1 something will not, 2 the script cannot be read.
    int ExitCode() const;
};

// Reads the script at scriptPath (a path of this system, in UTF-8) and the product's files beside
// it, expanding folders on platform::Current(). english chooses the messages' language.
Report CheckScript(const std::string& scriptPath, bool english);

std::string FormatText(const Report& report, bool english);
std::string FormatJson(const Report& report);

}  // namespace check
