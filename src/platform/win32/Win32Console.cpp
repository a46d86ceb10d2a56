/*
 * Writes a line of text to redirected standard output as UTF-8, or else borrows the parent's
 * console just long enough to show it there.
 */
#include "platform/win32/Win32Console.h"

#include <windows.h>

#include <string_view>

#include "platform/win32/Win32Text.h"

namespace platform::win32 {

void WriteToConsole(const std::string& text) {
    const std::string utf8 = text + "\r\n";
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails on a file or pipe, so a usable handle that it refuses means redirected
    // output.
    if (out && out != INVALID_HANDLE_VALUE && !GetConsoleMode(out, &mode)) {
        DWORD written = 0;
        WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
        return;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    const WideText terminated = Utf8ToWide(utf8);
    // The closing zero is not written: "ok" with its line end converts to 5 units, of which 4 go
    // out.
    const std::wstring_view wide(terminated.data(), terminated.size() - 1);
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        CloseHandle(console);
    }
    FreeConsole();
}

void UseUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace platform::win32
