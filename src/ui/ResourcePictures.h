// The pictures built into the program (button glyphs, page symbols), by the ids of ResourceIds.h.
#pragma once

#include "ui/Graphics.h"

namespace ui {

// Loads a built-in picture; false, and the bitmap unchanged, when there is none of that id.
bool LoadResourcePicture(int id, Bitmap& bitmap);

}  // namespace ui
