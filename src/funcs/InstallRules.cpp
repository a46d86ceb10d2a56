/*
 * Turns the raw keys and values of an install script into file names, folders, shortcuts and start
 * entries, without touching the disk. File entries are gathered from the numbered diskette
 * sections, then split into module, source and installed name; the target folder is looked up
 * separately and completes the planned file. The uninstaller's installed name and its log name
 * both derive from the same source name. No state is kept between calls, but several functions
 * join folder and name directly, so the folders passed to them must already end in a backslash.
 */
#include "funcs/InstallRules.h"

#include <algorithm>
#include <utility>

#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "script/IniList.h"
#include "script/IniText.h"
#include "text/AnsiText.h"
#include "text/HashTable.h"
#include "text/TextLines.h"

namespace rules {

std::string FileTargetFolder(TIniList& script, const std::string& entry,
                             const std::string& installDir) {
    // A step at a time, so that no more than two copies of a long value live at once (setup-check
    // reads scripts of many megabytes).
    std::string folder = script.ReadString("Dateien", entry, installDir);
    // Expansion comes before the empty test, so a value that expands to nothing also falls back to
    // the target folder.
    folder = ExpandPlaceholders(folder, installDir);
    if (folder.empty()) return AddBackslash(installDir);
    if (folder.back() != '\\') {
        std::string withBackslash;
        withBackslash.reserve(folder.size() + 1);  // exactly: growing in place would double it
        folder = std::move(withBackslash.append(folder) += '\\');
    }
    return folder;
}

std::string InstalledFileName(const std::string& entry) {
    // Module and packed mark must go before the path is cut: "Base#bin\tool.exe_@1" gives
    // "tool.exe_", then "tool.exe". For packed entries StripChar removes leading underscores too.
    const std::string name = paths::ExtractFileName(EntryFileName(entry));
    return IsPackedEntry(entry) ? StripChar('_', name) : name;
}

PlannedFile ReadFileEntry(const std::string& entry) {
    PlannedFile file;
    file.entry = entry;
    file.module = EntryModule(entry);
    file.source = EntryFileName(entry);
    file.packed = IsPackedEntry(entry);
    file.name = InstalledFileName(entry);
    return file;
}

int DisketteNumber(const std::string& sectionName) {
    const std::string upper = AnsiUpperCase(sectionName);
    // At least one digit must follow the eight letters, and a first digit of '0' rules out both
    // zero and leading zeros.
    if (upper.size() <= 8 || upper.compare(0, 8, "DISKETTE") != 0 || upper[8] == '0') return 0;
    long long n = 0;
    for (size_t i = 8; i < upper.size(); ++i) {
        // The bound is tested before multiplying: n may be 214748364 at most, so the next value is
        // at most 2147483649. That fits long long, and the final test turns it into 0.
        if (upper[i] < '0' || upper[i] > '9' || n > 0x7FFFFFFF / 10) return 0;
        n = n * 10 + (upper[i] - '0');
    }
    return n <= 0x7FFFFFFF ? static_cast<int>(n) : 0;
}

std::vector<int> DisketteNumbers(TIniList& script) {
    const int disks = script.ReadInteger("Disketten", "Anzahl", 1);
    std::vector<int> numbers;
    for (const std::string& line : script.GetLines()) {
        if (!ini::IsHeader(line)) continue;
        const int k = DisketteNumber(ini::HeaderName(line));
        if (k > 0 && k <= disks) numbers.push_back(k);
    }
    std::sort(numbers.begin(), numbers.end());
    // Headers differing only in letter case yield the same number; unique drops only neighbours,
    // hence the sort before it.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void CollectDisketteEntries(TIniList& script, std::vector<std::string>& entries) {
    // The map type of the document's index: the program holds its code once.
    text::NameSet seen;
    // Entries already in the list block later keys, but duplicates among them are left as they
    // are.
    for (const std::string& entry : entries) seen.Insert(AnsiUpperCase(entry));
    for (int k : DisketteNumbers(script)) {
        std::vector<std::string> keys;
        script.ReadSection("Diskette" + text::DecimalText(k), &keys);
        for (std::string& key : keys)
            if (seen.Insert(AnsiUpperCase(key))) entries.push_back(std::move(key));
    }
}

bool IsPackedUninstaller(const std::string& source) {
    return AnsiUpperCase(paths::ExtractFileExt(source)) == ".ZIP" ||
           (!source.empty() && source.back() == '_');
}

std::string InstalledUninstallerName(const std::string& source) {
    const std::string name = paths::ExtractFileName(source);
    return IsPackedUninstaller(source) ? paths::ChangeFileExt(name, ".exe") : name;
}

// The name comes from the source, packed or not: "remove.zip" in "C:\App\" gives
// "C:\App\remove.ini".
std::string UninstallLogPath(const std::string& targetDir, const std::string& source) {
    return targetDir + paths::ChangeFileExt(paths::ExtractFileName(source), ".ini");
}

Shortcut ReadShortcut(const std::string& key, const std::string& value, const std::string& targetDir) {
    Shortcut s;
    // Only the first comma separates, so the working folder may contain commas but the description
    // cannot.
    const size_t comma = value.find(',');
    s.description = value.substr(0, comma);
    if (s.description.empty()) s.description = key;
    if (comma != std::string::npos) s.workingDir = ExpandPlaceholders(value.substr(comma + 1), targetDir);
    s.linkPath = ExpandPlaceholders(key, targetDir);
    s.linkFile = paths::ChangeFileExt(s.linkPath, ".lnk");
    // The program keeps the key's own extension: a key ending in "Edit.exe" gives the link
    // "Edit.lnk" and opens "Edit.exe" in targetDir.
    s.program = targetDir + paths::ExtractFileName(s.linkPath);
    return s;
}

StartEntry ReadStartEntry(const std::string& key, const std::string& installDir) {
    StartEntry entry;
    // Finding a comma proves the key non-empty, which back() needs.
    entry.atOnce = key.find(',') != std::string::npos && key.back() == '1';
    entry.path = ExpandPlaceholders(key.substr(0, key.find(',')), installDir);
    return entry;
}

std::string UninstallLinkFile(const std::string& folder, const std::string& product) {
    return folder + UninstallLinkPrefix + TrimNameEnd(product) + ".lnk";
}

}  // namespace rules
