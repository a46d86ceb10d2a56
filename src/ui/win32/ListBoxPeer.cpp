// List boxes: the object keeps the sorted items and the selection; the window shows them and
// gives back what the user selected.
#include "ui/win32/Peers.h"
#include "platform/win32/Win32Text.h"

namespace ui::win32 {

namespace {

struct ListBoxPeer : ControlPeer {
    std::vector<std::string> items;  // as the window shows them
    std::vector<bool> selection;

    HWND CreateFor(Control& control, HWND parent) override {
        // The object model keeps the order; the window shows the items as they come.
        DWORD style = LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
        if (static_cast<ListBox&>(control).MultiSelect) style |= LBS_EXTENDEDSEL;
        return CreateChildWindow(control, L"LISTBOX", style, WS_EX_CLIENTEDGE, parent);
    }
    void Push(Control& control) override {
        auto& list = static_cast<ListBox&>(control);
        std::vector<std::string> wanted = list.Items();
        if (wanted != items) {
            SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
            const LRESULT top = SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0);
            SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
            for (const std::string& item : wanted)
                SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::win32::Utf8ToWide(item).data()));
            if (top > 0 && top < static_cast<LRESULT>(wanted.size())) SendMessageW(hwnd, LB_SETTOPINDEX, top, 0);
            SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(hwnd, nullptr, TRUE);
            items = std::move(wanted);
            selection.assign(items.size(), false);
        }
        // Each selection message costs a repaint of its item (milliseconds under Wine): a run of
        // changed items, as "Alles wählen" makes, is sent as one range, without drawing, and
        // shown in one repaint.
        bool redrawOff = false;
        const int count = list.Count();
        for (int i = 0; i < count;) {
            const bool selected = list.Selected(i);
            if (selected == selection[i]) {
                ++i;
                continue;
            }
            if (!redrawOff) {
                SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
                redrawOff = true;
            }
            int last = i;
            if (list.MultiSelect) {
                while (last + 1 < count && list.Selected(last + 1) == selected &&
                       selection[last + 1] != selected)
                    ++last;
                // A range from high to low deselects; one item goes by itself either way.
                if (last == i)
                    SendMessageW(hwnd, LB_SETSEL, selected, i);
                else if (selected)
                    SendMessageW(hwnd, LB_SELITEMRANGEEX, i, last);
                else
                    SendMessageW(hwnd, LB_SELITEMRANGEEX, last, i);
            } else if (selected) {
                SendMessageW(hwnd, LB_SETCURSEL, i, 0);
            } else if (SendMessageW(hwnd, LB_GETCURSEL, 0, 0) == i) {  // another may have taken it
                SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            }
            for (int k = i; k <= last; ++k) selection[k] = selected;
            i = last + 1;
        }
        if (redrawOff) {
            SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
    }
    void Pull(Control& control) override {
        auto& list = static_cast<ListBox&>(control);
        // Selections are read by index, so only while the window shows the object's items.
        if (list.Items() != items) return;
        const LRESULT count = SendMessageW(hwnd, LB_GETCOUNT, 0, 0);
        if (count != list.Count()) return;
        for (int i = 0; i < list.Count(); ++i) {
            const bool selected = SendMessageW(hwnd, LB_GETSEL, i, 0) > 0;
            if (selected == selection[i]) continue;
            selection[i] = selected;
            list.SetSelected(i, selected);
        }
    }
    void Command(Control&, WORD code) override {
        if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS) PostFocusCheck(hwnd);
    }
};

}  // namespace

std::unique_ptr<ControlPeer> ListBoxPeerFor(Control& control) {
    if (!As<ListBox>(&control)) return nullptr;
    return std::make_unique<ListBoxPeer>();
}

}  // namespace ui::win32
