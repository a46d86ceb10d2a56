// The Windows half of the control toolkit: real windows for the control objects.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"

namespace ui::win32 {

class ControlPeer;
using PeerMaker = std::unique_ptr<ControlPeer> (*)(Control& control);
using FolderBrowser = std::string (*)(int rootCsidl, const std::string& title, const std::string& initial);
using PictureLoader = bool (*)(int resourceId, Bitmap& bitmap);

// What of the toolkit a program uses beyond forms, labels and the other controls a form paints
// itself. A program names only what it shows, so that the rest is not linked into it.
struct Toolkit {
    // The windowed controls, most specific first; one of a kind not named is a plain container.
    std::vector<PeerMaker> peers;
    FolderBrowser browseForFolder = nullptr;  // without it, every folder choice is cancelled
    PictureLoader loadPicture = nullptr;      // without it, the program has no built-in pictures
};
Toolkit FullToolkit();  // PeerRegistry.cpp

std::unique_ptr<Backend> CreateBackend(Toolkit toolkit = FullToolkit());

// The window behind a windowed control once its form is shown, else null (for tests).
HWND WindowOf(const Control& control);

}  // namespace ui::win32
