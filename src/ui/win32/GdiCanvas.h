// The drawing surface of windowless controls on a GDI device context, and the fonts and colours
// of the Windows toolkit.
#pragma once

#include <windows.h>

#include "ui/Graphics.h"

namespace ui::win32 {

// A plain colour as GDI wants it; system colours come from the running system's scheme.
COLORREF ResolveColor(Color color);
// The same for a background or a text or line: in high-contrast mode a fixed colour gives way to
// the system's window or window text colour.
COLORREF ResolveBack(Color color);
COLORREF ResolveFore(Color color);
// Whether the system's high-contrast mode is on; read once, again after a settings change.
bool HighContrastOn();
void ForgetHighContrast();

// The screen density the windows are laid out for: the form's monitor's, else the system's.
int CurrentDpi();
void SetCurrentDpi(int dpi);
// A design length at the current density.
inline int Px(int value) { return ScaleToDpi(value, CurrentDpi()); }
// The window rectangle around a client rectangle, with the frame and caption of the current
// density (a monitor's may differ from the system's).
void AdjustFrame(RECT& rect, DWORD style, DWORD exStyle);

// The font for a toolkit font description at a density (its height is in 96-dpi pixels); fonts
// are kept for the life of the process.
HFONT FontFor(const Font& font, int dpi = CurrentDpi());

// A 32-bit top-down DIB of a picture, for blitting.
HBITMAP CreatePictureBitmap(HDC dc, const Bitmap& bitmap);

// Draws a picture into dest; with transparent, pixels of the bottom-left pixel's colour are left
// out (the rule of bitmap buttons and transparent images).
void DrawPicture(HDC dc, const Bitmap& bitmap, const RECT& dest, bool transparent);

class GdiCanvas : public Canvas {
public:
    // Draws on dc; the origin is relative to the DC's viewport origin at construction. The
    // callers' coordinates are design pixels, drawn at dpi.
    explicit GdiCanvas(HDC dc, int dpi = CurrentDpi());
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    // Back to a fresh canvas's pen, brush and font, as each control starts painting with.
    void ResetState(const Font& font);

    void FillRect(const Rect& rect) override;
    void FrameRect(const Rect& rect) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<Point>& points) override;
    void Ellipse(const Rect& rect) override;
    void TextOut(int x, int y, const std::string& text) override;
    void DrawText(const std::string& text, const Rect& rect, unsigned flags) override;
    Point TextExtent(const std::string& text) override;
    void DrawBitmap(const Bitmap& bitmap, const Rect& dest, bool transparent) override;
    void SetOrigin(int x, int y) override;
    Point Origin() const override { return origin_; }
    Rect MeasureText(const std::string& text, const Rect& rect, unsigned flags) override;
    bool IsTrueType(const Font& font) override;
    bool CanBuffer() const override { return true; }
    bool Holds(const OffscreenBitmap& bitmap) const override;
    Canvas* DrawInto(OffscreenBitmap& bitmap, int width, int height) override;
    void CopyFrom(const OffscreenBitmap& bitmap, const Rect& rect, const Color* transparent) override;

    HDC Dc() const { return dc_; }

private:
    // Pen and brush of the current fields selected for one shape; a pen width of 0 draws no
    // outline (the shape's edges are then those of the filled area only).
    class ShapeTools;
    void SelectTextFont();
    int S(int value) const { return ScaleToDpi(value, dpi_); }
    RECT Device(const Rect& rect) const;

    HDC dc_;
    int dpi_;
    POINT base_{};
    Point origin_;
    HGDIOBJ initialFont_ = nullptr;
};

// Maps the toolkit's text flags onto DrawText's.
UINT DrawTextFlags(unsigned flags);

}  // namespace ui::win32
