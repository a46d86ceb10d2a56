// Windowless controls (labels, images, gradients, effect labels): no window of their own; their
// parent's window paints them, and repaints their box when what they paint changes.
#include "ui/win32/Peers.h"

#include "ui/win32/PaintSignature.h"
#include "platform/Transcript.h"

namespace ui::win32 {

namespace {

struct WindowlessPeer : ControlPeer {
    HWND CreateFor(Control&, HWND) override { return nullptr; }
    void Mirror(FormPeer& form, Control& control) override;
};

void WindowlessPeer::Mirror(FormPeer& form, Control& control) {
    ControlPeer& peer = *this;
    POINT offset{};
    Control* parent = WindowedParent(control, &offset);
    ControlPeer* parentPeer = parent ? PeerOf(*parent) : nullptr;
    if (!parentPeer || !parentPeer->hwnd) return;
    // Whatever changes inside a hidden window is painted in full when it shows.
    if (!parent->Showing()) return;
    bool visible = true;
    for (const Control* c = &control; c && c != parent; c = c->Parent()) visible = visible && c->Visible;
    const RECT bounds = DeviceBounds(control, offset);
    uint64_t look = 0;
    if (visible) {
        try {
            look = PaintSignature(control, form.measureDc);
        } catch (...) {
            platform::NoteCaughtError("Zeichnen");
            look = 1;  // a paint that fails is drawn (and fails) again only when something else changes
        }
    }
    if (visible != peer.visible || !EqualRect(&bounds, &peer.bounds) || look != peer.look) {
        if (peer.visible) InvalidateRect(parentPeer->hwnd, &peer.bounds, FALSE);
        if (visible) InvalidateRect(parentPeer->hwnd, &bounds, FALSE);
        peer.paintedOn = parentPeer->hwnd;
        peer.visible = visible;
        peer.bounds = bounds;
        peer.look = look;
    }
    PushTooltip(form, control, peer, parentPeer->hwnd, visible);
}

}  // namespace

std::unique_ptr<ControlPeer> WindowlessPeerFor(Control& control) {
    if (control.Windowed()) return nullptr;
    return std::make_unique<WindowlessPeer>();
}

}  // namespace ui::win32
