// The form's gradients and effect labels as the design places them, drawn on the recording canvas.
#include <gmock/gmock.h>

#include "WizardFixture.h"
#include "ui/headless/RecordingCanvas.h"

namespace {

using testing::ElementsAre;
using ui::headless::RecordingCanvas;
using WizardComponentsTest = WizardTest;

// Nothing is painted here: the values are read back from the form's gradients once Start has built
// it from the script.
TEST_F(WizardComponentsTest, SixGradientsWithTheirColoursAndStyles) {
    Start(KasseScript());
    const TSetMainForm& f = *form;
    // Each row refers to the gradient inside the form instead of copying it, so the table is valid
    // only as long as this form lives.
    const struct {
        const TQBGradient& gradient;
        ui::Color start;
        TGradDirection direction;
        TGradStyle style;
        int width, height;
    } cases[] = {
        {f.GradTop, ui::clWhite, TGradDirection::gdDownRight, TGradStyle::gsVertical, 433, 56},
        {f.GradBottom, ui::clGray, TGradDirection::gdUpLeft, TGradStyle::gsVertical, 435, 41},
        {f.GradVerzWahl, ui::clWhite, TGradDirection::gdUpLeft, TGradStyle::gsDiagonalFalling, 401, 149},
        {f.GradAuswahl, ui::clWhite, TGradDirection::gdUpLeft, TGradStyle::gsDiagonalFalling, 401, 149},
        {f.GradKopieren, ui::clWhite, TGradDirection::gdUpLeft, TGradStyle::gsDiagonalFalling, 401, 149},
        {f.GradPrgGruppe, ui::clWhite, TGradDirection::gdUpLeft, TGradStyle::gsDiagonalFalling, 401, 149},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gradient.Name);
        EXPECT_EQ(c.gradient.StartColor(), c.start);
        // The end colour, step width, bevel and buffering have no column in the table because all
        // six gradients share them.
        EXPECT_EQ(c.gradient.EndColor(), ui::clBtnFace);
        EXPECT_EQ(c.gradient.Direction(), c.direction);
        EXPECT_EQ(c.gradient.Style(), c.style);
        EXPECT_EQ(c.gradient.StepWidth(), 1);
        EXPECT_EQ(c.gradient.BevelStyle(), TPanelBevel::bvNone);
        EXPECT_TRUE(c.gradient.Buffered());
        EXPECT_EQ(c.gradient.Width, c.width);
        EXPECT_EQ(c.gradient.Height, c.height);
    }
    // The button bar is grey at the bottom and nearly the button face at the top.
    EXPECT_EQ(f.GradBottom.ColorTable()[255], ui::clGray);
}

TEST_F(WizardComponentsTest, HeaderDrawsTheTitleWithItsWhiteShadowOverTheGradient) {
    Start(KasseScript());
    RecordingCanvas canvas;
    ui::PaintWindowless(form->PanelTop, canvas);
    const auto& calls = canvas.Calls();
    // One gradient copy and two text draws make three calls. The assertion stops the test here,
    // because front() on an empty list would be undefined.
    ASSERT_GE(calls.size(), 3u);
    // The copied rectangle runs from x 1 to 434, so it is 433 wide and 56 high, the size the first
    // test expects of GradTop.
    EXPECT_EQ(calls.front(), "CopyFrom 1,0,434,56 of 433x56");  // the gradient, first and once
    const std::string title = form->LblProgName.Caption;
    ASSERT_FALSE(title.empty());
    // Shadow one pixel right and down of the text, no background fill.
    std::vector<std::string> texts;
    // rfind from position 0 is a prefix test. Cutting at " flags" drops the flags, font and
    // colour, which are checked on the full calls below.
    for (const std::string& call : calls)
        if (call.rfind("DrawText", 0) == 0) texts.push_back(call.substr(0, call.find(" flags")));
    const int left = form->LblProgName.Left, top = form->LblProgName.Top;
    // Stops the test unless there are exactly two text draws, since both are indexed below.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_THAT(calls, testing::Contains(testing::HasSubstr("'" + title + "'")));
    // The shadow has to come first, so that the text drawn after it lies on top.
    EXPECT_THAT(texts[0], testing::StartsWith("DrawText " + std::to_string(left + 1) + "," + std::to_string(top + 1)));
    EXPECT_THAT(texts[1], testing::StartsWith("DrawText " + std::to_string(left) + "," + std::to_string(top)));
    EXPECT_THAT(calls, testing::Contains(testing::HasSubstr("font=Arial/37/bold color=#FFFFFF")));
    EXPECT_THAT(calls, testing::Contains(testing::HasSubstr("font=Arial/37/bold color=#555555")));
}

TEST_F(WizardComponentsTest, CopyPagePathLabelsShortenLongPathsAndKeepTheCaption) {
    Start(KasseScript());
    TQBLabel& target = form->LblZielDatei;
    // These two settings show up in the draw call below: the folders in the middle become "...",
    // and NOPREFIX makes "&" print as itself instead of underlining the next letter.
    EXPECT_TRUE(target.ShortenFilenames());
    EXPECT_FALSE(target.ShowAccelChar());
    EXPECT_TRUE(target.Transparent());
    const std::string path =
        "C:\\Programme\\Sehr lange Ordnernamen für die Kasse\\Unterordner mit Ärger\\"
        "Noch ein Ordner\\Kassenbuch & Co.exe";
    target.Caption = path;
    RecordingCanvas canvas;
    // The label is painted by itself, not through its panel, so ElementsAre can demand that its
    // one DrawText is the only call.
    target.Paint(canvas);
    EXPECT_THAT(canvas.Calls(),
                ElementsAre("DrawText 0,0,294,11 'C:\\...\\Noch ein Ordner\\Kassenbuch & Co.exe' "
                            "flags=NOPREFIX|EXPANDTABS font=MS Sans Serif/11/bold color=#000000"));
    // Measured as drawn, "&" included, so the box holds the whole text.
    EXPECT_EQ(target.Caption, path);
    EXPECT_EQ(target.Width, 377);
}

}  // namespace

namespace {

// A product name too long for the header is set smaller until it fits; a short one keeps the
// designed size.
TEST_F(WizardComponentsTest, LongProductNameShrinksToFitTheHeader) {
    // Both names run through the same steps on a fresh machine and form, so the size fitted for
    // one cannot carry over to the other.
    for (const char* name : {"Kasse", "Kassenbücher und Größen der Muster GmbH"}) {
        SCOPED_TRACE(name);
        ResetRunState();
        FreshMachine();
        std::string script = KasseScript();
        // "Name=" and "Kassenbuch" are 5 + 10 = 15 characters, so exactly the old entry is
        // replaced and the rest of the line stays.
        script.replace(script.find("Name=Kassenbuch"), 15, std::string("Name=") + name);
        Start(script);
        RecordingCanvas canvas;
        ui::PaintWindowless(form->PanelTop, canvas);
        const TQBLabel& label = form->LblProgName;
        // "Kasse" has 5 bytes and the other name well over 10, however its umlauts are encoded.
        const bool isLong = std::string(name).size() > 10;
        if (isLong) {
            // Only "smaller than 37" is required; whether the size is small enough is decided by
            // the width check below.
            EXPECT_LT(label.ControlFont.Height, 37);
        } else {
            EXPECT_EQ(label.ControlFont.Height, 37);
        }
        // TextExtent measures with the canvas's own font, so the label's fitted font has to be set
        // first.
        canvas.TextFont = label.ControlFont;
        EXPECT_LE(canvas.TextExtent(name).X, label.Width);
        // A second paint at the same width keeps the fit.
        const int height = label.ControlFont.Height;
        // The height must come out unchanged, or the title would shrink further with every
        // repaint.
        ui::PaintWindowless(form->PanelTop, canvas);
        EXPECT_EQ(label.ControlFont.Height, height);
    }
}

}  // namespace
