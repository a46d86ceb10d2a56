// SHBrowseForFolderW with the current folder preselected through the browser's callback.
#include "ui/win32/FolderBrowser.h"

// Before the shell header, whose CSIDL macros would rename the platform's own ids.
#include "platform/win32/Win32Text.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/win32/Win32Handles.h"

namespace ui::win32 {

namespace {

// Owns an item list that the shell allocated.
class UniqueIdList {
public:
    ~UniqueIdList() {
        if (list_) CoTaskMemFree(list_);
    }
    LPITEMIDLIST* Put() { return &list_; }
    LPITEMIDLIST Get() const { return list_; }
    void Reset(LPITEMIDLIST list) {
        if (list_) CoTaskMemFree(list_);
        list_ = list;
    }

private:
    LPITEMIDLIST list_ = nullptr;
};

// Selects the initial folder once the browser is up; every other message is ignored.
int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        const auto* initial = reinterpret_cast<const std::string*>(data);
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE,
                     reinterpret_cast<LPARAM>(platform::win32::Utf8ToWide(*initial).data()));
    }
    return 0;
}

}  // namespace

std::string BrowseForFolder(int rootCsidl, const std::string& title, const std::string& initial) {
    platform::win32::ComInitScope com;
    HWND owner = GetActiveWindow();
    UniqueIdList root;
    if (SHGetSpecialFolderLocation(owner, rootCsidl, root.Put()) != S_OK || !root.Get()) return {};

    wchar_t buffer[MAX_PATH] = {};
    const platform::win32::WideText wideTitle = platform::win32::Utf8ToWide(title);
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pidlRoot = root.Get();
    info.pszDisplayName = buffer;
    info.lpszTitle = wideTitle.data();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&initial);

    UniqueIdList chosen;
    chosen.Reset(SHBrowseForFolderW(&info));
    if (!chosen.Get()) return {};
    if (!SHGetPathFromIDListW(chosen.Get(), buffer)) return {};
    return platform::win32::WideToUtf8(buffer);
}

}  // namespace ui::win32
