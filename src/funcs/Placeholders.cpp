// ExpandPlaceholders: replaces the first "@@NAME@@" token of a script value by its folder.
#include <cstddef>
#include <string>

#include "funcs/SetFunc.h"
#include "platform/Platform.h"

namespace {

enum class Source { InstallDir, ProgramGroup, Reader, UserShell, CommonShell };

struct Placeholder {
    const char* token;
    Source source;
    std::string (*reader)();  // Source::Reader only
    int csidl;                // the shell sources only
};

const Placeholder Placeholders[] = {
    {"@@INSTDIR@@", Source::InstallDir, nullptr, 0},
    {"@@WINDIR@@", Source::Reader, GetWindowsDir, 0},
    {"@@SYSDIR@@", Source::Reader, GetSystemDir, 0},
    {"@@PRGDIR@@", Source::Reader, GetProgramFilesDir, 0},
    {"@@COMMON@@", Source::Reader, GetCommonFilesDir, 0},
    {"@@PRGGRP@@", Source::ProgramGroup, nullptr, 0},
    {"@@AUTOSTART@@", Source::UserShell, nullptr, platform::CSIDL_STARTUP},
    {"@@AUTOSTARTA@@", Source::CommonShell, nullptr, platform::CSIDL_STARTUP},
    {"@@STARTMENU@@", Source::UserShell, nullptr, platform::CSIDL_STARTMENU},
    {"@@STARTMENUA@@", Source::CommonShell, nullptr, platform::CSIDL_STARTMENU},
    {"@@PROGRAMS@@", Source::UserShell, nullptr, platform::CSIDL_PROGRAMS},
    {"@@PROGRAMSA@@", Source::CommonShell, nullptr, platform::CSIDL_PROGRAMS},
    {"@@FAVORITEN@@", Source::UserShell, nullptr, platform::CSIDL_FAVORITES},
    {"@@FAVORITENA@@", Source::CommonShell, nullptr, platform::CSIDL_FAVORITES},
    {"@@DESKTOP@@", Source::UserShell, nullptr, platform::CSIDL_DESKTOPDIRECTORY},
    {"@@DESKTOPA@@", Source::CommonShell, nullptr, platform::CSIDL_DESKTOPDIRECTORY},
    {"@@SENDTO@@", Source::UserShell, nullptr, platform::CSIDL_SENDTO},
    {"@@CONFIG@@", Source::Reader, GetConfigPath, 0},
    {"@@DEVICES@@", Source::Reader, GetDevicePath, 0},
    {"@@MEDIA@@", Source::Reader, GetMediaPath, 0},
};

// Only a to z: the token names are ASCII, and the system's code-page rules must not turn
// some other character into a match.
std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string TokenValue(const Placeholder& entry, const std::string& written,
                       const std::string& installDir) {
    switch (entry.source) {
    case Source::InstallDir: return installDir;
    case Source::ProgramGroup: return ProgramGroupDir;
    case Source::Reader:
        // For the current user alone, nothing is placed where all users' programs are.
        if (ForCurrentUser && entry.reader == GetProgramFilesDir) return GetUserProgramsDir();
        if (ForCurrentUser && entry.reader == GetCommonFilesDir) return GetUserCommonFilesDir();
        return entry.reader();
    case Source::CommonShell:
        if (!ForCurrentUser) return GetCommonShellFolder(entry.csidl);
        // Named for all users, it is the user's own folder in an installation for one user.
        [[fallthrough]];
    case Source::UserShell: {
        // Starting from the token as written puts it back when the shell gives no folder.
        std::string value = written;
        GetSpecialFolder(entry.csidl, value);
        return value;
    }
    }
    return std::string();
}

}  // namespace

std::string ExpandPlaceholders(const std::string& text, const std::string& installDir) {
    const size_t start = text.find("@@");
    if (start == std::string::npos) return text;
    const size_t close = text.find("@@", start + 2);
    if (close == std::string::npos) return text;

    const size_t length = close + 2 - start;
    const std::string written = text.substr(start, length);
    std::string result = text;
    result.erase(start, length);

    const std::string name = AsciiUpper(written);
    for (const Placeholder& entry : Placeholders) {
        if (name == entry.token) {
            result.insert(start, TokenValue(entry, written, installDir));
            break;
        }
    }
    return result;
}

bool IsKnownPlaceholder(const std::string& token) {
    const std::string name = AsciiUpper(token);
    for (const Placeholder& entry : Placeholders)
        if (name == entry.token) return true;
    return false;
}
