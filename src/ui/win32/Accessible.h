// What screen readers read of our windows: an MSAA object per window over a flat list of items.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "ui/Controls.h"

namespace ui::win32 {

struct AccessibleItem {
    AccessRole role = AccessRole::None;
    std::string name, value;
    DWORD state = 0;   // STATE_SYSTEM_*
    RECT bounds{};     // on the screen
    char accessKey = 0;
};
// The items a window shows now, read at every request.
using AccessSource = std::vector<AccessibleItem> (*)(HWND);

// Answers WM_GETOBJECT: our object for the client area, the system's answer for anything else.
LRESULT AnswerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam, AccessSource source);
// Tells readers that the item `child` (1-based, CHILDID_SELF for the window) changed.
void NotifyAccessEvent(DWORD event, HWND hwnd, long child);
struct FormPeer;
// Tells readers what the last change of the form showed, hid or renamed (a new page, the copy
// page's labels), by comparing its items with those announced before; nothing until a reader
// has asked for one of our objects.
void AnnounceChanges(Form& form, FormPeer& peer);
// The form's items: each showing control with something to tell, in the order the form lists.
std::vector<AccessibleItem> FormAccessItems(HWND formWindow);

}  // namespace ui::win32
