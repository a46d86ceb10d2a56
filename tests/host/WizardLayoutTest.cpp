// The wizard form's design as the program starts: places, captions, roles and pictures.
#include <algorithm>

#include "WizardFixture.h"

namespace {

using WizardLayoutTest = WizardTest;

TEST_F(WizardLayoutTest, FormAndPanels) {
    Start(KasseScript());
    const TSetMainForm& f = *form;
    EXPECT_EQ(f.ClientWidth, 435);
    EXPECT_EQ(f.ClientHeight, 297);
    EXPECT_EQ(f.ActiveControl, &f.EditInstallDir);
    EXPECT_EQ(f.PanelTop.Height, 57);
    EXPECT_EQ(f.PanelTop.BackColor, ui::Rgb(221, 221, 221));
    EXPECT_EQ(f.PanelMain.Height, 199);
    EXPECT_EQ(f.PanelBottom.Height, 41);
    EXPECT_EQ(f.PanelBottom.BackColor, ui::Rgb(153, 153, 153));
    const ui::Font title = f.LblProgName.ControlFont;
    EXPECT_EQ(title.Name, "Arial");
    EXPECT_EQ(title.Height, 37);
    EXPECT_TRUE(title.Bold);
    EXPECT_EQ(title.FontColor, ui::Rgb(85, 85, 85));
    EXPECT_TRUE(f.LblProgName.AnchorRight);

    const ui::Control* pages[] = {&f.MemoInfos, &f.PanelPrgGruppe, &f.PanelAuswahl,
                                  &f.PanelVerzWahl, &f.PanelKopieren};
    for (const ui::Control* page : pages) {
        SCOPED_TRACE(page->Name);
        EXPECT_EQ(page->Left, 16);
        EXPECT_EQ(page->Top, 28);
        EXPECT_EQ(page->Width, 401);
        EXPECT_EQ(page->Height, 149);
    }
    EXPECT_EQ(ShownPages(), "PanelVerzWahl");

    // The success label covers the failure label, which is never hidden.
    const auto& children = f.PanelMain.Children();
    const auto at = [&](const ui::Control* c) {
        return std::find(children.begin(), children.end(), c) - children.begin();
    };
    EXPECT_LT(at(&f.Fehlermeldung), at(&f.Erfolgsmeldung));
    EXPECT_FALSE(f.Erfolgsmeldung.Transparent);
}

TEST_F(WizardLayoutTest, ButtonBar) {
    Start(KasseScript());
    const TSetMainForm& f = *form;
    const struct {
        const ui::Button& button;
        const char* caption;
        int left;
        bool isDefault, isCancel;
    } buttons[] = {
        {f.BtnYes, "&Ja", 8, false, false},        {f.BtnOK, "OK", 100, false, false},
        {f.BtnStarten, "&Starten", 100, true, false}, {f.BtnWeiter, "&Weiter..", 192, true, false},
        {f.BtnNo, "&Nein", 192, false, true},      {f.BtnBeenden, "&Beenden", 192, true, false},
        {f.BtnCancel, "&Abbruch", 284, false, true},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button.Caption, b.caption);
        EXPECT_EQ(b.button.Left, b.left);
        EXPECT_EQ(b.button.Top, 8);
        EXPECT_EQ(b.button.Width, 85);
        EXPECT_EQ(b.button.Height, 26);
        EXPECT_EQ(b.button.Default, b.isDefault);
        EXPECT_EQ(b.button.Cancel, b.isCancel);
        EXPECT_FALSE(b.button.Glyph.Empty());
    }
    EXPECT_EQ(ShownButtons(), "BtnWeiter BtnCancel");
    EXPECT_FALSE(f.BtnSuchen.Glyph.Empty());
    EXPECT_FALSE(f.ImgInstallDir.Picture.Empty());
    EXPECT_FALSE(f.SBRechts.Glyph.Empty() || f.SBRechts.GlyphDisabled.Empty());
    EXPECT_FALSE(f.SBLinks.Glyph.Empty() || f.SBLinks.GlyphDisabled.Empty());
}

TEST_F(WizardLayoutTest, EnterAndEscOnThePages) {
    Start(KasseScript());
    Paint();
    // Enter presses Weiter; Esc presses Abbruch, which asks.
    EXPECT_TRUE(form->PressDefault());
    EXPECT_EQ(WizardStep, 2);
    ExpectCloseQuestion(ui::mbNo);
    EXPECT_TRUE(form->PressCancel());
    EXPECT_FALSE(form->Closed());
}

}  // namespace

namespace {

ui::Rect ClientBox(const ui::Control& c) {
    return ui::Rect{c.ClientLeft(), c.ClientTop(), c.ClientLeft() + c.Width, c.ClientTop() + c.Height};
}
bool Inside(const ui::Rect& inner, const ui::Rect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}
// The width a caption takes in the text model at a density (its font scaled as the backend does).
int CaptionWidth(const ui::Control& c, const std::string& caption, int dpi) {
    ui::Font font = c.ControlFont;
    font.Height = ui::ScaleToDpi(font.Height, dpi);
    return ui::ModelTextExtent(font, ui::SpokenCaption(caption)).X;
}

}  // namespace

// At 120, 144 and 192 dpi every control that lies inside its parent at 96 dpi still does, and
// every one-line caption that fits its control at 96 dpi still fits at the scaled font's width.
TEST_F(WizardLayoutTest, EveryControlAndCaptionFitsAtEveryDensity) {
    Start(KasseScript());
    TSetMainForm& f = *form;
    const ui::Rect client{0, 0, f.ClientWidth, f.ClientHeight};
    int checked = 0, captions = 0;
    for (int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(dpi);
        const ui::Rect scaledClient = ui::ScaleRect(client, dpi);
        EXPECT_EQ(scaledClient.Right, (435 * dpi + 48) / 96);
        for (ui::Control* c : f.AllControls()) {
            SCOPED_TRACE(c->Name);
            const ui::Control* parent = c->Parent();
            const ui::Rect box = ClientBox(*c);
            if (parent && Inside(box, ClientBox(*parent))) {
                EXPECT_TRUE(Inside(ui::ScaleRect(box, dpi), ui::ScaleRect(ClientBox(*parent), dpi)));
                ++checked;
            }
            if (Inside(box, client)) EXPECT_TRUE(Inside(ui::ScaleRect(box, dpi), scaledClient));
            std::string caption;
            int room = c->Width;
            if (auto* label = dynamic_cast<ui::Label*>(c); label && !label->WordWrap) caption = label->Caption;
            if (auto* button = dynamic_cast<ui::Button*>(c)) {
                caption = button->Caption;
                if (!button->Glyph.Empty() && button->Layout == ui::GlyphLayout::Left)
                    room -= button->Glyph.Width + 4;
            }
            if (caption.empty() || CaptionWidth(*c, caption, 96) > room) continue;
            const ui::Rect scaled = ui::ScaleRect(box, dpi);
            EXPECT_LE(CaptionWidth(*c, caption, dpi), scaled.Width() - (c->Width - room) * dpi / 96);
            ++captions;
        }
    }
    // The whole form was walked at each density, its captions among it.
    EXPECT_GT(checked, 100);
    EXPECT_GT(captions, 40);
}

// The rounding the backend places and sizes by: halves away from zero, edges scaled one by one.
TEST(DensityScaling, RoundsEdgesAndMeasuresBackWithoutLoss) {
    const struct {
        int value, dpi, scaled;
    } cases[] = {{435, 144, 653}, {297, 144, 446}, {85, 120, 106}, {1, 144, 2}, {-3, 144, -5},
                 {11, 192, 22}, {37, 96, 37}, {0, 144, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ui::ScaleToDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
        // A measured device width back in design pixels never comes out smaller than it was.
        EXPECT_GE(ui::ScaleToDpi(ui::UnscaleFromDpi(c.scaled, c.dpi), c.dpi), c.scaled);
    }
    const ui::Rect a{16, 28, 417, 177}, b{417, 28, 430, 177};
    EXPECT_EQ(ui::ScaleRect(a, 144).Right, ui::ScaleRect(b, 144).Left);  // neighbours stay touching
}

// In high contrast the designs' fixed colours give way to the system's; system colours stay.
TEST(DensityScaling, HighContrastColours) {
    using ui::ColorUse;
    EXPECT_EQ(ui::ContrastColor(ui::Rgb(221, 221, 221), ColorUse::Background, true), ui::clWindow);
    EXPECT_EQ(ui::ContrastColor(ui::Rgb(0, 128, 0), ColorUse::Foreground, true), ui::clWindowText);
    EXPECT_EQ(ui::ContrastColor(ui::clBtnFace, ColorUse::Background, true), ui::clBtnFace);
    EXPECT_EQ(ui::ContrastColor(ui::Rgb(0, 128, 0), ColorUse::Foreground, false), ui::Rgb(0, 128, 0));
}
