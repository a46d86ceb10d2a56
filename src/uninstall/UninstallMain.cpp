// QUIBUninstall's main block on Windows: the real machine and our message dialog. The one place
// of this program that names the Windows backends.
#include <memory>

#include "platform/Platform.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Machine.h"
#include "ui/Application.h"
#include "ui/win32/Win32Backend.h"
#include "uninstall/Run.h"
#include "ui/Controls.h"
#include "uninstall/Texts.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // No library from beside the program: it runs elevated.
    platform::win32::RestrictDllSearch();
    std::unique_ptr<platform::Machine> machine = platform::win32::CreateMachine();
    platform::ScopedMachine scopedMachine(*machine);
    // Its windows hold labels only, and no pictures: the progress window and our message dialog.
    std::unique_ptr<ui::Backend> backend = ui::win32::CreateBackend(ui::win32::Toolkit{});
    ui::Application app(*backend);
    app.SetTitle(uninstall::texts::AppTitle);

    int code = uninstall::ExitLogRefused;
    ui::Dispatch([&] { code = uninstall::Run(machine->System().CommandLineArgs()); });
    return code;
}
