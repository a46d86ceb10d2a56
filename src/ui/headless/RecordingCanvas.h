// A canvas that draws nothing and records every drawing call as one readable line.
#pragma once

#include <string>
#include <vector>

#include "ui/Graphics.h"

namespace ui::headless {

// Lines, with coordinates made absolute by the origin and colours resolved by ColorToRgb:
//   FillRect 0,0,100,20 brush=#D4D0C8           (rectangles are left,top,right,bottom;
//   FrameRect 0,0,100,20 pen=#808080             brush=none when BrushClear)
//   Line 0,0 10,10 pen=#000000                  (" width=N" follows when the pen is wider than 1)
//   Polygon 0,0 10,0 5,5 pen=#000000 brush=#FFFFFF
//   Ellipse 0,0,10,10 pen=#000000 brush=#FFFFFF
//   TextOut 4,2 'Hallo' font=Arial/37/bold color=#555555
//   DrawText 0,0,100,20 'Text' flags=WORDBREAK|NOPREFIX font=MS Sans Serif/11 color=#000000
//   DrawBitmap 6,6,86,51 from 40x20 transparent=#FF00FF   (the key is the bottom-left pixel)
//   CopyFrom 0,0,433,56 of 433x56 transparent=#C0C0C0     (an off-screen picture; its own
//                                                          drawing is recorded in BufferOf)
// Fonts show "/underline" and "/angle=900" (tenths of a degree) when they have them.
// Texts show CR, LF and tab as \r, \n and \t; other bytes as they are.
//
// TextExtent is a fixed model so that layout arithmetic can be checked: every character is
// (Height + 1) / 2 pixels wide, one more when bold, and the text is Height pixels high; the empty
// text is 0 wide. Nothing is recorded for it, nor for SetOrigin.
class RecordingCanvas : public Canvas {
public:
    const std::vector<std::string>& Calls() const { return calls_; }
    // All calls, one per line, each ending in "\n".
    std::string Text() const;
    void Clear() { calls_.clear(); }

    static int CharWidth(const Font& font) { return (font.Height + 1) / 2 + (font.Bold ? 1 : 0); }
    // The recording of what was drawn into an off-screen picture; null when it has none.
    static const RecordingCanvas* BufferOf(const OffscreenBitmap& bitmap);
    static std::string Hex(Color color);  // "#RRGGBB" of the resolved colour

    void FillRect(const Rect& rect) override;
    void FrameRect(const Rect& rect) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<Point>& points) override;
    void Ellipse(const Rect& rect) override;
    void TextOut(int x, int y, const std::string& text) override;
    void DrawText(const std::string& text, const Rect& rect, unsigned flags) override;
    Point TextExtent(const std::string& text) override;
    void DrawBitmap(const Bitmap& bitmap, const Rect& dest, bool transparent) override;
    void SetOrigin(int x, int y) override { origin_ = Point{x, y}; }
    Point Origin() const override { return origin_; }
    bool CanBuffer() const override { return true; }
    bool Holds(const OffscreenBitmap& bitmap) const override { return BufferOf(bitmap) != nullptr; }
    Canvas* DrawInto(OffscreenBitmap& bitmap, int width, int height) override;
    void CopyFrom(const OffscreenBitmap& bitmap, const Rect& rect, const Color* transparent) override;

private:
    std::string At(int x, int y) const;
    std::string Box(const Rect& rect) const;
    std::string Pen() const;
    std::string Brush() const;
    std::string FontText() const;

    std::vector<std::string> calls_;
    Point origin_;
};

}  // namespace ui::headless
