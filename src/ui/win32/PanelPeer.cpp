// Panels: container windows (painted with their windowless children by the container window
// procedure); their bevels, border and caption make up their look.
#include "ui/win32/Peers.h"

#include "ui/win32/PaintSignature.h"

namespace ui::win32 {

namespace {

struct PanelPeer : ControlPeer {
    uint64_t Look(Control& control, uint64_t hash) override {
        auto& panel = static_cast<Panel&>(control);
        hash = HashValue(hash, panel.BevelInner);
        hash = HashValue(hash, panel.BevelOuter);
        hash = HashValue(hash, panel.BorderWidth);
        return HashBytes(hash, panel.Caption.data(), panel.Caption.size());
    }
};

}  // namespace

std::unique_ptr<ControlPeer> PanelPeerFor(Control& control) {
    if (!As<Panel>(&control)) return nullptr;
    return std::make_unique<PanelPeer>();
}

}  // namespace ui::win32
