// One-line edits: the text goes into the window and the user's typing comes back.
#include "ui/win32/Peers.h"
#include "platform/win32/Win32Text.h"

namespace ui::win32 {

namespace {

struct EditPeer : ControlPeer {
    std::string text;  // last written into the window or read from it

    HWND CreateFor(Control& control, HWND parent) override {
        return CreateChildWindow(control, L"EDIT", ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP, WS_EX_CLIENTEDGE,
                                 parent);
    }
    void Push(Control& control) override {
        const std::string& wanted = static_cast<Edit&>(control).Text;
        if (wanted == text) return;
        SetWindowTextW(hwnd, platform::win32::Utf8ToWide(wanted).data());
        text = wanted;
    }
    void Pull(Control& control) override {
        std::string typed = WindowText(hwnd);
        if (typed == text) return;
        static_cast<Edit&>(control).Text = typed;
        text = std::move(typed);
    }
    void Command(Control&, WORD code) override {
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS) PostFocusCheck(hwnd);
    }
    void SelectAllText() override { SendMessageW(hwnd, EM_SETSEL, 0, -1); }
};

}  // namespace

std::unique_ptr<ControlPeer> EditPeerFor(Control& control) {
    if (!As<Edit>(&control)) return nullptr;
    return std::make_unique<EditPeer>();
}

}  // namespace ui::win32
