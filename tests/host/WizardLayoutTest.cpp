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
