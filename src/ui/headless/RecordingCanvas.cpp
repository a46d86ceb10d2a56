// The recording canvas: one readable line per drawing call.
#include "ui/headless/RecordingCanvas.h"

#include <cstdio>
#include <memory>

namespace ui::headless {

namespace {

// Escaping CR, LF and tab keeps each recorded call on one line, which Text relies on when it ends
// every call with a line feed. Quotes and backslashes pass through unchanged.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out + "'";
}

// The recording behind an off-screen picture.
struct RecordingBacking : OffscreenBitmap::Backing {
    // Held by value, so the pointer DrawInto returns stays good only as long as this backing
    // lives.
    RecordingCanvas canvas;
};

// Names appear in table order, whatever order the caller combined them in: DT_NOPREFIX_ |
// DT_WORDBREAK_ gives "WORDBREAK|NOPREFIX". Bits without a table entry are dropped, so a value
// with only such bits reads "LEFT", just as 0 does.
std::string FlagsText(unsigned flags) {
    static const std::pair<unsigned, const char*> names[] = {
        {DT_WORDBREAK_, "WORDBREAK"}, {DT_SINGLELINE_, "SINGLELINE"}, {DT_NOPREFIX_, "NOPREFIX"},
        {DT_CENTER_, "CENTER"},       {DT_VCENTER_, "VCENTER"},       {DT_RIGHT_, "RIGHT"},
        {DT_EXPANDTABS_, "EXPANDTABS"},
    };
    std::string out;
    for (const auto& [bit, name] : names) {
        if (!(flags & bit)) continue;
        if (!out.empty()) out += "|";
        out += name;
    }
    return out.empty() ? "LEFT" : out;
}

}  // namespace

std::string RecordingCanvas::Hex(Color color) {
    Color rgb = ColorToRgb(color);
    // Exactly "#", six digits and the terminating null. Each part is masked to one byte, so it
    // cannot take more than two digits. Red is the low byte: 0x0000FF becomes "#FF0000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return text;
}

std::string RecordingCanvas::Text() const {
    std::string out;
    for (const auto& call : calls_) out += call + "\n";
    return out;
}

std::string RecordingCanvas::At(int x, int y) const {
    // The origin is added when the call is recorded, so a later SetOrigin leaves earlier lines
    // alone. With origin 10,20 the point 4,2 is written as "14,22".
    return std::to_string(origin_.X + x) + "," + std::to_string(origin_.Y + y);
}

std::string RecordingCanvas::Box(const Rect& rect) const {
    return At(rect.Left, rect.Top) + "," + At(rect.Right, rect.Bottom);
}

std::string RecordingCanvas::Pen() const {
    std::string out = "pen=" + Hex(PenColor);
    // The default width of 1 is left out; any other value is written, 0 included.
    if (PenWidth != 1) out += " width=" + std::to_string(PenWidth);
    return out;
}

std::string RecordingCanvas::Brush() const { return BrushClear ? "brush=none" : "brush=" + Hex(BrushColor); }

std::string RecordingCanvas::FontText() const {
    return "font=" + TextFont.Name + "/" + std::to_string(TextFont.Height) + (TextFont.Bold ? "/bold" : "") +
           (TextFont.Underline ? "/underline" : "") +
           (TextFont.Escapement ? "/angle=" + std::to_string(TextFont.Escapement) : "") +
           " color=" + Hex(TextFont.FontColor);
}

void RecordingCanvas::FillRect(const Rect& rect) { calls_.push_back("FillRect " + Box(rect) + " " + Brush()); }

void RecordingCanvas::FrameRect(const Rect& rect) { calls_.push_back("FrameRect " + Box(rect) + " " + Pen()); }

void RecordingCanvas::Line(int x1, int y1, int x2, int y2) {
    calls_.push_back("Line " + At(x1, y1) + " " + At(x2, y2) + " " + Pen());
}

void RecordingCanvas::Polygon(const std::vector<Point>& points) {
    std::string line = "Polygon";
    // An empty list still records a line, with pen and brush but no points.
    for (const Point& p : points) line += " " + At(p.X, p.Y);
    calls_.push_back(line + " " + Pen() + " " + Brush());
}

void RecordingCanvas::Ellipse(const Rect& rect) {
    calls_.push_back("Ellipse " + Box(rect) + " " + Pen() + " " + Brush());
}

void RecordingCanvas::TextOut(int x, int y, const std::string& text) {
    calls_.push_back("TextOut " + At(x, y) + " " + Quoted(text) + " " + FontText());
}

void RecordingCanvas::DrawText(const std::string& text, const Rect& rect, unsigned flags) {
    calls_.push_back("DrawText " + Box(rect) + " " + Quoted(text) + " flags=" + FlagsText(flags) + " " +
                     FontText());
}

Point RecordingCanvas::TextExtent(const std::string& text) {
    // Measures with the TextFont set at this moment, so the font must be chosen before asking.
    return ModelTextExtent(TextFont, text);
}

void RecordingCanvas::DrawBitmap(const Bitmap& bitmap, const Rect& dest, bool transparent) {
    std::string line = "DrawBitmap " + Box(dest) + " from " + std::to_string(bitmap.Width) + "x" +
                       std::to_string(bitmap.Height);
    // The key is read from the last row, so the pixels must really be there: a 40x20 picture needs
    // 800 of them and its key is at 0,19. A short or empty picture is recorded without a key
    // instead of being read out of range. The cast makes the product a size_t before it can
    // overflow an int.
    const bool complete =
        !bitmap.Empty() && bitmap.Pixels.size() >= static_cast<size_t>(bitmap.Width) * bitmap.Height;
    if (transparent && complete) line += " transparent=" + Hex(bitmap.At(0, bitmap.Height - 1));
    calls_.push_back(line);
}

const RecordingCanvas* RecordingCanvas::BufferOf(const OffscreenBitmap& bitmap) {
    // The cast is unchecked: it relies on the backing having been made by DrawInto of this class.
    const auto* backing = static_cast<const RecordingBacking*>(bitmap.backing.get());
    return backing ? &backing->canvas : nullptr;
}

Canvas* RecordingCanvas::DrawInto(OffscreenBitmap& bitmap, int width, int height) {
    // An existing backing is reused, so a canvas pointer from an earlier DrawInto on the same
    // picture still points to the current recording.
    if (!BufferOf(bitmap)) bitmap.backing = std::make_unique<RecordingBacking>();
    auto& canvas = static_cast<RecordingBacking&>(*bitmap.backing).canvas;
    // Starting from a fresh canvas drops the earlier calls, the origin and the pen, brush and font
    // settings, so the recording holds only the new drawing.
    canvas = RecordingCanvas();
    bitmap.Width = width;
    bitmap.Height = height;
    return &canvas;
}

void RecordingCanvas::CopyFrom(const OffscreenBitmap& bitmap, const Rect& rect, const Color* transparent) {
    std::string line = "CopyFrom " + Box(rect) + " of " + std::to_string(bitmap.Width) + "x" +
                       std::to_string(bitmap.Height);
    // A null pointer means a plain copy, and then no key is written.
    if (transparent) line += " transparent=" + Hex(*transparent);
    calls_.push_back(line);
}

}  // namespace ui::headless
