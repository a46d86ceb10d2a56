// Our own modal message box with the German titles and captions of the system.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/Application.h"

namespace ui::win32 {

// The lines of a box text. CR LF and LF CR are one line break each, a lone CR or LF another, so
// the texts' CR CR LF and LF CR CR leave one empty line between two paragraphs (as DrawText
// shows them); line breaks at the very end add nothing.
std::vector<std::string> MessageLines(const std::string& text);

// Shows the box owned by owner (may be null), disables the owner and the toolkit's forms while
// it runs its own message loop, and returns the button pressed. A quit request ends the box with
// its Esc answer (or, lacking one, its Enter answer) and is passed on to the outer loop.
MsgButton RunMessageDialog(HWND owner, MsgKind kind, const std::string& text, unsigned buttons);

}  // namespace ui::win32
