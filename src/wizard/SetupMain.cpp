// Setup's main block on Windows: the real machine, the windowed toolkit and the wizard form.
// This is the program's composition root, the one place that names the Windows backends.
#include <memory>

#include "platform/Platform.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Machine.h"
#include "platform/win32/Win32Text.h"
#include "ui/Application.h"
#include "ui/win32/Win32Backend.h"
#include "wizard/Switches.h"
#include "wizard/Texts.h"

namespace {

// The help and the command line's errors for a caller at a console: into a redirected output
// as UTF-8, else onto the console of the parent process. A program started from the desktop
// has neither, and the text goes nowhere.
void WriteToConsole(const std::string& text) {
    const platform::win32::WideText terminated = platform::win32::AnsiToWide(text + "\r\n");
    const std::wstring_view wide(terminated.data(), terminated.size() - 1);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out && out != INVALID_HANDLE_VALUE && !GetConsoleMode(out, &mode)) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                            size, nullptr, nullptr);
        DWORD written = 0;
        WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
        return;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        CloseHandle(console);
    }
    FreeConsole();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // First of all: no library from beside the program (it runs elevated from downloads).
    platform::win32::RestrictDllSearch();
    std::unique_ptr<platform::Machine> machine = platform::win32::CreateMachine();
    platform::ScopedMachine scopedMachine(*machine);
    std::unique_ptr<ui::Backend> backend = ui::win32::CreateBackend();
    ui::Application app(*backend);
    app.SetTitle(wizard::texts::AppTitle);
    return wizard::RunSetup(app, WriteToConsole);
}
