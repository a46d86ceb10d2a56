// What the machine may hold against an installation: a file in use, a link planted below the
// target folder, a Windows folder that takes no uninstaller, a full disk. Each run ends with an
// honest exit code and leaves nothing the removal entry or the log cannot account for.
#include "WizardFixture.h"
#include "funcs/UninstallLog.h"
#include "wizard/Switches.h"

namespace {

using platform::RootKey;

// The script's ZielVerz, @@PRGDIR@@Kasse, comes out as this folder on the simulated machine. The
// closing backslash is part of the value because file names are appended to it directly.
const std::string Target = "C:\\Programme\\Kasse\\";
// On another drive than the product: a full C: must not take the transcript along.
const char* const TranscriptPath = "D:\\setup.log";
// The path below HKEY_LOCAL_MACHINE. Its last part must equal SoftwareKey in Script; otherwise
// UninstallString would read "(none)" even after a full installation.
const char* const RemovalEntry = "software\\microsoft\\windows\\currentversion\\uninstall\\Kassenbuch";

// Kasse.exe goes straight into the target folder, where a case can put an older copy in its way.
// Hilfe.txt goes into the subfolder Hilfe, so a link of that name can stand where the folder would
// be made.
const std::string Script =
    "[ProgInfos]\r\nFirma=Muster GmbH\r\nName=Kassenbuch\r\nVersion=2.0\r\n"
    "ZielVerz=@@PRGDIR@@Kasse\r\nUninstaller=QUIBUninstall.exe\r\n\r\n"
    "[Dateien]\r\nKasse.exe=\r\nHilfe.txt=@@INSTDIR@@Hilfe\r\n\r\n"
    "[ProgGruppe]\r\nName=@@PROGRAMS@@Kassenbuch\r\n\r\n"
    "[Registry]\r\nSoftwareKey=Kassenbuch\r\n";

// Adds a silent run that needs no form, and readers for the two traces it leaves: the transcript
// and the removal entry. The readers look at the current machine, so they must be called before
// FreshMachine replaces it.
class WizardHazardsTest : public WizardTest {
protected:
    int Run(const std::function<void(platform::sim::SimMachine&)>& prepare) {
        // FreshMachine replaces the machine but not the wizard's global state, so without this a
        // case would start with what the one before it left.
        ResetRunState();
        machine->PutFile(TranscriptPath, "");
        machine->SetCommandLine(ExePath, {"/SILENT", std::string("/LOG=") + TranscriptPath});
        machine->PutFile(ScriptPath, Script);
        // Each file holds its own name as content, so a check can tell a newly installed copy
        // ("Kasse.exe") from one that was there before ("alt").
        for (const char* file : {"Kasse.exe", "Hilfe.txt", "QUIBUninstall.exe"})
            machine->PutFile(std::string("C:\\CD\\") + file, file);
        // Comes after the product is complete and before setup starts, so a case can lock, link or
        // fill up what the installation is about to meet.
        prepare(*machine);
        // A separate headless application for this run. No boxes are scripted on it: in a silent
        // run the messages are looked for in the transcript instead.
        HeadlessUi run;
        return wizard::RunSetup(run.app, [](const std::string&) {});
    }
    std::string Transcript() const { return machine->GetFile(TranscriptPath); }
    std::string UninstallString() {
        auto key = machine->Registry().OpenKey(RootKey::LocalMachine, RemovalEntry,
                                               platform::KeyOpen::ReadOnly);
        // A missing key gives "(none)", which the cases without a removal entry expect.
        return key ? key->ReadString("UninstallString") : std::string("(none)");
    }
};

TEST_F(WizardHazardsTest, EachEndsHonestly) {
    const std::string log = Target + "QUIBUninstall.ini";
    // The removal entry must start the copy in the Windows folder and hand it the log in the
    // target folder. Program and argument are quoted separately, as either path may contain
    // blanks.
    const std::string inWindows = "\"C:\\WINDOWS\\QUIBUninstall.exe\" \"" + log + "\"";
    struct Case {
        const char* name;
        std::function<void(platform::sim::SimMachine&)> prepare;
        int exitCode;
        // Fragments that must each occur somewhere in the transcript; neither their order nor the
        // text between them is compared.
        std::vector<std::string> transcript;
        std::string uninstallString;  // of the removal entry afterwards
        std::function<void(platform::sim::SimMachine&)> check;
    } cases[] = {
        {"a file in use is replaced at the restart",
         [](auto& m) {
             // The old copy must exist before it can be locked. The two program names set here
             // come back in the transcript line and in the message.
             m.PutFile(Target + "Kasse.exe", "alt");
             m.SetLocked(Target + "Kasse.exe");
             m.SetProgramsUsing(Target + "Kasse.exe", {"Kassenbuch", "Explorer"});
         },
         wizard::ExitRestartNeeded,
         {"beim Neustart ersetzt: " + Target + "Kasse.exe (Kassenbuch, Explorer)",
          "Meldung Information [OK] \"Die Datei " + Target +
              "Kasse.exe wird gerade benutzt von: Kassenbuch, Explorer. Sie wird beim nä"
              "chsten Neustart des Computers ersetzt.\"",
          "Ergebnis: 5"},
         inWindows,
         [](auto& m) {
             // A pending replacement reads "source>destination", and the comparison of the whole
             // list also rules out a second one.
             EXPECT_EQ(m.ReplacementsAtRestart(),
                       std::vector<std::string>{Target + "Kasse.exe.~new>" + Target + "Kasse.exe"});
             EXPECT_EQ(m.GetFile(Target + "Kasse.exe.~new"), "Kasse.exe");
         }},
        {"a link below the target carries nothing elsewhere",
         [](auto& m) {
             m.PutFile("C:\\Fremd\\Hilfe.txt", "fremd");
             m.Files().CreateFolder("C:\\Programme\\Kasse");
             // Through this link Target\Hilfe\Hilfe.txt would be C:\Fremd\Hilfe.txt, so a copy
             // that followed it would overwrite "fremd".
             m.MakeLink(Target + "Hilfe", "C:\\Fremd");
         },
         wizard::ExitInstalledWithFailures,
         {"Hilfe.txt -> " + Target + "Hilfe\\Hilfe.txt: -2 (Der Ordner liegt hinter einer Verknü"
          "pfung (Link): " + Target + "Hilfe\\)"},
         inWindows,
         [&](auto& m) {
             EXPECT_EQ(m.GetFile("C:\\Fremd\\Hilfe.txt"), "fremd");
             // A file that was not installed must not be in the log, or removal would take the
             // foreign file for one of the product's.
             EXPECT_EQ(m.GetFile(log).find("Hilfe.txt"), std::string::npos);
         }},
        // The target folder may be writable by normal users: its copy must never be what the
        // removal entry or a shortcut starts elevated.
        {"the Windows folder takes no uninstaller: nothing names the target's copy",
         [](auto& m) { m.Files().CreateFolder("C:\\WINDOWS\\QUIBUninstall.exe"); },
         wizard::ExitInstalledWithFailures,
         {"Deinstallationsprogramm nicht in den Windows-Ordner kopiert: C:\\WINDOWS\\QUIBUninstall.exe",
          "Das Deinstallationsprogramm konnte nicht in den Windows-Ordner kopiert werden. Es werden "
          "kein Eintrag in der Softwareliste und keine Verknüpfung zum Entfernen angelegt.",
          "Ergebnis: 1"},
         "(none)",
         [&](auto& m) {
             EXPECT_EQ(m.GetFile(Target + "QUIBUninstall.exe"), "QUIBUninstall.exe");
             // Both places are checked because the uninstall shortcut goes into the program group,
             // or into the target folder when there is no group.
             for (const std::string& folder :
                  {Target, std::string("C:\\Dokumente und Einstellungen\\Benutzer\\Startmenü"
                                       "\\Programme\\Kassenbuch\\")})
                 EXPECT_FALSE(m.Files().FileExists(folder + "Uninstall Kassenbuch.lnk")) << folder;
             // The log stays, vouched for, naming no removal entry.
             EXPECT_EQ(uninstalllog::Read(log).trust, uninstalllog::Trust::Vouched);
             EXPECT_EQ(m.GetFile(log).find("SoftwareKey"), std::string::npos);
             EXPECT_EQ(Transcript().find("Uninstall Kassenbuch.lnk"), std::string::npos);
         }},
        {"a full disk: nothing points to an uninstaller that is not there",
         [](auto& m) {
             // The old copy is written while there is still space; the check then shows that the
             // failed copy neither damaged it nor left a partial .~new file.
             m.PutFile(Target + "Kasse.exe", "alt");
             m.SetFreeSpace('C', 0);
         },
         wizard::ExitInstalledWithFailures,
         {"There is not enough space on the disk.", "Das Deinstallationsprogramm konnte nicht "
          "installiert werden", "konnte nicht gespeichert werden", "Ergebnis: 1"},
         "(none)",
         [](auto& m) {
             EXPECT_EQ(m.GetFile(Target + "Kasse.exe"), "alt");
             EXPECT_FALSE(m.Files().FileExists(Target + "Kasse.exe.~new"));
             // No log was written, so nothing vouches for one.
             EXPECT_FALSE(m.Files().FileExists(Target + "QUIBUninstall.ini"));
             EXPECT_FALSE(m.Reg().KeyExists(RootKey::LocalMachine, "Software\\quib"));
             EXPECT_FALSE(m.Files().FileExists(
                 "C:\\Dokumente und Einstellungen\\Benutzer\\Startmenü\\Programme\\Kassenbuch\\"
                 "Uninstall Kassenbuch.lnk"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        // The transcript is printed on a mismatch, since the exit code alone does not tell which
        // step failed.
        EXPECT_EQ(Run(c.prepare), c.exitCode) << Transcript();
        const std::string transcript = Transcript();
        for (const std::string& part : c.transcript)
            EXPECT_NE(transcript.find(part), std::string::npos) << part << "\n" << transcript;
        EXPECT_EQ(UninstallString(), c.uninstallString);
        if (c.check) c.check(*machine);
    }
}

// With the window: the box says it once, the closing page asks for a restart after its whole
// sentence, and the run ends with 5.
TEST_F(WizardHazardsTest, FileInUseWithTheWindow) {
    machine->PutFile(Target + "Kasse.exe", "alt");
    machine->SetLocked(Target + "Kasse.exe");
    machine->SetLastWriteTime(Target + "Kasse.exe", {2024, 3, 5, 12, 0, 0});
    // Start supplies Kasse.exe and the uninstaller but not this file, which the script also lists.
    machine->PutFile("C:\\CD\\Hilfe.txt", "Hilfe");
    Start(Script);
    // Must follow Start, which creates this file, and precede the copying, whose question quotes
    // the time.
    machine->SetLastWriteTime("C:\\CD\\Kasse.exe", {2024, 3, 5, 12, 0, 0});
    Paint();
    Box(ui::MsgKind::Confirmation,
        "Soll die existierende Datei\r\n" + Target + "Kasse.exe vom 05.03.2024 12:00:00\r\r\n"
        "mit dieser Datei\r\nC:\\CD\\Kasse.exe vom 05.03.2024 12:00:00\r\r\n überschrieben werden?",
        ui::mbYes | ui::mbNo | ui::mbCancel | ui::mbAll, ui::mbYes);
    // No programs were set as using the file, so this text lacks the list of names that the silent
    // case has.
    Box(ui::MsgKind::Information,
        "Die Datei " + Target + "Kasse.exe wird gerade benutzt. Sie wird beim nä"
        "chsten Neustart des Computers ersetzt.",
        ui::mbOK, ui::mbOK);
    // Three presses lead from step 1 to step 4; on step 2 Weiter itself scripts the answer to the
    // shortcut question.
    for (int i = 0; i < 3; ++i) Weiter();
    ASSERT_EQ(WizardStep, 4);
    // A replacement put off until the restart counts as success, not as a failure.
    EXPECT_TRUE(form->Erfolgsmeldung.Visible);
    EXPECT_EQ(form->Erfolgsmeldung.Caption,
              std::string(wizard::texts::Erfolgsmeldung) + wizard::texts::RestartNeeded);
    EXPECT_EQ(form->ExitCode(), wizard::ExitRestartNeeded);
}

}  // namespace
