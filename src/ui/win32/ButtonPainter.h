// Draws the toolkit's buttons: a classic 3D face with a picture beside or above the caption.
#pragma once

#include <windows.h>

#include <string>

#include "ui/Controls.h"

namespace ui::win32 {

struct ButtonFace {
    std::string caption;  // "&" underlines the access letter
    const Bitmap* glyph = nullptr;
    const Bitmap* disabledGlyph = nullptr;  // shown when disabled; else the glyph is engraved
    GlyphLayout layout = GlyphLayout::Left;
    Font font;
    bool enabled = true;
    bool pressed = false;
    bool focused = false;    // draws the focus rectangle
    bool isDefault = false;  // draws the dark default frame
};

void PaintButton(HDC dc, const RECT& bounds, const ButtonFace& face);

// The engraved look of a disabled picture: its dark pixels as a highlight copy one pixel down
// and right under a shadow copy; light pixels and the transparent colour vanish. The result's
// bottom-left pixel is its transparent colour.
Bitmap EngravedPicture(const Bitmap& picture);

}  // namespace ui::win32
