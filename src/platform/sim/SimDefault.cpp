// The default simulated machine: a German Windows XP in a fresh temporary folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sim/SimMachine.h"

namespace fs = std::filesystem;

namespace platform::sim {

namespace {

std::string MakeTempRoot() {
    std::string pattern = (fs::temp_directory_path() / "simwin-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable string; afterwards pattern holds
    // the real name of the new folder.
    if (!mkdtemp(pattern.data())) throw PlatformError("cannot create a temporary folder");
    return pattern;
}

}  // namespace

// Builds from the outside in: the host folder, drive C, the Windows folders, then the registry
// values that name them. The registry repeats the folder paths, so a folder renamed here has to
// change in both places.
std::unique_ptr<SimMachine> SimMachine::CreateDefault() {
    std::string root = MakeTempRoot();
    // A drive exists when the root holds a folder of its letter, so C has to be there before a
    // path on it is used.
    fs::create_directories(fs::path(root) / "C");
    auto machine = std::make_unique<SimMachine>(root);
    machine->MarkForRemoval();

    const std::string allUsers = "C:\\Dokumente und Einstellungen\\All Users\\";
    const std::string startMenu = "Startmenü";
    IFiles& files = machine->Files();
    // CreateFolderTree also makes missing parents, so the deepest folders are enough: the
    // Autostart path brings the start menu and its Programme folder along.
    for (const std::string& folder :
         {std::string("C:\\WINDOWS\\system32"), std::string("C:\\WINDOWS\\Media"),
          std::string("C:\\WINDOWS\\inf"), std::string("C:\\WINDOWS\\Config"),
          std::string("C:\\Programme\\Gemeinsame Dateien"),
          allUsers + startMenu + "\\Programme\\Autostart", allUsers + "Favoriten",
          allUsers + "Desktop"})
        files.CreateFolderTree(folder);
    // The current user's shell folders, as the shell reports them.
    for (int csidl : {CSIDL_STARTUP, CSIDL_FAVORITES, CSIDL_SENDTO, CSIDL_STARTMENU,
                      CSIDL_DESKTOPDIRECTORY, CSIDL_PROGRAMS,
                      CSIDL_LOCAL_APPDATA}) {
        std::string path;
        // A folder for which the shell reports no path is left out.
        if (machine->Shell().SpecialFolderPath(csidl, path)) files.CreateFolderTree(path);
    }

    SimRegistry& reg = machine->Reg();
    const RootKey hklm = RootKey::LocalMachine;
    const std::string current = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    reg.SetString(hklm, current, "ProgramFilesDir", "C:\\Programme");
    reg.SetString(hklm, current, "CommonFilesDir", "C:\\Programme\\Gemeinsame Dateien");
    reg.Set(hklm, current, "MediaPath", RegType::ExpandString, "C:\\WINDOWS\\Media");
    reg.Set(hklm, current, "DevicePath", RegType::ExpandString, "C:\\WINDOWS\\inf");
    reg.SetString(hklm, current, "ConfigPath", "C:\\WINDOWS\\Config");
    const std::string shellFolders = current + "\\Explorer\\Shell Folders";
    // These values are built from the same two strings as the folders above, so each names a
    // folder that was asked for there.
    reg.SetString(hklm, shellFolders, "Common Programs", allUsers + startMenu + "\\Programme");
    reg.SetString(hklm, shellFolders, "Common Favorites", allUsers + "Favoriten");
    reg.SetString(hklm, shellFolders, "Common Startup",
                  allUsers + startMenu + "\\Programme\\Autostart");
    reg.SetString(hklm, shellFolders, "Common Start Menu", allUsers + startMenu);
    reg.SetString(hklm, shellFolders, "Common Desktop", allUsers + "Desktop");
    // These keys start without values, so a listing of installed programs begins empty but finds
    // its key.
    reg.CreateKey(hklm, current + "\\Uninstall");
    reg.CreateKey(RootKey::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
    reg.CreateKey(RootKey::CurrentUser, "Software\\Classes");
    return machine;
}

}  // namespace platform::sim
