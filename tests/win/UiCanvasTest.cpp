// The GDI canvas on a real memory bitmap: shapes keep GDI's pixel rules, text lands in its
// extent, pictures are copied with and without their transparent colour, the origin moves all.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "ui/win32/ButtonPainter.h"
#include "ui/win32/GdiCanvas.h"

namespace {

using uitest::PixelSurface;

// White also stands for "not painted": the tests rely on a new PixelSurface being white all over,
// so none of them can use white to prove that something was drawn.
constexpr ui::Color kWhite = ui::Rgb(255, 255, 255);
constexpr ui::Color kRed = ui::Rgb(255, 0, 0);
constexpr ui::Color kBlue = ui::Rgb(0, 0, 255);
constexpr ui::Color kBlack = ui::Rgb(0, 0, 0);
constexpr ui::Color kMagenta = ui::Rgb(255, 0, 255);

TEST(UiCanvas, FillRectLeavesRightAndBottomEdgesOut) {
    PixelSurface surface(12, 12);
    ui::win32::GdiCanvas canvas(surface.Dc());
    canvas.BrushColor = kRed;
    // The box is given as left, top, right, bottom, so columns 2 to 5 and rows 3 to 7 are filled.
    // The checks take the first and last filled pixels and their neighbours just outside.
    canvas.FillRect(ui::Rect{2, 3, 6, 8});
    EXPECT_EQ(surface.At(2, 3), kRed);
    EXPECT_EQ(surface.At(5, 7), kRed);
    EXPECT_EQ(surface.At(6, 7), kWhite);
    EXPECT_EQ(surface.At(5, 8), kWhite);
    EXPECT_EQ(surface.At(1, 3), kWhite);

    canvas.BrushClear = true;  // a clear brush fills nothing
    canvas.BrushColor = kBlue;
    canvas.FillRect(ui::Rect{0, 0, 12, 12});
    EXPECT_EQ(surface.At(0, 0), kWhite);
}

TEST(UiCanvas, SystemColoursComeFromTheRunningSystem) {
    PixelSurface surface(4, 4);
    ui::win32::GdiCanvas canvas(surface.Dc());
    canvas.BrushColor = ui::clBtnFace;
    canvas.FillRect(ui::Rect{0, 0, 4, 4});
    // The expected value is asked of the system because the user's theme decides it; a fixed
    // number would fail on a differently coloured desktop.
    EXPECT_EQ(surface.At(1, 1), static_cast<ui::Color>(GetSysColor(COLOR_BTNFACE)));
}

TEST(UiCanvas, LineExcludesItsEndPoint) {
    PixelSurface surface(10, 4);
    ui::win32::GdiCanvas canvas(surface.Dc());
    canvas.PenColor = kBlack;
    canvas.Line(1, 1, 6, 1);
    // From x = 1 to x = 6 the line covers the five pixels 1 to 5. A caller who needs the last
    // pixel has to aim one further.
    for (int x = 1; x < 6; ++x) EXPECT_EQ(surface.At(x, 1), kBlack) << x;
    EXPECT_EQ(surface.At(6, 1), kWhite);
    EXPECT_EQ(surface.At(0, 1), kWhite);

    canvas.PenWidth = 0;  // no pen: nothing at all
    canvas.Line(1, 2, 6, 2);
    EXPECT_EQ(surface.At(3, 2), kWhite);
}

TEST(UiCanvas, PolygonFillsWithBrushAndOutlinesWithPen) {
    PixelSurface surface(20, 20);
    ui::win32::GdiCanvas canvas(surface.Dc());
    canvas.PenColor = kBlack;
    canvas.BrushColor = kBlue;
    // The points are joined in order and the last one back to the first. With a pen the outline
    // runs through the points themselves, so columns and rows 2 and 17 are black.
    canvas.Polygon({{2, 2}, {17, 2}, {17, 17}, {2, 17}});
    EXPECT_EQ(surface.At(2, 2), kBlack);    // outline
    EXPECT_EQ(surface.At(10, 10), kBlue);   // inside
    EXPECT_EQ(surface.At(18, 10), kWhite);  // outside

    // Without a pen the polygon is its filled area alone: the right and bottom edges stay out.
    PixelSurface bare(20, 20);
    ui::win32::GdiCanvas noPen(bare.Dc());
    noPen.PenWidth = 0;
    noPen.BrushColor = kRed;
    noPen.Polygon({{2, 2}, {10, 2}, {10, 10}, {2, 10}});
    EXPECT_EQ(bare.At(2, 2), kRed);
    EXPECT_EQ(bare.At(9, 9), kRed);
    EXPECT_EQ(bare.At(10, 5), kWhite);
    EXPECT_EQ(bare.At(5, 10), kWhite);
}

TEST(UiCanvas, EllipseFillsItsMiddleNotItsCorners) {
    PixelSurface surface(20, 20);
    ui::win32::GdiCanvas canvas(surface.Dc());
    canvas.PenColor = kBlack;
    canvas.BrushColor = kRed;
    canvas.Ellipse(ui::Rect{0, 0, 20, 20});
    EXPECT_EQ(surface.At(10, 10), kRed);
    EXPECT_EQ(surface.At(0, 0), kWhite);
    EXPECT_EQ(surface.At(19, 19), kWhite);
    // The box ends before column and row 20, so the curve touches its left side at x = 0 halfway
    // down, while the corners stay untouched.
    EXPECT_EQ(surface.At(0, 10), kBlack);

    canvas.BrushClear = true;  // a ring only
    canvas.BrushColor = kBlue;
    canvas.Ellipse(ui::Rect{0, 0, 20, 20});
    // The second ellipse lies exactly over the first. The red middle is left from the first call;
    // a brush that still filled would have turned it blue.
    EXPECT_EQ(surface.At(10, 10), kRed);
}

TEST(UiCanvas, TextIsDrawnInsideItsExtentOnly) {
    PixelSurface surface(80, 30);
    ui::win32::GdiCanvas canvas(surface.Dc());
    canvas.TextFont.FontColor = kRed;
    // The size is measured with the same font that draws below; a font changed between the two
    // calls would make the box wrong.
    const ui::Point size = canvas.TextExtent("WWW");
    ASSERT_GT(size.X, 10);
    ASSERT_GT(size.Y, 5);
    canvas.TextOut(5, 5, "WWW");
    int inside = 0, outside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            if (surface.At(x, y) == kWhite) continue;
            // The box is half open like the rectangles: a text 30 wide drawn at 5 owns columns 5
            // to 34, and a coloured pixel in column 35 counts as outside.
            const bool in = x >= 5 && x < 5 + size.X && y >= 5 && y < 5 + size.Y;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    // The background behind the letters stays: text is drawn transparently.
    EXPECT_EQ(surface.At(5, 5 + size.Y - 1), kWhite);
}

TEST(UiCanvas, DrawTextWrapsWithinItsBox) {
    PixelSurface surface(60, 60);
    ui::win32::GdiCanvas canvas(surface.Dc());
    canvas.TextFont.FontColor = kBlack;
    const int lineHeight = canvas.TextExtent("Xy").Y;
    canvas.DrawText("Eins zwei drei vier", ui::Rect{0, 0, 40, 60}, ui::DT_WORDBREAK_);
    // Starting at -1 makes a text that drew nothing fail the first check below, since -1 is not
    // greater than the line height.
    int lowest = -1, rightmost = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (surface.At(x, y) != kWhite) {
                lowest = std::max(lowest, y);
                rightmost = std::max(rightmost, x);
            }
    // The first line takes up rows 0 to lineHeight - 1, so a pixel below row lineHeight can only
    // come from a later line.
    EXPECT_GT(lowest, lineHeight);  // more than one line
    EXPECT_LT(rightmost, 40);
}

ui::Bitmap Picture4x4() {
    // Red with a magenta (transparent) bottom-left corner and one more magenta pixel.
    ui::Bitmap picture;
    picture.Width = picture.Height = 4;
    picture.Pixels.assign(16, kRed);
    // Pixels are stored row by row from the top, at y * Width + x: index 12 is the bottom left
    // corner (0,3) and index 5 the pixel (1,1). The corner matters because its colour is the one
    // left out when drawing transparently.
    picture.Pixels[3 * 4 + 0] = kMagenta;
    picture.Pixels[1 * 4 + 1] = kMagenta;
    return picture;
}

TEST(UiCanvas, DrawBitmapCopiesOrLeavesOutTheTransparentColour) {
    const ui::Bitmap picture = Picture4x4();
    PixelSurface surface(20, 10);
    ui::win32::GdiCanvas canvas(surface.Dc());
    canvas.DrawBitmap(picture, ui::Rect{0, 0, 4, 4}, false);
    // The second copy is shifted by 10 columns, so (11,1) and (10,3) are the picture's two magenta
    // pixels, and the white surface has to show through there.
    canvas.DrawBitmap(picture, ui::Rect{10, 0, 14, 4}, true);
    EXPECT_EQ(surface.At(0, 0), kRed);
    EXPECT_EQ(surface.At(1, 1), kMagenta);
    EXPECT_EQ(surface.At(0, 3), kMagenta);
    EXPECT_EQ(surface.At(10, 0), kRed);
    EXPECT_EQ(surface.At(11, 1), kWhite);
    EXPECT_EQ(surface.At(10, 3), kWhite);
    EXPECT_EQ(surface.At(13, 3), kRed);
}

TEST(UiCanvas, DrawBitmapStretchesToItsBox) {
    const ui::Bitmap picture = Picture4x4();
    PixelSurface surface(10, 10);
    ui::win32::GdiCanvas canvas(surface.Dc());
    // Doubling turns the pixel (1,1) into the block from (2,2) to (3,3). Both ends are checked,
    // because a stretch that mixed neighbouring colours would leave a tinted edge that no longer
    // counts as transparent.
    canvas.DrawBitmap(picture, ui::Rect{0, 0, 8, 8}, true);
    EXPECT_EQ(surface.At(0, 0), kRed);
    EXPECT_EQ(surface.At(2, 2), kWhite);  // the magenta pixel at 1,1, doubled
    EXPECT_EQ(surface.At(3, 3), kWhite);
    EXPECT_EQ(surface.At(7, 7), kRed);
    EXPECT_EQ(surface.At(8, 8), kWhite);
}

TEST(UiCanvas, OriginMovesEveryCall) {
    PixelSurface surface(20, 20);
    ui::win32::GdiCanvas canvas(surface.Dc());
    canvas.SetOrigin(10, 5);
    EXPECT_EQ(canvas.Origin().X, 10);
    canvas.BrushColor = kBlue;
    canvas.FillRect(ui::Rect{0, 0, 2, 2});
    canvas.PenColor = kBlack;
    // The frame takes the pen's colour and not the brush's, which is still blue here. Moved by the
    // origin, its box starts at (10,9), and (11,10) is the first pixel inside.
    canvas.FrameRect(ui::Rect{0, 4, 4, 8});
    EXPECT_EQ(surface.At(0, 0), kWhite);
    EXPECT_EQ(surface.At(10, 5), kBlue);
    EXPECT_EQ(surface.At(11, 6), kBlue);
    EXPECT_EQ(surface.At(10, 9), kBlack);   // frame corner
    EXPECT_EQ(surface.At(11, 10), kWhite);  // frame inside
    // The origin is set and not added to the old one: after this call the square lands at (0,0)
    // and not at (10,5).
    canvas.SetOrigin(0, 0);
    canvas.FillRect(ui::Rect{0, 0, 1, 1});
    EXPECT_EQ(surface.At(0, 0), kBlue);
}

TEST(UiCanvas, EngravedPictureKeepsDarkPartsOnly) {
    ui::Bitmap glyph;
    glyph.Width = glyph.Height = 4;
    glyph.Pixels.assign(16, kMagenta);
    glyph.Pixels[1 * 4 + 1] = kBlack;                  // dark: engraved
    glyph.Pixels[1 * 4 + 2] = ui::Rgb(250, 250, 250);  // light: vanishes
    // The dark pixel (1,1) is expected twice: in the shadow colour at its own place and in the
    // highlight colour one pixel right and down at (2,2), which gives the engraved look.
    const ui::Bitmap engraved = ui::win32::EngravedPicture(glyph);
    const ui::Color shadow = GetSysColor(COLOR_BTNSHADOW);
    const ui::Color highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The background colour is read from the result's bottom left corner, so the test depends only
    // on that corner being background and not on which colour EngravedPicture picks for it.
    const ui::Color clear = engraved.At(0, 3);
    EXPECT_EQ(engraved.At(1, 1), shadow);
    EXPECT_EQ(engraved.At(2, 2), highlight);
    EXPECT_EQ(engraved.At(2, 1), clear);
    EXPECT_EQ(engraved.At(0, 0), clear);
}

}  // namespace
