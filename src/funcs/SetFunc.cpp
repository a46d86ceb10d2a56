// The wizard's shared run state, path helpers and the folders of the machine.
#include "funcs/SetFunc.h"

#include <exception>
#include <memory>

#include "platform/Platform.h"
#include "platform/Transcript.h"

namespace {
RunState run;
}  // namespace

RunState& CurrentRun() { return run; }

// Bound to the object itself, not through a call: no other file's start-up can see them unbound.
std::string& ExeDir = run.exeDir;
std::string& UninstallerSource = run.uninstallerSource;
std::string& UninstallLogPath = run.uninstallLogPath;
std::string& UninstallerPath = run.uninstallerPath;
std::string& ProgramGroupDir = run.programGroupDir;
std::string& InfoFile = run.infoFile;
int& WizardStep = run.wizardStep;
bool& TestMode = run.testMode;
bool& WithUninstall = run.withUninstall;
bool& WithModuleSelection = run.withModuleSelection;
bool& InstallOK = run.installOK;
bool& ForCurrentUser = run.forCurrentUser;

void ResetRunState() { run = RunState(); }

std::string AddBackslash(const std::string& text) {
    if (text.empty() || text.back() == '\\') return text;
    return text + '\\';
}

std::string GetWindowsDir() {
    return AddBackslash(platform::Current().System().WindowsDirectory());
}

std::string GetSystemDir() {
    return AddBackslash(platform::Current().System().SystemDirectory());
}

namespace {

const char* const CurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
const char* const CommonShellFoldersKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// A value that is not text throws out of ReadString; the key closes as the exception passes.
std::string ReadCurrentVersionFolder(const char* valueName) {
    auto key = platform::Current().Registry().OpenKey(platform::RootKey::LocalMachine,
                                                      CurrentVersionKey,
                                                      platform::KeyOpen::ReadOnly);
    if (!key) return std::string();
    return AddBackslash(key->ReadString(valueName));
}

const char* CommonShellValueName(int csidl) {
    switch (csidl) {
    case platform::CSIDL_PROGRAMS: return "Common Programs";
    case platform::CSIDL_FAVORITES: return "Common Favorites";
    case platform::CSIDL_STARTUP: return "Common Startup";
    case platform::CSIDL_STARTMENU: return "Common Startmenu";
    case platform::CSIDL_DESKTOPDIRECTORY: return "Common Desktop";
    default: return nullptr;
    }
}

}  // namespace

std::string GetProgramFilesDir() { return ReadCurrentVersionFolder("ProgramFilesDir"); }
std::string GetCommonFilesDir() { return ReadCurrentVersionFolder("CommonFilesDir"); }
std::string GetUserProgramsDir() {
    std::string local;
    GetSpecialFolder(platform::CSIDL_LOCAL_APPDATA, local);
    return local.empty() ? local : local + "Programs\\";
}

std::string GetUserCommonFilesDir() {
    const std::string programs = GetUserProgramsDir();
    return programs.empty() ? programs : programs + "Common\\";
}

std::string GetConfigPath() { return ReadCurrentVersionFolder("ConfigPath"); }
std::string GetDevicePath() { return ReadCurrentVersionFolder("DevicePath"); }
std::string GetMediaPath() { return ReadCurrentVersionFolder("MediaPath"); }

void GetSpecialFolder(int csidl, std::string& path) {
    std::string folder;
    if (platform::Current().Shell().SpecialFolderPath(csidl, folder)) path = AddBackslash(folder);
}

std::string GetCommonShellFolder(int csidl) {
    std::string result;
    try {
        auto key = platform::Current().Registry().OpenKey(platform::RootKey::LocalMachine,
                                                          CommonShellFoldersKey,
                                                          platform::KeyOpen::ReadOnly);
        const char* valueName = CommonShellValueName(csidl);
        if (!key || !valueName) return result;
        std::string folder = key->ReadString(valueName);
        // Windows writes the all-users start menu as "Common Start Menu"; the script's
        // "@@STARTMENUA@@" would otherwise never expand there.
        if (folder.empty() && csidl == platform::CSIDL_STARTMENU)
            folder = key->ReadString("Common Start Menu");
        if (!folder.empty()) result = AddBackslash(folder);
    } catch (const std::exception&) {
        // An all-users folder that cannot be read is simply not there.
        platform::NoteCaughtError("Ordner für alle Benutzer");
    }
    return result;
}
