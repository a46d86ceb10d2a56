// System colours of the classic scheme and the BMP decoder behind picture loading.
#include "ui/Graphics.h"

#include "ui/Application.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace ui {

namespace {

// The "Windows Standard" scheme of Windows 2000 and XP classic, indexed by COLOR_* number.
// Wine's default scheme uses the same grey for button faces.
constexpr Color kSystemColors[] = {
    Rgb(212, 208, 200),  //  0 scroll bar
    Rgb(58, 110, 165),   //  1 desktop
    Rgb(10, 36, 106),    //  2 active caption
    Rgb(128, 128, 128),  //  3 inactive caption
    Rgb(212, 208, 200),  //  4 menu
    Rgb(255, 255, 255),  //  5 window
    Rgb(0, 0, 0),        //  6 window frame
    Rgb(0, 0, 0),        //  7 menu text
    Rgb(0, 0, 0),        //  8 window text
    Rgb(255, 255, 255),  //  9 caption text
    Rgb(212, 208, 200),  // 10 active border
    Rgb(212, 208, 200),  // 11 inactive border
    Rgb(128, 128, 128),  // 12 application workspace
    Rgb(10, 36, 106),    // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(212, 208, 200),  // 15 button face
    Rgb(128, 128, 128),  // 16 button shadow
    Rgb(128, 128, 128),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(212, 208, 200),  // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(64, 64, 64),     // 21 3D dark shadow
    Rgb(212, 208, 200),  // 22 3D light
    Rgb(0, 0, 0),        // 23 info text
    Rgb(255, 255, 225),  // 24 info background
    Rgb(181, 181, 181),  // 25 (unused slot)
    Rgb(0, 0, 128),      // 26 hot light
    Rgb(166, 202, 240),  // 27 gradient active caption
    Rgb(192, 192, 192),  // 28 gradient inactive caption
    Rgb(10, 36, 106),    // 29 menu highlight
    Rgb(212, 208, 200),  // 30 menu bar
};

// Little-endian reads that never run past the data.
class Reader {
public:
    explicit Reader(const std::string& data) : data_(data) {}
    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    uint32_t U8(size_t at) const { return static_cast<unsigned char>(data_[at]); }
    uint32_t U16(size_t at) const { return U8(at) | (U8(at + 1) << 8); }
    uint32_t U32(size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }

private:
    const std::string& data_;
};

constexpr uint32_t kRgb = 0;        // BI_RGB
constexpr uint32_t kBitfields = 3;  // BI_BITFIELDS
// Larger pictures are refused rather than allocated: a logo is a few hundred pixels wide.
constexpr int64_t kMaxSide = 16384;
constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

}  // namespace

Color ClassicSystemColor(unsigned index) {
    if (index >= sizeof kSystemColors / sizeof kSystemColors[0]) return clBlack;
    return kSystemColors[index];
}

Color ColorToRgb(Color color) {
    if ((color & clSystemFlag) == 0) return color & 0x00FFFFFFu;
    unsigned index = color & 0xFFu;
    return HasApp() ? App().GetBackend().SystemColor(index) : ClassicSystemColor(index);
}

int ScaleToDpi(int value, int dpi) {
    if (dpi == kDesignDpi) return value;
    const long long product = static_cast<long long>(value) * dpi;
    return static_cast<int>((product >= 0 ? product + kDesignDpi / 2 : product - kDesignDpi / 2) / kDesignDpi);
}

int UnscaleFromDpi(int value, int dpi) {
    if (dpi == kDesignDpi || dpi <= 0) return value;
    const long long product = static_cast<long long>(value) * kDesignDpi;
    return static_cast<int>(product >= 0 ? (product + dpi - 1) / dpi : -((-product) / dpi));
}

Rect ScaleRect(const Rect& rect, int dpi) {
    return Rect{ScaleToDpi(rect.Left, dpi), ScaleToDpi(rect.Top, dpi), ScaleToDpi(rect.Right, dpi),
                ScaleToDpi(rect.Bottom, dpi)};
}

Color ContrastColor(Color color, ColorUse use, bool highContrast) {
    if (!highContrast || (color & clSystemFlag)) return color;
    return use == ColorUse::Background ? clWindow : clWindowText;
}

int FontPoints(const Font& font) { return (font.Height * 72 + 48) / 96; }

void SetFontPoints(Font& font, int points) { font.Height = (points * 96 + 36) / 72; }

Point ModelTextExtent(const Font& font, const std::string& text) {
    const int charWidth = (font.Height + 1) / 2 + (font.Bold ? 1 : 0);
    return Point{static_cast<int>(text.size()) * charWidth, font.Height};
}

bool ModelIsTrueType(const std::string& face) {
    static const char* const raster[] = {"MS Sans Serif", "MS Serif", "System", "Courier", "Small Fonts",
                                         "Terminal", "Fixedsys", "Modern", "Roman", "Script"};
    for (const char* name : raster)
        if (face == name) return false;
    return true;
}

namespace {

// Prefix characters out ("&&" stays one "&"), tabs to eight blanks, as DrawText shows them.
std::string ShownText(const std::string& text, unsigned flags) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&' && !(flags & DT_NOPREFIX_)) {
            if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
            continue;
        }
        if (c == '\t' && (flags & DT_EXPANDTABS_)) out += "        ";
        else out += c;
    }
    return out;
}

// Lines broken greedily at blanks so that each fits width; a word wider than that stands alone.
void BreakLine(Canvas& canvas, const std::string& line, int width, std::vector<std::string>& lines) {
    std::string current;
    size_t at = 0;
    while (at <= line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        const std::string word = line.substr(at, end - at);
        const std::string joined = current.empty() ? word : current + " " + word;
        if (!current.empty() && canvas.TextExtent(joined).X > width) {
            lines.push_back(current);
            current = word;
        } else {
            current = joined;
        }
        at = end + 1;
    }
    lines.push_back(current);
}

// Measures with the text model and draws nothing: the screen when there is no application.
class ModelCanvas : public Canvas {
public:
    void FillRect(const Rect&) override {}
    void FrameRect(const Rect&) override {}
    void Line(int, int, int, int) override {}
    void Polygon(const std::vector<Point>&) override {}
    void Ellipse(const Rect&) override {}
    void TextOut(int, int, const std::string&) override {}
    void DrawText(const std::string&, const Rect&, unsigned) override {}
    Point TextExtent(const std::string& text) override { return ModelTextExtent(TextFont, text); }
    void DrawBitmap(const Bitmap&, const Rect&, bool) override {}
    void SetOrigin(int x, int y) override { origin_ = Point{x, y}; }
    Point Origin() const override { return origin_; }

private:
    Point origin_;
};

// Measures without a screen (no application, or a backend without one); made at start, so no
// first-use guard is needed.
ModelCanvas screenModel;

}  // namespace

Rect Canvas::MeasureText(const std::string& text, const Rect& rect, unsigned flags) {
    const std::string shown = ShownText(text, flags);
    if (shown.empty()) return Rect{rect.Left, rect.Top, rect.Left, rect.Top};
    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= shown.size()) {
        size_t end = shown.find_first_of("\r\n", at);
        if (end == std::string::npos) end = shown.size();
        const std::string line = shown.substr(at, end - at);
        if (flags & DT_WORDBREAK_) BreakLine(*this, line, rect.Width(), lines);
        else lines.push_back(line);
        if (end < shown.size() && shown[end] == '\r' && end + 1 < shown.size() && shown[end + 1] == '\n') ++end;
        at = end + 1;
    }
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, TextExtent(line).X);
    const int lineHeight = TextExtent(" ").Y;
    return Rect{rect.Left, rect.Top, rect.Left + width, rect.Top + lineHeight * static_cast<int>(lines.size())};
}

bool Canvas::IsTrueType(const Font& font) { return ModelIsTrueType(font.Name); }

Canvas* Canvas::DrawInto(OffscreenBitmap& bitmap, int width, int height) {
    (void)bitmap, (void)width, (void)height;
    return nullptr;
}

void Canvas::CopyFrom(const OffscreenBitmap& bitmap, const Rect& rect, const Color* transparent) {
    (void)bitmap, (void)rect, (void)transparent;
}

Canvas& ScreenCanvas() {
    if (HasApp())
        if (Canvas* screen = App().GetBackend().Screen()) return *screen;
    return screenModel;
}

bool DecodeBmp(const std::string& data, Bitmap& bitmap) {
    Reader in(data);
    if (!in.Has(0, 18) || data[0] != 'B' || data[1] != 'M') return false;
    uint64_t bitsOffset = in.U32(10);
    uint64_t headerSize = in.U32(14);

    int64_t width = 0, height = 0;
    uint32_t planes = 0, bitCount = 0, compression = kRgb, colorsUsed = 0;
    bool core = headerSize == 12;  // OS/2 style header: 16-bit sizes, 3-byte palette entries
    if (core) {
        if (!in.Has(14, 12)) return false;
        width = in.U16(18);
        height = in.U16(20);
        planes = in.U16(22);
        bitCount = in.U16(24);
    } else {
        if (headerSize < 40 || !in.Has(14, headerSize)) return false;
        width = in.I32(18);
        height = in.I32(22);
        planes = in.U16(26);
        bitCount = in.U16(28);
        compression = in.U32(30);
        colorsUsed = in.U32(46);
    }

    bool topDown = height < 0;
    if (topDown) {
        if (core) return false;
        height = -height;
    }
    if (planes != 1 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;

    if (compression == kBitfields) {
        // Only the plain 8-8-8 layout of 32-bit pictures, as most tools write them.
        if (bitCount != 32) return false;
        // The masks follow a 40-byte header or are part of a longer one: at 54 either way.
        const size_t masksAt = 54;
        if (!in.Has(masksAt, 12)) return false;
        if (in.U32(masksAt) != 0x00FF0000u || in.U32(masksAt + 4) != 0x0000FF00u ||
            in.U32(masksAt + 8) != 0x000000FFu)
            return false;
    } else if (compression != kRgb) {
        return false;
    }

    std::vector<Color> palette;
    if (bitCount <= 8) {
        uint32_t maxColors = 1u << bitCount;
        uint32_t count = colorsUsed == 0 ? maxColors : colorsUsed;
        if (count > maxColors) return false;
        uint64_t entrySize = core ? 3 : 4;
        uint64_t paletteAt = 14 + headerSize;
        if (!in.Has(paletteAt, count * entrySize)) return false;
        palette.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            size_t at = static_cast<size_t>(paletteAt + i * entrySize);
            palette.push_back(Rgb(static_cast<uint8_t>(in.U8(at + 2)),
                                  static_cast<uint8_t>(in.U8(at + 1)),
                                  static_cast<uint8_t>(in.U8(at))));
        }
    }

    uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    if (bitsOffset < 14 + headerSize || !in.Has(bitsOffset, stride * height)) return false;

    Bitmap result;
    result.Width = static_cast<int>(width);
    result.Height = static_cast<int>(height);
    result.Pixels.resize(static_cast<size_t>(width * height));
    for (int64_t row = 0; row < height; ++row) {
        size_t rowAt = static_cast<size_t>(bitsOffset + stride * row);
        int64_t y = topDown ? row : height - 1 - row;
        Color* out = &result.Pixels[static_cast<size_t>(y * width)];
        for (int64_t x = 0; x < width; ++x) {
            if (bitCount <= 8) {
                uint64_t bit = static_cast<uint64_t>(x) * bitCount;
                uint32_t byte = in.U8(rowAt + static_cast<size_t>(bit / 8));
                uint32_t shift = 8 - bitCount - static_cast<uint32_t>(bit % 8);
                uint32_t index = (byte >> shift) & ((1u << bitCount) - 1);
                // An index past a short palette shows black, as GDI draws it.
                out[x] = index < palette.size() ? palette[index] : clBlack;
            } else {
                size_t at = rowAt + static_cast<size_t>(x * (bitCount / 8));
                out[x] = Rgb(static_cast<uint8_t>(in.U8(at + 2)), static_cast<uint8_t>(in.U8(at + 1)),
                             static_cast<uint8_t>(in.U8(at)));
            }
        }
    }
    bitmap = std::move(result);
    return true;
}

}  // namespace ui
