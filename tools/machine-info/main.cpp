// machine-info: prints the function library's view of this machine and of a setup script.
#include <cstdio>
#include <string>

#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "platform/win32/Win32Machine.h"
#include "script/IniList.h"

namespace {

void PrintLine(const char* label, const std::string& value) {
    std::printf("%-28s %s\n", label, value.c_str());
}

std::string SpecialFolder(int csidl) {
    std::string path = "(none)";
    GetSpecialFolder(csidl, path);
    return path;
}

struct ShellFolder {
    int csidl;
    const char* common;
    const char* user;
};

const ShellFolder kShellFolders[] = {
    {platform::CSIDL_PROGRAMS, "Common Programs:", "Programs:"},
    {platform::CSIDL_STARTMENU, "Common Startmenu:", "Start menu:"},
    {platform::CSIDL_DESKTOPDIRECTORY, "Common Desktop:", "Desktop:"},
    {platform::CSIDL_STARTUP, "Common Startup:", "Startup:"},
    {platform::CSIDL_FAVORITES, "Common Favorites:", "Favorites:"},
    {platform::CSIDL_SENDTO, nullptr, "Send to:"},
};

void PrintMachine() {
    PrintLine("Windows folder:", GetWindowsDir());
    PrintLine("System folder:", GetSystemDir());
    PrintLine("Program files folder:", GetProgramFilesDir());
    PrintLine("Common files folder:", GetCommonFilesDir());
    for (const auto& folder : kShellFolders)
        if (folder.common) PrintLine(folder.common, GetCommonShellFolder(folder.csidl));
    for (const auto& folder : kShellFolders) PrintLine(folder.user, SpecialFolder(folder.csidl));
}

void PrintScript(const std::string& path) {
    TIniList script;
    script.FileName = path;
    script.Load();
    PrintLine("Script:", path);
    std::string target = script.ReadString("ProgInfos", "ZielVerz", "@@PRGDIR@@");
    PrintLine("[ProgInfos] ZielVerz:", ExpandPlaceholders(target, ""));
    std::string group = script.ReadString("ProgGruppe", "Name", "");
    PrintLine("[ProgGruppe] Name:", ExpandPlaceholders(group, ""));
}

}  // namespace

int main() {
    auto machine = platform::win32::CreateMachine();
    platform::ScopedMachine installed(*machine);
    try {
        PrintMachine();
        auto args = machine->System().CommandLineArgs();
        if (args.empty()) {
            std::puts("usage: machine-info <Setup.ini>");
            return 2;
        }
        PrintScript(args[0]);
    } catch (const platform::PlatformError& error) {
        std::printf("error: %s\n", error.what());
        return 1;
    }
    return 0;
}
