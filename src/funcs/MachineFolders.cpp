// The folders of the machine that bound what an installation may own.
#include "funcs/PathRules.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"

namespace pathrules {

// Gathers the folder lists that the path rules compare against, reading them afresh through the
// platform on each call; an entry may be empty, which IsProtectedFolder skips.
Folders MachineFolders() {
    Folders folders;
    folders.system = {GetWindowsDir(), GetSystemDir(), GetProgramFilesDir(), GetCommonFilesDir()};
    folders.shared = {GetWindowsDir(), GetSystemDir()};
    const int ids[] = {platform::CSIDL_PROGRAMS,  platform::CSIDL_FAVORITES,
                       platform::CSIDL_STARTUP,   platform::CSIDL_SENDTO,
                       platform::CSIDL_STARTMENU, platform::CSIDL_DESKTOPDIRECTORY};
    for (int id : ids) {
        // Declared inside the loop because GetSpecialFolder leaves it untouched on failure.
        std::string user;
        GetSpecialFolder(id, user);
        folders.shell.push_back(AddBackslash(user));
        folders.shell.push_back(GetCommonShellFolder(id));
    }
    return folders;
}

}  // namespace pathrules
