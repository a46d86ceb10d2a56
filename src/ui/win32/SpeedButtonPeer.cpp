// Speed buttons: flat buttons that take no focus, so they are drawn and pressed by a window
// class of our own rather than by BUTTON.
#include "ui/win32/Peers.h"

#include <windowsx.h>

#include "ui/win32/ButtonPainter.h"
#include "ui/win32/GdiObjects.h"

namespace ui::win32 {

namespace {

constexpr const wchar_t* kSpeedButtonClass = L"SetupUiSpeedButton";

// Keeps what the button object does not know: the caption the window already has and whether the
// mouse holds the button down. The window procedure changes pressed and repaints by itself, so
// pressed is not part of Look.
struct SpeedButtonPeer : ControlPeer {
    std::string text;      // caption last written into the window
    bool pressed = false;  // drawn pressed while the mouse holds it

    HWND CreateFor(Control& control, HWND parent) override;
    void Push(Control& control) override { PushCaption(hwnd, static_cast<Button&>(control).Caption, text); }
    uint64_t Look(Control& control, uint64_t hash) override {
        auto& button = static_cast<SpeedButton&>(control);
        // The disabled glyph is added to what all buttons share. Whatever SpeedButtonFace draws
        // from the object has to be covered here, or a change to it would not cause a repaint.
        return HashPicture(ButtonFaceLook(button, hash), button.GlyphDisabled);
    }
};

// Built afresh for each paint from the current fields. The glyphs are passed by pointer, so the
// face must not outlive the button.
ButtonFace SpeedButtonFace(SpeedButton& button, const SpeedButtonPeer& peer) {
    ButtonFace face;
    face.caption = button.Caption;
    face.glyph = &button.Glyph;
    face.disabledGlyph = &button.GlyphDisabled;
    face.layout = button.Layout;
    face.font = button.ControlFont;
    face.enabled = EnabledChain(button);
    face.pressed = peer.pressed;
    return face;
}

LRESULT CALLBACK SpeedButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* button = As<SpeedButton>(ControlOf(hwnd));
    // Only a SpeedButtonPeer makes windows of this class.
    auto* peer = button ? static_cast<SpeedButtonPeer*>(PeerOf(*button)) : nullptr;
    // Messages that arrive before the window is tied to its control, or during teardown, get the
    // default treatment.
    if (!peer || TearingDown()) return DefWindowProcW(hwnd, msg, wParam, lParam);
    auto setPressed = [&](bool pressed) {
        // Mouse moves come in quick succession; only a real change repaints.
        if (peer->pressed == pressed) return;
        peer->pressed = pressed;
        InvalidateRect(hwnd, nullptr, FALSE);
    };
    switch (msg) {
        // Reports the background as erased, since the buffered paint covers the client area and
        // erasing first would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            return PaintClientBuffered(hwnd, [&](HDC mem, const RECT& client) {
                PaintButton(mem, client, SpeedButtonFace(*button, *peer));
            });
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (EnabledChain(*button)) {
                // With the capture, moves and the release arrive even when the mouse has left the
                // button.
                SetCapture(hwnd);
                setPressed(true);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd) {
                RECT client;
                GetClientRect(hwnd, &client);
                // Dragging off the button lets it spring up, dragging back presses it again;
                // releasing outside is therefore no click.
                setPressed(PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
            }
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) {
                // Read before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at
                // once, which clears pressed, and the click would be lost.
                const bool click = peer->pressed;
                ReleaseCapture();
                setPressed(false);
                if (click) {
                    // The button is already drawn up when the handler runs, and neither button nor
                    // peer is used after it, as the handler may change the form.
                    if (Form* form = button->OwnerForm()) RunEvent(*form, [button] { Click(*button); });
                }
            }
            return 0;
        // Also reached when another window takes the capture: the button springs up without a
        // click.
        case WM_CAPTURECHANGED: setPressed(false); return 0;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
        case WM_SETCURSOR:
            // TRUE keeps DefWindowProc from setting the arrow of the window class over the
            // application's cursor.
            if (LOWORD(lParam) == HTCLIENT && ApplyAppCursor()) return TRUE;
            break;
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND SpeedButtonPeer::CreateFor(Control& control, HWND parent) {
    // The class is registered with the first speed button and shared by the later ones. If that
    // fails, the flag stays false and the next button tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = SystemCursor(IDC_ARROW);
        wc.lpfnWndProc = SpeedButtonProc;
        wc.lpszClassName = kSpeedButtonClass;
        registered = RegisterClassExW(&wc) != 0;
    }
    return CreateChildWindow(control, kSpeedButtonClass, 0, 0, parent);
}

}  // namespace

std::unique_ptr<ControlPeer> SpeedButtonPeerFor(Control& control) {
    if (!As<SpeedButton>(&control)) return nullptr;
    return std::make_unique<SpeedButtonPeer>();
}

}  // namespace ui::win32
