// The gradient and the effect label on a real GDI memory bitmap: band rows, bevel lines, the
// transparent copy of the rings, the shadow offset, the disabled look, turned text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "UiTestSupport.h"
#include "components/QBGrad.h"
#include "components/QBLabel.h"
#include "ui/Application.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/Win32Backend.h"

namespace {

using uitest::PixelSurface;

// Components are painted through a GdiCanvas into a PixelSurface in memory, and the tests then
// read back what landed there, either at fixed points or as the bounding box that Find returns for
// one colour. The fixture puts the Windows backend and an Application in place before a test
// creates a component, and takes them down afterwards. Surface fills and component colours are
// picked to differ, so that a colour found tells which drawing step left it. Expected bevel and
// disabled colours come from the system at run time and follow the scheme in use.
constexpr ui::Color kWhite = ui::Rgb(255, 255, 255);
constexpr ui::Color kBlack = ui::Rgb(0, 0, 0);
constexpr ui::Color kRed = ui::Rgb(255, 0, 0);
constexpr ui::Color kGrey = ui::Rgb(128, 128, 128);

// The start values lie outside any bitmap: the first match replaces all four, and with no match
// right stays -1. As the edges are inclusive, right - left is one less than the width in pixels.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive; right < 0: empty
    bool Empty() const { return right < 0; }
};

// Scans columns 0 to width - 1 and rows 0 to height - 1 and grows the box around every match. The
// callers compare exact colours, so a pixel blended at a glyph's edge would not count.
Box Find(const PixelSurface& s, int width, int height, const std::function<bool(ui::Color)>& match) {
    Box box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (match(s.At(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The labels measure on the screen, so the Windows backend is installed.
class Components : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = ui::win32::CreateBackend();
        app_ = std::make_unique<ui::Application>(*backend_);
    }
    // The Application was built on *backend_, so it has to go first. The members are declared in
    // the order that gives the same sequence on destruction.
    void TearDown() override {
        app_.reset();
        backend_.reset();
    }
    std::unique_ptr<ui::Backend> backend_;
    std::unique_ptr<ui::Application> app_;
};

TEST_F(Components, VerticalBandsLandOnTheirRows) {
    PixelSurface surface(433, 39);
    ui::win32::GdiCanvas canvas(surface.Dc());
    TQBGradient g(nullptr, "g");
    g.Width = 433;
    g.Height = 39;
    g.SetStartColor(kBlack);
    g.SetEndColor(kWhite);
    g.Paint(canvas);  // through the buffer bitmap
    // Same rule as for row 19 below: trunc((i - 1) * 39/255) is still 0 for i = 7 (234/255) but 1
    // for i = 8 (273/255), so entry 7 is the last to land on row 0. Row 38 ends with i = 255.
    EXPECT_EQ(surface.At(0, 0), g.ColorTable()[7]);
    EXPECT_EQ(surface.At(432, 0), g.ColorTable()[7]);
    EXPECT_EQ(surface.At(200, 38), g.ColorTable()[255]);
    // Row 19 ends with the last entry at trunc((i - 1) * 39/255) = 19: i = 131.
    EXPECT_EQ(surface.At(100, 19), g.ColorTable()[131]);

    // A second paint copies the same picture.
    PixelSurface again(433, 39, RGB(255, 0, 0));
    ui::win32::GdiCanvas second(again.Dc());
    g.Paint(second);
    EXPECT_EQ(again.At(0, 0), g.ColorTable()[7]);
    EXPECT_EQ(again.At(432, 38), g.ColorTable()[255]);
}

TEST_F(Components, RaisedBevelFramesTheGradientThreeDeep) {
    PixelSurface surface(30, 20);
    ui::win32::GdiCanvas canvas(surface.Dc());
    TQBGradient g(nullptr, "g");
    g.Width = 30;
    g.Height = 20;
    // Equal end colours make the inside one solid red, whatever row or table entry a pixel comes
    // from.
    g.SetStartColor(kRed);
    g.SetEndColor(kRed);
    g.SetBevelStyle(TPanelBevel::bvRaised);
    g.SetBevelWidth(3);
    g.Paint(canvas);
    const ui::Color light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    // a counts inwards from the edge: the right lines are columns 29, 28 and 27, the bottom ones
    // rows 19, 18 and 17. The inside therefore starts at (3, 3) and ends at (26, 16), the two
    // points checked last.
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(surface.At(10, a), light) << a;           // top
        EXPECT_EQ(surface.At(a, 10), light) << a;           // left
        EXPECT_EQ(surface.At(29 - a, 10), dark) << a;       // right
        EXPECT_EQ(surface.At(10, 19 - a), dark) << a;       // bottom
    }
    EXPECT_EQ(surface.At(0, 0), light);
    EXPECT_EQ(surface.At(29, 19), dark);
    EXPECT_EQ(surface.At(3, 3), kRed);
    EXPECT_EQ(surface.At(26, 16), kRed);
}

TEST_F(Components, RingsAreCopiedWithTheirSurroundingsLeftOut) {
    PixelSurface surface(40, 20, RGB(0, 0, 255));
    ui::win32::GdiCanvas canvas(surface.Dc());
    TQBGradient g(nullptr, "g");
    g.Width = 40;
    g.Height = 20;
    g.SetStyle(TGradStyle::gsEllipse);
    g.SetStartColor(kRed);
    g.SetEndColor(kRed);
    g.Paint(canvas);
    EXPECT_EQ(surface.At(0, 0), ui::Rgb(0, 0, 255));    // silver around the rings: left out
    EXPECT_EQ(surface.At(39, 10), ui::Rgb(0, 0, 255));  // the last column is not copied
    EXPECT_EQ(surface.At(20, 10), kRed);

    // Eight pixels wide: no ring, the control shows what lies behind it.
    PixelSurface narrow(8, 20, RGB(0, 0, 255));
    ui::win32::GdiCanvas narrowCanvas(narrow.Dc());
    // The same gradient is painted again after its 40 pixel picture, so a stale copy of that would
    // also be caught.
    g.Width = 8;
    g.Paint(narrowCanvas);
    // The match is turned round: it looks for anything but the blue fill, and one stray pixel is
    // enough to fail.
    EXPECT_TRUE(Find(narrow, 8, 20, [](ui::Color c) { return c != ui::Rgb(0, 0, 255); }).Empty());
}

TQBLabel& Configure(TQBLabel& label, int height) {
    label.SetFont(ui::Font{"Arial", height, true, kBlack});
    label.SetTransparent(true);
    label.SetCaption("IH");
    return label;
}

TEST_F(Components, ShadowLiesOnePixelRightAndDown) {
    PixelSurface surface(60, 40);
    ui::win32::GdiCanvas canvas(surface.Dc());
    TQBLabel label(nullptr, "l");
    Configure(label, 24);
    label.SetShowShadow(true);
    label.SetShadowColor(kRed);
    label.Paint(canvas);
    const Box text = Find(surface, 60, 40, [](ui::Color c) { return c == kBlack; });
    const Box shadow = Find(surface, 60, 40, [](ui::Color c) { return c == kRed; });
    ASSERT_FALSE(text.Empty());
    ASSERT_FALSE(shadow.Empty());
    // Only the sides where the shadow sticks out are compared; on the other two the text can cover
    // it. With the text ending in column 20, the shadow must end in column 21.
    EXPECT_EQ(shadow.right, text.right + 1);
    EXPECT_EQ(shadow.bottom, text.bottom + 1);

    // Top right: the shadow moves to the left of the text.
    PixelSurface left(60, 40);
    ui::win32::GdiCanvas leftCanvas(left.Dc());
    label.SetHighlightPos(THighLightPos::hpTopRight);
    label.Paint(leftCanvas);
    const Box text2 = Find(left, 60, 40, [](ui::Color c) { return c == kBlack; });
    const Box shadow2 = Find(left, 60, 40, [](ui::Color c) { return c == kRed; });
    EXPECT_EQ(shadow2.left, text2.left - 1);
    EXPECT_EQ(shadow2.bottom, text2.bottom + 1);
}

TEST_F(Components, DisabledLabelIsEngraved) {
    // On blue, the search for the highlight colour finds drawn pixels only, even in schemes where
    // that colour is white.
    PixelSurface surface(60, 40, RGB(0, 0, 255));
    ui::win32::GdiCanvas canvas(surface.Dc());
    TQBLabel label(nullptr, "l");
    Configure(label, 24);
    label.SetShowShadow(true);
    label.SetShadowColor(kRed);
    label.Enabled = false;
    label.Paint(canvas);
    const ui::Color light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    const Box top = Find(surface, 60, 40, [&](ui::Color c) { return c == dark; });
    const Box below = Find(surface, 60, 40, [&](ui::Color c) { return c == light; });
    ASSERT_FALSE(top.Empty());
    ASSERT_FALSE(below.Empty());
    EXPECT_EQ(below.right, top.right + 1);
    EXPECT_EQ(below.bottom, top.bottom + 1);
    // The shadow is switched on in red, yet the disabled look must replace both it and the black
    // text.
    EXPECT_TRUE(Find(surface, 60, 40, [](ui::Color c) { return c == kRed || c == kBlack; }).Empty());
}

TEST_F(Components, RasterFaceRefusesToTurn) {
    TQBLabel raster(nullptr, "r");
    raster.SetFont(ui::Font{"MS Sans Serif", 11});
    // Wine without its own raster fonts (Debian's fonts-wine) maps every face to an outline one.
    if (raster.TrueTypeFont()) GTEST_SKIP() << "no raster face installed on this system";
    raster.SetDirection(TTextDirection::tdDown);
    // The refusal is silent: the setter returns normally and only Direction() shows that nothing
    // changed.
    EXPECT_EQ(raster.Direction(), TTextDirection::tdRight);
}

TEST_F(Components, TrueTypeTextTurnsDown) {
    TQBLabel label(nullptr, "l");
    Configure(label, 24);
    // Four letters make the line clearly longer than it is high, which the size checks and the
    // final ratio depend on.
    label.SetCaption("IHHH");
    // A raster face would stay at tdRight, and the checks after the turn would mean nothing.
    ASSERT_TRUE(label.TrueTypeFont());
    ASSERT_GT(label.Width, label.Height);
    label.SetDirection(TTextDirection::tdDown);
    ASSERT_EQ(label.Direction(), TTextDirection::tdDown);
    ASSERT_GT(label.Height, label.Width);  // exchanged by the automatic size
    // Sized only now, because the turn has exchanged Width and Height.
    PixelSurface surface(label.Width, label.Height);
    ui::win32::GdiCanvas canvas(surface.Dc());
    label.Paint(canvas);
    const Box text = Find(surface, label.Width, label.Height, [](ui::Color c) { return c == kBlack; });
    ASSERT_FALSE(text.Empty());
    EXPECT_GT(text.bottom - text.top, 2 * (text.right - text.left));  // runs down, not across
}

TEST_F(Components, SingleBevelOfTheLabel) {
    PixelSurface surface(30, 20);
    ui::win32::GdiCanvas canvas(surface.Dc());
    TQBLabel label(nullptr, "l");
    // Switched off before the size is set, so that the automatic size does not replace 30 by 20.
    label.SetAutoSize(false);
    label.Width = 30;
    label.Height = 20;
    label.SetBevelStyle(TLabelBevel::bvSingle);
    label.Paint(canvas);
    ui::Color light, dark;
    GetBevelColors(ui::clBtnFace, light, dark);
    // Two rings, each one pixel wide. The outer one is dark at the top and left and light at the
    // bottom and right; the inner one, at columns 1 and 28 and rows 1 and 18, is black and silver
    // in the same arrangement.
    EXPECT_EQ(surface.At(10, 0), dark);
    EXPECT_EQ(surface.At(0, 10), dark);
    EXPECT_EQ(surface.At(10, 1), kBlack);
    EXPECT_EQ(surface.At(1, 10), kBlack);
    EXPECT_EQ(surface.At(10, 19), light);
    EXPECT_EQ(surface.At(29, 10), light);
    EXPECT_EQ(surface.At(10, 18), ui::clSilver);
    EXPECT_EQ(surface.At(28, 10), ui::clSilver);
    EXPECT_EQ(surface.At(10, 10), ui::ColorToRgb(ui::clBtnFace));
}

}  // namespace

namespace {

TEST_F(Components, LongPathIsShortenedToTheWidthWithRealText) {
    PixelSurface surface(200, 20);
    ui::win32::GdiCanvas canvas(surface.Dc());
    TQBLabel label(nullptr, "l");
    label.SetAutoSize(false);
    label.Width = 200;
    label.Height = 20;
    label.SetFont(ui::Font{"Arial", 13, true, kBlack});
    label.SetTransparent(true);
    label.SetStyle(TLabelStyle::lsPath);
    // The literal is split after \xDC because a hex escape takes in every hex digit that follows,
    // and the b and e of the next word are hex digits.
    label.Caption = "C:\\Programme\\Größere Anwendungen\\\xDC" "bersicht der Dateien\\Kassenbuch.exe";
    label.Paint(canvas);
    const Box text = Find(surface, 200, 20, [](ui::Color c) { return c == kBlack; });
    ASSERT_FALSE(text.Empty());
    EXPECT_LT(text.right, 190);  // fits the width less 10 pixels
    const std::string shown = label.GetLabelText(canvas);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix:
    // the drive stays and the dots stand for the folders left out. The file name, 14 characters
    // long, must survive whole at the end.
    EXPECT_EQ(shown.rfind("C:\\...\\", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 14), "Kassenbuch.exe");
}

}  // namespace
