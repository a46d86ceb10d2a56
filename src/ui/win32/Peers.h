// The peer of each kind of control, for the table in PeerRegistry.cpp: each answers null for a
// control that is not of its kind.
#pragma once

#include <memory>

#include "ui/win32/FormWindows.h"

namespace ui::win32 {

std::unique_ptr<ControlPeer> WindowlessPeerFor(Control& control);
std::unique_ptr<ControlPeer> PanelPeerFor(Control& control);
std::unique_ptr<ControlPeer> SpeedButtonPeerFor(Control& control);
std::unique_ptr<ControlPeer> ButtonPeerFor(Control& control);
std::unique_ptr<ControlPeer> EditPeerFor(Control& control);
std::unique_ptr<ControlPeer> MemoPeerFor(Control& control);
std::unique_ptr<ControlPeer> ListBoxPeerFor(Control& control);

}  // namespace ui::win32

namespace ui::win32 {

// Shared by push and speed buttons: the caption written into the window (it serves the access
// letter and accessibility; the face is drawn by us), and what the face shows.
void PushCaption(HWND hwnd, const std::string& caption, std::string& written);
uint64_t ButtonFaceLook(Button& button, uint64_t hash);

}  // namespace ui::win32
