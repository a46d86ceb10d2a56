// Where an installation's registry keys live: below HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT for
// all users, below HKEY_CURRENT_USER (and its Software\Classes) for the current user alone.
#pragma once

#include <string>

#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "text/AnsiText.h"

namespace scopekeys {

// [ProgInfos] Installationsart: "Alle", "Benutzer" or "Wahl", in any letter case.
enum class ScopeSetting { AllUsers, CurrentUser, Choice };

// The setting a value names; empty or any other value gives the default, for all users.
inline ScopeSetting ReadScopeSetting(const std::string& value) {
    const std::string upper = AnsiUpperCase(value);
    if (upper == "BENUTZER") return ScopeSetting::CurrentUser;
    if (upper == "WAHL") return ScopeSetting::Choice;
    return ScopeSetting::AllUsers;
}

struct Place {
    platform::RootKey root;
    std::string path;
};

// A key of the machine's software ("Software\..."), the removal entry's and the log record's.
inline Place Software(const std::string& path) {
    return {ForCurrentUser ? platform::RootKey::CurrentUser : platform::RootKey::LocalMachine, path};
}

// A key of the file types; an empty path is the root of them all.
inline Place Classes(const std::string& path) {
    if (!ForCurrentUser) return {platform::RootKey::ClassesRoot, path};
    return {platform::RootKey::CurrentUser,
            path.empty() ? std::string("Software\\Classes") : "Software\\Classes\\" + path};
}

// The root's short name for the transcript ("HKLM\").
inline const char* RootName(platform::RootKey root) {
    return root == platform::RootKey::ClassesRoot   ? "HKCR\\"
           : root == platform::RootKey::CurrentUser ? "HKCU\\"
                                                    : "HKLM\\";
}

}  // namespace scopekeys
