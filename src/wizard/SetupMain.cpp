// Setup's main block on Windows: the real machine, the windowed toolkit and the wizard form.
// This is the program's composition root, the one place that names the Windows backends.
#include <memory>

#include "platform/Platform.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Console.h"
#include "platform/win32/Win32Machine.h"
#include "ui/Application.h"
#include "ui/win32/Win32Backend.h"
#include "wizard/Switches.h"
#include "wizard/Texts.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // First of all: no library from beside the program (it runs elevated from downloads).
    platform::win32::RestrictDllSearch();
    std::unique_ptr<platform::Machine> machine = platform::win32::CreateMachine();
    platform::ScopedMachine scopedMachine(*machine);
    std::unique_ptr<ui::Backend> backend = ui::win32::CreateBackend();
    ui::Application app(*backend);
    app.SetTitle(wizard::texts::AppTitle);
    // A lambda, not the function itself: a std::function of a function pointer links the
    // runtime's type descriptions of every fundamental type (6 KiB).
    return wizard::RunSetup(app, [](const std::string& text) { platform::win32::WriteToConsole(text); });
}
