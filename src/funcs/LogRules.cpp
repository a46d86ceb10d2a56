// The uninstaller's rules for each entry of a log, shared with the wizard's check of its plan.
#include "funcs/LogRules.h"

#include <algorithm>

#include "funcs/LogRuleTexts.h"
#include "text/AnsiText.h"

namespace logrules {

namespace {

using pathrules::IsBelow;
using pathrules::IsCleanPath;
using pathrules::IsProtectedFolder;

// An empty path stays empty instead of turning into a lone backslash.
std::string WithBackslash(const std::string& path) {
    return !path.empty() && path.back() != '\\' ? path + "\\" : path;
}

bool BelowAny(const std::string& path, const std::vector<std::string>& places) {
    return !PlaceOf(path, places).empty();
}

}  // namespace

// The deepest place wins: if path lies below both "C:\A" and "C:\A\B", the result is "C:\A\B\",
// whatever their order in the list. The result ends in a backslash, and is empty when no place
// holds the path.
std::string PlaceOf(const std::string& path, const std::vector<std::string>& places) {
    std::string found;
    for (const std::string& place : places) {
        const std::string folder = WithBackslash(place);
        if (!place.empty() && IsBelow(path, folder) && folder.size() > found.size()) found = folder;
    }
    return found;
}

// As in the other checks here, the form of the path is tested first, and the first rule broken is
// the one reported.
Fault TargetFault(const std::string& targetDir, const pathrules::Folders& folders) {
    if (!IsCleanPath(targetDir)) return Fault::BadParts;
    if (IsProtectedFolder(targetDir, folders)) return Fault::Protected;
    return Fault::None;
}

Fault GroupFault(const std::string& group, const std::string& targetDir,
                 const pathrules::Folders& folders) {
    if (!IsCleanPath(group)) return Fault::BadParts;
    // Protection outranks position: a protected folder is refused even if it lies below the target
    // or a shell folder.
    if (IsProtectedFolder(group, folders)) return Fault::Protected;
    if (!IsBelow(group, targetDir) && !BelowAny(group, folders.shell))
        return Fault::OutsideGroupPlaces;
    return Fault::None;
}

Fault ShortcutFault(const std::string& link, const std::string& targetDir,
                    const std::vector<std::string>& groups, const pathrules::Folders& folders) {
    if (!IsCleanPath(link)) return Fault::BadParts;
    // The length test keeps the subtraction from wrapping around on names shorter than the
    // extension.
    if (link.size() < 4 || AnsiUpperCase(link.substr(link.size() - 4)) != ".LNK")
        return Fault::NotShortcut;
    if (!IsBelow(link, targetDir) && !BelowAny(link, groups) && !BelowAny(link, folders.shell))
        return Fault::OutsideShortcutPlaces;
    return Fault::None;
}

Fault FileFault(const std::string& path, const std::string& targetDir,
                const pathrules::Folders& folders, bool* shared) {
    // Cleared before the first return, so the caller gets a defined answer on a fault as well; a
    // null pointer means the caller does not ask.
    if (shared) *shared = false;
    if (!IsCleanPath(path) || path.back() == '\\') return Fault::BadParts;
    if (IsBelow(path, targetDir)) return Fault::None;
    // Outside the target the file's own folder must equal a shared folder, ignoring case. With
    // "C:\Common" shared, "C:\Common\a.dll" passes but "C:\Common\Sub\a.dll" does not.
    const std::string folder = path.substr(0, path.rfind('\\') + 1);
    const std::string upper = AnsiUpperCase(folder);
    if (std::none_of(folders.shared.begin(), folders.shared.end(), [&](const std::string& f) {
            return !f.empty() && AnsiUpperCase(WithBackslash(f)) == upper;
        }))
        return Fault::OutsideTarget;
    if (shared) *shared = true;
    return Fault::None;
}

Fault AboveFault(const std::string& folder, const std::string& targetDir,
                 const pathrules::Folders& folders) {
    if (!IsCleanPath(folder)) return Fault::BadParts;
    // The arguments are swapped compared with the other checks, since here the target must lie
    // below the folder. Position is tested before protection, so a protected folder elsewhere is
    // reported as NotAboveTarget.
    if (!IsBelow(targetDir, folder)) return Fault::NotAboveTarget;
    if (IsProtectedFolder(folder, folders)) return Fault::Protected;
    return Fault::None;
}

// Accepts a single key name, not a path, as a backslash is refused. The limit of 255 counts bytes,
// and the unsigned char keeps bytes from 128 up from looking like control characters.
bool IsCleanKeyName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 32 || c == '\\' || c == '*' || c == '?') return false;
    return true;
}

// The texts start with a space, ready to follow the entry's name. Fault::None gives an empty
// string, so the result is never null.
const char* Reason(Fault fault) {
    switch (fault) {
    case Fault::None: break;
    case Fault::BadParts: return texts::BadParts;
    case Fault::Protected: return texts::Protected;
    case Fault::OutsideGroupPlaces: return texts::OutsideGroupPlaces;
    case Fault::NotShortcut: return texts::NotShortcut;
    case Fault::OutsideShortcutPlaces: return texts::OutsideShortcutPlaces;
    case Fault::OutsideTarget: return texts::OutsideTarget;
    case Fault::NotAboveTarget: return texts::NotAboveTarget;
    case Fault::BadRegistryName: return texts::BadRegistryName;
    }
    return "";
}

}  // namespace logrules
