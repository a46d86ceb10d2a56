// The pictures built into the program (button glyphs, page symbols), from its resource section.
#pragma once

#include "ui/Graphics.h"

namespace ui::win32 {

// The picture of that id (a BITMAP or RCDATA resource); false, and the bitmap unchanged, when
// there is none.
bool LoadResourcePicture(int id, Bitmap& bitmap);

}  // namespace ui::win32
