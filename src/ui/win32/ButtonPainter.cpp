// The look of push buttons and speed buttons, shared by owner-drawn and self-drawn windows.
#include "ui/win32/ButtonPainter.h"

#include <algorithm>

#include "platform/win32/Win32Text.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/GdiObjects.h"

namespace ui::win32 {

namespace {

// Before scaling: PaintButton passes it through Px, and uses it only when there is both a picture
// and a caption.
constexpr int kSpacing = 4;  // between picture and caption

// Weighted brightness from 0 to 255, since the weights add up to 100. Mid grey 128,128,128 gives
// 128 and is dark; light grey 192,192,192 gives exactly 192 and is not.
bool IsDark(Color c) {
    const unsigned r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return (r * 30 + g * 59 + b * 11) / 100 < 192;
}

}  // namespace

// Builds the disabled look from the picture's dark pixels: each becomes shadow, with a highlight
// one pixel to the right and below. Light pixels and the background become transparent. An empty
// picture gives an empty result.
Bitmap EngravedPicture(const Bitmap& picture) {
    Bitmap result;
    if (picture.Empty()) return result;
    const Color key = picture.At(0, picture.Height - 1);
    // A colour that is neither of the two drawn ones marks the transparent pixels.
    const Color highlight = ResolveColor(clBtnHighlight);
    const Color shadow = ResolveColor(clBtnShadow);
    Color clear = Rgb(255, 0, 255);
    if (clear == highlight || clear == shadow) clear = Rgb(0, 255, 0);
    result.Width = picture.Width;
    result.Height = picture.Height;
    result.Pixels.assign(picture.Pixels.size(), clear);
    auto inked = [&](int x, int y) {
        const Color c = picture.At(x, y);
        // The key is excluded even when it is dark, otherwise a black background would turn into a
        // solid block.
        return c != key && IsDark(c);
    };
    // Highlights go first so that the shadow pass overwrites them where they meet: with 3,3 and
    // 4,4 both inked, 4,4 ends as shadow. Highlights that would fall past the right or bottom edge
    // are dropped.
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            if (inked(x, y) && x + 1 < picture.Width && y + 1 < picture.Height)
                result.Pixels[static_cast<size_t>(y + 1) * picture.Width + x + 1] = highlight;
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            if (inked(x, y)) result.Pixels[static_cast<size_t>(y) * picture.Width + x] = shadow;
    // The bottom-left pixel names the transparent colour for whoever draws the result.
    result.Pixels[static_cast<size_t>(picture.Height - 1) * picture.Width] = clear;
    return result;
}

void PaintButton(HDC dc, const RECT& bounds, const ButtonFace& face) {
    RECT r = bounds;
    UniqueBrush faceBrush(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    ::FillRect(dc, &r, faceBrush.Get());
    // The black frame takes the outermost pixel, and r shrinks so the button's own edge is drawn
    // inside it.
    if (face.isDefault) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    if (face.pressed && face.isDefault) {
        // The classic pressed default button: a flat shadow frame.
        UniqueBrush shadow(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW)));
        FrameRect(dc, &r, shadow.Get());
    } else {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (face.pressed ? DFCS_PUSHED : 0));
    }

    // Taken from bounds, not from r, so picture and caption stay in place when the button becomes
    // the default one. Pressing moves both by one pixel.
    RECT content = bounds;
    InflateRect(&content, -2, -2);
    if (face.pressed) OffsetRect(&content, 1, 1);
    const int width = content.right - content.left;
    const int height = content.bottom - content.top;

    HFONT font = FontFor(face.font);
    // Selected before measuring, because DT_CALCRECT uses the font currently in the dc.
    ScopedSelect selectedFont(dc, font);
    SIZE text{0, 0};
    RECT measure{0, 0, 0, 0};
    if (!face.caption.empty()) {
        // Measured with the same prefix handling as the drawing below, so the & of "&Ja" adds no
        // width.
        DrawTextW(dc, platform::win32::Utf8ToWide(face.caption).data(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
        text.cx = measure.right;
        text.cy = measure.bottom;
    }
    const Bitmap* glyph = face.glyph && !face.glyph->Empty() ? face.glyph : nullptr;
    // Declared out here because glyph may point to it until the picture is drawn.
    Bitmap engraved;
    if (!face.enabled && glyph) {
        // A disabled picture of its own wins over the engraved one, but is looked at only when
        // there is a normal picture too.
        if (face.disabledGlyph && !face.disabledGlyph->Empty()) {
            glyph = face.disabledGlyph;
        } else {
            engraved = EngravedPicture(*glyph);
            glyph = &engraved;
        }
    }
    // Pictures grow with the screen's density, drawn pixel by pixel (sharp at whole multiples).
    const int gw = glyph ? Px(glyph->Width) : 0;
    const int gh = glyph ? Px(glyph->Height) : 0;
    const int gap = glyph && text.cx > 0 ? Px(kSpacing) : 0;

    POINT glyphAt{}, textAt{};
    if (face.layout == GlyphLayout::Top) {
        const int total = gh + gap + text.cy;
        const int top = content.top + (height - total) / 2;
        glyphAt = POINT{content.left + (width - gw) / 2, top};
        textAt = POINT{content.left + (width - text.cx) / 2, top + gh + gap};
    } else {
        // Picture, gap and caption are centred as one block. Unscaled, with bounds 75 wide and
        // starting at 0, content is 71 wide from 2; a 16 pixel picture, gap 4 and caption 31 make
        // 51, so the picture starts at 12 and the caption at 32.
        const int total = gw + gap + text.cx;
        const int left = content.left + (width - total) / 2;
        glyphAt = POINT{left, content.top + (height - gh) / 2};
        textAt = POINT{left + gw + gap, content.top + (height - text.cy) / 2};
    }
    if (glyph) DrawPicture(dc, *glyph, RECT{glyphAt.x, glyphAt.y, glyphAt.x + gw, glyphAt.y + gh}, true);

    if (text.cx > 0) {
        SetBkMode(dc, TRANSPARENT);
        RECT tr{textAt.x, textAt.y, textAt.x + text.cx, textAt.y + text.cy};
        if (face.enabled) {
            SetTextColor(dc, ResolveFore(face.font.FontColor));
            DrawTextW(dc, platform::win32::Utf8ToWide(face.caption).data(), -1, &tr, DT_SINGLELINE);
        } else {
            // The same engraving as for pictures: the highlight copy, one pixel right and down,
            // must come first so the shadow text lies over it.
            RECT light = tr;
            OffsetRect(&light, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextW(dc, platform::win32::Utf8ToWide(face.caption).data(), -1, &light, DT_SINGLELINE);
            SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
            DrawTextW(dc, platform::win32::Utf8ToWide(face.caption).data(), -1, &tr, DT_SINGLELINE);
        }
    }

    if (face.focused) {
        // Based on bounds, so the focus frame does not shift with a pressed button's content.
        // DrawFocusRect works by XOR, and a second call on the same rectangle would erase it.
        RECT focus = bounds;
        InflateRect(&focus, -4, -4);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace ui::win32
