// What the uninstaller accepts in a log, entry by entry: the rules it checks a log by, and that
// the wizard checks its plan by before anything is made, so that no script can leave an
// installation its own uninstaller refuses.
#pragma once

#include <string>
#include <vector>

#include "funcs/PathRules.h"

namespace logrules {

enum class Fault {
    None,
    BadParts,               // no clean full path (pathrules::IsCleanPath), or a file without a name
    Protected,              // a drive root, a folder of the machine or one above it
    OutsideGroupPlaces,     // a program group neither in the target folder nor in a shell folder
    NotShortcut,            // a shortcut file without ".lnk"
    OutsideShortcutPlaces,  // a shortcut outside the target folder, the group and the shell folders
    OutsideTarget,          // a file outside the target folder, and not straight in a shared one
    NotAboveTarget,         // a folder of [ObereOrdner] that is not above the target folder
    BadRegistryName,        // a key or type name of more than one level, or unprintable
};

// The target folder, with backslash.
Fault TargetFault(const std::string& targetDir, const pathrules::Folders& folders);
// A program group's folder, with backslash.
Fault GroupFault(const std::string& group, const std::string& targetDir,
                 const pathrules::Folders& folders);
// A shortcut file the installation made; groups: its program groups, with backslash.
Fault ShortcutFault(const std::string& link, const std::string& targetDir,
                    const std::vector<std::string>& groups, const pathrules::Folders& folders);
// A file the installation made. shared (when given): it lies straight in the Windows or system
// folder, where it may be another product's too and stays.
Fault FileFault(const std::string& path, const std::string& targetDir,
                const pathrules::Folders& folders, bool* shared = nullptr);
// A folder the installation made above the target folder, with backslash.
Fault AboveFault(const std::string& folder, const std::string& targetDir,
                 const pathrules::Folders& folders);
// A key or type name below HKEY_CLASSES_ROOT or the uninstall key: one level, printable.
bool IsCleanKeyName(const std::string& name);
// The fault's reason, in German, to follow the entry that breaks it ("" for None).
const char* Reason(Fault fault);

// The longest of the places that path lies below, with backslash; empty when none.
std::string PlaceOf(const std::string& path, const std::vector<std::string>& places);

}  // namespace logrules
