// The pages of the wizard: target folder, module lists and the closing page with [Starten].
#include "WizardFixture.h"

namespace {

using ui::MsgKind;
using Items = std::vector<std::string>;

using WizardPagesTest = WizardTest;

// A chosen folder gets exactly one closing backslash: "D:\Daten" becomes "D:\Daten\", while "D:\"
// already ends in one and stays. In the third case the field keeps the script's folder as it was,
// with no backslash added.
TEST_F(WizardPagesTest, FolderBrowser) {
    const struct {
        const char* chosen;
        const char* text;
    } cases[] = {{"D:\\Daten", "D:\\Daten\\"}, {"D:\\", "D:\\"}, {"", "C:\\Programme\\Kasse"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ResetRunState();
        Start(KasseScript());
        Paint();
        backend.ExpectBrowse(c.chosen);
        Press(form->BtnSuchen);
        EXPECT_EQ(form->EditInstallDir.Text, c.text);
        const ui::headless::BrowseCall& call = backend.Browsed().back();
        EXPECT_EQ(call.rootCsidl, 17);
        EXPECT_EQ(call.title, "Zielverzeichnis auswählen:");
        EXPECT_EQ(call.initial, "C:\\Programme\\Kasse");
    }
}

TEST_F(WizardPagesTest, TargetFolderTexts) {
    const struct {
        const char* typed;
        std::vector<std::string> args;
        const char* text;
        bool exists;
    } cases[] = {
        {"C:\\Neu\\A\\B", {}, "C:\\Neu\\A\\B\\", true},
        {"C:\\Test\\Kasse", {"/TEST"}, "C:\\Test\\Kasse\\", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ResetRunState();
        Start(KasseScript(), c.args);
        Paint();
        form->EditInstallDir.Text = c.typed;
        Weiter();
        EXPECT_EQ(WizardStep, 2);
        EXPECT_EQ(form->EditInstallDir.Text, c.text);
        // Leaving the page creates the folder, including nested levels such as Neu\A\B; with /TEST
        // the text is completed in the same way but nothing is made on disk.
        EXPECT_EQ(machine->Files().DirectoryExists(c.text), c.exists);
    }
}

TEST_F(WizardPagesTest, ModuleListsFromTheScript) {
    // Each value is one or two numbers split by a semicolon. In the expected lists a first number
    // of 1 preselects the module, and anything else, such as "yes", nothing or " 1" with its
    // blank, leaves it unselected. A second number other than 0 drops the entry from both lists,
    // as with Alt95, NurNT and Nie, while an empty or unreadable one ("1;", "1;x") counts as 0.
    const char* const modules =
        "[Auswahl]\r\nZusatz=1\r\nhilfe=1;\r\nBeispiele=0\r\nDaten=\r\nExtras=1;0\r\n"
        "Vorlagen=1;x\r\nAlt95=1;1\r\nNurNT=0;2\r\nNie=1;3\r\nLeer0=0;0\r\nWort=yes\r\n"
        "Blank= 1\r\n\r\n";
    Start(KasseScript("Auswahl=1\r\n", modules));
    Paint();
    Weiter();
    ASSERT_EQ(WizardStep, 1);
    // Both lists are sorted without regard to case: "hilfe" stands between "Extras" and
    // "Vorlagen", where a plain byte order would put it last.
    EXPECT_EQ(form->ListeInstall.Items(), (Items{"Extras", "hilfe", "Vorlagen", "Zusatz"}));
    EXPECT_EQ(form->ListeNotInstall.Items(),
              (Items{"Beispiele", "Blank", "Daten", "Leer0", "Wort"}));

    const struct {
        const char* section;
        bool offered;
    } cases[] = {
        {"", false},
        {"[Auswahl]\r\n\r\n", false},
        {"[Auswahl]\r\nA=0\r\nB=0;0\r\n\r\n", false},
        {"[Auswahl]\r\nA=1;1\r\nB=1;2\r\n\r\n", false},
        {"[Auswahl]\r\nA=0\r\nB=1;0\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        ResetRunState();
        Start(KasseScript("Auswahl=1\r\n", c.section));
        // The result follows the install list, not the number of entries: A=0 with B=0;0 gives two
        // modules to show but still false, and one preselected module, as B=1;0, is enough for
        // true.
        EXPECT_EQ(form->FillModuleLists(), c.offered);
    }
}

TEST_F(WizardPagesTest, MovingModulesBetweenTheLists) {
    Start(KasseScript("Auswahl=1\r\n",
                      "[Auswahl]\r\na=0\r\nC=0\r\ne=0\r\ng=0\r\nB=1\r\nD=1\r\nF=1\r\n\r\n"));
    Paint();
    Weiter();
    ASSERT_EQ(WizardStep, 1);
    TSetMainForm& f = *form;

    // Nothing selected: nothing moves.
    Press(f.SBRechts);
    Press(f.SBLinks);
    EXPECT_EQ(f.ListeNotInstall.Items(), (Items{"a", "C", "e", "g"}));
    EXPECT_EQ(f.ListeInstall.Items(), (Items{"B", "D", "F"}));

    // Indexes 0, 2 and 3 are a, e and g; C stays behind. Selecting does not move anything, so the
    // indexes hold for the whole loop.
    for (int i : {0, 2, 3}) f.ListeNotInstall.SetSelected(i, true);
    Press(f.SBRechts);
    EXPECT_EQ(f.ListeInstall.Items(), (Items{"a", "B", "D", "e", "F", "g"}));
    EXPECT_EQ(f.ListeInstall.SelCount(), 0);
    EXPECT_EQ(f.ListeNotInstall.Items(), Items{"C"});
    EXPECT_EQ(f.ListeNotInstall.SelCount(), 0);

    // "Alles wählen" selects, the arrow moves.
    Press(f.SBAllesRechts);
    EXPECT_EQ(f.ListeInstall.SelCount(), 6);
    EXPECT_EQ(f.ListeInstall.Count(), 6);
    Press(f.SBLinks);
    EXPECT_EQ(f.ListeInstall.Count(), 0);
    EXPECT_EQ(f.ListeNotInstall.Items(), (Items{"a", "B", "C", "D", "e", "F", "g"}));

    Press(f.SBAlleLinks);
    EXPECT_EQ(f.ListeNotInstall.SelCount(), 7);
    EXPECT_EQ(f.ListeInstall.Count(), 0);

    // An equal text is not merged.
    f.ListeInstall.Add("C");
    f.ListeNotInstall.Clear();
    f.ListeNotInstall.Add("C");
    f.ListeNotInstall.SetSelected(0, true);
    Press(f.SBRechts);
    EXPECT_EQ(f.ListeInstall.Items(), (Items{"C", "C"}));

    // The lists as left are the choice for the copy step.
    Weiter();
    EXPECT_EQ(WizardStep, 2);
    EXPECT_EQ(f.ListeInstall.Items(), (Items{"C", "C"}));
    EXPECT_EQ(f.SBLinks.Hint, "Rachts gewählte Module nicht installieren");
}

class WizardFinishTest : public WizardTest {
protected:
    // Runs a normal installation up to the closing page.
    void RunToFinish(const std::string& starten) {
        Start(KasseScript("", starten));
        Paint();
        // With no module page the first press goes from step 0 to step 2, so three presses are
        // enough for step 4.
        for (int i = 0; i < 3; ++i) Weiter();
        // ASSERT_EQ only leaves this helper, not the calling test, which then goes on with its own
        // checks.
        ASSERT_EQ(WizardStep, 4);
    }
    std::vector<std::string> OpenedFiles() const {
        std::vector<std::string> files;
        for (const platform::sim::OpenCall& call : machine->Opened()) files.push_back(call.file);
        return files;
    }
};

TEST_F(WizardFinishTest, WithoutStartEntries) {
    RunToFinish("");
    EXPECT_EQ(ShownButtons(), "BtnBeenden BtnCancel");
    EXPECT_FALSE(form->BtnCancel.Enabled);
    EXPECT_EQ(form->Erfolgsmeldung.Caption, wizard::texts::Erfolgsmeldung);
    EXPECT_EQ(form->Fehlermeldung.Caption, wizard::texts::Fehlermeldung);
    EXPECT_TRUE(form->Erfolgsmeldung.Visible);
    EXPECT_TRUE(machine->Opened().empty());
}

TEST_F(WizardFinishTest, StartingOfferedBesideFinishing) {
    // The flag after the comma opens the file as soon as the closing page appears, here only
    // Kasse.exe. The number after the equals sign tells whether the user may finish without
    // starting; a single entry with 1 is enough to keep BtnBeenden, even beside the 0 of
    // Handbuch.pdf.
    RunToFinish(
        "[Starten]\r\nC:\\Programme\\Kasse\\Kasse.exe,1=1\r\n@@INSTDIR@@Liesmich.txt=1\r\n"
        "C:\\Doku\\Handbuch.pdf,0=0\r\n\r\n");
    EXPECT_EQ(OpenedFiles(), Items{"C:\\Programme\\Kasse\\Kasse.exe"});
    EXPECT_EQ(ShownButtons(), "BtnStarten BtnBeenden BtnCancel");
    EXPECT_TRUE(form->BtnCancel.Enabled);
    EXPECT_EQ(form->ActiveControl, &form->BtnBeenden);
    const std::string offered =
        ", oder klicken Sie auf die [&Starten]-Taste, um das Programm auszuführen.";
    EXPECT_EQ(form->Erfolgsmeldung.Caption, wizard::texts::Erfolgsmeldung + offered);
    EXPECT_EQ(form->Fehlermeldung.Caption, wizard::texts::Fehlermeldung + offered);

    const size_t sleepsBefore = machine->Sleeps().size();
    Press(form->BtnStarten);
    // The list is cumulative: Kasse.exe is not opened a second time, and the two remaining files
    // follow in script order.
    EXPECT_EQ(OpenedFiles(), (Items{"C:\\Programme\\Kasse\\Kasse.exe",
                                    "C:\\Programme\\Kasse\\Liesmich.txt", "C:\\Doku\\Handbuch.pdf"}));
    EXPECT_EQ(std::vector<unsigned>(machine->Sleeps().begin() + sleepsBefore, machine->Sleeps().end()),
              std::vector<unsigned>{1000});
    EXPECT_TRUE(form->Finished);
    EXPECT_TRUE(form->Closed());
}

TEST_F(WizardFinishTest, StartingIsTheWayToFinish) {
    RunToFinish("[Starten]\r\nC:\\Programme\\Kasse\\Kasse.exe=0\r\nC:\\Programme\\Kasse\\Info.exe,1=x0\r\n\r\n");
    // "x0" is no number and counts as 1.
    EXPECT_EQ(ShownButtons(), "BtnStarten BtnBeenden BtnCancel");

    ResetRunState();
    // Info.exe was opened on arrival in the first run; a new machine is needed for the empty list
    // checked below.
    FreshMachine();
    RunToFinish("[Starten]\r\nC:\\Programme\\Kasse\\Kasse.exe=0\r\n\r\n");
    EXPECT_EQ(ShownButtons(), "BtnStarten BtnCancel");
    EXPECT_EQ(form->ActiveControl, &form->BtnStarten);
    EXPECT_EQ(form->Erfolgsmeldung.Caption, wizard::texts::ErfolgsmeldungStartOnly);
    EXPECT_EQ(form->Fehlermeldung.Caption, wizard::texts::FehlermeldungStartOnly);
    EXPECT_TRUE(machine->Opened().empty());
}

TEST_F(WizardFinishTest, EverythingOpenedAtOnce) {
    RunToFinish("[Starten]\r\nC:\\Programme\\Kasse\\Kasse.exe,1=1\r\n\r\n");
    EXPECT_EQ(machine->Opened().size(), 1u);
    EXPECT_TRUE(form->BtnStarten.Visible);
    Press(form->BtnStarten);
    EXPECT_EQ(machine->Opened().size(), 1u);
    EXPECT_TRUE(form->Closed());
}

TEST_F(WizardFinishTest, OnlyTheFirst256EntriesCount) {
    // 256 entries that only the button opens, then one that would offer starting and open at once.
    std::string section = "[Starten]\r\n";
    for (int i = 1; i <= 256; ++i) section += "C:\\Doku\\Teil" + std::to_string(i) + ".txt=0\r\n";
    // If this entry were read, Kasse.exe would open on arrival and BtnBeenden would appear; the
    // two checks after RunToFinish rule out one each.
    section += "C:\\Programme\\Kasse\\Kasse.exe,1=1\r\n\r\n";
    RunToFinish(section);
    EXPECT_TRUE(machine->Opened().empty());
    EXPECT_EQ(ShownButtons(), "BtnStarten BtnCancel");
    Press(form->BtnStarten);
    const std::vector<std::string> opened = OpenedFiles();
    ASSERT_EQ(opened.size(), 256u);
    EXPECT_EQ(opened.back(), "C:\\Doku\\Teil256.txt");
}

TEST_F(WizardFinishTest, FileThatCannotBeOpened) {
    machine->SetOpenResult(2);
    shortcutAnswer = ui::MsgButton(0);
    Start(KasseScript());  // for the question's product name
    // Boxes are queued in the order they appear: first the shortcut question, then one error for
    // each file on the closing page.
    ExpectShortcutQuestion(ui::mbNo);
    Box(MsgKind::Error,
        "Die Datei \"C:\\Programme\\Kasse\\Fehlt.exe\" konnte nicht geöffnet werden",
        ui::mbOK, ui::mbOK);
    Box(MsgKind::Error, "Die Datei \"C:\\Doku\\Auch.txt\" konnte nicht geöffnet werden",
        ui::mbOK, ui::mbOK);
    RunToFinish("[Starten]\r\n@@INSTDIR@@Fehlt.exe,1=1\r\nC:\\Doku\\Auch.txt,1=1\r\n\r\n");
    // The first failure does not stop the second attempt, and a file that will not open does not
    // turn the success text into the failure text.
    EXPECT_EQ(machine->Opened().size(), 2u);
    EXPECT_TRUE(form->Erfolgsmeldung.Visible);
}

TEST_F(WizardFinishTest, FailedInstallationShowsTheFailureText) {
    Start(KasseScript("", "[Starten]\r\nC:\\Programme\\Kasse\\Kasse.exe,1=1\r\n\r\n"));
    Paint();
    Weiter();
    Weiter();
    // Set between the second and third press, because the flag has to be down by the time the
    // closing page picks its text.
    InstallOK = false;  // as a failed step leaves it
    Weiter();
    ASSERT_EQ(WizardStep, 4);
    EXPECT_FALSE(form->Erfolgsmeldung.Visible);
    EXPECT_TRUE(form->Fehlermeldung.Visible);
    // Opened all the same.
    EXPECT_EQ(machine->Opened().size(), 1u);
}

}  // namespace
