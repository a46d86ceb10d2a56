// The gradient background: colour table, bevel, the ten styles and the buffered paint.
#include "components/QBGrad.h"

#include <utility>
#include <vector>

using ui::Canvas;
using ui::Color;
using ui::Point;
using ui::Rect;

namespace {

// Products of a 32-bit scale factor and an integer are exact in double; then cut toward zero.
int Trunc(double value) { return static_cast<int>(value); }

int Channel(Color c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// delta * step / 255 rounded half away from zero, in integers: the quotient never ends in
// exactly one half, since 255 is odd.
int RoundedShare(int delta, int step) {
    // The sign is handled apart because integer division cuts toward zero. A delta of 100 at step
    // 10 gives 1127 / 255 = 4, and a delta of -100 gives -(1127 / 255) = -4, so rising and falling
    // channels round alike.
    const int product = delta * step;
    return product >= 0 ? (product + 127) / 255 : -((127 - product) / 255);
}

}  // namespace

TQBGradient::TQBGradient(ui::Control* parent, const char* name)
    : ui::GraphicControl(parent, name), bufferBitmap_(std::make_unique<ui::OffscreenBitmap>()) {
    // Assigned directly, with no Changed(): bufferWidth_ starts at 0, so the first buffered paint
    // fills the picture anyway.
    Width = 100;
    Height = 80;
    // Needed here because the colour setters rebuild the table only when a value differs from the
    // default.
    BuildColorTable();
}

TQBGradient::~TQBGradient() = default;

// A width of 0 marks the picture as stale: Paint compares it with Width and draws anew on a
// mismatch. The bitmap object itself stays allocated.
void TQBGradient::Changed() { bufferWidth_ = 0; }

void TQBGradient::SetBevelWidth(TStepWidth value) {
    if (value == bevelWidth_) return;
    bevelWidth_ = value;
    Changed();
}

void TQBGradient::SetBevelStyle(TPanelBevel value) {
    if (value == bevelStyle_) return;
    bevelStyle_ = value;
    Changed();
}

void TQBGradient::SetBuffered(bool value) {
    if (value == buffered_) return;
    buffered_ = value;
    // Buffered and the bitmap change together: it is created before the next paint can want it and
    // freed as soon as buffering is off.
    if (buffered_ && !bufferBitmap_) bufferBitmap_ = std::make_unique<ui::OffscreenBitmap>();
    if (!buffered_) bufferBitmap_.reset();
    Changed();
}

void TQBGradient::SetDirection(TGradDirection value) {
    if (value == direction_) return;
    direction_ = value;
    // Direction acts only through the order of the table. DrawGradient never looks at it, so a
    // change without this rebuild would have no effect.
    BuildColorTable();
    Changed();
}

void TQBGradient::SetEndColor(Color value) {
    if (value == endColor_) return;
    endColor_ = value;
    BuildColorTable();
    Changed();
}

void TQBGradient::SetStartColor(Color value) {
    if (value == startColor_) return;
    startColor_ = value;
    BuildColorTable();
    Changed();
}

void TQBGradient::SetStepWidth(TStepWidth value) {
    // Zero must be refused: the ellipse and pyramid loops advance by this width and would never
    // end.
    if (value == stepWidth_ || value < 1 || value > 10) return;
    stepWidth_ = value;
    Changed();
}

void TQBGradient::SetStyle(TGradStyle value) {
    if (value == style_) return;
    style_ = value;
    Changed();
}

void TQBGradient::BuildColorTable() {
    const Color start = ui::ColorToRgb(startColor_);
    const Color end = ui::ColorToRgb(endColor_);
    int from[3], delta[3];
    for (int c = 0; c < 3; ++c) {
        // Channel c is byte c counted from the lowest, and the three go back to Rgb in the same
        // order.
        from[c] = Channel(start, 8 * c);
        delta[c] = Channel(end, 8 * c) - from[c];
    }
    // Entry 1 repeats the start colour; the last entry stops one step short of the end colour.
    auto entry = [&](int step) {
        // The steps passed in run from 0 to 254, so each value stays between the two end channels
        // and fits a byte. Blue falling from 255 to 0 ends at step 254 with 255 - 254 = 1.
        int value[3];
        for (int c = 0; c < 3; ++c)
            value[c] = from[c] + RoundedShare(delta[c], step);
        return ui::Rgb(static_cast<uint8_t>(value[0]), static_cast<uint8_t>(value[1]),
                       static_cast<uint8_t>(value[2]));
    };
    const bool reversed = direction_ == TGradDirection::gdUpLeft;
    colorTable_[reversed ? 255 : 0] = start;
    // Reversing mirrors the positions, not the arithmetic: the start colour goes to 255, step 0 to
    // 254 and step 254 to 0.
    for (int i = 1; i <= 255; ++i) colorTable_[reversed ? 255 - i : i] = entry(i - 1);
}

// Draws one frame per pixel of bevel width, each a pixel further in, and then shrinks the caller's
// rectangle to the space inside. With no bevel the rectangle stays as it was, so the gradient gets
// the full box.
void TQBGradient::DrawBevel(Canvas& canvas, Rect& rect) {
    if (bevelStyle_ == TPanelBevel::bvNone || bevelWidth_ == 0) return;
    const bool lowered = bevelStyle_ == TPanelBevel::bvLowered;
    // This is a reference to the rectangle that is shrunk below, so the shrinking has to wait
    // until both loops have drawn.
    const Rect& r = rect;
    canvas.PenWidth = 1;
    canvas.PenColor = lowered ? ui::clBtnShadow : ui::clBtnHighlight;
    for (int a = 1; a <= bevelWidth_; ++a) {
        canvas.Line(r.Right - a, r.Top + a - 1, r.Left + a - 1, r.Top + a - 1);
        canvas.Line(r.Left + a - 1, r.Top + a - 1, r.Left + a - 1, r.Bottom - a);
    }
    // The right and bottom sides take the opposite colour. They share the top-right and
    // bottom-left corner points with the first pass and, being drawn later, win wherever both
    // paint.
    canvas.PenColor = lowered ? ui::clBtnHighlight : ui::clBtnShadow;
    for (int a = 1; a <= bevelWidth_; ++a) {
        canvas.Line(r.Right - a, r.Top + a - 1, r.Right - a, r.Bottom - a);
        canvas.Line(r.Right - a, r.Bottom - a, r.Left + a - 1, r.Bottom - a);
    }
    rect.Left += bevelWidth_;
    rect.Top += bevelWidth_;
    rect.Right -= bevelWidth_;
    rect.Bottom -= bevelWidth_;
}

void TQBGradient::DrawGradient(Canvas& canvas, const Rect& r) {
    const int w = r.Right - r.Left;
    const int h = r.Bottom - r.Top;
    // Clamping keeps the lookup inside the table even if a scaled float index lands just outside
    // it.
    auto color = [this](int index) { return colorTable_[index < 0 ? 0 : index > 255 ? 255 : index]; };
    canvas.BrushClear = false;

    switch (style_) {
        case TGradStyle::gsVertical:
        case TGradStyle::gsHorizontal:
        case TGradStyle::gsCornerTopLeft:
        case TGradStyle::gsCornerTopRight:
        case TGradStyle::gsCornerBottomRight:
        case TGradStyle::gsCornerBottomLeft: {
            const float sx = static_cast<float>(w) / 255.0f;
            const float sy = static_cast<float>(h) / 255.0f;
            // Each band is one pixel more than its whole-pixel share, so neighbours overlap
            // instead of leaving gaps. A height of 510 gives sy = 2 and dy = 3; a height of 80
            // gives sy of about 0.31 and dy = 1.
            const int dx = Trunc(static_cast<double>(sx) + 1);
            const int dy = Trunc(static_cast<double>(sy) + 1);
            // The corner styles are filled shapes without outline.
            if (style_ != TGradStyle::gsVertical && style_ != TGradStyle::gsHorizontal) canvas.PenWidth = 0;
            int x = r.Left, y = r.Top;
            for (int i = 0; i <= 255; ++i) {
                canvas.BrushColor = color(i);
                const int k = 255 - i;
                switch (style_) {
                    case TGradStyle::gsVertical:
                        canvas.FillRect(Rect{r.Left, y, r.Right, y + dy});
                        // The position is moved on after the fill, so band i sits at the place
                        // computed for i - 1. Bands 0 and 1 both start at the top, and band 255
                        // starts at 254 * sy: for a height of 510 that is 508, and its 3 pixels
                        // reach past the bottom edge.
                        y = r.Top + Trunc(static_cast<double>(i) * sy);
                        break;
                    case TGradStyle::gsHorizontal:
                        canvas.FillRect(Rect{x, r.Top, x + dx, r.Bottom});
                        x = r.Left + Trunc(static_cast<double>(i) * sx);
                        break;
                    case TGradStyle::gsCornerTopLeft:
                        // The corner in the style's name is where the last table entry lands. Here
                        // k falls from 255 to 0 on both axes, so an L-shaped band along the right
                        // and bottom sides closes in on the top left. The other three corner
                        // styles use i instead of k on one or both axes to end in their own
                        // corner.
                        x = r.Left + Trunc(static_cast<double>(k) * sx);
                        y = r.Top + Trunc(static_cast<double>(k) * sy);
                        canvas.Polygon({{r.Left, y}, {x, y}, {x, r.Top}, {x + dx, r.Top}, {x + dx, y + dy},
                                        {r.Left, y + dy}});
                        break;
                    case TGradStyle::gsCornerTopRight:
                        x = r.Left + Trunc(static_cast<double>(i) * sx);
                        y = r.Top + Trunc(static_cast<double>(k) * sy);
                        canvas.Polygon({{x + dx, r.Top}, {x + dx, y}, {r.Right, y}, {r.Right, y + dy},
                                        {x, y + dy}, {x, r.Top}});
                        break;
                    case TGradStyle::gsCornerBottomRight:
                        x = r.Left + Trunc(static_cast<double>(i) * sx);
                        y = r.Top + Trunc(static_cast<double>(i) * sy);
                        canvas.Polygon({{r.Right, y + dy}, {x + dx, y + dy}, {x + dx, r.Bottom},
                                        {x, r.Bottom}, {x, y}, {r.Right, y}});
                        break;
                    default:  // gsCornerBottomLeft
                        x = r.Left + Trunc(static_cast<double>(k) * sx);
                        y = r.Top + Trunc(static_cast<double>(i) * sy);
                        canvas.Polygon({{x, r.Bottom}, {x, y + dy}, {r.Left, y + dy}, {r.Left, y},
                                        {x + dx, y}, {x + dx, r.Bottom}});
                        break;
                }
            }
            break;
        }

        case TGradStyle::gsDiagonalRising:
        case TGradStyle::gsDiagonalFalling: {
            const float sx = static_cast<float>(w) / 127.0f;
            const float sy = static_cast<float>(h) / 127.0f;
            const int dx = Trunc(static_cast<double>(sx) + 1);
            const int dy = Trunc(static_cast<double>(sy) + 1);
            const bool falling = style_ == TGradStyle::gsDiagonalFalling;
            // Each pass below yields one band from each half of the box, i and 128 + i, while
            // painting has to go from 0 to 255. The shapes are therefore collected first.
            std::vector<std::vector<Point>> bands(256);
            for (int i = 0; i <= 127; ++i) {
                const int x = r.Left + Trunc(static_cast<double>(i) * sx);
                const int y = r.Top + Trunc(static_cast<double>(falling ? i : 127 - i) * sy);
                if (falling) {
                    // The first half grows from the top-left corner to the diagonal between top
                    // right and bottom left; the second half carries on from there to the
                    // bottom-right corner.
                    bands[i] = {{x, r.Top}, {x + dx, r.Top}, {r.Left, y + dy}, {r.Left, y}};
                    bands[128 + i] = {{r.Right, y}, {r.Right, y + dy}, {x + dx, r.Bottom}, {x, r.Bottom}};
                } else {
                    // The same with y mirrored: from the bottom-left corner, across the other
                    // diagonal, to the top-right corner.
                    bands[i] = {{x, r.Bottom}, {x + dx, r.Bottom}, {r.Left, y}, {r.Left, y + dy}};
                    bands[128 + i] = {{r.Right, y + dy}, {r.Right, y}, {x + dx, r.Top}, {x, r.Top}};
                }
            }
            canvas.PenWidth = 0;
            // The order matters, because bands overlap and the later one covers the edge of the
            // earlier.
            for (int j = 0; j <= 255; ++j) {
                canvas.BrushColor = color(j);
                canvas.Polygon(bands[j]);
            }
            break;
        }

        case TGradStyle::gsEllipse: {
            if (buffered_) {
                // Silver is the transparent colour of the copy onto the control.
                canvas.BrushColor = ui::clSilver;
                canvas.FillRect(r);
            }
            canvas.PenWidth = 0;
            const int n = w / 2 - 2;
            // The ring loop starts at 2 and would not run for such an n; leaving here also avoids
            // dividing by zero when w is 4.
            if (n <= 2) break;
            const float ratio = static_cast<float>(h) / static_cast<float>(w);
            const float step = 255.0f / static_cast<float>(n);
            int x = r.Left + 1, y = r.Top + 1;
            // Ellipses are drawn from the outside in, each covering the middle of the one before,
            // so only a ring of each remains. At w = 100, n is 48 and step is 5.3125, which takes
            // k = 2 to entry 10 and k = 47 to entry 249.
            for (int k = 2; k < n; k += stepWidth_) {
                canvas.BrushColor = color(Trunc(static_cast<double>(k) * step));
                canvas.Ellipse(Rect{x, y, Width - x, Height - y});
                // Scaling y by height over width lets both axes shrink in proportion. The new
                // corner serves the next, smaller ellipse.
                y = r.Top + Trunc(static_cast<double>(k) * ratio);
                x = r.Left + k;
            }
            break;
        }

        case TGradStyle::gsPyramid: {
            // Lines from the canvas origin, not from the rectangle's corner.
            canvas.PenWidth = stepWidth_;
            const int cx = w / 2, cy = h / 2;
            const float step = w + h > 0 ? 255.0f / static_cast<float>(w + h) : 0.0f;
            auto at = [&](int value) { return color(Trunc(static_cast<double>(value) * step)); };
            for (int x = 0; x <= w; x += stepWidth_) {
                // The index counts the distance from the top-left corner along the edges: x on
                // top, y on the left, h + x at the bottom, w + y on the right. Neighbouring edges
                // thus agree in colour at their shared corner.
                canvas.PenColor = at(x);
                canvas.Line(x, 0, cx, cy);
                canvas.PenColor = at(h + x);
                canvas.Line(cx, cy, x, h);
            }
            for (int y = 0; y <= h; y += stepWidth_) {
                canvas.PenColor = at(w + y);
                canvas.Line(w, y, cx, cy);
                canvas.PenColor = at(y);
                canvas.Line(cx, cy, -1, y);
            }
            break;
        }
    }
}

void TQBGradient::Paint(Canvas& canvas) {
    Rect client{0, 0, Width, Height};
    if (buffered_ && bufferBitmap_ && canvas.CanBuffer()) {
        // Redrawn after a resize, after Changed() has zeroed the width, or when the canvas no
        // longer holds this picture. Otherwise a paint is only a copy.
        if (Width != bufferWidth_ || Height != bufferHeight_ || !canvas.Holds(*bufferBitmap_)) {
            bufferWidth_ = Width;
            bufferHeight_ = Height;
            if (Canvas* buffer = canvas.DrawInto(*bufferBitmap_, Width, Height)) {
                // The bevel goes first because it shrinks client to the area inside the frame,
                // which the gradient is then laid out in.
                DrawBevel(*buffer, client);
                DrawGradient(*buffer, client);
            }
        }
        if (style_ == TGradStyle::gsEllipse) {
            // The area around the rings shows what lies behind the control.
            canvas.BrushClear = true;
            const Color key = ui::clSilver;
            canvas.CopyFrom(*bufferBitmap_, Rect{0, 0, Width - 1, Height - 1}, &key);
        } else {
            canvas.CopyFrom(*bufferBitmap_, Rect{0, 0, Width, Height}, nullptr);
        }
        return;
    }
    // Unbuffered, or a canvas without off-screen pictures (a measuring one): draw directly.
    DrawBevel(canvas, client);
    DrawGradient(canvas, client);
}
