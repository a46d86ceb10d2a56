// The gradient background on the recording canvas: colour table, band geometry of each style,
// bevel lines, setter rules and the buffered paint.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "components/QBGrad.h"
#include "ui/headless/RecordingCanvas.h"

using testing::ElementsAre;
using testing::HasSubstr;
using ui::Color;
using ui::Rgb;
using ui::headless::RecordingCanvas;

namespace {

std::string Hex(Color c) { return RecordingCanvas::Hex(c); }

// A gradient drawn straight onto a recording canvas (no buffer), as the buffer would get it.
struct Drawn {
    explicit Drawn(TQBGradient& g) {
        g.SetBuffered(false);
        g.Paint(canvas);
    }
    RecordingCanvas canvas;
};

// A gradient of that size, style and colours (black to white unless given).
struct Made : TQBGradient {
    Made(int width, int height, TGradStyle style, Color start = ui::clBlack, Color end = ui::clWhite)
        : TQBGradient(nullptr, "g") {
        Width = width;
        Height = height;
        SetStyle(style);
        SetStartColor(start);
        SetEndColor(end);
    }
};

// The colour that ends on each row (or column) after the FillRect bands, last fill winning.
std::vector<std::string> Bands(const RecordingCanvas& canvas, int count, bool columns) {
    std::vector<std::string> out(static_cast<size_t>(count), "none");
    for (const std::string& call : canvas.Calls()) {
        int l, t, r, b;
        char hex[8];
        if (std::sscanf(call.c_str(), "FillRect %d,%d,%d,%d brush=#%6s", &l, &t, &r, &b, hex) != 5) continue;
        const int from = columns ? l : t, to = columns ? r : b;
        for (int i = std::max(from, 0); i < std::min(to, count); ++i) out[static_cast<size_t>(i)] = std::string("#") + hex;
    }
    return out;
}

int Count(const RecordingCanvas& canvas, const std::string& prefix) {
    int n = 0;
    for (const std::string& call : canvas.Calls()) n += call.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace

TEST(QBGradient, NewGradientHasTheDocumentedValues) {
    TQBGradient g(nullptr, "g");
    EXPECT_EQ(g.Width, 100);
    EXPECT_EQ(g.Height, 80);
    EXPECT_EQ(g.BevelWidth(), 1);
    EXPECT_EQ(g.BevelStyle(), TPanelBevel::bvNone);
    EXPECT_TRUE(g.Buffered());
    EXPECT_NE(g.BufferBitmap(), nullptr);
    EXPECT_EQ(g.Direction(), TGradDirection::gdDownRight);
    EXPECT_EQ(g.StartColor(), Rgb(0, 0, 255));
    EXPECT_EQ(g.EndColor(), ui::clBlack);
    EXPECT_EQ(g.StepWidth(), 1);
    EXPECT_EQ(g.Style(), TGradStyle::gsVertical);
    EXPECT_EQ(g.ColorTable()[0], Rgb(0, 0, 255));  // built by the constructor
    EXPECT_EQ(g.ColorTable()[255], Rgb(0, 0, 1));
    EXPECT_EQ(g.EraseBackground(), 1);
}

TEST(QBGradient, ColourTableRepeatsTheStartAndStopsShortOfTheEnd) {
    TQBGradient g(nullptr, "g");
    g.SetStartColor(ui::clBlack);
    g.SetEndColor(ui::clWhite);
    const auto& t = g.ColorTable();
    EXPECT_EQ(t[0], ui::clBlack);
    EXPECT_EQ(t[1], ui::clBlack);
    EXPECT_EQ(t[2], Rgb(1, 1, 1));
    EXPECT_EQ(t[128], Rgb(127, 127, 127));
    EXPECT_EQ(t[255], Rgb(254, 254, 254));

    // Falling channels round to the nearest integer too: 212 - 255 = -43 per 255 steps.
    g.SetStartColor(ui::clWhite);
    g.SetEndColor(ui::clBtnFace);  // the classic grey 212,208,200 without an application
    EXPECT_EQ(g.ColorTable()[100], Rgb(255 - 17, 255 - 18, 255 - 21));  // 43, 47, 55 x 99/255
    EXPECT_EQ(g.ColorTable()[255], Rgb(212, 208, 200));

    // Up-left is the same list backwards.
    const std::array<Color, 256> down = g.ColorTable();
    g.SetDirection(TGradDirection::gdUpLeft);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(g.ColorTable()[i], down[255 - i]) << i;
    EXPECT_EQ(g.ColorTable()[255], ui::clWhite);
    EXPECT_EQ(g.ColorTable()[254], ui::clWhite);
}

TEST(QBGradient, EveryEntryIsTheShareRoundedHalfAwayFromZero) {
    // Every rise and fall a channel can have, against the floating-point rounding.
    TQBGradient g(nullptr, "g");
    for (int from = 0; from < 256; from += 15) {
        for (int to = 0; to < 256; to += 17) {
            g.SetStartColor(Rgb(static_cast<uint8_t>(from), 0, 0));
            g.SetEndColor(Rgb(static_cast<uint8_t>(to), 0, 0));
            for (int i = 1; i < 256; ++i) {
                const long expected = from + std::lround((to - from) / 255.0 * (i - 1));
                ASSERT_EQ(static_cast<long>(g.ColorTable()[i] & 0xFF), expected) << from << " " << to << " " << i;
            }
        }
    }
}

TEST(QBGradient, VerticalBandsLeaveTheLastEntryOfEachRow) {
    // Height, the entry on the top row, the entry on the bottom row.
    const struct {
        int height, top, bottom;
    } cases[] = {{39, 7, 255}, {56, 5, 255}, {1, 255, 255}, {255, 1, 255}, {300, 1, 255}};
    for (const auto& c : cases) {
        Made g(433, c.height, TGradStyle::gsVertical);
        Drawn d(g);
        EXPECT_EQ(Count(d.canvas, "FillRect 0,"), 256) << c.height;
        const auto rows = Bands(d.canvas, c.height, false);
        EXPECT_EQ(rows.front(), Hex(g.ColorTable()[c.top])) << c.height;
        EXPECT_EQ(rows.back(), Hex(g.ColorTable()[c.bottom])) << c.height;
        for (int y = 0; y < c.height; ++y) ASSERT_NE(rows[y], "none") << c.height << " row " << y;
    }
    // Every band spans the full width.
    Made g(7, 3, TGradStyle::gsVertical);
    Drawn d(g);
    EXPECT_EQ(d.canvas.Calls()[0], "FillRect 0,0,7,1 brush=#000000");
}

TEST(QBGradient, HorizontalBandsRunFromLeftToRight) {
    Made g(39, 5, TGradStyle::gsHorizontal);
    Drawn d(g);
    const auto columns = Bands(d.canvas, 39, true);
    EXPECT_EQ(columns.front(), Hex(g.ColorTable()[7]));
    EXPECT_EQ(columns.back(), Hex(g.ColorTable()[255]));
    EXPECT_EQ(d.canvas.Calls().back(), "FillRect 38,0,39,5 brush=#FEFEFE");
}

TEST(QBGradient, UpLeftGreyToButtonFaceHasTheFaceOnTop) {
    Made g(435, 41, TGradStyle::gsVertical, ui::clGray, ui::clBtnFace);
    g.SetDirection(TGradDirection::gdUpLeft);
    Drawn d(g);
    const auto rows = Bands(d.canvas, 41, false);
    EXPECT_EQ(rows.front(), "#D1CDC6");  // entry 7: nearly the face 212,208,200
    EXPECT_EQ(rows.back(), "#808080");
}

TEST(QBGradient, CornerStylesEndInTheirCorner) {
    // 100 x 80: sx = 100/255 and sy = 80/255 as 32-bit numbers, bands 1 x 1; the last polygon
    // (entry 255) is the corner block, the first one (entry 0) runs along the far edges.
    const struct {
        TGradStyle style;
        const char* first;
        const char* last;
    } cases[] = {
        {TGradStyle::gsCornerTopLeft, "Polygon 0,80 100,80 100,0 101,0 101,81 0,81",
         "Polygon 0,0 0,0 0,0 1,0 1,1 0,1"},
        {TGradStyle::gsCornerTopRight, "Polygon 1,0 1,80 100,80 100,81 0,81 0,0",
         "Polygon 101,0 101,0 100,0 100,1 100,1 100,0"},
        {TGradStyle::gsCornerBottomRight, "Polygon 100,1 1,1 1,80 0,80 0,0 100,0",
         "Polygon 100,81 101,81 101,80 100,80 100,80 100,80"},
        {TGradStyle::gsCornerBottomLeft, "Polygon 100,80 100,1 0,1 0,0 101,0 101,80",
         "Polygon 0,80 0,81 0,81 0,80 1,80 1,80"},
    };
    for (const auto& c : cases) {
        Made g(100, 80, c.style);
        Drawn d(g);
        ASSERT_EQ(Count(d.canvas, "Polygon"), 256);
        EXPECT_EQ(d.canvas.Calls().front(), std::string(c.first) + " pen=#000000 width=0 brush=#000000");
        EXPECT_EQ(d.canvas.Calls().back(), std::string(c.last) + " pen=#000000 width=0 brush=#FEFEFE");
    }
}

TEST(QBGradient, DiagonalsFillTwoHalvesOf128Bands) {
    Made g(401, 149, TGradStyle::gsDiagonalFalling);
    Drawn d(g);
    const auto& calls = d.canvas.Calls();
    ASSERT_EQ(calls.size(), 256u);
    // Entry 0 in the top left corner, 127 and 128 on the falling diagonal, 255 bottom right.
    EXPECT_EQ(calls[0], "Polygon 0,0 4,0 0,2 0,0 pen=#000000 width=0 brush=#000000");
    EXPECT_EQ(calls[127], "Polygon 400,0 404,0 0,151 0,149 pen=#000000 width=0 brush=#7E7E7E");
    EXPECT_EQ(calls[128], "Polygon 401,0 401,2 4,149 0,149 pen=#000000 width=0 brush=#7F7F7F");
    EXPECT_EQ(calls[255], "Polygon 401,149 401,151 404,149 400,149 pen=#000000 width=0 brush=#FEFEFE");

    Made r(401, 149, TGradStyle::gsDiagonalRising);
    Drawn dr(r);
    EXPECT_EQ(dr.canvas.Calls()[0], "Polygon 0,149 4,149 0,149 0,151 pen=#000000 width=0 brush=#000000");
    EXPECT_EQ(dr.canvas.Calls()[255], "Polygon 401,2 401,0 404,0 400,0 pen=#000000 width=0 brush=#FEFEFE");

    // A tiny, odd box still gets all its bands.
    Made tiny(3, 1, TGradStyle::gsDiagonalFalling);
    Drawn dt(tiny);
    EXPECT_EQ(dt.canvas.Calls().size(), 256u);
    EXPECT_EQ(dt.canvas.Calls()[0], "Polygon 0,0 1,0 0,1 0,0 pen=#000000 width=0 brush=#000000");
}

TEST(QBGradient, EllipseRingsShrinkTowardsTheMiddle) {
    Made g(20, 10, TGradStyle::gsEllipse);
    Drawn d(g);
    const auto& t = g.ColorTable();
    // n = 8, step = 255/8, ratio = 1/2.
    EXPECT_THAT(d.canvas.Calls(),
                ElementsAre("Ellipse 1,1,19,9 pen=#000000 width=0 brush=" + Hex(t[63]),
                            "Ellipse 2,1,18,9 pen=#000000 width=0 brush=" + Hex(t[95]),
                            "Ellipse 3,1,17,9 pen=#000000 width=0 brush=" + Hex(t[127]),
                            "Ellipse 4,2,16,8 pen=#000000 width=0 brush=" + Hex(t[159]),
                            "Ellipse 5,2,15,8 pen=#000000 width=0 brush=" + Hex(t[191]),
                            "Ellipse 6,3,14,7 pen=#000000 width=0 brush=" + Hex(t[223])));

    Made wide(20, 10, TGradStyle::gsEllipse);
    wide.SetStepWidth(2);
    Drawn dw(wide);
    EXPECT_THAT(dw.canvas.Calls(),
                ElementsAre(HasSubstr("Ellipse 1,1,19,9"), HasSubstr("Ellipse 2,1,18,9"),
                            HasSubstr("Ellipse 4,2,16,8")));

    // Eight pixels wide: n = 2, no ring.
    Made narrow(8, 10, TGradStyle::gsEllipse);
    Drawn dn(narrow);
    EXPECT_TRUE(dn.canvas.Calls().empty());
}

TEST(QBGradient, BufferedEllipseIsCopiedWithSilverTransparent) {
    Made g(8, 10, TGradStyle::gsEllipse);
    RecordingCanvas canvas;
    g.Paint(canvas);
    // Nothing but silver in the buffer, and silver is left out of the copy: the control shows
    // what lies behind it. The copy leaves the last row and column out.
    EXPECT_THAT(RecordingCanvas::BufferOf(*g.BufferBitmap())->Calls(),
                ElementsAre("FillRect 0,0,8,10 brush=#C0C0C0"));
    EXPECT_THAT(canvas.Calls(), ElementsAre("CopyFrom 0,0,7,9 of 8x10 transparent=#C0C0C0"));
}

TEST(QBGradient, PyramidLinesMeetInTheMiddle) {
    Made g(4, 2, TGradStyle::gsPyramid);
    Drawn d(g);
    const auto& t = g.ColorTable();
    const auto& calls = d.canvas.Calls();
    ASSERT_EQ(calls.size(), 16u);  // x = 0..4 and y = 0..2, two lines each
    // step = 255 / 6: x = 0 gives entries 0 and 85; the last y gives entries 255 and 85.
    EXPECT_EQ(calls[0], "Line 0,0 2,1 pen=" + Hex(t[0]));
    EXPECT_EQ(calls[1], "Line 2,1 0,2 pen=" + Hex(t[85]));
    EXPECT_EQ(calls[14], "Line 4,2 2,1 pen=" + Hex(t[255]));
    EXPECT_EQ(calls[15], "Line 2,1 -1,2 pen=" + Hex(t[85]));

    g.SetStepWidth(3);  // also the pen width
    Drawn wide(g);
    EXPECT_EQ(wide.canvas.Calls().size(), 6u);  // x = 0, 3 and y = 0
    EXPECT_EQ(wide.canvas.Calls()[0], "Line 0,0 2,1 pen=" + Hex(t[0]) + " width=3");
}

TEST(QBGradient, RaisedBevelOfThreeFramesTheGradient) {
    Made g(20, 10, TGradStyle::gsVertical);
    g.SetBevelStyle(TPanelBevel::bvRaised);
    g.SetBevelWidth(3);
    Drawn d(g);
    const auto& calls = d.canvas.Calls();
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 12),
                ElementsAre("Line 19,0 0,0 pen=#FFFFFF", "Line 0,0 0,9 pen=#FFFFFF",  //
                            "Line 18,1 1,1 pen=#FFFFFF", "Line 1,1 1,8 pen=#FFFFFF",  //
                            "Line 17,2 2,2 pen=#FFFFFF", "Line 2,2 2,7 pen=#FFFFFF",  //
                            "Line 19,0 19,9 pen=#808080", "Line 19,9 0,9 pen=#808080",  //
                            "Line 18,1 18,8 pen=#808080", "Line 18,8 1,8 pen=#808080",  //
                            "Line 17,2 17,7 pen=#808080", "Line 17,7 2,7 pen=#808080"));
    EXPECT_EQ(calls[12], "FillRect 3,3,17,4 brush=#000000");  // the gradient starts 3 inside

    g.SetBevelStyle(TPanelBevel::bvLowered);
    g.SetBevelWidth(1);
    Drawn lowered(g);
    EXPECT_THAT(std::vector<std::string>(lowered.canvas.Calls().begin(), lowered.canvas.Calls().begin() + 4),
                ElementsAre("Line 19,0 0,0 pen=#808080", "Line 0,0 0,9 pen=#808080",
                            "Line 19,0 19,9 pen=#FFFFFF", "Line 19,9 0,9 pen=#FFFFFF"));

    g.SetBevelWidth(0);  // no bevel at all, and no shrinking
    Drawn none(g);
    EXPECT_EQ(none.canvas.Calls()[0], "FillRect 0,0,20,1 brush=#000000");
}

TEST(QBGradient, EqualColoursGiveOneColourInEveryStyle) {
    for (int s = 0; s <= static_cast<int>(TGradStyle::gsVertical); ++s) {
        Made g(30, 20, static_cast<TGradStyle>(s), Rgb(10, 20, 30), Rgb(10, 20, 30));
        g.SetStepWidth(2);
        RecordingCanvas canvas;
        g.Paint(canvas);
        const auto& buffer = RecordingCanvas::BufferOf(*g.BufferBitmap())->Calls();
        ASSERT_FALSE(buffer.empty()) << s;
        for (const std::string& call : buffer) {
            if (call == "FillRect 0,0,30,20 brush=#C0C0C0") continue;  // around the rings
            EXPECT_THAT(call, testing::AnyOf(HasSubstr("#0A141E"), HasSubstr("width=0 brush=#0A141E")))
                << s << ": " << call;
        }
    }
}

TEST(QBGradient, SettersIgnoreEqualAndRefusedValues) {
    TQBGradient g(nullptr, "g");
    RecordingCanvas canvas;
    g.Paint(canvas);
    ASSERT_EQ(g.BufferWidth(), 100);

    g.SetStepWidth(0);
    g.SetStepWidth(11);
    EXPECT_EQ(g.StepWidth(), 1);
    g.SetStepWidth(1);
    g.SetStartColor(g.StartColor());
    g.SetStyle(TGradStyle::gsVertical);
    g.SetBuffered(true);
    EXPECT_EQ(g.BufferWidth(), 100);  // nothing changed: the buffer stays good

    g.SetStepWidth(10);
    EXPECT_EQ(g.StepWidth(), 10);
    EXPECT_EQ(g.BufferWidth(), 0);  // drawn anew at the next paint

    // Every other setter drops the buffer too.
    const std::vector<std::function<void(TQBGradient&)>> changes = {
        [](TQBGradient& x) { x.SetBevelWidth(2); },
        [](TQBGradient& x) { x.SetBevelStyle(TPanelBevel::bvRaised); },
        [](TQBGradient& x) { x.SetDirection(TGradDirection::gdUpLeft); },
        [](TQBGradient& x) { x.SetEndColor(ui::clWhite); },
        [](TQBGradient& x) { x.SetStartColor(ui::clWhite); },
        [](TQBGradient& x) { x.SetStyle(TGradStyle::gsPyramid); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        g.Paint(canvas);
        ASSERT_EQ(g.BufferWidth(), 100);
        changes[i](g);
        EXPECT_EQ(g.BufferWidth(), 0) << i;
    }
}

TEST(QBGradient, BufferedSwitchCreatesAndFreesTheBitmap) {
    TQBGradient g(nullptr, "g");
    g.SetBuffered(false);
    EXPECT_EQ(g.BufferBitmap(), nullptr);
    RecordingCanvas direct;
    g.Paint(direct);
    EXPECT_EQ(Count(direct, "FillRect"), 256);  // drawn on the control itself
    g.SetBuffered(true);
    EXPECT_NE(g.BufferBitmap(), nullptr);
}

TEST(QBGradient, RepaintAtTheSameSizeOnlyCopies) {
    Made g(433, 56, TGradStyle::gsVertical, ui::clWhite, ui::clBtnFace);
    RecordingCanvas canvas;
    g.Paint(canvas);
    const RecordingCanvas* buffer = RecordingCanvas::BufferOf(*g.BufferBitmap());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Calls().size(), 256u);
    EXPECT_THAT(canvas.Calls(), ElementsAre("CopyFrom 0,0,433,56 of 433x56"));

    // The second paint adds one copy and draws nothing into the buffer.
    const std::string firstBand = buffer->Calls()[0];
    g.Paint(canvas);
    EXPECT_THAT(canvas.Calls(), ElementsAre("CopyFrom 0,0,433,56 of 433x56", "CopyFrom 0,0,433,56 of 433x56"));
    EXPECT_EQ(RecordingCanvas::BufferOf(*g.BufferBitmap())->Calls().size(), 256u);

    // A new size draws the buffer anew at that size.
    g.Height = 40;
    canvas.Clear();
    g.Paint(canvas);
    EXPECT_EQ(g.BufferHeight(), 40);
    EXPECT_THAT(canvas.Calls(), ElementsAre("CopyFrom 0,0,433,40 of 433x40"));
    EXPECT_EQ(RecordingCanvas::BufferOf(*g.BufferBitmap())->Calls()[0], firstBand);
    EXPECT_EQ(RecordingCanvas::BufferOf(*g.BufferBitmap())->Calls().back(), "FillRect 0,39,433,40 brush=#D4D0C8");
}
