// The GDI canvas: windowless controls draw through it onto a window's (buffered) device context.
#include "ui/win32/GdiCanvas.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/SystemLibrary.h"

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/win32/GdiObjects.h"

namespace ui::win32 {

namespace {

// TransparentBlt lives in msimg32, which is loaded late from the system folder.
void TransparentCopy(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                     int sourceWidth, int sourceHeight, UINT key) {
    using TransparentBltFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
    static platform::win32::LateFunction<TransparentBltFn> late{"msimg32.dll", "TransparentBlt"};
    const auto transparentBlt = late.Get();
    // When the function can't be had, nothing is drawn and the destination keeps its pixels.
    if (transparentBlt)
        transparentBlt(dest, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, key);
}

}  // namespace

// A system colour carries its GetSysColor index in the low byte. For a plain colour the top byte
// is cleared, because GDI reads a COLORREF with a nonzero top byte as a palette reference:
// 0x02112233 becomes 0x00112233.
COLORREF ResolveColor(Color color) {
    if (color & clSystemFlag) return GetSysColor(static_cast<int>(color & 0xFFu));
    return color & 0x00FFFFFFu;
}

namespace {
int highContrast = -1;  // not yet read
int currentDpi = 0;     // not yet known
}  // namespace

// The cached value has three states: -1 unread, 0 off, 1 on. A failed query is stored as 0, so it
// counts as off and is not repeated until ForgetHighContrast sets -1 again.
bool HighContrastOn() {
    if (highContrast < 0) {
        HIGHCONTRASTW contrast{};
        // The call needs the structure's size filled in beforehand.
        contrast.cbSize = sizeof contrast;
        highContrast = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                       (contrast.dwFlags & HCF_HIGHCONTRASTON);
    }
    return highContrast > 0;
}

void ForgetHighContrast() { highContrast = -1; }

// The contrast choice comes before the lookup, since it may put a system colour in place of a
// fixed one and only ResolveColor turns that into RGB.
COLORREF ResolveBack(Color color) {
    return ResolveColor(ContrastColor(color, ColorUse::Background, HighContrastOn()));
}

COLORREF ResolveFore(Color color) {
    return ResolveColor(ContrastColor(color, ColorUse::Foreground, HighContrastOn()));
}

// The result is above zero in every case: a missing DC and a useless answer both end at
// kDesignDpi. It is then kept until SetCurrentDpi replaces it.
int CurrentDpi() {
    if (currentDpi <= 0) {
        // Before a window tells its own: the system's, as a DPI-aware program sees it. A memory
        // DC answers without touching the desktop window, which may not be up yet.
        HDC screen = CreateCompatibleDC(nullptr);
        currentDpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
        if (screen) DeleteDC(screen);
        if (currentDpi <= 0) currentDpi = kDesignDpi;
    }
    return currentDpi;
}

// Zero and negative values are ignored, so the last good density stays. A GdiCanvas that already
// exists keeps the density it was built with.
void SetCurrentDpi(int dpi) {
    if (dpi > 0) currentDpi = dpi;
}

void AdjustFrame(RECT& rect, DWORD style, DWORD exStyle) {
    // Windows 10 1607 and later; before, the system's one density is every monitor's.
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static platform::win32::LateFunction<AdjustForDpiFn> late{"user32.dll", "AdjustWindowRectExForDpi"};
    const auto adjustForDpi = late.Get();
    // The older call is the fallback both when the per-density function is absent and when it
    // fails. FALSE says that the window has no menu bar to make room for.
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(CurrentDpi())))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

namespace {
using FontKey = std::tuple<std::string, int, bool, bool, int>;
// A handful for the whole run, never released; a list, as a map would cost its tree code.
std::vector<std::pair<FontKey, HFONT>> fonts;
}  // namespace

// The key holds the scaled height, so one description at two densities usually gives two fonts.
// The text colour is not part of it, as that belongs to the DC. The handles are shared by all
// callers and must not be deleted. Escapement is passed twice, for the baseline and for the
// characters, so that rotated text tilts as a whole.
HFONT FontFor(const Font& font, int dpi) {
    const int height = ScaleToDpi(font.Height, dpi);
    FontKey key{font.Name, height, font.Bold, font.Underline, font.Escapement};
    for (const auto& known : fonts)
        if (known.first == key) return known.second;
    // A negative height asks for the character height in pixels, as the form designs give it.
    HFONT created = CreateFontW(-height, 0, font.Escapement, font.Escapement,
                                font.Bold ? FW_BOLD : FW_NORMAL, FALSE, font.Underline ? TRUE : FALSE,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, platform::win32::Utf8ToWide(font.Name).data());
    // The stock font is stored under the requested key as well, so a description that can't be
    // created is not tried again on each call.
    if (!created) created = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts.emplace_back(std::move(key), created);
    return created;
}

namespace {

BITMAPINFO PictureInfo(const Bitmap& bitmap) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bitmap.Width;
    info.bmiHeader.biHeight = -bitmap.Height;  // top-down, like Bitmap's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Bitmap holds 0x00BBGGRR; a 32-bit DIB wants 0x00RRGGBB.
void CopyPixels(const Bitmap& bitmap, uint32_t* bits) {
    // Rows of 32-bit pixels have no padding, so one running index fits both the picture and the
    // DIB. The target needs room for as many entries as Pixels has.
    for (size_t i = 0; i < bitmap.Pixels.size(); ++i) {
        const Color c = bitmap.Pixels[i];
        // Red and blue change places while green stays: 0x00112233 becomes 0x00332211.
        bits[i] = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
}

}  // namespace

// The caller owns the returned bitmap. It is null for an empty picture or when the section can't
// be created.
HBITMAP CreatePictureBitmap(HDC dc, const Bitmap& bitmap) {
    if (bitmap.Empty()) return nullptr;
    BITMAPINFO info = PictureInfo(bitmap);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section && bits) {
        CopyPixels(bitmap, static_cast<uint32_t*>(bits));
        GdiFlush();
    }
    return section;
}

void DrawPicture(HDC dc, const Bitmap& bitmap, const RECT& dest, bool transparent) {
    // The pixel count must match the dimensions before anything is copied, as CopyPixels goes by
    // the length of Pixels and the section's size comes from Width and Height.
    if (bitmap.Empty() || bitmap.Pixels.size() != static_cast<size_t>(bitmap.Width) * bitmap.Height)
        return;
    const int width = dest.right - dest.left;
    const int height = dest.bottom - dest.top;
    if (width <= 0 || height <= 0) return;
    // The order of these three locals matters: they are destroyed in reverse, so the selection
    // ends before the memory DC goes, and the bitmap is released last, when no DC holds it.
    UniqueBitmap section(CreatePictureBitmap(dc, bitmap));
    if (!section) return;
    MemoryDc source(dc);
    ScopedSelect selected(source.Get(), section.Get());
    if (transparent) {
        // Color has the byte order of a COLORREF, so the key needs no swap, unlike the pixels
        // written into the DIB.
        const COLORREF key = bitmap.At(0, bitmap.Height - 1) & 0x00FFFFFFu;
        TransparentCopy(dc, dest.left, dest.top, width, height, source.Get(), 0, 0, bitmap.Width,
                        bitmap.Height, key);
    } else {
        // This mode drops surplus rows and columns when shrinking; the default mode would combine
        // them with AND and darken colour pictures. The DC belongs to the caller, so its old mode
        // is put back.
        const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, dest.left, dest.top, width, height, source.Get(), 0, 0, bitmap.Width,
                   bitmap.Height, SRCCOPY);
        SetStretchBltMode(dc, oldMode);
    }
}

// DT_LEFT is zero, so no flags means left-aligned text, and bits not listed here are dropped.
// DrawText honours DT_VCENTER only together with DT_SINGLELINE.
UINT DrawTextFlags(unsigned flags) {
    UINT result = DT_LEFT;
    if (flags & DT_WORDBREAK_) result |= DT_WORDBREAK;
    if (flags & DT_SINGLELINE_) result |= DT_SINGLELINE;
    if (flags & DT_NOPREFIX_) result |= DT_NOPREFIX;
    if (flags & DT_CENTER_) result |= DT_CENTER;
    if (flags & DT_VCENTER_) result |= DT_VCENTER;
    return result;
}

// Pen and brush made from the canvas fields for one shape, released when the shape is drawn.
class GdiCanvas::ShapeTools {
public:
    ShapeTools(const GdiCanvas& canvas, bool filled) : dc_(canvas.dc_) {
        HGDIOBJ pen = GetStockObject(NULL_PEN);
        // A pen created with width 0 would still draw one pixel, so "no outline" needs the null
        // pen. For the same reason a thin pen whose width scales down to 0 stays visible.
        if (canvas.PenWidth > 0) {
            pen_.Reset(CreatePen(PS_SOLID, canvas.S(canvas.PenWidth), ResolveFore(canvas.PenColor)));
            pen = pen_.Get();
        }
        HGDIOBJ brush = GetStockObject(NULL_BRUSH);
        if (filled && !canvas.BrushClear) {
            brush_.Reset(CreateSolidBrush(ResolveBack(canvas.BrushColor)));
            brush = brush_.Get();
        }
        oldPen_ = SelectObject(dc_, pen);
        oldBrush_ = SelectObject(dc_, brush);
    }
    // The old objects go back in the destructor's body, before the members release the pen and
    // brush, because GDI objects must not be deleted while selected.
    ~ShapeTools() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
    }
    ShapeTools(const ShapeTools&) = delete;
    ShapeTools& operator=(const ShapeTools&) = delete;

private:
    HDC dc_;
    UniquePen pen_;
    UniqueBrush brush_;
    HGDIOBJ oldPen_, oldBrush_;
};

// The viewport origin and font found here are what the destructor restores, so the DC must outlive
// the canvas.
GdiCanvas::GdiCanvas(HDC dc, int dpi) : dc_(dc), dpi_(dpi) {
    GetViewportOrgEx(dc_, &base_);
    initialFont_ = GetCurrentObject(dc_, OBJ_FONT);
}

GdiCanvas::~GdiCanvas() {
    SelectObject(dc_, initialFont_);
    SetViewportOrgEx(dc_, base_.x, base_.y, nullptr);
}

// Only the fields change; the DC follows when the next shape or text is drawn. The origin is left
// alone.
void GdiCanvas::ResetState(const Font& font) {
    PenColor = clBlack;
    PenWidth = 1;
    BrushColor = clWhite;
    BrushClear = false;
    TextFont = font;
}

// Each edge is scaled by itself, not the width and height, so neighbours stay joined: rectangles
// from 0 to 5 and from 5 to 10 both use S(5) for the shared edge, without gap or overlap.
RECT GdiCanvas::Device(const Rect& rect) const {
    return RECT{S(rect.Left), S(rect.Top), S(rect.Right), S(rect.Bottom)};
}

// The offset counts from the base origin and does not add up: calling this twice with (4, 0)
// leaves the origin at S(4) from the base, not at twice that.
void GdiCanvas::SetOrigin(int x, int y) {
    origin_ = Point{x, y};
    SetViewportOrgEx(dc_, base_.x + S(x), base_.y + S(y), nullptr);
}

void GdiCanvas::FillRect(const Rect& rect) {
    if (BrushClear) return;
    UniqueBrush brush(CreateSolidBrush(ResolveBack(BrushColor)));
    const RECT r = Device(rect);
    ::FillRect(dc_, &r, brush.Get());
}

// The frame is one unit wide whatever PenWidth is, and is drawn even when PenWidth is 0.
void GdiCanvas::FrameRect(const Rect& rect) {
    UniqueBrush brush(CreateSolidBrush(ResolveFore(PenColor)));
    const RECT r = Device(rect);
    ::FrameRect(dc_, &r, brush.Get());
}

void GdiCanvas::Line(int x1, int y1, int x2, int y2) {
    if (PenWidth <= 0) return;
    ShapeTools tools(*this, false);
    MoveToEx(dc_, S(x1), S(y1), nullptr);
    LineTo(dc_, S(x2), S(y2));
}

// GDI needs at least two vertices, and closes the figure from the last point to the first by
// itself.
void GdiCanvas::Polygon(const std::vector<Point>& points) {
    if (points.size() < 2) return;
    std::vector<POINT> gdiPoints;
    gdiPoints.reserve(points.size());
    for (const Point& p : points) gdiPoints.push_back(POINT{S(p.X), S(p.Y)});
    ShapeTools tools(*this, true);
    ::Polygon(dc_, gdiPoints.data(), static_cast<int>(gdiPoints.size()));
}

void GdiCanvas::Ellipse(const Rect& rect) {
    ShapeTools tools(*this, true);
    const RECT r = Device(rect);
    ::Ellipse(dc_, r.left, r.top, r.right, r.bottom);
}

// The canvas's own density is passed, since FontFor's default is the current one, which may
// differ. Transparent mode keeps the text from filling its cells with the DC's background colour.
void GdiCanvas::SelectTextFont() {
    SelectObject(dc_, FontFor(TextFont, dpi_));
    SetTextColor(dc_, ResolveFore(TextFont.FontColor));
    SetBkMode(dc_, TRANSPARENT);
}

void GdiCanvas::TextOut(int x, int y, const std::string& text) {
    SelectTextFont();
    // The converted text counts its terminator, so the length passed on is one less: "OK" has size
    // 3 and draws 2 characters.
    const platform::win32::WideText wide = platform::win32::Utf8ToWide(text);
    ::TextOutW(dc_, S(x), S(y), wide.data(), static_cast<int>(wide.size() - 1));
}

void GdiCanvas::DrawText(const std::string& text, const Rect& rect, unsigned flags) {
    SelectTextFont();
    RECT r = Device(rect);
    const platform::win32::WideText wide = platform::win32::Utf8ToWide(text);
    ::DrawTextW(dc_, wide.data(), static_cast<int>(wide.size() - 1), &r, DrawTextFlags(flags));
}

// The size is measured in device pixels and returned in design pixels, so callers can lay out
// without knowing the density.
Point GdiCanvas::TextExtent(const std::string& text) {
    SelectObject(dc_, FontFor(TextFont, dpi_));
    SIZE size{};
    const platform::win32::WideText wide = platform::win32::Utf8ToWide(text);
    GetTextExtentPoint32W(dc_, wide.data(), static_cast<int>(wide.size() - 1), &size);
    return Point{UnscaleFromDpi(size.cx, dpi_), UnscaleFromDpi(size.cy, dpi_)};
}

void GdiCanvas::DrawBitmap(const Bitmap& bitmap, const Rect& dest, bool transparent) {
    DrawPicture(dc_, bitmap, Device(dest), transparent);
}

// DT_CALCRECT makes DrawText adjust the rectangle instead of drawing; with word breaking, the
// given width sets where lines wrap. Only the resulting size is used, and the top-left corner
// stays the caller's.
Rect GdiCanvas::MeasureText(const std::string& text, const Rect& rect, unsigned flags) {
    SelectObject(dc_, FontFor(TextFont, dpi_));
    RECT r = Device(rect);
    const platform::win32::WideText wide = platform::win32::Utf8ToWide(text);
    ::DrawTextW(dc_, wide.data(), static_cast<int>(wide.size() - 1), &r, DrawTextFlags(flags) | DT_CALCRECT);
    return Rect{rect.Left, rect.Top, rect.Left + UnscaleFromDpi(r.right - r.left, dpi_),
                rect.Top + UnscaleFromDpi(r.bottom - r.top, dpi_)};
}

// The answer is about the face the font mapper picked, which may be a substitute for the named
// one. The probe bypasses FontFor, whose fonts are never released.
bool GdiCanvas::IsTrueType(const Font& font) {
    // A small probe of the face: the font mapper reports whether it found a TrueType face.
    HFONT probe = CreateFontW(10, 10, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, platform::win32::Utf8ToWide(font.Name).data());
    if (!probe) return false;
    TEXTMETRICW metrics{};
    {
        ScopedSelect selected(dc_, probe);
        GetTextMetricsW(dc_, &metrics);
    }
    // The block above has ended the selection by now, so the font can be deleted.
    DeleteObject(probe);
    return (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

namespace {

// A 32-bit bitmap in a memory DC of its own, with a canvas on it.
struct GdiBacking : OffscreenBitmap::Backing {
    // The canvas goes first, since its destructor still writes to the DC. Then the DC gets its
    // original bitmap back, which frees ours to be released with the members after this body.
    ~GdiBacking() override {
        canvas.reset();
        if (dc) {
            if (old) SelectObject(dc, old);
            DeleteDC(dc);
        }
    }
    HDC dc = nullptr;
    UniqueBitmap bitmap;
    // The bitmap the DC came with; null while none of ours is selected.
    HGDIOBJ old = nullptr;
    int dpi = 0;  // the density its bitmap was made for
    std::unique_ptr<GdiCanvas> canvas;
};

}  // namespace

// This tells whether a DC was made, not whether it has a bitmap; CopyFrom checks for the bitmap
// itself.
bool GdiCanvas::Holds(const OffscreenBitmap& bitmap) const {
    const auto* backing = static_cast<const GdiBacking*>(bitmap.backing.get());
    return backing && backing->dc;
}

// The returned canvas belongs to the backing and is valid until the next DrawInto on the same
// bitmap or the end of the backing.
Canvas* GdiCanvas::DrawInto(OffscreenBitmap& bitmap, int width, int height) {
    auto* backing = static_cast<GdiBacking*>(bitmap.backing.get());
    if (!backing) {
        auto made = std::make_unique<GdiBacking>();
        made->dc = CreateCompatibleDC(dc_);
        backing = made.get();
        bitmap.backing = std::move(made);
    }
    // The previous canvas must end before a new one is made on the same DC, so that its origin and
    // font are restored and the new canvas doesn't take them as its base.
    backing->canvas.reset();
    // A picture of the same size is drawn over; only a new size needs a new bitmap.
    const bool keep =
        backing->bitmap && bitmap.Width == width && bitmap.Height == height && backing->dpi == dpi_;
    if (!keep) {
        // Our bitmap has to leave the DC before it is released.
        if (backing->old) SelectObject(backing->dc, backing->old);
        backing->old = nullptr;
        backing->bitmap.Reset();
    }
    // The size is recorded even if no bitmap can be made. The missing bitmap then makes the next
    // call try again, whatever the size.
    bitmap.Width = width;
    bitmap.Height = height;
    backing->dpi = dpi_;
    if (!keep && width > 0 && height > 0) {
        void* bits = nullptr;
        backing->bitmap.Reset(CreateDib32(dc_, S(width), S(height), &bits));
        if (backing->bitmap) backing->old = SelectObject(backing->dc, backing->bitmap.Get());
    }
    backing->canvas = std::make_unique<GdiCanvas>(backing->dc, dpi_);
    return backing->canvas.get();
}

// The rectangle serves as both source and destination: an area at (10, 10) in the bitmap lands at
// (10, 10) from this canvas's origin, unscaled. The bitmap should therefore have been drawn at
// this canvas's density.
void GdiCanvas::CopyFrom(const OffscreenBitmap& bitmap, const Rect& rect, const Color* transparent) {
    const auto* backing = static_cast<const GdiBacking*>(bitmap.backing.get());
    if (!backing || !backing->bitmap || rect.Width() <= 0 || rect.Height() <= 0) return;
    // Drawing still batched by GDI is completed before the bitmap is read.
    GdiFlush();
    const RECT r = Device(rect);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (transparent)
        TransparentCopy(dc_, r.left, r.top, width, height, backing->dc, r.left, r.top, width, height,
                        ResolveColor(*transparent));
    else
        BitBlt(dc_, r.left, r.top, width, height, backing->dc, r.left, r.top, SRCCOPY);
}

}  // namespace ui::win32
