// The wizard form's design: places, sizes, fonts, colours and captions of every control.
#include "ResourceIds.h"
#include "ui/Application.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

namespace {

// Gives the wizard's controls their starting state in code: boxes, fonts, colours, captions and
// which of them are visible. BuildLayout works through the form from the title bar over the pages
// to the button bar, using small helpers for what several controls share, and ends by loading the
// pictures. Page panels, result labels and some buttons are stacked on the same spot, so the code
// that runs the wizard has to switch their visibility and show one at a time. Changing a shared
// box therefore means changing it for the whole stack.
constexpr ui::Color LightGrey = ui::Rgb(221, 221, 221);
constexpr ui::Color MidGrey = ui::Rgb(153, 153, 153);
constexpr ui::Color DarkGrey = ui::Rgb(85, 85, 85);
constexpr ui::Color Maroon = ui::Rgb(128, 0, 0);

// Takes width and height, not the right and bottom edges: 16, 28, 401, 149 ends at 417 and 177.
void Place(ui::Control& control, int left, int top, int width, int height) {
    control.Left = left;
    control.Top = top;
    control.Width = width;
    control.Height = height;
}

// Fields not set here, such as the typeface, keep the defaults of ui::Font.
ui::Font BoldFont(int height = 11, ui::Color color = ui::clWindowText) {
    ui::Font font;
    font.Bold = true;
    font.Height = height;
    font.FontColor = color;
    return font;
}

// The settings every gradient of the form shares.
void GradientLayout(TQBGradient& gradient, ui::Color start, TGradDirection direction, TGradStyle style) {
    gradient.SetBevelWidth(1);
    gradient.SetBevelStyle(TPanelBevel::bvNone);
    gradient.SetBuffered(true);
    gradient.SetStepWidth(1);
    gradient.SetStartColor(start);
    // The end colour is fixed, so each gradient runs into the normal button face and callers
    // choose only the start.
    gradient.SetEndColor(ui::clBtnFace);
    gradient.SetDirection(direction);
    gradient.SetStyle(style);
}

// A page panel of the main panel with its lowered bevel and its gradient.
void PageLayout(ui::Panel& panel, TQBGradient& gradient) {
    // The pages lie exactly on top of each other, so only one may be visible.
    Place(panel, 16, 28, 401, 149);
    panel.BevelOuter = ui::Bevel::None;
    panel.BevelInner = ui::Bevel::Lowered;
    // Pages start hidden. A page meant to be seen must be switched on after this call, as
    // BuildLayout does for PanelVerzWahl.
    panel.Visible = false;
    Place(gradient, 0, 0, 401, 149);
    gradient.AlignTo = ui::Align::Client;
    GradientLayout(gradient, ui::clWhite, TGradDirection::gdUpLeft, TGradStyle::gsDiagonalFalling);
}

// A path label of the copy page: bold, transparent over the gradient, long paths shortened.
void PathLabel(TQBLabel& label, int top) {
    // Automatic sizing goes off before the box is set, so the width of 377 holds however long the
    // path is; shortening needs that fixed limit.
    label.SetAutoSize(false);
    Place(label, 12, top, 377, 16);
    label.SetFont(BoldFont());
    label.SetTransparent(true);
    label.SetShortenFilenames(true);
    // An ampersand in a folder name is then drawn as it is, not taken as the mark of a shortcut
    // key.
    label.SetShowAccelChar(false);
    label.Visible = false;
}

// A result label of the copy and program group pages: one place, hidden at start.
void ResultLabel(ui::Label& label, const char* caption, ui::Color color) {
    // This box covers the area from 44 to 141, where the path labels also lie. CopyFiles therefore
    // hides those before it shows a result, and its conditions let just one of the three results
    // appear.
    Place(label, 4, 44, 393, 97);
    label.Caption = caption;
    label.ControlFont = BoldFont(11, color);
    label.WordWrap = true;
    label.Visible = false;
}

// The places in the bar are 92 apart, the width of 85 plus a gap of 7: 8, 100, 192 and 284.
// Several buttons share 100 or 192 and must not be visible together.
void BottomButton(ui::Button& button, const char* caption, int left, bool visible) {
    Place(button, left, 8, 85, 26);
    button.Caption = caption;
    button.Visible = visible;
}

}  // namespace

// Meant to run once on a new form: a second run would add the two scope items again.
void TSetMainForm::BuildLayout() {
    Place(*this, 0, 0, 443, 324);
    ClientWidth = 435;
    // The sum of the three bars: 57 for the title, 199 for the main panel and 41 for the buttons
    // make 297. A change to one height has to be made up elsewhere.
    ClientHeight = 297;
    CenterOnScreen = true;
    Caption = wizard::texts::DesignCaption;
    ControlFont = ui::Font{};

    // Title bar.
    Place(PanelTop, 0, 0, 435, 57);
    PanelTop.AlignTo = ui::Align::Top;
    PanelTop.BorderWidth = 4;
    PanelTop.BackColor = LightGrey;
    // One pixel smaller than the panel on the left, right and bottom, so its light grey stays
    // visible there as a thin line.
    Place(GradTop, 1, 0, 433, 56);
    GradientLayout(GradTop, ui::clWhite, TGradDirection::gdDownRight, TGradStyle::gsVertical);
    Place(Logo, 6, 6, 80, 45);
    Logo.Stretch = true;
    Logo.Transparent = true;
    LblProgName.SetAutoSize(false);
    Place(LblProgName, 92, 5, 338, 47);
    LblProgName.AnchorRight = true;
    LblProgName.SetFont(ui::Font{"Arial", 37, true, DarkGrey});
    LblProgName.SetTransparent(true);
    LblProgName.SetShowHighlight(false);
    LblProgName.SetShowShadow(true);
    LblProgName.SetShadowColor(ui::clWhite);
    // A name too long for the header is set smaller rather than cut off; one that fits keeps
    // the designed size.
    LblProgName.SetMaxFontSize(static_cast<uint16_t>(ui::FontPoints(LblProgName.ControlFont)));
    // Switched on after the maximum was read from ControlFont; earlier, the fitting could already
    // have changed the size that the maximum comes from.
    LblProgName.SetAutoFontSize(true);

    // Main panel.
    Place(PanelMain, 0, 57, 435, 199);
    PanelMain.AlignTo = ui::Align::Client;
    Place(LblVersion, 92, 5, 342, 16);
    LblVersion.ControlFont = BoldFont(13);
    LblVersion.Transparent = true;
    // The success label is opaque and lies above the failure label, which is never hidden:
    // hiding the success label uncovers it.
    Place(Fehlermeldung, 16, 80, 401, 97);
    Fehlermeldung.Caption = wizard::texts::Fehlermeldung;
    Fehlermeldung.ControlFont = BoldFont(11, ui::clRed);
    Fehlermeldung.WordWrap = true;
    Fehlermeldung.Transparent = false;
    // Has to keep the same box as Fehlermeldung, or the red text would show beside it.
    Place(Erfolgsmeldung, 16, 80, 401, 97);
    Erfolgsmeldung.Caption = wizard::texts::Erfolgsmeldung;
    Erfolgsmeldung.ControlFont = BoldFont(11, ui::clGreen);
    Erfolgsmeldung.WordWrap = true;
    Erfolgsmeldung.Transparent = false;
    // The same box as the pages, so the memo too can only be shown in place of one.
    Place(MemoInfos, 16, 28, 401, 149);
    MemoInfos.BackColor = ui::clBtnFace;
    MemoInfos.VerticalScrollBar = true;
    MemoInfos.Lines = {std::string()};
    MemoInfos.Visible = false;

    // Program group page.
    PageLayout(PanelPrgGruppe, GradPrgGruppe);
    Place(ImgPrgGruppe, 9, 9, 32, 32);
    ImgPrgGruppe.Transparent = true;
    Place(LabelPrgGruppe, 48, 20, 340, 16);
    LabelPrgGruppe.Caption = wizard::texts::LabelPrgGruppe;
    LabelPrgGruppe.Visible = false;
    Place(LblPrgGruppe, 12, 56, 377, 16);
    LblPrgGruppe.ControlFont = BoldFont();
    LblPrgGruppe.Visible = false;
    ResultLabel(MsgPrgGruppeErfolg, wizard::texts::MsgPrgGruppeErfolg, ui::clBlack);
    ResultLabel(MsgPrgGruppeFehler, wizard::texts::MsgPrgGruppeFehler, ui::clRed);
    ResultLabel(MsgPrgGruppeCancel, wizard::texts::MsgPrgGruppeCancel, Maroon);

    // Module page.
    PageLayout(PanelAuswahl, GradAuswahl);
    Place(Label1, 8, 4, 176, 13);
    Label1.Caption = wizard::texts::Label1;
    Place(Label2, 216, 4, 177, 13);
    Label2.Caption = wizard::texts::Label2;
    Place(ListeNotInstall, 8, 20, 176, 98);
    ListeNotInstall.Hint = wizard::texts::HintNotInstall;
    ListeNotInstall.TabOrder = 0;
    Place(ListeInstall, 216, 20, 177, 98);
    ListeInstall.Hint = wizard::texts::HintInstall;
    ListeInstall.TabOrder = 1;
    // Multiple selection is what MoveSelected and SelectAll work on, and sorting puts a moved
    // module in its place in the other list.
    for (ui::ListBox* list : {&ListeNotInstall, &ListeInstall}) {
        list->Sorted = true;
        list->MultiSelect = true;
        list->BackColor = ui::clWindow;
    }
    // The two arrow buttons fit the gap between the lists, which runs from 184 to 216.
    Place(SBRechts, 188, 40, 25, 25);
    SBRechts.Hint = wizard::texts::HintRechts;
    Place(SBLinks, 188, 72, 25, 25);
    SBLinks.Hint = wizard::texts::HintLinks;
    // Selects the whole left list but moves nothing; SBRechts does the moving. SBAllesRechts does
    // the same for the right list, hence the equal captions.
    Place(SBAlleLinks, 8, 121, 176, 22);
    SBAlleLinks.Caption = wizard::texts::SelectAll;
    Place(SBAllesRechts, 216, 121, 177, 22);
    SBAllesRechts.Caption = wizard::texts::SelectAll;

    // Target folder page, the one visible at start.
    PageLayout(PanelVerzWahl, GradVerzWahl);
    PanelVerzWahl.Visible = true;
    Place(ImgInstallDir, 9, 9, 32, 32);
    ImgInstallDir.Transparent = true;
    Place(LblVerzWahl, 8, 48, 297, 33);
    LblVerzWahl.Caption = wizard::texts::LblVerzWahl;
    LblVerzWahl.WordWrap = true;
    LblVerzWahl.Transparent = true;
    Place(EditInstallDir, 8, 76, 291, 21);
    EditInstallDir.BackColor = ui::clWindow;
    // Ends at 97, level with the lower edge of the edit field (76 + 21).
    Place(BtnSuchen, 306, 48, 85, 49);
    BtnSuchen.Caption = wizard::texts::BtnSuchen;
    BtnSuchen.Layout = ui::GlyphLayout::Top;

    // Scope page: two items, the first one for all users.
    PageLayout(PanelInstArt, GradInstArt);
    Place(ImgInstArt, 9, 9, 32, 32);
    ImgInstArt.Transparent = true;
    Place(LblInstArt, 48, 20, 340, 16);
    LblInstArt.Caption = wizard::texts::LblInstArt;
    LblInstArt.Transparent = true;
    Place(ListeInstArt, 48, 48, 300, 40);
    // Unsorted, because the position tells the scopes apart: sorting by text could move the item
    // for all users from the first place.
    ListeInstArt.Sorted = false;
    ListeInstArt.MultiSelect = false;
    ListeInstArt.BackColor = ui::clWindow;
    ListeInstArt.Hint = wizard::texts::LblInstArt;
    ListeInstArt.Add(wizard::texts::ScopeAllUsers);
    ListeInstArt.Add(wizard::texts::ScopeCurrentUser);

    // Copy page.
    PageLayout(PanelKopieren, GradKopieren);
    Place(ImgKopieren, 9, 9, 32, 32);
    ImgKopieren.Transparent = true;
    Place(LblKopieren1, 12, 44, 100, 13);
    LblKopieren1.Caption = wizard::texts::LblKopieren1;
    LblKopieren1.Visible = false;
    // Each path stands 3 below its heading: 44 + 13 + 3 = 60, and 84 + 13 + 3 = 100 for the
    // target.
    PathLabel(LblQuellDatei, 60);
    Place(LblKopieren2, 12, 84, 100, 13);
    LblKopieren2.Caption = wizard::texts::LblKopieren2;
    LblKopieren2.Visible = false;
    PathLabel(LblZielDatei, 100);
    ResultLabel(MsgKopierenErfolg, wizard::texts::MsgKopierenErfolg, ui::clBlack);
    ResultLabel(MsgKopierenFehler, wizard::texts::MsgKopierenFehler, ui::clRed);
    // Black like the success text: CopyFiles shows it when no error occurred but the copying was
    // not complete.
    ResultLabel(MsgKopierenAbbruch, wizard::texts::MsgKopierenAbbruch, ui::clBlack);

    // Button bar.
    Place(PanelBottom, 0, 256, 435, 41);
    PanelBottom.AlignTo = ui::Align::Bottom;
    PanelBottom.BackColor = MidGrey;
    Place(GradBottom, 0, 0, 435, 41);
    GradBottom.AlignTo = ui::Align::Client;
    GradientLayout(GradBottom, ui::clGray, TGradDirection::gdUpLeft, TGradStyle::gsVertical);
    BottomButton(BtnYes, wizard::texts::BtnYes, 8, false);
    BottomButton(BtnOK, wizard::texts::BtnOK, 100, false);
    BottomButton(BtnStarten, wizard::texts::BtnStarten, 100, false);
    BtnStarten.Default = true;
    BottomButton(BtnWeiter, wizard::texts::BtnWeiter, 192, true);
    BtnWeiter.Default = true;
    BottomButton(BtnNo, wizard::texts::BtnNo, 192, false);
    BtnNo.Cancel = true;
    BottomButton(BtnBeenden, wizard::texts::BtnBeenden, 192, false);
    BtnBeenden.Default = true;
    BottomButton(BtnCancel, wizard::texts::BtnCancel, 284, true);
    BtnCancel.Cancel = true;

    // The first focus belongs on the page that is visible at start, so change this together with
    // PanelVerzWahl.Visible.
    ActiveControl = &EditInstallDir;
    LoadPictures();
}

void TSetMainForm::LoadPictures() {
    // A picture that is missing leaves its control without one; nothing else depends on it.
    const struct {
        // A reference, so the loader fills the control's own bitmap; a plain member would receive
        // the picture in a copy and leave the control empty.
        ui::Bitmap& bitmap;
        int id;
    } pictures[] = {
        {BtnYes.Glyph, IDB_JA},
        {BtnOK.Glyph, IDB_OK},
        {BtnStarten.Glyph, IDB_STARTEN},
        {BtnWeiter.Glyph, IDB_WEITER},
        {BtnNo.Glyph, IDB_NEIN},
        {BtnBeenden.Glyph, IDB_BEENDEN},
        {BtnCancel.Glyph, IDB_ABBRUCH},
        {BtnSuchen.Glyph, IDB_SUCHEN},
        {ImgInstallDir.Picture, IDB_ORDNER},
        {ImgInstArt.Picture, IDB_PRGGRUPPE},
        {ImgKopieren.Picture, IDB_KOPIEREN},
        {ImgPrgGruppe.Picture, IDB_PRGGRUPPE},
        {SBRechts.Glyph, IDB_RECHTS},
        {SBRechts.GlyphDisabled, IDB_RECHTS_GRAU},
        {SBLinks.Glyph, IDB_LINKS},
        {SBLinks.GlyphDisabled, IDB_LINKS_GRAU},
    };
    // Each row is loaded by itself, so an id listed twice, as IDB_PRGGRUPPE is, fills two separate
    // bitmaps.
    for (const auto& picture : pictures) ui::LoadResourcePicture(picture.id, picture.bitmap);
}
