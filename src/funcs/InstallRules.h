// Where the script's entries go: the rules that the wizard follows when it installs, and that
// setup-check and setup-pack report and check. One function a rule, so that they cannot drift.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TIniList;

namespace rules {

// The uninstall shortcut's name begins with this, followed by the product's name.
inline constexpr const char* UninstallLinkPrefix = "Uninstall ";
// The closing page reads no more than this many entries of [Starten].
inline constexpr size_t MaxStartEntries = 256;
// The uninstaller's name in the Windows folder, whatever the script names its source.
inline constexpr const char* UninstallerFileName = "QUIBUninstall.exe";

// The folder, with a backslash, that a file entry installs into: its value in [Dateien] with
// the placeholders expanded, else the target folder. installDir as the user chose it.
std::string FileTargetFolder(TIniList& script, const std::string& entry,
                             const std::string& installDir);
// The name that a file entry's file gets in that folder: without the "_" of a packed file.
std::string InstalledFileName(const std::string& entry);

// One file entry as the copy step installs it and setup-check reports it: what its line says,
// and (filled in for the files that go in) the folder it goes to.
struct PlannedFile {
    std::string entry;
    std::string module;     // empty: the file belongs to no module
    std::string source;     // the file's name in the source folder
    std::string name;       // InstalledFileName
    bool packed = false;
    std::string targetDir;  // FileTargetFolder
    std::string Target() const { return targetDir + name; }
};
PlannedFile ReadFileEntry(const std::string& entry);

// The number n of a section "Diskette" n (any letter case, n in decimal without leading zeros);
// 0 for any other name.
int DisketteNumber(const std::string& sectionName);
// The diskette sections' numbers that the copy step reads, in order: those from 1 to [Disketten]
// Anzahl that the script has. Only sections that exist are looked at, however large Anzahl is.
std::vector<int> DisketteNumbers(TIniList& script);
// Appends the keys of those sections in turn to entries, each not yet held (ignoring case).
void CollectDisketteEntries(TIniList& script, std::vector<std::string>& entries);

// Whether the script's uninstaller ([ProgInfos] Uninstaller) comes packed: ".zip" or "_".
bool IsPackedUninstaller(const std::string& source);
// Its name in the target folder: a packed one's with ".exe".
std::string InstalledUninstallerName(const std::string& source);
// The uninstall log in the target folder (with backslash): the uninstaller's name with ".ini".
std::string UninstallLogPath(const std::string& targetDir, const std::string& source);

// One line of [ShortCuts]: "link=description,working folder", in the folder targetDir (with
// backslash) that the files went into.
struct Shortcut {
    std::string linkPath;     // the key expanded: what the boxes name
    std::string linkFile;     // the file made: linkPath with ".lnk"
    std::string program;      // the installed file it opens: targetDir and the key's file name
    std::string description;  // before the comma, else the key
    std::string workingDir;   // after the comma, expanded; empty without a comma
};
Shortcut ReadShortcut(const std::string& key, const std::string& value, const std::string& targetDir);
// One key of [Starten]: "path" opens by the closing page's button, "path,1" as the page shows.
struct StartEntry {
    std::string path;  // expanded for the target folder installDir
    bool atOnce = false;
};
StartEntry ReadStartEntry(const std::string& key, const std::string& installDir);

// The uninstall shortcut in folder (with backslash): the program group when it was made, else
// the target folder.
std::string UninstallLinkFile(const std::string& folder, const std::string& product);

}  // namespace rules
