// The off-screen buffer that every paint of the toolkit goes through.
#include "ui/win32/GdiObjects.h"

namespace ui::win32 {

// A width or height of zero or less, or a memory DC that could not be made, leaves bitmap_ empty;
// the destructor takes that as nothing to copy.
BufferedPaint::BufferedPaint(HDC target, const RECT& area)
    : target_(target), area_(area), memory_(target) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width > 0 && height > 0 && memory_.Get()) {
        bitmap_.Reset(CreateCompatibleBitmap(target, width, height));
        previous_ = SelectObject(memory_.Get(), bitmap_.Get());
    }
    // The caller draws in the target's coordinates.
    SetViewportOrgEx(memory_.Get(), -area.left, -area.top, nullptr);
}

BufferedPaint::~BufferedPaint() {
    if (!bitmap_) return;
    // The origin goes back to zero so that source point 0,0 below is the bitmap's own corner
    // again.
    SetViewportOrgEx(memory_.Get(), 0, 0, nullptr);
    BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top,
           memory_.Get(), 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected, and bitmap_ is destroyed before
    // memory_, so the old one is selected back first.
    SelectObject(memory_.Get(), previous_);
}

void RegisterWindowClass(const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = SystemCursor(IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

HBITMAP CreateDib32(HDC dc, int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory; a positive one would store the picture
    // bottom-up.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace ui::win32
