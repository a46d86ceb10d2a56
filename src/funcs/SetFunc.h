// The installer's function library: path rules, the folders of the machine, folder placeholders,
// version texts, and the run state that the wizard shares through it.
#pragma once

#include <cstdint>
#include <string>

// The run's state: one object, so that a new run starts from a clean one. Texts start empty,
// flags false and numbers 0.
struct RunState {
    std::string exeDir;
    std::string uninstallerSource;
    std::string uninstallLogPath;
    std::string uninstallerPath;
    std::string programGroupDir;
    std::string infoFile;
    int wizardStep = 0;
    bool testMode = false;
    bool withUninstall = false;
    bool withModuleSelection = false;
    bool installOK = false;
    // Installed for the current user alone: the user's folders and HKEY_CURRENT_USER.
    bool forCurrentUser = false;
};
RunState& CurrentRun();

// The wizard's names for the run's fields.
extern std::string& ExeDir;
extern std::string& UninstallerSource;
extern std::string& UninstallLogPath;
extern std::string& UninstallerPath;
extern std::string& ProgramGroupDir;
extern std::string& InfoFile;
extern int& WizardStep;
extern bool& TestMode;
extern bool& WithUninstall;
extern bool& WithModuleSelection;
extern bool& InstallOK;
extern bool& ForCurrentUser;

// Resets the shared run state to its start values (for a new run in the same process).
void ResetRunState();

// Path helpers and system folders. Every folder path returned ends in one backslash or is empty.
std::string AddBackslash(const std::string& text);
std::string GetWindowsDir();
std::string GetSystemDir();
std::string GetProgramFilesDir();
std::string GetCommonFilesDir();
std::string GetConfigPath();
std::string GetDevicePath();
std::string GetMediaPath();
// Sets path to the shell folder; leaves it unchanged when the shell gives none.
void GetSpecialFolder(int csidl, std::string& path);
std::string GetCommonShellFolder(int csidl);
// An installation for the current user: its programs folder below the user's local application
// data ("Programs" there, as Windows names it in every language), and the common files in it.
std::string GetUserProgramsDir();
std::string GetUserCommonFilesDir();

// File entries of the script: [module "#"] file part ["@1"].
std::string EntryModule(const std::string& entry);
std::string EntryFileName(const std::string& entry);
bool IsPackedEntry(const std::string& entry);
// [Auswahl] values: a flag, optionally ";" and a platform code. The module page offers a module
// whose platform part is missing, 0 or no number, and preselects it when the flag is "1".
bool ModulePreselected(const std::string& value);
int ModuleListPlatform(const std::string& value);
// The copy step's reading of the platform part: 0 when missing, -1 when it is no number.
int ModuleFilePlatform(const std::string& value);
// The text without every leading and trailing occurrence of c.
std::string StripChar(char c, const std::string& text);
// The last folder name of a path (one trailing backslash ignored).
std::string LastFolderName(const std::string& path);
// The name without its last character when that is below "." or above "z" (ANSI byte value).
std::string TrimNameEnd(const std::string& name);
// True on a Windows of the NT family.
bool IsWindowsNT();

// Replaces the first "@@NAME@@" token of text by its folder; installDir stands for "@@INSTDIR@@".
std::string ExpandPlaceholders(const std::string& text, const std::string& installDir);
// True when ExpandPlaceholders knows the token ("@@NAME@@", letters in any case).
bool IsKnownPlaceholder(const std::string& token);

// Version texts from a file's fixed version resource.
bool GetFileVersion(const std::string& fileName, uint16_t& major, uint16_t& minor,
                    uint16_t& release, uint16_t& build);
std::string GetFileVersionString(const std::string& fileName);
