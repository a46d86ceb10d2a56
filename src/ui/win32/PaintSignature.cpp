// The hashing canvas behind the redraw decisions for windowless controls.
#include "ui/win32/PaintSignature.h"

#include <string>

#include "ui/win32/GdiCanvas.h"

namespace ui::win32 {

// Feeding one result into the next call equals hashing all the bytes in one run, so callers can
// chain values. An empty block leaves the hash unchanged.
uint64_t HashBytes(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

namespace {

// Turns each drawing call into numbers: its kind, the pen, the brush or font where it matters,
// then the arguments. Measuring goes to a real GdiCanvas, because a Paint may place its shapes by
// the measured sizes.
class HashCanvas : public Canvas {
public:
    explicit HashCanvas(HDC measureDc) : measure_(measureDc) {}
    uint64_t Hash() const { return hash_; }

    // Each kind of call has its own number, so a filled rectangle and an ellipse with the same
    // bounds differ. The second argument says whether the brush counts, so a changed brush does
    // not alter the signature of a line.
    void FillRect(const Rect& rect) override { Call(1, true).Add(rect); }
    void FrameRect(const Rect& rect) override { Call(2, false).Add(rect); }
    void Line(int x1, int y1, int x2, int y2) override {
        Call(3, false).Add(x1).Add(y1).Add(x2).Add(y2);
    }
    void Polygon(const std::vector<Point>& points) override {
        Call(4, true);
        for (const Point& p : points) Add(p.X).Add(p.Y);
    }
    void Ellipse(const Rect& rect) override { Call(5, true).Add(rect); }
    void TextOut(int x, int y, const std::string& text) override {
        Call(6, false).AddFont().Add(x).Add(y).Add(text);
    }
    void DrawText(const std::string& text, const Rect& rect, unsigned flags) override {
        Call(7, false).AddFont().Add(rect).Add(flags).Add(text);
    }
    Point TextExtent(const std::string& text) override {
        // Paint sets the font on this canvas, so it is handed on before each measurement. The
        // result is not hashed itself; it counts through the coordinates derived from it.
        measure_.TextFont = TextFont;
        return measure_.TextExtent(text);
    }
    Rect MeasureText(const std::string& text, const Rect& rect, unsigned flags) override {
        measure_.TextFont = TextFont;
        return measure_.MeasureText(text, rect, flags);
    }
    bool IsTrueType(const Font& font) override { return measure_.IsTrueType(font); }
    // No off-screen pictures: buffered controls draw their shapes here directly, so the
    // signature follows their look without touching their buffers.
    void DrawBitmap(const Bitmap& bitmap, const Rect& dest, bool transparent) override {
        Call(8, false).Add(dest).Add(transparent).Add(bitmap.Width).Add(bitmap.Height);
        hash_ = HashBytes(hash_, bitmap.Pixels.data(), bitmap.Pixels.size() * sizeof(Color));
    }
    void SetOrigin(int x, int y) override {
        origin_ = Point{x, y};
        // The same shapes after another origin land elsewhere, so the origin is part of the
        // signature.
        Add(x).Add(y);
    }
    Point Origin() const override { return origin_; }

private:
    HashCanvas& Call(int kind, bool brush) {
        Add(kind).Add(PenColor).Add(PenWidth);
        if (brush) Add(BrushClear).Add(BrushColor);
        return *this;
    }
    HashCanvas& AddFont() {
        return Add(TextFont.Name).Add(TextFont.Height).Add(TextFont.Bold).Add(TextFont.FontColor)
            .Add(TextFont.Underline).Add(TextFont.Escapement);
    }
    // Hashes the value's raw bytes, which suits plain numbers and flags. Types with pointers or
    // padding need an overload of their own, like the string below.
    template <typename T>
    HashCanvas& Add(const T& value) {
        hash_ = HashValue(hash_, value);
        return *this;
    }
    HashCanvas& Add(const Rect& r) { return Add(r.Left).Add(r.Top).Add(r.Right).Add(r.Bottom); }
    HashCanvas& Add(const std::string& text) {
        // The length goes first to keep neighbouring texts apart: "ab" then "c" would otherwise
        // hash like "a" then "bc".
        Add(text.size());
        hash_ = HashBytes(hash_, text.data(), text.size());
        return *this;
    }

    GdiCanvas measure_;
    uint64_t hash_ = kHashStart;
    Point origin_;
};

}  // namespace

uint64_t PaintSignature(Control& control, HDC measureDc) {
    HashCanvas canvas(measureDc);
    // Paint starts with the control's own font, and text drawn before it sets another one is
    // hashed with that.
    canvas.TextFont = control.ControlFont;
    // The control's real Paint code runs here, even if nothing is redrawn afterwards, so it must
    // not rely on its output reaching the screen.
    control.Paint(canvas);
    return canvas.Hash();
}

}  // namespace ui::win32
