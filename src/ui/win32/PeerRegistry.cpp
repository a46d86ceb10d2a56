// The kinds of control the Windows half knows, most specific first. A new kind of control is
// one peer file and one line here.
#include "ui/win32/FolderBrowser.h"
#include "ui/win32/Peers.h"
#include "ui/win32/ResourcePictures.h"
#include "ui/win32/Win32Backend.h"

namespace ui::win32 {

namespace {
std::vector<PeerMaker> kinds;
}

Toolkit FullToolkit() {
    return {{
                PanelPeerFor,
                SpeedButtonPeerFor,  // before ButtonPeerFor: a speed button is a button too
                ButtonPeerFor,
                EditPeerFor,
                MemoPeerFor,
                ListBoxPeerFor,
            },
            BrowseForFolder,
            LoadResourcePicture};
}

void UsePeers(std::vector<PeerMaker> makers) {
    kinds = std::move(makers);
}

std::unique_ptr<ControlPeer> MakePeer(Control& control) {
    // Labels, images, gradients, effect labels: painted by their parent, in every program.
    if (std::unique_ptr<ControlPeer> peer = WindowlessPeerFor(control)) return peer;
    for (PeerMaker make : kinds)
        if (std::unique_ptr<ControlPeer> peer = make(control)) return peer;
    return std::make_unique<ControlPeer>();  // any other windowed control: a plain container
}

}  // namespace ui::win32
