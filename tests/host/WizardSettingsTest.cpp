// Applying the setup script to the wizard: keys and defaults, the command line, the logo layout
// and the decision about the information page.
#include <functional>

#include "WizardFixture.h"

namespace {

// The keys need their own line ends; the blank line added after them closes the section.
// ScriptOf("Auswahl=1\r\n") gives "[ProgInfos]\r\nAuswahl=1\r\n\r\n". What is passed as sections
// follows unchanged, so it has to bring its own headers.
std::string ScriptOf(const std::string& progInfos, const std::string& sections = "") {
    return "[ProgInfos]\r\n" + progInfos + "\r\n" + sections;
}

using WizardSettingsTest = WizardTest;

TEST_F(WizardSettingsTest, ScriptWithoutKeysGivesTheDefaults) {
    Start(ScriptOf(""));
    const TSetMainForm& f = *form;
    EXPECT_TRUE(f.ScriptLoaded);
    // The caption is the company name followed by " Installation". Without Firma the name is
    // empty, and the leading blank remains.
    EXPECT_EQ(f.Caption, " Installation");
    EXPECT_EQ(ui::App().Title(), " Installation");
    EXPECT_EQ(f.LblProgName.Caption, "");
    EXPECT_EQ(f.LblVersion.Caption, "Version 1.0");
    // The same folder that @@PRGDIR@@ expands to in EachKeyAndSwitch.
    EXPECT_EQ(f.EditInstallDir.Text, "C:\\Programme\\");
    EXPECT_FALSE(TestMode);
    EXPECT_FALSE(WithModuleSelection);
    EXPECT_FALSE(WithUninstall);
    EXPECT_EQ(ProgramGroupDir, "");
    EXPECT_EQ(ExeDir, "C:\\CD\\");
    EXPECT_EQ(f.InfoMode, 0);
    EXPECT_EQ(InfoFile, "");
    EXPECT_TRUE(f.InfoOK);
    EXPECT_FALSE(f.InfoJa || f.InfoNein || f.InfoAbbruch);
    EXPECT_FALSE(f.UpdateCheck);
    EXPECT_TRUE(f.FirstPaint);
    EXPECT_TRUE(f.ConfirmClose);
    EXPECT_FALSE(f.Finished);
}

struct KeyCase {
    const char* name;
    std::string script;
    // Command line parameters in order. The order matters: the test mode switch counts in the
    // first place but not in the second.
    std::vector<std::string> args;
    // Runs after Start. The lambdas capture nothing: what the wizard keeps outside the form, such
    // as TestMode or UninstallerSource, they read from the globals.
    std::function<void(const TSetMainForm&)> check;
};

TEST_F(WizardSettingsTest, EachKeyAndSwitch) {
    machine->PutFile("C:\\CD\\Daten\\Entferner.exe", "MZ");
    const std::vector<KeyCase> cases = {
        {"Firma", ScriptOf("Firma=Muster GmbH\r\n"), {},
         [](const TSetMainForm& f) {
             EXPECT_EQ(f.Caption, "Muster GmbH Installation");
             EXPECT_EQ(ui::App().Title(), "Muster GmbH Installation");
         }},
        {"test mode", ScriptOf("Firma=Muster GmbH\r\n"), {"/test"},
         [](const TSetMainForm& f) {
             // "/test" and "/TEST" both work, but only as first parameter: the next row passes
             // "/TEST" second and stays in normal mode.
             EXPECT_TRUE(TestMode);
             EXPECT_EQ(f.Caption, "Muster GmbH Installation (Testmodus!)");
         }},
        {"test mode as second parameter", ScriptOf(""), {"x", "/TEST"},
         [](const TSetMainForm& f) {
             EXPECT_FALSE(TestMode);
             EXPECT_EQ(f.Caption, " Installation");
         }},
        {"Name and Version", ScriptOf("Name=Kassenbuch\r\nVersion=2.0\r\n"), {},
         [](const TSetMainForm& f) {
             EXPECT_EQ(f.LblProgName.Caption, "Kassenbuch");
             EXPECT_EQ(f.LblVersion.Caption, "Version 2.0");
         }},
        {"blanks around =", ScriptOf("Version = 2.0\r\n"), {},
         [](const TSetMainForm& f) { EXPECT_EQ(f.LblVersion.Caption, "Version 1.0"); }},
        {"ZielVerz plain", ScriptOf("ZielVerz=D:\\Kasse\r\n"), {},
         [](const TSetMainForm& f) { EXPECT_EQ(f.EditInstallDir.Text, "D:\\Kasse"); }},
        {"ZielVerz INSTDIR", ScriptOf("ZielVerz=@@INSTDIR@@Kasse\r\n"), {},
         [](const TSetMainForm& f) { EXPECT_EQ(f.EditInstallDir.Text, "Kasse"); }},
        {"ZielVerz two placeholders", ScriptOf("ZielVerz=@@PRGDIR@@Kasse@@WINDIR@@\r\n"), {},
         [](const TSetMainForm& f) {
             // Only the first placeholder is replaced; the second stays in the text as written. In
             // the row before, @@INSTDIR@@ expands to nothing, as the target folder is just being
             // determined here.
             EXPECT_EQ(f.EditInstallDir.Text, "C:\\Programme\\Kasse@@WINDIR@@");
         }},
        {"Auswahl", ScriptOf("Auswahl=1\r\n"), {},
         [](const TSetMainForm&) { EXPECT_TRUE(WithModuleSelection); }},
        {"Auswahl=yes", ScriptOf("Auswahl=yes\r\n"), {},
         [](const TSetMainForm&) { EXPECT_FALSE(WithModuleSelection); }},
        {"Uninstaller", ScriptOf("Uninstaller=QUIBUninstall.exe\r\n"), {},
         [](const TSetMainForm&) {
             EXPECT_TRUE(WithUninstall);
             // A bare file name is looked up in the source folder, here C:\CD\. The file has to
             // exist: the next row names Fehlt.exe and gets no uninstall support.
             EXPECT_EQ(UninstallerSource, "C:\\CD\\QUIBUninstall.exe");
         }},
        {"Uninstaller missing", ScriptOf("Uninstaller=Fehlt.exe\r\n"), {},
         [](const TSetMainForm&) { EXPECT_FALSE(WithUninstall); }},
        {"switch -n", ScriptOf("Uninstaller=QUIBUninstall.exe\r\n"), {"/TEST", "-n"},
         [](const TSetMainForm&) {
             // The n switch works in a later place too, in either case, but needs "-" or "/"
             // before it. It wins over the script's Uninstaller key and leaves the source path
             // empty.
             EXPECT_FALSE(WithUninstall);
             EXPECT_EQ(UninstallerSource, "");
         }},
        {"switch /N", ScriptOf("Uninstaller=QUIBUninstall.exe\r\n"), {"/N"},
         [](const TSetMainForm&) { EXPECT_FALSE(WithUninstall); }},
        {"N without - or /", ScriptOf("Uninstaller=QUIBUninstall.exe\r\n"), {"N"},
         [](const TSetMainForm&) { EXPECT_TRUE(WithUninstall); }},
        {"install files folder",
         ScriptOf("UseInstallFilesFolder=1\r\nInstallFilesFolder=Daten\r\nUninstaller=Entferner.exe\r\n"),
         {},
         [](const TSetMainForm& f) {
             EXPECT_TRUE(WithUninstall);
             EXPECT_EQ(UninstallerSource, "C:\\CD\\Daten\\Entferner.exe");
             // SourceDir is not a const method, while the checks receive a const form. The cast is
             // allowed because the form itself is not const.
             EXPECT_EQ(const_cast<TSetMainForm&>(f).SourceDir(), "C:\\CD\\Daten\\");
         }},
        {"install files folder off",
         ScriptOf("UseInstallFilesFolder=0\r\nInstallFilesFolder=Daten\r\nUninstaller=Entferner.exe\r\n"),
         {},
         [](const TSetMainForm& f) {
             EXPECT_FALSE(WithUninstall);
             EXPECT_EQ(const_cast<TSetMainForm&>(f).SourceDir(), "C:\\CD\\");
         }},
        {"ProgGruppe", ScriptOf("", "[ProgGruppe]\r\nName=C:\\Gruppe\\Kasse\r\n\r\n"), {},
         [](const TSetMainForm&) { EXPECT_EQ(ProgramGroupDir, "C:\\Gruppe\\Kasse\\"); }},
        {"Infodatei",
         ScriptOf("", "[Infodatei]\r\nAnzeigen=1\r\nDateiname=Info.txt\r\nOK_Button=0\r\n"
                      "Ja_Button=1\r\nNein_Button=1\r\nAbbruch_Button=1\r\n\r\n"),
         {},
         [](const TSetMainForm& f) {
             EXPECT_EQ(f.InfoMode, 1);
             // The name is kept as the script gives it. The source folder comes in when the file
             // is loaded, as InformationPageAtFirstPaint shows with C:\CD\Info.txt.
             EXPECT_EQ(InfoFile, "Info.txt");
             EXPECT_FALSE(f.InfoOK);
             EXPECT_TRUE(f.InfoJa && f.InfoNein && f.InfoAbbruch);
         }},
        {"Anzeigen not a number", ScriptOf("", "[Infodatei]\r\nAnzeigen=zwei\r\n\r\n"), {},
         [](const TSetMainForm& f) { EXPECT_EQ(f.InfoMode, 0); }},
        {"Update", ScriptOf("", "[Update]\r\nAnbieten=1\r\n\r\n"), {},
         [](const TSetMainForm& f) { EXPECT_TRUE(f.UpdateCheck); }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Globals such as WithUninstall and ProgramGroupDir outlive a form, so without the reset
        // one row's result could make the next row pass or fail.
        ResetRunState();
        Start(c.script, c.args);
        c.check(*form);
    }
}

struct LogoCase {
    const char* name;
    const char* progInfos;
    int bmpWidth, bmpHeight;  // 0: no file
    int logoTop, logoWidth, logoHeight;
    // Left and width add up to 430 in each row, for example 95 + 335 or 55 + 375, because the
    // title's right edge stays put.
    int titleLeft, titleWidth;
};

// With a Logo key the title starts 9 to the right of the logo: 6 + 80 + 9 = 95, or 6 + 40 + 9 =
// 55. The key decides this, not the file, so a missing picture still keeps its space. An
// auto-sized logo up to 48 high is centred vertically, which puts 30 high at 28 - 15 = 13 and 48
// high at 28 - 24 = 4; one of 49 keeps the top of 6.
TEST_F(WizardSettingsTest, LogoAndTitleLayout) {
    const LogoCase cases[] = {
        {"no logo", "", 0, 0, 6, 80, 45, 3, 427},
        {"logo missing", "Logo=Fehlt.bmp\r\n", 0, 0, 6, 80, 45, 95, 335},
        {"stretched", "Logo=Logo.bmp\r\n", 200, 100, 6, 80, 45, 95, 335},
        {"stretched, AutoSize ignored", "Logo=Logo.bmp\r\nAutoSizeLogo=1\r\n", 40, 30, 6, 80, 45, 95, 335},
        {"auto size, low", "Logo=Logo.bmp\r\nStretchLogo=0\r\nAutoSizeLogo=1\r\n", 40, 30, 13, 40, 30, 55, 375},
        {"auto size, 48 high", "Logo=Logo.bmp\r\nStretchLogo=0\r\nAutoSizeLogo=1\r\n", 60, 48, 4, 60, 48, 75, 355},
        {"auto size, 49 high", "Logo=Logo.bmp\r\nStretchLogo=0\r\nAutoSizeLogo=1\r\n", 60, 49, 6, 60, 49, 75, 355},
        {"centred", "Logo=Logo.bmp\r\nStretchLogo=0\r\n", 40, 30, 6, 80, 45, 95, 335},
    };
    for (const LogoCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        // Rows with a picture overwrite the file of the row before, so each sees its own size. The
        // two rows with width 0 write none.
        if (c.bmpWidth) machine->PutFile("C:\\CD\\Logo.bmp", MakeBmp(c.bmpWidth, c.bmpHeight));
        Start(ScriptOf(c.progInfos));
        const TSetMainForm& f = *form;
        EXPECT_EQ(f.Logo.Left, 6);
        EXPECT_EQ(f.Logo.Top, c.logoTop);
        EXPECT_EQ(f.Logo.Width, c.logoWidth);
        EXPECT_EQ(f.Logo.Height, c.logoHeight);
        EXPECT_EQ(f.LblProgName.Left, c.titleLeft);
        EXPECT_EQ(f.LblProgName.Width, c.titleWidth);
        EXPECT_EQ(f.LblProgName.Left + f.LblProgName.Width, 430);
        EXPECT_EQ(f.LblVersion.Left, c.titleLeft + 4);
        // The picture keeps the size of its file even where the control does not: 200 wide in an
        // 80 wide logo when stretched. Without a loaded picture the width is 0.
        EXPECT_EQ(f.Logo.Picture.Width, c.bmpWidth);
    }
}

TEST_F(WizardSettingsTest, LogoPictureModes) {
    machine->PutFile("C:\\CD\\Logo.bmp", MakeBmp(40, 30));
    // Stretching is on unless the script turns it off. With StretchLogo=0 and no AutoSizeLogo the
    // picture is centred in the unchanged frame.
    Start(ScriptOf("Logo=Logo.bmp\r\nStretchLogo=0\r\nLogoTransparent=1\r\n"));
    EXPECT_FALSE(form->Logo.Stretch);
    EXPECT_FALSE(form->Logo.AutoSize);
    EXPECT_TRUE(form->Logo.Center);
    EXPECT_TRUE(form->Logo.Transparent);

    ResetRunState();
    Start(ScriptOf("Logo=Logo.bmp\r\n"));
    EXPECT_TRUE(form->Logo.Stretch);
    EXPECT_FALSE(form->Logo.Transparent);
}

TEST_F(WizardSettingsTest, InformationPageDecision) {
    Start(ScriptOf(""));
    // One row per InfoMode; one column per UpdateCase 0..6.
    const char* const withFile[] = {"0000000", "1111000", "1111111"};
    // Mode 0 shows no page, mode 1 shows it for cases 0 to 3, mode 2 for each case. Mode 1 with
    // case 4 reads the '0' at index 4 of "1111000". The form is started once and its fields are
    // set directly, so the decision has to come from the current values.
    for (int mode = 0; mode <= 2; ++mode) {
        for (int updateCase = 0; updateCase <= 6; ++updateCase) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", case " << updateCase);
            form->InfoMode = mode;
            form->UpdateCase = updateCase;
            InfoFile = "Info.txt";
            EXPECT_EQ(form->InfoPageWanted(), withFile[mode][updateCase] == '1');
            // Without a file name there is nothing to show, so even mode 2 gives no page.
            InfoFile = "";
            EXPECT_FALSE(form->InfoPageWanted());
        }
    }
}

TEST_F(WizardSettingsTest, InformationPageAtFirstPaint) {
    machine->PutFile("C:\\CD\\Info.txt", ReadTestData("wizard/Info.txt"));
    machine->PutFile("C:\\Doku\\Lies.txt", "Lies mich\r\n");
    // Step -1 is the information page, step 0 the target page. Pages and buttons are the names of
    // the visible controls, separated by blanks. A Nein button alone does not count as a way on,
    // so OK appears beside it.
    struct Case {
        const char* name;
        const char* section;
        int step;
        const char* pages;
        const char* buttons;
    } cases[] = {
        {"conditional without update check", "Anzeigen=1\r\nDateiname=Info.txt\r\n", 0,
         "PanelVerzWahl", "BtnWeiter BtnCancel"},
        {"always, no file name", "Anzeigen=2\r\n", 0, "PanelVerzWahl", "BtnWeiter BtnCancel"},
        {"always", "Anzeigen=2\r\nDateiname=Info.txt\r\n", -1, "MemoInfos", "BtnOK"},
        {"with folder", "Anzeigen=2\r\nDateiname=C:\\Doku\\Lies.txt\r\n", -1, "MemoInfos", "BtnOK"},
        {"no way on", "Anzeigen=2\r\nDateiname=Info.txt\r\nOK_Button=0\r\nAbbruch_Button=1\r\n",
         -1, "MemoInfos", "BtnCancel"},
        // With OK, Ja and Abbruch all hidden the page would be a dead end: OK shows.
        {"dead end", "Anzeigen=2\r\nDateiname=Info.txt\r\nOK_Button=0\r\nJa_Button=0\r\n"
                     "Abbruch_Button=0\r\n", -1, "MemoInfos", "BtnOK"},
        {"dead end but Nein", "Anzeigen=2\r\nDateiname=Info.txt\r\nOK_Button=0\r\nNein_Button=1\r\n",
         -1, "MemoInfos", "BtnOK BtnNo"},
        {"unreadable file", "Anzeigen=2\r\nDateiname=Fehlt.txt\r\n", -1, "PanelVerzWahl",
         "BtnWeiter BtnCancel"},
    };
    // The press after the loop goes on from the form of the last row, so new rows belong before
    // "unreadable file".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        Start(ScriptOf("", std::string("[Infodatei]\r\n") + c.section + "\r\n"));
        // Start only reads the script; the choice between information page and target page is made
        // at the first paint.
        Paint();
        EXPECT_EQ(WizardStep, c.step);
        EXPECT_EQ(ShownPages(), c.pages);
        EXPECT_EQ(ShownButtons(), c.buttons);
    }
    // The last case stands on step -1 with the target page showing: the first press only
    // leaves the information page.
    Weiter();
    // Only the step moves. The target page was already visible, and its folder is neither checked
    // nor changed by this press.
    EXPECT_EQ(WizardStep, 0);
    EXPECT_EQ(form->EditInstallDir.Text, "C:\\Programme\\");
}

// A large information file shows its page, under the hourglass, before the text arrives, so the
// window is never left on the target page while it loads.
TEST_F(WizardSettingsTest, TheInformationPageShowsWhileItsTextLoads) {
    machine->PutFile("C:\\CD\\Info.txt", "Erste Zeile\r\nZweite Zeile\r\n");
    Start(ScriptOf("", "[Infodatei]\r\nAnzeigen=2\r\nDateiname=Info.txt\r\n\r\n"));
    std::string pagesWhileLoading, buttonsWhileLoading;
    ui::Cursor cursorWhileLoading = ui::Cursor::Default;
    // Starts at a value the expected 0 cannot be mixed up with, so the test fails if the hook
    // below is not reached.
    size_t linesWhileLoading = 99;
    // Runs when the wizard lets pending messages through during loading. That is the only moment
    // at which the half-finished state can be seen, so the state is copied here and compared after
    // Paint. With several calls the last copy counts.
    backend.OnProcessMessages = [&] {
        pagesWhileLoading = ShownPages();
        buttonsWhileLoading = ShownButtons();
        cursorWhileLoading = ui.app.CurrentCursor();
        linesWhileLoading = form->MemoInfos.Lines.size();
        // A press that arrives meanwhile starts nothing: the page's step is not set yet.
        ui::Click(form->BtnOK);
    };
    Paint();
    // Had the click during loading been acted on, the wizard would already have left step -1.
    EXPECT_EQ(WizardStep, -1);
    EXPECT_EQ(ShownPages(), "MemoInfos");
    EXPECT_EQ(pagesWhileLoading, "MemoInfos");
    EXPECT_EQ(buttonsWhileLoading, "BtnOK");
    EXPECT_EQ(cursorWhileLoading, ui::Cursor::HourGlass);
    EXPECT_EQ(linesWhileLoading, 0u);
    // The line break at the end of the file does not add an empty third line.
    EXPECT_EQ(form->MemoInfos.Lines, (std::vector<std::string>{"Erste Zeile", "Zweite Zeile"}));
    EXPECT_EQ(ui.app.CurrentCursor(), ui::Cursor::Default);
}

}  // namespace
