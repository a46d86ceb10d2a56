// The shell's folder browser: opened on the given folder, whose path it returns when confirmed;
// nothing when the root folder does not exist or the browser is cancelled.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "ui/win32/FolderBrowser.h"

namespace {

constexpr int kDrives = 17;  // the computer's drives

BOOL CALLBACK FindBrowserIn(HWND hwnd, LPARAM found) {
    char name[16] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if (std::string(name) != "#32770" || !IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

HWND FindBrowser() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBrowserIn, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string Browse(const std::string& initial, WORD button) {
    uitest::LoopAction answer(
        [button] {
            if (HWND browser = FindBrowser()) PostMessageA(browser, WM_COMMAND, button, 0);
        },
        500);
    return ui::win32::BrowseForFolder(kDrives, "Zielverzeichnis auswählen:", initial);
}

TEST(UiFolderBrowser, ConfirmingReturnsThePreselectedFolder) {
    UI_REQUIRE_DISPLAY();
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_EQ(lstrcmpiA(Browse(windows, IDOK).c_str(), windows), 0) << windows;
    EXPECT_EQ(Browse(windows, IDCANCEL), "");
}

TEST(UiFolderBrowser, AnUnknownRootShowsNothing) {
    EXPECT_EQ(ui::win32::BrowseForFolder(0x7777, "x", "C:\\"), "");
}

}  // namespace
