// Colours, fonts, bitmaps and the drawing surface that windowless controls paint on.
#pragma once

#include <cstdint>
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
constexpr Color clSystemFlag = 0x80000000u;
constexpr Color clBtnFace = clSystemFlag | 15;
constexpr Color clWindow = clSystemFlag | 5;
constexpr Color clWindowText = clSystemFlag | 8;
constexpr Color clBtnText = clSystemFlag | 18;
constexpr Color clBtnShadow = clSystemFlag | 16;
constexpr Color clBtnHighlight = clSystemFlag | 20;
constexpr Color clGrayText = clSystemFlag | 17;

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
};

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

enum TextFlags : unsigned {
    DT_LEFT_ = 0,
    DT_WORDBREAK_ = 1,
    DT_SINGLELINE_ = 2,
    DT_NOPREFIX_ = 4,  // "&" is drawn as is
    DT_CENTER_ = 8,
    DT_VCENTER_ = 16,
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
};

}  // namespace ui
