// Push buttons: system BUTTON windows (focus, space key, pressed state) drawn by us with the
// default frame of the button that Enter presses.
#include "ui/win32/Peers.h"

#include "platform/win32/Win32Text.h"
#include "ui/win32/ButtonPainter.h"
#include "ui/win32/GdiObjects.h"
#include "ui/win32/PaintSignature.h"

namespace ui::win32 {

namespace {

// Puts each Button control into an owner-drawn child window and carries state both ways. Push
// copies the caption into the window, DrawItem builds a fresh ButtonFace from the control whenever
// the system asks for drawing, and Command turns the system's click notices into Click inside the
// form's event. Push, DrawItem and FocusMoved share drawnDefault, so a focus move repaints only
// buttons whose default frame changes.
WNDPROC buttonProc = nullptr;  // the system's BUTTON procedure under our subclass

// A quick second click counts as a click of its own rather than a double click.
LRESULT CALLBACK ButtonSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDBLCLK: msg = WM_LBUTTONDOWN; break;
        // Claims the erase as done: the face arrives through a buffer in DrawItem, and clearing
        // first would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            // The system procedure handles the focus change before the check is posted. Moving
            // between two buttons of a form sends both messages, but PostFocusCheck keeps a single
            // check pending.
            LRESULT result = CallWindowProcW(buttonProc, hwnd, msg, wParam, lParam);
            PostFocusCheck(hwnd);
            return result;
        }
        default: break;
    }
    return CallWindowProcW(buttonProc, hwnd, msg, wParam, lParam);
}

struct ButtonPeer : ControlPeer {
    std::string text;           // caption last written into the window
    bool drawnDefault = false;  // drawn with the default frame

    HWND CreateFor(Control& control, HWND parent) override {
        HWND created = CreateChildWindow(control, L"BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0, parent);
        if (created) {
            WNDPROC previous = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(created, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonSubclassProc)));
            // System BUTTON windows start with the same class procedure, so the first one saved
            // serves later buttons too.
            if (!buttonProc) buttonProc = previous;
        }
        return created;
    }
    void Push(Control& control) override {
        auto& button = static_cast<Button&>(control);
        PushCaption(hwnd, button.Caption, text);
        drawnDefault = LooksDefault(button);
    }
    void Command(Control& control, WORD code) override {
        if (code != BN_CLICKED && code != BN_DOUBLECLICKED) return;
        if (Form* owner = control.OwnerForm()) RunEvent(*owner, [&control] { Click(control); });
    }
    bool DrawItem(Control& control, const DRAWITEMSTRUCT& item) override {
        if (item.CtlType != ODT_BUTTON) return false;
        auto& button = static_cast<Button&>(control);
        ButtonFace face;
        face.caption = button.Caption;
        // disabledGlyph stays null, so a disabled button shows this picture engraved.
        face.glyph = &button.Glyph;
        face.layout = button.Layout;
        face.font = button.ControlFont;
        // A disabled parent greys the button even while its own window is still enabled.
        face.enabled = EnabledChain(button) && !(item.itemState & ODS_DISABLED);
        face.pressed = (item.itemState & ODS_SELECTED) != 0;
        // Focus and access letters always show, whatever the system's keyboard-cue setting.
        face.focused = (item.itemState & ODS_FOCUS) != 0;
        face.isDefault = LooksDefault(button);
        drawnDefault = face.isDefault;
        BufferedPaint buffer(item.hDC, item.rcItem);
        PaintButton(buffer.Dc(), item.rcItem, face);
        return true;
    }
    uint64_t Look(Control& control, uint64_t hash) override {
        auto& button = static_cast<Button&>(control);
        // The default frame is hashed too, since it can change while caption, glyph and layout
        // stay the same.
        return HashValue(ButtonFaceLook(button, hash), LooksDefault(button));
    }
    void FocusMoved(Control& control) override {
        const bool looksDefault = LooksDefault(static_cast<Button&>(control));
        if (looksDefault == drawnDefault) return;
        drawnDefault = looksDefault;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    bool IsPushButton() const override { return true; }
};

}  // namespace

void PushCaption(HWND hwnd, const std::string& caption, std::string& written) {
    // The cache starts empty like the new window's title, so an empty first caption writes
    // nothing.
    if (caption == written) return;
    SetWindowTextW(hwnd, platform::win32::Utf8ToWide(caption).data());
    written = caption;
}

uint64_t ButtonFaceLook(Button& button, uint64_t hash) {
    hash = HashBytes(hash, button.Caption.data(), button.Caption.size());
    hash = HashPicture(hash, button.Glyph);
    return HashValue(hash, button.Layout);
}

std::unique_ptr<ControlPeer> ButtonPeerFor(Control& control) {
    // The casts to Button in ButtonPeer rely on this check.
    if (!As<Button>(&control)) return nullptr;
    return std::make_unique<ButtonPeer>();
}

}  // namespace ui::win32
