// The wizard's step machine: page order, closing rules, the uninstall log written at the end,
// and what happens when a script or a step's work fails.
#include "WizardFixture.h"

#include "platform/sim/SimFiles.h"
#include "text/AnsiText.h"

namespace {

using ui::MsgKind;

// The section has lines for Ja, Nein and Abbruch but none for OK, and the page shows BtnOK all the
// same, so OK needs no line of its own to appear. The blank line at the end lets another section
// be appended directly behind this one.
const char* const InfoSection =
    "[Infodatei]\r\nAnzeigen=2\r\nDateiname=Info.txt\r\nJa_Button=1\r\nNein_Button=1\r\n"
    "Abbruch_Button=1\r\n\r\n";
// Works only together with Auswahl=1 in the script's first section. One module set to 1 is enough
// for the page to come up; a list holding nothing but Hilfe=0 would be skipped.
const char* const ModuleSection = "[Auswahl]\r\nHilfe=1\r\nBeispiele=0\r\n\r\n";

// Adds the longest route through the wizard to the common fixture. Tests that need the short route
// call Start(KasseScript()) themselves; there the run begins at step 0 and one press leads from
// the target page straight to step 2.
class WizardStepsTest : public WizardTest {
protected:
    // A product with the information page and the module page; the run stands at step -1.
    void StartWithAllPages() {
        // The text must lie on the medium before the form starts, because the page shows its
        // lines.
        machine->PutFile("C:\\CD\\Info.txt", ReadTestData("wizard/Info.txt"));
        // The first argument adds lines to the program section, the second adds whole sections.
        // Both halves are needed here: the Auswahl line and the [Auswahl] section.
        Start(KasseScript("Auswahl=1\r\n", std::string(InfoSection) + ModuleSection));
        Paint();
    }
};

// Runs the information page once per button. OK and Ja both lead to step 0, Nein closes the form
// without a question; no close question is queued for it, unlike for Abbruch.
TEST_F(WizardStepsTest, InformationPageLeadsOnOrEnds) {
    struct Case {
        const char* button;
        bool closes;
    } cases[] = {{"BtnOK", false}, {"BtnYes", false}, {"BtnNo", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each button gets a run of its own, so what the previous one left is cleared before the
        // form is started again. The check for step -1 just below is an ASSERT because the rest of
        // the body makes no sense from another page.
        ResetRunState();
        StartWithAllPages();
        ASSERT_EQ(WizardStep, -1);
        EXPECT_EQ(ShownPages(), "MemoInfos");
        EXPECT_EQ(ShownButtons(), "BtnYes BtnOK BtnNo BtnCancel");
        EXPECT_EQ(form->MemoInfos.Lines.at(0), "Kassenbuch 2.0");

        // The table holds names, because the form and its controls exist only after the start. A
        // name must match a control of the form: the pointer is used right after the search
        // without a further check.
        ui::Control* button = nullptr;
        for (ui::Control* control : form->AllControls())
            if (control->Name == c.button) button = control;
        Press(*button);

        EXPECT_EQ(form->Closed(), c.closes);
        if (!c.closes) {
            EXPECT_EQ(WizardStep, 0);
            EXPECT_EQ(ShownPages(), "PanelVerzWahl");
            EXPECT_EQ(ShownButtons(), "BtnWeiter BtnCancel");
            // Leaving the information page does no work of the target page.
            EXPECT_EQ(form->EditInstallDir.Text, "C:\\Programme\\Kasse");
            // The folder is already proposed in the edit field but does not exist yet. It is made
            // by the press that leaves the target page, not by the one that enters it.
            EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Programme\\Kasse"));
        }
    }
}

// Follows one failed exit of the target page and then a good one in the same run, so it also shows
// that a failure leaves nothing behind that would block the second try.
TEST_F(WizardStepsTest, FolderThatCannotBeCreatedKeepsTheTargetPage) {
    Start(KasseScript());
    Paint();
    form->EditInstallDir.Text = "Q:\\Kasse";
    // The expected box is queued before the press that raises it: kind, text, buttons, then the
    // answer to give. The typed Q:\Kasse shows up in the text with a closing backslash, so the
    // folder is completed before it is tried.
    Box(MsgKind::Error,
        "Das Installationsverzeichnis \"Q:\\Kasse\\\" kann nicht erstellt werden. "
        "Die Installation wird deshalb abgebrochen.",
        ui::mbOK, ui::mbOK);
    Weiter();
    EXPECT_EQ(WizardStep, 0);
    // InstallOK is still false and the log still holds nothing but its title line, so neither a
    // success nor a log entry may be recorded before the folder exists.
    EXPECT_FALSE(InstallOK);
    EXPECT_EQ(ShownPages(), "PanelVerzWahl");
    EXPECT_EQ(UninstallLogPath, "");
    EXPECT_EQ(form->UninstallLog->GetLines(), std::vector<std::string>{"; NoTitle"});

    // Corrected, the same press runs the whole exit of the page.
    form->EditInstallDir.Text = "C:\\Programme\\Kasse\\Neu";
    Weiter();
    // From 0 to 2 in one press: this script offers no modules, so step 1 is passed over and the
    // copying page follows directly.
    EXPECT_EQ(WizardStep, 2);
    EXPECT_TRUE(InstallOK);
    EXPECT_EQ(ShownPages(), "PanelKopieren");
    EXPECT_TRUE(machine->Files().DirectoryExists("C:\\Programme\\Kasse\\Neu\\"));
    // The log goes into the chosen folder, while the uninstaller's path points to the Windows
    // folder. Both are known as soon as the target page has been left.
    EXPECT_EQ(UninstallLogPath, "C:\\Programme\\Kasse\\Neu\\QUIBUninstall.ini");
    EXPECT_EQ(UninstallerPath, "C:\\WINDOWS\\QUIBUninstall.exe");
}

// Folders the uninstaller could never clean up are refused before anything is made, and the
// wizard stays on the page.
TEST_F(WizardStepsTest, RefusedTargetFoldersStayOnThePage) {
    namespace t = wizard::texts;
    const struct {
        const char* typed;
        const char* reason;  // null: the creation's own error box
    } cases[] = {
        {"", nullptr},
        {"Kasse", t::TargetNotCleanPath},
        {"Daten\\Kasse", t::TargetNotCleanPath},
        {"AB", t::TargetNotCleanPath},
        {"\\\\server\\share\\Kasse", t::TargetNotCleanPath},
        {"C:\\Kasse\\..\\Anders", t::TargetNotCleanPath},
        {"C:\\Kasse\\.", t::TargetNotCleanPath},
        {"C:", t::TargetProtected},
        {"C:\\", t::TargetProtected},
        {"c:\\windows", t::TargetProtected},
        {"C:\\WINDOWS\\system32", t::TargetProtected},
        {"C:\\Programme", t::TargetProtected},
        {"C:\\Dokumente und Einstellungen", t::TargetProtected},
        {"C:\\Dokumente und Einstellungen\\Benutzer\\Desktop", t::TargetProtected},
        {"C:\\Verweis", t::TargetIsLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ResetRunState();
        // Each row gets a new machine, so that the checks for missing folders below cannot be met
        // or spoiled by what an earlier row did.
        FreshMachine();
        // The link leads to an ordinary existing folder that is not protected, so being a link is
        // the one thing left to refuse it for.
        machine->Files().CreateFolder("C:\\Ziel");
        machine->MakeLink("C:\\Verweis", "C:\\Ziel");
        Start(KasseScript());
        Paint();
        form->EditInstallDir.Text = c.typed;
        // For a row with a reason the text is put together from three parts, the folder in the
        // middle with its closing backslash: typed Kasse is named as Kasse\. The empty input has
        // no folder to name and gets the plain text instead.
        Box(MsgKind::Error,
            c.reason ? t::TargetRefusedStart + AddBackslash(c.typed) + c.reason
                     : std::string(t::DirCannotBeCreated),
            ui::mbOK, ui::mbOK);
        Weiter();
        EXPECT_EQ(WizardStep, 0);
        EXPECT_EQ(ShownPages(), "PanelVerzWahl");
        EXPECT_EQ(UninstallLogPath, "");
        // The refusal leaves the press early, and Busy has to be dropped on this way out too.
        EXPECT_FALSE(form->Busy);
        // These are the folders the typed texts could have turned into: C:\Kasse or C:\Anders from
        // the path with the two dots, C:\Daten and C:\AB from relative names taken from the
        // drive's root.
        for (const char* folder : {"C:\\Kasse", "C:\\Anders", "C:\\Daten", "C:\\AB"})
            EXPECT_FALSE(machine->Files().DirectoryExists(folder)) << folder;
        // Nothing may have been written through the link into the folder behind it either.
        EXPECT_FALSE(machine->Files().FileExists("C:\\Ziel\\QUIBUninstall.ini"));
    }
}

// The page needs both the Auswahl line and a module set to 1. The four rows take away one
// condition at a time; where one is missing, the press on the target page lands on step 2 instead
// of 1.
TEST_F(WizardStepsTest, ModulePageIsShownOnlyWithSomethingToOffer) {
    struct Case {
        const char* progInfos;
        const char* modules;
        // The step reached by one press from the target page.
        int step;
        const char* page;
    } cases[] = {
        {"Auswahl=1\r\n", "[Auswahl]\r\nHilfe=1\r\n\r\n", 1, "PanelAuswahl"},
        {"Auswahl=1\r\n", "[Auswahl]\r\nHilfe=0\r\n\r\n", 2, "PanelKopieren"},
        {"Auswahl=1\r\n", "", 2, "PanelKopieren"},
        {"", "[Auswahl]\r\nHilfe=1\r\n\r\n", 2, "PanelKopieren"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.progInfos) + c.modules);
        ResetRunState();
        FreshMachine();
        Start(KasseScript(c.progInfos, c.modules));
        Paint();
        Weiter();
        EXPECT_EQ(WizardStep, c.step);
        EXPECT_EQ(ShownPages(), c.page);
        // Where the page was shown, one more press must reach the same copying page that the other
        // rows reached directly.
        if (c.step == 1) {
            Weiter();
            EXPECT_EQ(WizardStep, 2);
            EXPECT_EQ(ShownPages(), "PanelKopieren");
        }
    }
}

// The longest route, one page per press. OK leaves the information page, and four more presses
// lead from step 0 to step 4.
TEST_F(WizardStepsTest, RunsThroughEveryPageToTheClosingPage) {
    StartWithAllPages();
    Press(form->BtnOK);
    // The closing page has an empty page name: it has no panel of its own and shows itself through
    // its message and buttons.
    const struct {
        int step;
        const char* page;
    } expected[] = {{1, "PanelAuswahl"}, {2, "PanelKopieren"}, {3, "PanelPrgGruppe"}, {4, ""}};
    for (const auto& e : expected) {
        Weiter();
        EXPECT_EQ(WizardStep, e.step);
        EXPECT_EQ(ShownPages(), e.page);
        // Abbruch can be pressed up to step 3. At step 4 it is disabled but still visible, which
        // is why ShownButtons lists it below.
        EXPECT_EQ(form->BtnCancel.Enabled, e.step < 4);
    }
    EXPECT_TRUE(InstallOK);
    EXPECT_EQ(ShownButtons(), "BtnBeenden BtnCancel");
    EXPECT_TRUE(form->Erfolgsmeldung.Visible);
    EXPECT_EQ(form->Erfolgsmeldung.Caption, wizard::texts::Erfolgsmeldung);
    // Beenden holds the focus, so that Enter ends the wizard.
    EXPECT_EQ(form->ActiveControl, &form->BtnBeenden);

    // Beenden asks nothing.
    Press(form->BtnBeenden);
    EXPECT_TRUE(form->Closed());
}

// Takes a new run to each of the six steps and asks to close it twice. The first question is
// answered Nein and the second Ja, in that order because the form is gone after a Ja.
TEST_F(WizardStepsTest, ClosingAsksOnEveryPageUntilFinished) {
    for (int step = -1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        ResetRunState();
        FreshMachine();
        StartWithAllPages();
        // Step -1 is where the run starts, so that round presses nothing. For the others OK leads
        // to step 0, and since no page is skipped here, as many presses of Weiter as the step's
        // number lead to it: three for step 3.
        if (step >= 0) Press(form->BtnOK);
        for (int i = 0; i < step; ++i) Weiter();
        ASSERT_EQ(WizardStep, step);

        // At the closing page Abbruch is disabled; the close box asks all the same.
        auto requestClose = [&] {
            if (step < 4)
                Press(form->BtnCancel);
            else
                form->Close();
        };
        ExpectCloseQuestion(ui::mbNo);
        requestClose();
        EXPECT_FALSE(form->Closed());
        // A declined close must leave the wizard where it was, not merely open.
        EXPECT_EQ(WizardStep, step);
        ExpectCloseQuestion(ui::mbYes);
        requestClose();
        EXPECT_TRUE(form->Closed());
    }
}

// One way to run the short wizard and the log expected after it. Two things are kept apart:
// whether a log file is written, and whether its path is set.
struct LogCase {
    // Becomes part of the test's name through the naming function below, so it must hold letters
    // and digits only and be different in every row.
    const char* name;
    std::vector<std::string> args;
    // Decides the flag in the log's [Ordner] section: a folder that was there before the run gets
    // 1, one made by the run gets 0.
    bool folderExists;
    const char* logFile;  // nullptr: no log file
    // Test mode sets the path although no file is written; with the uninstall part switched off it
    // stays empty.
    const char* logPathSet;
};

// The whole log of the test product's run, by the flag of its target folder.
const char* FullLog(const char* folderFlag) {
    // Static, because callers keep the returned pointer. Each of the two strings is filled once
    // and not touched again, so a later call cannot move the text under a pointer handed out
    // before.
    static std::string logs[2];
    std::string& log = logs[folderFlag[0] == '1'];
    // Made once: a test case keeps the pointer for the whole run.
    if (!log.empty()) return log.c_str();
    // The log is compared byte for byte, so the ü is written as its single ANSI byte and not in
    // UTF-8. The backslash behind it also ends the hex escape.
    const std::string group = "C:\\Dokumente und Einstellungen\\Benutzer\\Startmen\xFC\\Programme\\Kassenbuch\\";
    // The flag goes only into the line of the target folder. FullLog("1") gives
    // C:\Programme\Kasse\=1, while the file, the group and the shortcut keep 0 in both forms.
    log = std::string("; NoTitle\r\n\r\n[Programm]\r\nName=Kassenbuch\r\n\r\n[Ordner]\r\n") +
          "C:\\Programme\\Kasse\\=" + folderFlag + "\r\n\r\n[Dateien]\r\n" +
          "C:\\Programme\\Kasse\\Kasse.exe=0\r\n\r\n[ProgGruppe]\r\n" + group + "=0\r\n\r\n" +
          "[ShortCuts]\r\n" + group + "Uninstall Kassenbuch.lnk=0\r\n\r\n" +
          "[Registry]\r\nSoftwareKey=Kassenbuch\r\n";
    return log.c_str();
}

// The parameter comes in through the separate interface because WizardTest already brings the test
// base class with it.
class WizardLogTest : public WizardTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(WizardLogTest, UninstallLogAtTheEnd) {
    const LogCase& c = GetParam();
    const std::string logPath = "C:\\Programme\\Kasse\\QUIBUninstall.ini";
    if (c.folderExists) machine->Files().CreateFolderTree("C:\\Programme\\Kasse");
    Start(KasseScript(), c.args);
    Paint();
    // Three presses are enough without a module page: 0 to 2, 2 to 3, 3 to 4.
    for (int i = 0; i < 3; ++i) Weiter();
    ASSERT_EQ(WizardStep, 4);
    EXPECT_EQ(UninstallLogPath, c.logPathSet);
    if (c.logFile) {
        EXPECT_EQ(machine->GetFile(logPath), c.logFile);
    } else {
        // Without a file the log in memory must be empty as well, but for its title line; an entry
        // there would mean that the run went on recording.
        EXPECT_FALSE(machine->Files().FileExists(logPath));
        EXPECT_EQ(form->UninstallLog->GetLines(), std::vector<std::string>{"; NoTitle"});
    }
    // Test mode creates no folder.
    EXPECT_EQ(machine->Files().DirectoryExists("C:\\Programme\\Kasse"), c.folderExists || !TestMode);
}

// The switches are spelled in different ways on purpose of coverage: /test and /TEST, -n and /N
// must have the same effect. FullLog's pointers are stored in the rows and read when the tests
// run, which its static strings allow.
INSTANTIATE_TEST_SUITE_P(
    Wizard, WizardLogTest,
    ::testing::Values(
        LogCase{"NewFolder", {}, false, FullLog("0"), "C:\\Programme\\Kasse\\QUIBUninstall.ini"},
        LogCase{"ExistingFolder", {}, true, FullLog("1"),
                "C:\\Programme\\Kasse\\QUIBUninstall.ini"},
        LogCase{"TestMode", {"/test"}, false, nullptr, "C:\\Programme\\Kasse\\QUIBUninstall.ini"},
        LogCase{"TestModeUninstallOff", {"/TEST", "-n"}, false, nullptr, ""},
        LogCase{"UninstallOff", {"/N"}, false, nullptr, ""}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// Folders the target page made above the target follow every documented section of the log,
// which stay byte for byte as without them.
TEST_F(WizardStepsTest, FoldersCreatedAboveTheTargetAreLoggedLast) {
    const std::string target = "C:\\Programme\\Muster\\Neu\\Kasse\\";
    // With Muster missing, the run makes two folders above the target and lists both, the upper
    // one first. With Muster there, only Neu is listed. The target itself stays in [Ordner].
    const struct {
        bool musterThere;
        const char* section;
    } cases[] = {
        {false, "\r\n[ObereOrdner]\r\nC:\\Programme\\Muster\\=0\r\nC:\\Programme\\Muster\\Neu\\=0\r\n"},
        {true, "\r\n[ObereOrdner]\r\nC:\\Programme\\Muster\\Neu\\=0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.musterThere);
        ResetRunState();
        FreshMachine();
        if (c.musterThere) machine->Files().CreateFolderTree("C:\\Programme\\Muster");
        std::string script = KasseScript();
        // The 15 characters replaced are exactly "@@PRGDIR@@Kasse". The script must contain that
        // text, or replace would throw on the position find returns.
        script.replace(script.find("@@PRGDIR@@Kasse"), 15, "@@PRGDIR@@Muster\\Neu\\Kasse");
        Start(script);
        Paint();
        for (int i = 0; i < 3; ++i) Weiter();
        ASSERT_EQ(WizardStep, 4);
        std::string documented = FullLog("0");
        // Turns the log of the usual target into that of the deeper one. 19 is the length of
        // C:\Programme\Kasse\. The loop comes to an end because the new path does not contain the
        // text searched for.
        for (size_t at; (at = documented.find("C:\\Programme\\Kasse\\")) != std::string::npos;)
            documented.replace(at, 19, target);
        EXPECT_EQ(machine->GetFile(target + "QUIBUninstall.ini"), documented + c.section);
    }
}

// The copying lets messages through while it works, and a press can arrive then. The handler plays
// that press from inside the outer one and notes the step before and after it.
TEST_F(WizardStepsTest, PressDuringAStepsWorkStartsNothing) {
    Start(KasseScript());
    Paint();
    // No page has the step -2, so the checks below cannot pass on values the handler did not set.
    int innerBefore = -2, innerAfter = -2;
    bool innerPressed = false;
    backend.OnProcessMessages = [&] {
        // Messages are processed many times during a run, and the inner press could bring the
        // handler back in. The flag is therefore set before the click, and the handler acts once.
        if (innerPressed) return;
        innerPressed = true;
        innerBefore = WizardStep;
        // The click itself is delivered, hence true; what must not happen is a change of the step.
        EXPECT_TRUE(ui::Click(form->BtnWeiter));
        innerAfter = WizardStep;
    };
    Weiter();
    EXPECT_TRUE(innerPressed);
    // The step is already 2 when the messages come: the page is entered first and its work done
    // after that, still within the same press.
    EXPECT_EQ(innerBefore, 2);
    EXPECT_EQ(innerAfter, 2);
    EXPECT_EQ(WizardStep, 2);

    // Once the press is over, the button works again.
    backend.OnProcessMessages = nullptr;
    Weiter();
    EXPECT_EQ(WizardStep, 3);
}

TEST_F(WizardStepsTest, LogThatCannotBeWrittenFailsTheRunAndEndsOnTheClosingPage) {
    // A folder where the log file should go makes writing it fail, from the first save on.
    const std::string logPath = "C:\\Programme\\Kasse\\QUIBUninstall.ini";
    // Makes the target folder too, as the parent of the folder that takes the log's name.
    machine->Files().CreateFolderTree(logPath);
    Start(KasseScript());
    Paint();
    // One box is queued for three presses: the failure is reported once, and the later pages do
    // not repeat it.
    Box(MsgKind::Error,
        "Das Deinstallationsprotokoll \"" + logPath + "\" konnte nicht gespeichert werden: " +
            platform::sim::SystemMessage(platform::ERR_ACCESS_DENIED),
        ui::mbOK, ui::mbOK);
    Weiter();
    Weiter();
    Weiter();
    // The failure does not stop the wizard. It goes on to its last page, shows the error message
    // there in place of the success message, and says so again in the exit code.
    EXPECT_EQ(WizardStep, 4);
    EXPECT_FALSE(InstallOK);
    EXPECT_FALSE(form->Erfolgsmeldung.Visible);
    EXPECT_TRUE(form->Fehlermeldung.Visible);
    EXPECT_EQ(ShownButtons(), "BtnBeenden BtnCancel");
    Press(form->BtnBeenden);
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(form->ExitCode(), wizard::ExitInstalledWithFailures);
}

// Files whose Open fails for one path, as an unreadable file does.
class UnreadableFiles : public platform::IFiles {
public:
    // Keeps a reference to the inner files and does not own them, so they must outlive this
    // object.
    UnreadableFiles(platform::IFiles& inner, std::string path) : inner_(inner), path_(std::move(path)) {}
    // Still answers yes for the blocked path. That is what makes the script unreadable and not
    // missing, two cases that get different boxes.
    bool FileExists(const std::string& p) override { return inner_.FileExists(p); }
    bool DirectoryExists(const std::string& p) override { return inner_.DirectoryExists(p); }
    uint32_t CreateFolder(const std::string& p) override { return inner_.CreateFolder(p); }
    bool CreateFolderTree(const std::string& p) override { return inner_.CreateFolderTree(p); }
    uint32_t CopyFileTo(const std::string& f, const std::string& t, bool x) override {
        return inner_.CopyFileTo(f, t, x);
    }
    uint32_t MoveReplacing(const std::string& f, const std::string& t) override {
        return inner_.MoveReplacing(f, t);
    }
    bool RemoveFile(const std::string& p) override { return inner_.RemoveFile(p); }
    bool RemoveFolder(const std::string& p) override { return inner_.RemoveFolder(p); }
    bool IsLink(const std::string& p) override { return inner_.IsLink(p); }
    bool IsReadOnly(const std::string& p) override { return inner_.IsReadOnly(p); }
    // The path is compared without regard to case, as Windows treats file names, and opening it
    // throws in whatever mode. Other paths get the inner stream.
    std::unique_ptr<platform::IFileStream> Open(const std::string& p, platform::OpenMode m) override {
        if (AnsiUpperCase(p) == AnsiUpperCase(path_))
            throw platform::PlatformError("Zugriff verweigert", platform::ERR_ACCESS_DENIED);
        return inner_.Open(p, m);
    }
    bool LastWriteTime(const std::string& p, platform::LocalTime& t) override {
        return inner_.LastWriteTime(p, t);
    }
    bool SetLastWriteTime(const std::string& p, const platform::LocalTime& t) override {
        return inner_.SetLastWriteTime(p, t);
    }

private:
    platform::IFiles& inner_;
    std::string path_;
};

class UnreadableMachine : public platform::Machine {
public:
    // Hands the inner machine's files to the wrapper once, at construction; the inner machine must
    // live longer than this one.
    UnreadableMachine(platform::Machine& inner, const std::string& path)
        : inner_(inner), files_(inner.Files(), path) {}
    platform::IFiles& Files() override { return files_; }
    // Registry, shell and system are those of the inner machine, so what a run does there can
    // still be checked on it.
    platform::IRegistry& Registry() override { return inner_.Registry(); }
    platform::IShell& Shell() override { return inner_.Shell(); }
    platform::ISystem& System() override { return inner_.System(); }

private:
    platform::Machine& inner_;
    UnreadableFiles files_;
};

TEST_F(WizardStepsTest, UnreadableScriptGivesOneBoxAndEnds) {
    // The scope is declared after the machine it refers to and is therefore destroyed before it.
    UnreadableMachine unreadable(*machine, ScriptPath);
    platform::ScopedMachine scope(unreadable);
    Start(KasseScript());
    // The failed read does not throw out of the start. It is remembered, and the box comes with
    // the first Paint, so it can be queued in between.
    EXPECT_FALSE(form->ScriptLoaded);
    Box(MsgKind::Error,
        "Das Installationsscript \"C:\\CD\\Setup.ini\" konnte nicht gelesen werden:\r\n"
        "Zugriff verweigert\r\nDie Installation wird abgebrochen.",
        ui::mbOK, ui::mbOK);
    Paint();
    EXPECT_TRUE(ui::App().Terminated());
    EXPECT_EQ(backend.Shown().size(), 1u);
    // The main block's loop then ends at once, without showing the form.
    ui::App().Run(*form);
    EXPECT_TRUE(backend.ShownForms.empty());
    // The form belongs to the fixture and would outlive the two locals above. It is destroyed
    // here, while the machine it was started on still exists.
    form.reset();
}

// The script's name follows the program's: Kasse20.exe looks for Kasse20.ini. The box speaks of
// Setup.ini all the same, since its text is fixed.
TEST_F(WizardStepsTest, MissingScriptNamesSetupIniWhateverTheProgramIsCalled) {
    machine->SetCommandLine("C:\\CD\\Kasse20.exe", {});
    machine->PutFile(ScriptPath, KasseScript());  // beside it, but not under its name
    form = std::make_unique<TSetMainForm>();
    EXPECT_FALSE(form->ScriptLoaded);
    EXPECT_EQ(form->Script->FileName, "C:\\CD\\Kasse20.ini");
    Box(MsgKind::Error, wizard::texts::ScriptNotLoaded, ui::mbOK, ui::mbOK);
    // Painted twice with one box queued: the second Paint must not report the failure again.
    Paint();
    Paint();
    EXPECT_TRUE(ui::App().Terminated());
    EXPECT_EQ(WizardStep, 0);
    EXPECT_FALSE(form->MemoInfos.Visible);
}

TEST_F(WizardStepsTest, KeyboardFocusOnEveryPage) {
    // The page's first input, else its default button: Enter leads on from every page that has one.
    StartWithAllPages();
    EXPECT_EQ(form->FocusTarget(), &form->MemoInfos);
    Press(form->BtnYes);
    // Built after the start, because it keeps the addresses of the form's own controls.
    const struct {
        int step;
        const ui::Control* focus;
    } expected[] = {{0, &form->EditInstallDir},
                    {1, &form->ListeNotInstall},
                    {2, &form->BtnWeiter},
                    {3, &form->BtnWeiter},
                    {4, &form->BtnBeenden}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.step);
        ASSERT_EQ(WizardStep, e.step);
        EXPECT_EQ(form->FocusTarget(), e.focus);
        // Leaving the copying page raises the question about the shortcuts, so its answer has to
        // be queued before the press.
        if (e.step == 2) ExpectShortcutQuestion(ui::mbYes);
        if (e.step < 4) EXPECT_TRUE(form->PressDefault());
    }
    EXPECT_TRUE(form->PressDefault());  // Beenden
    EXPECT_TRUE(form->Closed());
}

}  // namespace
