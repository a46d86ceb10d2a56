// Colours, fonts, bitmaps and the drawing surface that windowless controls paint on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// 0x00BBGGRR for a plain colour; 0x80000000 | index for a system colour (resolved by ColorToRgb).
using Color = uint32_t;

constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}
constexpr Color clBlack = Rgb(0, 0, 0);
constexpr Color clWhite = Rgb(255, 255, 255);
constexpr Color clGray = Rgb(128, 128, 128);
constexpr Color clRed = Rgb(255, 0, 0);
constexpr Color clGreen = Rgb(0, 128, 0);
constexpr Color clBlue = Rgb(0, 0, 255);
constexpr Color clNavy = Rgb(0, 0, 128);
constexpr Color clSilver = Rgb(192, 192, 192);
constexpr Color clSystemFlag = 0x80000000u;
constexpr Color clBtnFace = clSystemFlag | 15;
constexpr Color clWindow = clSystemFlag | 5;
constexpr Color clWindowText = clSystemFlag | 8;
constexpr Color clBtnText = clSystemFlag | 18;
constexpr Color clBtnShadow = clSystemFlag | 16;
constexpr Color clBtnHighlight = clSystemFlag | 20;
constexpr Color clGrayText = clSystemFlag | 17;
constexpr Color clWindowFrame = clSystemFlag | 6;

// A plain colour as is; a system colour as the installed application's backend gives it (the
// system's own colours on Windows, the classic scheme otherwise).
Color ColorToRgb(Color color);
// The classic Windows scheme, for backends without a system to ask.
Color ClassicSystemColor(unsigned index);

struct Font {
    std::string Name = "MS Sans Serif";
    int Height = 11;  // pixels
    bool Bold = false;
    Color FontColor = clWindowText;
    bool Underline = false;
    int Escapement = 0;  // angle of the text in tenths of a degree, counter-clockwise
};

// Font sizes in points at the 96 pixels per inch of the form designs (rounded as MulDiv does).
int FontPoints(const Font& font);
void SetFontPoints(Font& font, int points);

// A 24-bit picture, rows top-down, pixels as Color (no system colours).
struct Bitmap {
    int Width = 0, Height = 0;
    std::vector<Color> Pixels;
    bool Empty() const { return Width == 0 || Height == 0; }
    Color At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// Decodes an uncompressed BMP (1, 4, 8, 24 or 32 bits); false on anything else.
bool DecodeBmp(const std::string& data, Bitmap& bitmap);

struct Rect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

struct Point {
    int X = 0, Y = 0;
};

// The designs are in pixels of a 96-dpi screen; a denser screen gets them multiplied by dpi/96.
constexpr int kDesignDpi = 96;
// A length or place at dpi, rounded to the nearest pixel (halves away from zero).
int ScaleToDpi(int value, int dpi);
// A device length back in design pixels, rounded up so that what was measured still fits.
int UnscaleFromDpi(int value, int dpi);
// A box at dpi: each edge is scaled, so boxes that touch at 96 dpi still touch.
Rect ScaleRect(const Rect& rect, int dpi);

// High contrast: the designs' fixed colours give way to the system's, a background to the
// window colour and a text or line to the window text colour; system colours stay as they are.
enum class ColorUse { Background, Foreground };
Color ContrastColor(Color color, ColorUse use, bool highContrast);

enum TextFlags : unsigned {
    DT_LEFT_ = 0,
    DT_WORDBREAK_ = 1,
    DT_SINGLELINE_ = 2,
    DT_NOPREFIX_ = 4,  // "&" is drawn as is
    DT_CENTER_ = 8,
    DT_VCENTER_ = 16,
    DT_RIGHT_ = 32,
    DT_EXPANDTABS_ = 64,
};

// An off-screen picture that a canvas draws into and copies from. Each kind of canvas keeps
// its own backing in it (a GDI bitmap, a recording), made on first use; a program draws with
// one kind only, so a backing is always its canvas's own.
class OffscreenBitmap {
public:
    struct Backing {
        virtual ~Backing() = default;
    };
    int Width = 0, Height = 0;
    std::unique_ptr<Backing> backing;
};

// A GDI-like drawing surface. Coordinates are relative to the control being painted.
class Canvas {
public:
    virtual ~Canvas() = default;
    Color PenColor = clBlack;
    int PenWidth = 1;
    Color BrushColor = clWhite;
    bool BrushClear = false;  // shapes are not filled
    Font TextFont;

    virtual void FillRect(const Rect& rect) = 0;                     // with BrushColor
    virtual void FrameRect(const Rect& rect) = 0;                    // with PenColor
    virtual void Line(int x1, int y1, int x2, int y2) = 0;           // with the pen
    virtual void Polygon(const std::vector<Point>& points) = 0;      // brush and pen
    virtual void Ellipse(const Rect& rect) = 0;                      // brush and pen
    virtual void TextOut(int x, int y, const std::string& text) = 0;  // transparent background
    virtual void DrawText(const std::string& text, const Rect& rect, unsigned flags) = 0;
    virtual Point TextExtent(const std::string& text) = 0;
    virtual void DrawBitmap(const Bitmap& bitmap, const Rect& dest, bool transparent) = 0;
    // Moves the origin (used when a parent paints its windowless children).
    virtual void SetOrigin(int x, int y) = 0;
    virtual Point Origin() const = 0;

    // What DrawText would cover (DT_CALCRECT): the box from rect's top left corner; with
    // DT_WORDBREAK_ the lines break at rect's width. The default measures with TextExtent.
    virtual Rect MeasureText(const std::string& text, const Rect& rect, unsigned flags);
    // Whether the font's face is a TrueType face (only those can be turned).
    virtual bool IsTrueType(const Font& font);

    // Off-screen pictures. A canvas that has none (the default) makes its callers draw directly.
    virtual bool CanBuffer() const { return false; }
    // Whether the picture holds a backing of this kind of canvas that can be copied.
    virtual bool Holds(const OffscreenBitmap& bitmap) const { (void)bitmap; return false; }
    // Sizes the picture (its content is then undefined) and gives a canvas that draws into it,
    // valid until the next call for that picture or until the picture goes.
    virtual Canvas* DrawInto(OffscreenBitmap& bitmap, int width, int height);
    // Copies the part rect of the picture onto the same place of this canvas; with a
    // transparent colour, pixels of that colour are left out.
    virtual void CopyFrom(const OffscreenBitmap& bitmap, const Rect& rect, const Color* transparent);
};

// The text model of canvases without a real device: every character (Height + 1) / 2 pixels
// wide, one more when bold; Height pixels high. Faces in the raster list are not TrueType.
Point ModelTextExtent(const Font& font, const std::string& text);
bool ModelIsTrueType(const std::string& face);

// A canvas for measuring outside of painting (labels that size themselves): the installed
// application's screen, or the text model when there is none.
Canvas& ScreenCanvas();

}  // namespace ui
