// A fingerprint of what a windowless control paints, so that only changed controls are redrawn.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/Controls.h"

namespace ui::win32 {

// Runs the control's Paint on a canvas that draws nothing and hashes every call with its
// arguments and the pen, brush and font in effect; text is measured on measureDc as the real
// canvas would. Two paints with the same signature put the same pixels on the screen.
uint64_t PaintSignature(Control& control, HDC measureDc);

// FNV-1a over bytes; the start value for a fresh hash.
constexpr uint64_t kHashStart = 14695981039346656037ull;
uint64_t HashBytes(uint64_t hash, const void* data, size_t size);
template <typename T>
uint64_t HashValue(uint64_t hash, const T& value) {
    return HashBytes(hash, &value, sizeof value);
}

}  // namespace ui::win32
