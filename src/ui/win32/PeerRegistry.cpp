// The kinds of control the Windows half knows, most specific first. A new kind of control is
// one peer file and one line here.
#include "ui/win32/Peers.h"

namespace ui::win32 {

std::unique_ptr<ControlPeer> MakePeer(Control& control) {
    using Maker = std::unique_ptr<ControlPeer> (*)(Control&);
    static const Maker kinds[] = {
        WindowlessPeerFor,   // labels, images, gradients, effect labels: painted by their parent
        PanelPeerFor,
        SpeedButtonPeerFor,  // before ButtonPeerFor: a speed button is a button too
        ButtonPeerFor,
        EditPeerFor,
        MemoPeerFor,
        ListBoxPeerFor,
    };
    for (Maker make : kinds)
        if (std::unique_ptr<ControlPeer> peer = make(control)) return peer;
    return std::make_unique<ControlPeer>();  // any other windowed control: a plain container
}

}  // namespace ui::win32
