// Applying the setup script to the form, the command-line switch N and the information page.
#include "text/AnsiText.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "platform/PlatformError.h"
#include "platform/Transcript.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

// Carries the command line and the setup script over into the form's state and runs the
// information and scope pages. ParseCommandLine has to come before LoadScriptSettings, which reads
// Options and WithUninstall. The scope is decided there once from script, switches and rights; the
// choice page may change it later through ApplyScope, which works out the folders again.
// ForCurrentUser and ProposedDir are the state these steps share.
void TSetMainForm::ParseCommandLine() {
    WithUninstall = true;
    const std::vector<std::string> args = platform::Current().System().CommandLineArgs();
    Options = wizard::ParseSwitches(args);
    for (const std::string& arg : args) {
        // The test for an empty argument also protects substr(1), which throws on an empty string.
        // Both /n and -N match; a bare N does not.
        if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) continue;
        if (AnsiUpperCase(arg.substr(1)) == "N") WithUninstall = false;
    }
}

std::string TSetMainForm::SourceDir() {
    if (Script->ReadBool("ProgInfos", "UseInstallFilesFolder", false)) {
        const std::string folder = Script->ReadString("ProgInfos", "InstallFilesFolder", "");
        if (!folder.empty()) return AddBackslash(AddBackslash(ExeDir) + folder);
    }
    return ExeDir;
}

void TSetMainForm::LoadScriptSettings() {
    namespace texts = wizard::texts;
    TIniList& script = *Script;

    Caption = script.ReadString("ProgInfos", "Firma", "") + texts::CaptionSuffix;
    if (TestMode) Caption += texts::TestModeSuffix;
    LblProgName.Caption = script.ReadString("ProgInfos", "Name", "");
    LblVersion.Caption =
        texts::VersionPrefix + script.ReadString("ProgInfos", "Version", texts::DefaultVersion);
    const std::string logoName = script.ReadString("ProgInfos", "Logo", "");
    // The scope first: the folders the script names depend on it.
    ScopeKind = wizard::ReadScopeSetting(script.ReadString("ProgInfos", "Installationsart", ""));
    Scope = wizard::DecideScope(ScopeKind, Options, platform::Current().System().ElevationState());
    ForCurrentUser = Scope.currentUser;
    ScopeChoice = Scope.ask;
    if (ScopeKind != wizard::ScopeSetting::AllUsers) NoteScope();
    const std::string proposedDir = ExpandPlaceholders(
        script.ReadString("ProgInfos", "ZielVerz", "@@PRGDIR@@"), EditInstallDir.Text);
    WithModuleSelection = script.ReadBool("ProgInfos", "Auswahl", false);
    const bool stretchLogo = script.ReadBool("ProgInfos", "StretchLogo", true);
    const bool autoSizeLogo = script.ReadBool("ProgInfos", "AutoSizeLogo", false);
    const std::string sourceDir = SourceDir();

    // With the switch N this is skipped. Otherwise an uninstaller missing from the source turns
    // WithUninstall off, and RegisterEntries then sets no removal key.
    if (WithUninstall) {
        UninstallerSource = sourceDir + script.ReadString("ProgInfos", "Uninstaller", "");
        WithUninstall = platform::Current().Files().FileExists(UninstallerSource);
    }
    ProgramGroupDir =
        AddBackslash(ExpandPlaceholders(script.ReadString("ProgGruppe", "Name", ""),
                                        EditInstallDir.Text));
    EditInstallDir.Text = proposedDir;
    // Kept so that ApplyScope can tell an untouched field from a folder the user chose.
    ProposedDir = proposedDir;
    ui::App().SetTitle(Caption);

    // The title keeps its right edge; a new width moves its left edge.
    const int titleRight = LblProgName.Left + LblProgName.Width;
    if (!logoName.empty()) {
        // Exactly one of the three modes is on: stretching wins over AutoSize, and centring is
        // left when neither is set.
        Logo.Stretch = stretchLogo;
        Logo.AutoSize = !stretchLogo && autoSizeLogo;
        Logo.Center = !stretchLogo && !autoSizeLogo;
        Logo.Transparent = script.ReadBool("ProgInfos", "LogoTransparent", false);
        // Loading applies AutoSize. A logo that does not load leaves an empty picture and its
        // box as it was; the layout below applies all the same.
        Logo.LoadFromFile(ExeDir + logoName);
        // Only a logo more than 8 lower than the panel is centred: in a panel of 60, a height of
        // 40 gives Top 10, while 52 keeps its Top.
        if (Logo.Height < PanelTop.Height - 8) Logo.Top = (PanelTop.Height - Logo.Height) / 2;
        LblProgName.Width = PanelTop.Width - Logo.Width - 20;
    } else {
        LblProgName.Width = PanelTop.Width - 8;
    }
    // With the right edge at 490 and a new width of 380, Left becomes 110.
    LblProgName.Left = titleRight - LblProgName.Width;
    LblVersion.Left = LblProgName.Left + 4;

    InfoMode = script.ReadInteger("Infodatei", "Anzeigen", 0);
    InfoFile = script.ReadString("Infodatei", "Dateiname", "");
    InfoOK = script.ReadBool("Infodatei", "OK_Button", true);
    InfoJa = script.ReadBool("Infodatei", "Ja_Button", false);
    InfoNein = script.ReadBool("Infodatei", "Nein_Button", false);
    InfoAbbruch = script.ReadBool("Infodatei", "Abbruch_Button", false);
    UpdateCheck = script.ReadBool("Update", "Anbieten", false);
}

bool TSetMainForm::InfoPageWanted() const {
    if (InfoFile.empty()) return false;
    // Mode 2 shows the page in every case, mode 1 only while UpdateCase is below 4, and any other
    // value never. The answer can therefore change once the check for an earlier installation has
    // set UpdateCase.
    return InfoMode == 2 || (InfoMode == 1 && UpdateCase < 4);
}

void TSetMainForm::ShowInfoFile(const std::string& fileName, bool ok, bool ja, bool nein,
                                bool abbruch) {
    // A name with a backslash or colon is taken as it stands, so even sub\Info.txt is not looked
    // up under ExeDir; a plain Info.txt is.
    const bool hasFolder = fileName.find_first_of("\\:") != std::string::npos;
    const std::string path = hasFolder ? fileName : ExeDir + fileName;
    std::string data;
    try {
        data = platform::ReadWholeFile(platform::Current().Files(), path);
    } catch (const platform::PlatformError&) {
        platform::NoteCaughtError("Informationsdatei");
        // No control has been touched yet, so an unreadable file leaves the current page as it
        // was.
        return;
    }

    // A large text takes a moment to show: the page is up first, under the hourglass.
    MemoInfos.Lines.clear();
    MemoInfos.Visible = true;
    PanelVerzWahl.Visible = false;
    // Without OK, Ja and Abbruch nothing but closing the window would leave the page.
    BtnOK.Visible = ok || (!ja && !abbruch);
    BtnYes.Visible = ja;
    BtnNo.Visible = nein;
    BtnWeiter.Visible = false;
    BtnCancel.Visible = abbruch;
    ui::App().SetCursor(ui::Cursor::HourGlass);
    // A press that was waiting (an Enter typed on the target page) must not act on a page whose
    // step is not yet set.
    const bool wasBusy = Busy;
    Busy = true;
    ui::App().ProcessMessages();
    // The earlier value is restored, not simply false, because the page may be opened while a
    // forward press is still being handled.
    Busy = wasBusy;
    MemoInfos.SetText(data);
    ui::App().SetCursor(ui::Cursor::Default);
}

void TSetMainForm::NoteScope() const {
    platform::Note(wizard::texts::NoteScope +
                   std::string(wizard::texts::NoteScopes[ForCurrentUser ? 1 : 0]));
}

void TSetMainForm::ApplyScope(bool currentUser) {
    // Set before the placeholders are expanded, since the folders depend on the scope.
    ForCurrentUser = currentUser;
    NoteScope();
    const std::string proposed = ExpandPlaceholders(
        Script->ReadString("ProgInfos", "ZielVerz", "@@PRGDIR@@"), EditInstallDir.Text);
    ProgramGroupDir = AddBackslash(
        ExpandPlaceholders(Script->ReadString("ProgGruppe", "Name", ""), EditInstallDir.Text));
    // Compared before ProposedDir is overwritten; the other way round, an untouched field would
    // pass for a chosen folder and keep the old scope's target.
    if (EditInstallDir.Text == ProposedDir) EditInstallDir.Text = proposed;
    ProposedDir = proposed;
}

bool TSetMainForm::RefusedForRights() {
    if (!Scope.noRights) return false;
    ui::MessageDlg(wizard::texts::NoRightsStart + LblProgName.Caption + wizard::texts::NoRightsEnd,
                   ui::MsgKind::Error, ui::mbOK);
    // Lets FormCloseQuery agree without its question, as the run cannot go on anyway.
    ConfirmClose = false;
    Close();
    return true;
}

void TSetMainForm::ShowScopePage() {
    platform::Note(wizard::texts::NotePage + std::string(wizard::texts::NoteScopePage));
    PanelVerzWahl.Visible = false;
    PanelInstArt.Visible = true;
    // Row 0 stands for all users and row 1 for the current user; LeaveScopePage relies on this
    // order.
    ListeInstArt.SetSelected(0, !ForCurrentUser);
    ListeInstArt.SetSelected(1, ForCurrentUser);
    ActiveControl = &ListeInstArt;
}

void TSetMainForm::LeaveScopePage() {
    // Cleared before ShowPageOfStep, as the choice page counts as pending while this is set.
    ScopeChoice = false;
    // Only row 1 is asked, so a list with nothing selected means all users.
    ApplyScope(ListeInstArt.Selected(1));
    PanelInstArt.Visible = false;
    ActiveControl = &EditInstallDir;
    ShowPageOfStep();
}
