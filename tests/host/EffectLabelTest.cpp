// The effect label on the recording canvas (text model: (Height + 1) / 2 pixels a character):
// colour conversions, presets, measuring and fitting, the shift table, path shortening, links.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "components/QBLabel.h"
#include "ResourceIds.h"
#include "platform/sim/SimMachine.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"
#include "ui/headless/RecordingCanvas.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using ui::Rgb;
using ui::headless::RecordingCanvas;

namespace {

// The height sets the width of the text too: 11 pixels give (11 + 1) / 2 = 6 pixels a character,
// 10 give 5 by integer division. The sizes expected below rest on these two figures.
ui::Font Arial(int height) { return ui::Font{"Arial", height, false, ui::clBlack}; }

// A new canvas for each call, so the list holds the calls of this one paint and nothing from an
// earlier one. Painting can also change the label, as with a caption that was assigned directly.
std::vector<std::string> Painted(TQBLabel& label) {
    RecordingCanvas canvas;
    label.Paint(canvas);
    return canvas.Calls();
}

}  // namespace

TEST(QBLabelColours, HlsOfGreysAndPureColours) {
    // The columns run hue, luminance, saturation, in the order of the function's arguments. For 1,
    // 0.5, 0.5 the luminance is (1 + 0.5) / 2 = 0.75 and the saturation 0.5 / (2 - 1.5) = 1. Greys
    // have no hue of their own and are expected to give 0 for hue and saturation.
    const struct {
        double r, g, b, h, l, s;
    } cases[] = {
        {0.5, 0.5, 0.5, 0, 0.5, 0},     {0, 0, 0, 0, 0, 0},          {1, 1, 1, 0, 1, 0},
        {1, 0, 0, 0, 0.5, 1},           {0, 1, 0, 1.0 / 3, 0.5, 1},  {0, 0, 1, 2.0 / 3, 0.5, 1},
        {1, 0.5, 0.5, 0, 0.75, 1},      {0, 0.25, 0.25, 0.5, 0.125, 1},
    };
    for (const auto& c : cases) {
        double h, l, s;
        RGB2HLS(c.r, c.g, c.b, h, l, s);
        EXPECT_NEAR(h, c.h, 1e-9) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(l, c.l, 1e-9);
        EXPECT_NEAR(s, c.s, 1e-9);
        double r, g, b;
        // The way back starts from the table's values, not from the results above, so an error in
        // one direction cannot cancel out an error in the other.
        HLS2RGB(c.h, c.l, c.s, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-9) << c.h << " " << c.l << " " << c.s;
        EXPECT_NEAR(g, c.g, 1e-9);
        EXPECT_NEAR(b, c.b, 1e-9);
    }
    double r, g, b;
    // This goes one way only: the table expects red to convert to hue 0, so hue 1 would not
    // survive a round trip.
    HLS2RGB(1.0, 0.5, 1.0, r, g, b);  // hue 1 is red too
    EXPECT_NEAR(r, 1.0, 1e-9);
    EXPECT_NEAR(g, 0.0, 1e-9);
}

TEST(QBLabelColours, OutOfRangeComponentsNameTheirChannel) {
    // Each case puts one component outside 0 to 1 and leaves the others valid, so the channel
    // named in the message can only come from that component. Both ends of the range are covered.
    const struct {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[] { double h, l, s; RGB2HLS(1.5, 0, 0, h, l, s); }, "RGB2HLS: 0 <= Red value <= 1 required"},
        {[] { double h, l, s; RGB2HLS(0, -0.1, 0, h, l, s); }, "RGB2HLS: 0 <= Green value <= 1 required"},
        {[] { double h, l, s; RGB2HLS(0, 0, 2, h, l, s); }, "RGB2HLS: 0 <= Blue value <= 1 required"},
        {[] { double r, g, b; HLS2RGB(1.01, 0, 0, r, g, b); }, "HLS2RGB: 0 <= Hue value <= 1 required"},
        {[] { double r, g, b; HLS2RGB(0, 2, 0, r, g, b); }, "HLS2RGB: 0 <= Luminance value <= 1 required"},
        {[] { double r, g, b; HLS2RGB(0, 0, -1, r, g, b); }, "HLS2RGB: 0 <= Saturation value <= 1 required"},
    };
    for (const auto& c : cases) {
        // A call that returns normally reaches ADD_FAILURE, and an exception of another type
        // passes this catch and fails the test.
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EColorConv& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST(QBLabelColours, BevelColoursOfTheButtonFace) {
    // 212,208,200: light halfway to white, halves to the even neighbour; dark by the HLS model
    // with the luminance times 0.6 (worked out independently with Python's colorsys).
    ui::Color light, dark;
    // Dark, worked through on a scale of 255: luminance (212 + 200) / 2 = 206, times 0.6 is 123.6;
    // saturation 12 / 98 = 0.122. The largest channel is 123.6 x 1.122 = 138.7, the smallest 123.6
    // x 0.878 = 108.5, and green lies two thirds of the way up between them at 128.6.
    GetBevelColors(ui::clBtnFace, light, dark);
    EXPECT_EQ(light, Rgb(233, 231, 227));
    EXPECT_EQ(dark, Rgb(139, 129, 108));
}

TEST(QBLabel, NewLabelAndPresets) {
    TQBLabel label(nullptr, "l");
    EXPECT_EQ(label.Width, 65);
    EXPECT_EQ(label.Height, 17);
    EXPECT_TRUE(label.AutoSize());
    EXPECT_EQ(label.Style(), TLabelStyle::lsCustom);
    EXPECT_EQ(label.Color(), ui::clBtnFace);
    EXPECT_EQ(label.HoverFontColor(), label.ControlFont.FontColor);

    // Red has to be set before the preset: the link preset takes the label's current colour as its
    // hover colour, and a colour other than the default shows that it was really taken over.
    label.SetColor(ui::clRed);
    label.SetStyle(TLabelStyle::lsLink);
    EXPECT_EQ(label.ControlFont.FontColor, ui::clNavy);
    EXPECT_EQ(label.HoverColor(), ui::clRed);  // the current colour
    EXPECT_EQ(label.HoverFontColor(), ui::clBlue);
    EXPECT_TRUE(label.LinkActive());
    EXPECT_FALSE(label.ShowAccelChar());

    // The presets are applied one after another to the same label, so each step also checks that
    // settings of the one before are undone: here the link and the red background, below the
    // shadow.
    label.SetStyle(TLabelStyle::ls3DText);
    EXPECT_TRUE(label.ShowHighlight());
    EXPECT_TRUE(label.ShowShadow());
    EXPECT_FALSE(label.LinkActive());
    EXPECT_EQ(label.Color(), ui::clBtnFace);

    label.SetStyle(TLabelStyle::lsPath);
    EXPECT_TRUE(label.ShortenFilenames());
    EXPECT_FALSE(label.ShowShadow());

    label.SetStyle(TLabelStyle::lsWindow);
    EXPECT_EQ(label.BevelStyle(), TLabelBevel::bvSingle);
    EXPECT_EQ(label.BorderWidth(), 2);
    EXPECT_EQ(label.Color(), ui::clWindow);
    EXPECT_EQ(label.Layout(), TTextLayout::tlCenter);

    // BorderWidth and the link settings keep the preset; look properties make it custom.
    label.SetBorderWidth(3);
    label.SetLinkedAdress("x");
    EXPECT_EQ(label.Style(), TLabelStyle::lsWindow);
    // The starting point is the 3D preset, which has its shadow on, so switching the shadow off is
    // a real change.
    const std::vector<std::function<void(TQBLabel&)>> looks = {
        [](TQBLabel& l) { l.SetShadowColor(ui::clRed); },
        [](TQBLabel& l) { l.SetHighlightColor(ui::clRed); },
        [](TQBLabel& l) { l.SetTransparent(true); },
        [](TQBLabel& l) { l.SetShowShadow(false); },
        [](TQBLabel& l) { l.SetShadowOffset(3); },
        [](TQBLabel& l) { l.SetHoverColor(ui::clRed); },
    };
    for (size_t i = 0; i < looks.size(); ++i) {
        // A new label for each setter: once one of them has made the style custom, the next could
        // no longer show that it does so too.
        TQBLabel l(nullptr, "l");
        l.SetStyle(TLabelStyle::ls3DText);
        looks[i](l);
        EXPECT_EQ(l.Style(), TLabelStyle::lsCustom) << i;
    }
}

TEST(QBLabel, AutoSizeAndAutoFontSizeExcludeEachOther) {
    TQBLabel label(nullptr, "l");
    // A new label starts with AutoSize on, so this first switch already has something to turn off.
    label.SetAutoFontSize(true);
    EXPECT_FALSE(label.AutoSize());
    label.SetAutoSize(true);
    EXPECT_FALSE(label.AutoFontSize());
    EXPECT_TRUE(label.AutoSize());
}

TEST(QBLabel, AutoSizeMeasuresTextAndEffects) {
    TQBLabel label(nullptr, "l");
    // "Hallo" is then 5 x 6 = 30 pixels wide and one line of 11 high.
    label.SetFont(Arial(11));  // six pixels a character
    label.SetCaption("Hallo");
    EXPECT_EQ(label.Width, 30);
    EXPECT_EQ(label.Height, 11);
    label.SetShowShadow(true);
    label.SetBevelStyle(TLabelBevel::bvSingle);
    // The bounds of 6 are added once to each dimension, not once per side: 30 + 6 = 36 and 11 + 6
    // = 17.
    label.SetBevelWidth(2);  // bounds: 1 shadow + 2 x 2 bevel + 1 single line
    EXPECT_EQ(label.Width, 36);
    EXPECT_EQ(label.Height, 17);

    // An empty caption and a lone "&" keep one line's height.
    TQBLabel empty(nullptr, "e");
    empty.SetFont(Arial(11));
    // One character first gives the label a width of 6, so the check after the empty caption shows
    // that it does not collapse to zero.
    empty.SetCaption("x");
    empty.SetCaption("");
    EXPECT_EQ(empty.Height, 11);
    EXPECT_EQ(empty.Width, 6);
    empty.SetCaption("&");
    EXPECT_EQ(empty.Height, 11);

    // Captions assigned directly are noticed at the next paint.
    label.Caption = "Hallo Welt";
    // The assignment alone bypasses SetCaption, so the paint has to do the measuring: 10 x 6 for
    // the text plus the 6 of the effects still set.
    Painted(label);
    EXPECT_EQ(label.Width, 66);

    // Nothing moves while the label is read from a form.
    TQBLabel loading(nullptr, "x");
    // Between BeginLoading and Loaded the label keeps its initial width of 65. Loaded then does
    // the measuring that was held back: 10 characters at 6 pixels.
    loading.BeginLoading();
    loading.SetCaption("Lang genug");
    EXPECT_EQ(loading.Width, 65);
    loading.Loaded();
    EXPECT_EQ(loading.Width, 60);
}

TEST(QBLabel, FontFitsTheWidthWithinItsLimits) {
    // The caption has ten characters. At 96 pixels an inch, 14 points are 19 pixels high, so 10 a
    // character and exactly 100 wide; 13 points are 17 high and 90 wide. At 6 points the text is 8
    // high and still 40 wide, more than the 30 available.
    const struct {
        int width, maxSize, points;
    } cases[] = {
        {100, 72, 14},  // grows from 8 points to the first size that reaches the width
        {100, 12, 12},  // up to MaxFontSize
        {30, 72, 6},    // shrinks, but not below 6 points, even when still too wide
        {60, 72, 8},    // fits already
    };
    for (const auto& c : cases) {
        TQBLabel label(nullptr, "l");
        label.SetFont(Arial(11));  // 8 points
        // This comes before the width and the caption: with AutoSize still on, setting the caption
        // would replace the width of the case with the width of the text. Auto font size is
        // switched on last, when everything the fit depends on is in place.
        label.SetAutoSize(false);
        label.Width = c.width;
        label.SetCaption("Abcdefghij");
        label.SetMaxFontSize(c.maxSize);
        label.SetAutoFontSize(true);
        EXPECT_EQ(ui::FontPoints(label.ControlFont), c.points) << c.width << " " << c.maxSize;
    }
    // A lower bound shrinks a font that is now too large.
    TQBLabel label(nullptr, "l");
    label.SetAutoSize(false);
    // 14 points would be wider than the space: the growing fit stops at 13, the largest that fits.
    label.Width = 95;
    label.SetCaption("Abcdefghij");
    label.SetFont(Arial(11));
    label.SetAutoFontSize(true);
    // Asserted because the step below proves nothing unless the font is larger than the new
    // maximum of 10.
    ASSERT_EQ(ui::FontPoints(label.ControlFont), 13);
    label.SetMaxFontSize(10);
    EXPECT_EQ(ui::FontPoints(label.ControlFont), 10);
}

// The placement of the text: label 100 x 40, "Abc" in a 10 pixel font: 15 x 10.
TEST(QBLabel, ShiftTable) {
    struct Case {
        const char* name;
        // Runs after the common setup, so a case can override it and needs to state only what
        // differs.
        std::function<void(TQBLabel&)> set;
        std::vector<std::string> calls;  // text calls, without the font
    };
    // The ending shared by text drawn in the unturned font; the loop below uses it to shorten the
    // recorded calls.
    const std::string f = " font=Arial/10";
    const std::vector<Case> cases = {
        {"left top", [](TQBLabel&) {}, {"DrawText 0,0,15,10 'Abc' flags=EXPANDTABS"}},
        {"right", [](TQBLabel& l) { l.SetAlignment(TAlignment::taRightJustify); },
         {"DrawText 83,0,98,10 'Abc' flags=RIGHT|EXPANDTABS"}},
        {"centre centre",
         [](TQBLabel& l) {
             // Half of what is left over on each axis: (100 - 15) / 2 = 42, rounded down, and (40
             // - 10) / 2 = 15. Right alignment above keeps 2 pixels free at the edge instead: 100
             // - 15 - 2 = 83.
             l.SetAlignment(TAlignment::taCenter);
             l.SetLayout(TTextLayout::tlCenter);
         },
         {"DrawText 42,15,57,25 'Abc' flags=CENTER|EXPANDTABS"}},
        {"bottom with border",
         [](TQBLabel& l) {
             // The border counts on both axes: 2 from the left, and 40 - 10 - 2 = 28 from the top.
             l.SetLayout(TTextLayout::tlBottom);
             l.SetBorderWidth(2);
         },
         {"DrawText 2,28,17,38 'Abc' flags=EXPANDTABS"}},
        {"lowered bevel centred",
         [](TQBLabel& l) {
             // The bevel moves the text 2 pixels in from the left. Vertically it takes the same
             // from top and bottom, so the centre stays at 15.
             l.SetBevelStyle(TLabelBevel::bvLowered);
             l.SetBevelWidth(2);
             l.SetLayout(TTextLayout::tlCenter);
         },
         {"DrawText 2,15,17,25 'Abc' flags=EXPANDTABS"}},
        {"single bevel", [](TQBLabel& l) { l.SetBevelStyle(TLabelBevel::bvSingle); },
         {"DrawText 2,2,17,12 'Abc' flags=EXPANDTABS"}},
        {"shadow", [](TQBLabel& l) { l.SetShowShadow(true); },
         {"DrawText 1,1,16,11 'Abc' flags=EXPANDTABS font=Arial/10 color=#808080",
          "DrawText 0,0,15,10 'Abc' flags=EXPANDTABS"}},
        {"shadow top right",
         [](TQBLabel& l) {
             // The shadow falls opposite the highlight position, here to the lower left. The text
             // moves one pixel right to make room for it, so nothing is drawn at a negative
             // position. The shadow is drawn first and the text covers it.
             l.SetShowShadow(true);
             l.SetHighlightPos(THighLightPos::hpTopRight);
         },
         {"DrawText 0,1,15,11 'Abc' flags=EXPANDTABS font=Arial/10 color=#808080",
          "DrawText 1,0,16,10 'Abc' flags=EXPANDTABS"}},
        {"highlight", [](TQBLabel& l) { l.SetShowHighlight(true); },
         {"DrawText 0,0,15,10 'Abc' flags=EXPANDTABS font=Arial/10 color=#FFFFFF",
          "DrawText 1,1,16,11 'Abc' flags=EXPANDTABS"}},
        {"highlight top right",
         [](TQBLabel& l) {
             // With a highlight it is the text that gives way: the white copy takes the upper
             // right position and the text moves down by one.
             l.SetShowHighlight(true);
             l.SetHighlightPos(THighLightPos::hpTopRight);
         },
         {"DrawText 1,0,16,10 'Abc' flags=EXPANDTABS font=Arial/10 color=#FFFFFF",
          "DrawText 0,1,15,11 'Abc' flags=EXPANDTABS"}},
        {"no accel char", [](TQBLabel& l) { l.SetShowAccelChar(false); },
         {"DrawText 0,0,15,10 'Abc' flags=NOPREFIX|EXPANDTABS"}},
        {"left, turned 180", [](TQBLabel& l) { l.SetDirection(TTextDirection::tdLeft); },
         {"TextOut 98,40 'Abc' font=Arial/10/angle=1800 color=#000000"}},
        {"down, turned 270", [](TQBLabel& l) { l.SetDirection(TTextDirection::tdDown); },
         {"TextOut 98,0 'Abc' font=Arial/10/angle=2700 color=#000000"}},
        {"up, turned 90", [](TQBLabel& l) { l.SetDirection(TTextDirection::tdUp); },
         {"TextOut 0,38 'Abc' font=Arial/10/angle=900 color=#000000"}},
        {"disabled",
         [](TQBLabel& l) {
             // A disabled label draws a white copy where the shadow would be and grey text over
             // it. The positions are those of the shadow case; only the colours change.
             l.SetShowShadow(true);
             l.Enabled = false;
         },
         {"DrawText 1,1,16,11 'Abc' flags=EXPANDTABS font=Arial/10 color=#FFFFFF",
          "DrawText 0,0,15,10 'Abc' flags=EXPANDTABS font=Arial/10 color=#808080"}},
    };
    for (const Case& c : cases) {
        TQBLabel label(nullptr, "l");
        label.SetFont(Arial(10));
        label.SetAutoSize(false);
        label.Width = 100;
        label.Height = 40;
        label.SetTransparent(true);
        label.SetCaption("Abc");
        c.set(label);
        std::vector<std::string> texts;
        for (const std::string& call : Painted(label)) {
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test. It drops fills and bevel lines, which another test checks.
            if (call.rfind("DrawText", 0) != 0 && call.rfind("TextOut", 0) != 0) continue;
            // The text's own colour (black) is left out of the expectations.
            const std::string black = f + " color=#000000";
            std::string shown = call;
            // The whole ending must match. A turned font has its angle between the font and the
            // colour, and shadows have another colour, so those calls stay complete and their
            // expectations spell everything out.
            if (shown.size() > black.size() && shown.compare(shown.size() - black.size(), black.size(), black) == 0)
                shown.resize(shown.size() - black.size());
            texts.push_back(shown);
        }
        // Order and number count as well: a shadow drawn after its text, or an extra text call,
        // fails the case.
        EXPECT_THAT(texts, ElementsAreArray(c.calls)) << c.name;
    }
}

TEST(QBLabel, TurnedTextNeedsATrueTypeFace) {
    TQBLabel label(nullptr, "l");
    label.SetCaption("Abc");
    // Switched on beforehand so that the successful turn further down has a word wrap to clear.
    label.SetWordWrap(true);
    label.SetDirection(TTextDirection::tdDown);  // no font change yet: not known as TrueType
    EXPECT_EQ(label.Direction(), TTextDirection::tdRight);
    label.SetFont(ui::Font{"MS Sans Serif", 11});  // a raster face
    label.SetDirection(TTextDirection::tdDown);
    EXPECT_EQ(label.Direction(), TTextDirection::tdRight);

    label.SetFont(Arial(10));
    // Asserted because with any other face the turn would be refused again and the checks below
    // would have no meaning.
    ASSERT_TRUE(label.TrueTypeFont());
    // Taken before the turn, since the label resizes itself during SetDirection.
    const int width = label.Width, height = label.Height;
    label.SetDirection(TTextDirection::tdDown);
    EXPECT_EQ(label.Direction(), TTextDirection::tdDown);
    EXPECT_FALSE(label.WordWrap());
    EXPECT_EQ(label.Width, height);  // auto-sized: width and height exchanged
    EXPECT_EQ(label.Height, width);
    // A turned label also refuses word wrap afterwards; the turn does not merely clear it once.
    label.SetWordWrap(true);
    EXPECT_FALSE(label.WordWrap());
}

TEST(QBLabel, BackgroundBevelAndHover) {
    TQBLabel label(nullptr, "l");
    label.SetFont(Arial(10));
    label.SetAutoSize(false);
    label.Width = 20;
    label.Height = 10;
    label.SetBevelStyle(TLabelBevel::bvSingle);
    const auto calls = Painted(label);
    // One fill and eight bevel lines. The assertion has to stop the test here, because a shorter
    // list would make end() - 8 below point before its start. Calls between the fill and the bevel
    // are left open.
    ASSERT_GE(calls.size(), 9u);
    EXPECT_EQ(calls.front(), "FillRect 0,0,20,10 brush=#D4D0C8");
    // Dark and black at the top and left, light and silver at the bottom and right.
    EXPECT_THAT(std::vector<std::string>(calls.end() - 8, calls.end()),
                ElementsAre("Line 19,0 0,0 pen=#8B816C", "Line 0,0 0,9 pen=#8B816C",
                            "Line 18,1 1,1 pen=#000000", "Line 1,1 1,8 pen=#000000",
                            "Line 0,9 19,9 pen=#E9E7E3", "Line 19,9 19,0 pen=#E9E7E3",
                            "Line 1,8 18,8 pen=#C0C0C0", "Line 18,8 18,1 pen=#C0C0C0"));

    // Transparent: no fill; a hovered link with its own hover colour fills with that.
    TQBLabel link(nullptr, "k");
    // The label stays auto-sized, so "Web" gives 3 x 5 = 15 by 10, the rectangle filled further
    // down.
    link.SetFont(Arial(10));
    link.SetCaption("Web");
    link.SetStyle(TLabelStyle::lsLink);
    link.SetTransparent(true);
    // The single call is the text: without hovering, a transparent label paints no background.
    EXPECT_EQ(Painted(link).size(), 1u);
    // The link stays active after this change of look, as the hand cursor and the underlined blue
    // text below show.
    link.SetHoverColor(ui::clWhite);
    link.MouseEnter();
    EXPECT_TRUE(link.Hovering());
    EXPECT_EQ(link.Cursor, crLinkHand);
    EXPECT_THAT(Painted(link), ElementsAre("FillRect 0,0,15,10 brush=#FFFFFF",
                                           "DrawText 0,0,15,10 'Web' flags=NOPREFIX|EXPANDTABS "
                                           "font=Arial/10/underline color=#0000FF"));
    link.MouseLeave();
    EXPECT_FALSE(link.Hovering());
    EXPECT_EQ(link.Cursor, crDefault);
}

TEST(QBLabel, EveryLabelRegistersTheLinkCursor) {
    // Backend and application come before the label, because creating the label is what registers
    // the cursor with them. The label is also destroyed first.
    ui::headless::HeadlessBackend backend;
    ui::Application app(backend);
    TQBLabel label(nullptr, "l");
    // Checked before the link style is set: a plain label registers the cursor too, though it
    // shows the default one itself.
    EXPECT_EQ(backend.ScreenCursors.at(crLinkHand), IDC_LINKHAND);
    EXPECT_EQ(label.ScreenCursor(), crDefault);
    label.SetStyle(TLabelStyle::lsLink);
    label.MouseEnter();
    EXPECT_EQ(label.ScreenCursor(), crLinkHand);
}

TEST(QBLabel, ClickOpensTheBuiltAddress) {
    auto machine = platform::sim::SimMachine::CreateDefault();
    // Makes this machine the current one, so that opening an address is recorded there. Declared
    // after the machine, the scope is gone before the machine it refers to.
    platform::ScopedMachine scope{*machine};
    const struct {
        TLinkType type;
        const char* address;
        const char* opened;  // nullptr: nothing opened
    } cases[] = {
        {TLinkType::ltWWW, "http://example.org/", "http://example.org/"},
        {TLinkType::ltEMail, "info@example.org", "mailto:info@example.org"},
        {TLinkType::ltNews, "de.comp.os", "news:de.comp.os"},
        {TLinkType::ltNone, "http://example.org/", nullptr},
        {TLinkType::ltWWW, "", nullptr},
    };
    for (const auto& c : cases) {
        // The list of opened addresses grows over all cases, so each one compares with the count
        // at its own start.
        const size_t before = machine->Opened().size();
        TQBLabel label(nullptr, "l");
        label.SetStyle(TLabelStyle::lsLink);
        label.SetLinkType(c.type);
        label.SetLinkedAdress(c.address);
        std::vector<std::string> events;
        // The handlers note their order: the click event comes before the link event. With no link
        // type or an empty address the click still arrives, but the link event does not.
        label.OnClick = [&] { events.push_back("click"); };
        label.OnExecuteLink = [&] { events.push_back("link"); };
        ASSERT_TRUE(ui::Click(label));  // the toolkit's click reaches the label's own
        if (c.opened) {
            EXPECT_THAT(events, ElementsAre("click", "link"));
            // Asserted, since back() on an empty list would be undefined.
            ASSERT_EQ(machine->Opened().size(), before + 1);
            EXPECT_EQ(machine->Opened().back().file, c.opened);
        } else {
            EXPECT_THAT(events, ElementsAre("click"));
            EXPECT_EQ(machine->Opened().size(), before);
        }
    }
}

TEST(QBLabel, PathsShortenToTheWidthAndTheCaptionStays) {
    RecordingCanvas canvas;
    canvas.TextFont = ui::Font{"Arial", 11};  // six pixels a character
    // Folders give way from the left. At 180 the "..." replaces two of them: 26 characters, 156
    // pixels; replacing only the first would leave 264. At 80 the drive goes as well, and at 40
    // the file name stays whole although it needs 54. Server and share are kept like a drive: 31
    // characters, 186 pixels. The literals are split after \xDC because the "be" that follows
    // would be read as further hex digits.
    const struct {
        const char* path;
        int width;
        const char* shown;
    } cases[] = {
        {"C:\\Kurz.txt", 100, "C:\\Kurz.txt"},
        {"C:\\Programme\\Größere Anwendung\\\xDC" "bersicht\\Datei.txt", 180,
         "C:\\...\\\xDC" "bersicht\\Datei.txt"},
        {"C:\\Programme\\Größere Anwendung\\\xDC" "bersicht\\Datei.txt", 100, "C:\\...\\Datei.txt"},
        {"C:\\Programme\\Größere Anwendung\\\xDC" "bersicht\\Datei.txt", 80, "...\\Datei.txt"},
        {"C:\\Programme\\Größere Anwendung\\\xDC" "bersicht\\Datei.txt", 40, "Datei.txt"},
        {"\\\\server\\freigabe\\Ordner\\Tiefer\\Datei.txt", 190, "\\\\server\\freigabe\\...\\Datei.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(MinimizeName(c.path, canvas, c.width), c.shown) << c.path;

    TQBLabel label(nullptr, "l");
    label.SetFont(ui::Font{"Arial", 11});
    // With auto-sizing on, the label would grow to fit the path and nothing would need shortening.
    label.SetAutoSize(false);
    label.Width = 190;  // 180 for the text
    label.SetStyle(TLabelStyle::lsPath);
    label.Caption = cases[1].path;
    // Only the drawn text is shortened, and it is drawn without access keys, so an "&" in a path
    // appears as it is.
    EXPECT_THAT(Painted(label), testing::Contains(testing::HasSubstr(
                                    std::string("'") + cases[1].shown + "' flags=NOPREFIX")));
    EXPECT_EQ(label.Caption, cases[1].path);
}

TEST(QBLabel, AccessKeyFocusesTheNamedControl) {
    // The form comes first and so outlives the controls created on it.
    ui::Form form("f");
    ui::Edit edit(&form, "edit");
    TQBLabel label(&form, "l");
    label.SetCaption("&Ziel");
    EXPECT_FALSE(label.DialogChar('z'));  // no focus control yet
    label.SetFocusControl(&edit);
    EXPECT_FALSE(label.DialogChar('x'));
    EXPECT_TRUE(label.DialogChar('z'));  // either case
    EXPECT_EQ(form.ActiveControl, &edit);

    // Cleared so that the refusals below can be told from the focus set above: a wrong focus
    // change would show up here.
    form.ActiveControl = nullptr;
    label.SetShowAccelChar(false);  // "&" is then just a character
    EXPECT_FALSE(label.DialogChar('Z'));
    label.SetShowAccelChar(true);
    edit.Enabled = false;
    EXPECT_FALSE(label.DialogChar('Z'));
    EXPECT_EQ(form.ActiveControl, nullptr);

    // A focus control that goes away is forgotten.
    auto other = std::make_unique<ui::Edit>(&form, "other");
    label.SetFocusControl(other.get());
    other.reset();
    EXPECT_FALSE(label.DialogChar('Z'));
    EXPECT_EQ(label.FocusControl(), nullptr);
}
