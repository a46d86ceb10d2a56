// Unattended runs: the switches, how every box is answered when nobody is there, the exit
// codes and the transcript.
#include "WizardFixture.h"

#include "text/TextLines.h"
#include "funcs/UninstallLog.h"
#include "script/ScriptLimits.h"
#include "wizard/PreviousInstallation.h"
#include "wizard/Switches.h"

namespace {

using platform::RootKey;

// Gives argument lists straight to the parser, without a form or a machine. A refused list is
// known by its error text alone; for an accepted one each parsed field is compared.
TEST(WizardSwitches, ParsedAndRefused) {
    struct Case {
        std::vector<std::string> args;
        // False means that the parser must set an error. Such rows end here, and their remaining
        // fields are left at their empty values.
        bool ok;
        // hasDir and hasModules tell a switch that was given from one that was not. The difference
        // counts for /MODULES=, which is accepted with an empty list and then means no modules at
        // all, while /DIR= without a folder is refused.
        bool silent, force, help, hasDir, hasModules;
        const char* dir;
        std::vector<std::string> modules;
        const char* log;
    };
    // Names of switches are taken in any case and with / or -. "Hilfe, Beispiele,," becomes the
    // two names Hilfe and Beispiele: blanks around a name and empty entries are dropped. Quotes
    // around a folder are removed, so "C:\A B" arrives without them.
    const Case cases[] = {
        {{}, true, false, false, false, false, false, "", {}, ""},
        {{"/silent", "-DIR=C:\\Pro gramme\\Kasse", "/Modules=Hilfe, Beispiele,,", "/LOG=C:\\l.txt"},
         true, true, false, false, true, true, "C:\\Pro gramme\\Kasse", {"Hilfe", "Beispiele"}, "C:\\l.txt"},
        {{"/SILENT", "/DIR=\"C:\\A B\"", "/FORCE"}, true, true, true, false, true, false, "C:\\A B", {}, ""},
        {{"/MODULES="}, true, false, false, false, false, true, "", {}, ""},
        {{"-?"}, true, false, false, true, false, false, "", {}, ""},
        {{"/HELP"}, true, false, false, true, false, false, "", {}, ""},
        // The old rules: /TEST and N, and stray words when no new switch is used.
        {{"/TEST", "/n", "irgendwas"}, true, false, false, false, false, false, "", {}, ""},
        {{"/FOO"}, false},
        {{"/SILENT=1"}, false},
        {{"/DIR="}, false},
        {{"/DIR"}, false},
        {{"/LOG="}, false},
        // An unquoted folder with a blank falls apart into two arguments.
        {{"/SILENT", "/DIR=C:\\Pro", "gramme\\Kasse"}, false},
        // Test mode only as the first argument: anywhere else it would install for real.
        {{"/TEST", "/SILENT"}, true, true, false, false, false, false, "", {}, ""},
        {{"/SILENT", "/TEST"}, false},
        // A progress window without /SILENT would be the wizard's own window.
        {{"/PROGRESS"}, false},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const wizard::Switches s = wizard::ParseSwitches(c.args);
        EXPECT_EQ(s.error.empty(), c.ok) << s.error;
        // The fields of a refused row were not filled in, and its dir is a null pointer that must
        // not reach the comparison below.
        if (!c.ok) continue;
        EXPECT_EQ(s.silent, c.silent);
        EXPECT_EQ(s.force, c.force);
        EXPECT_EQ(s.help, c.help);
        EXPECT_EQ(s.hasDir, c.hasDir);
        EXPECT_EQ(s.dir, c.dir);
        EXPECT_EQ(s.hasModules, c.hasModules);
        EXPECT_EQ(s.modules, c.modules);
        EXPECT_EQ(s.logFile, c.log);
    }
}

// A script with all pages but the information page. Hilfe# and Beispiele# before a file name tie
// the file to that module; Kasse.exe has no such prefix and is installed whatever is chosen. Hilfe
// is preselected with 1, Beispiele is not.
const char* const ModuleScript =
    "[ProgInfos]\r\nFirma=Muster GmbH\r\nName=Kassenbuch\r\nVersion=2.0\r\n"
    "ZielVerz=@@PRGDIR@@Kasse\r\nUninstaller=QUIBUninstall.exe\r\nAuswahl=1\r\n\r\n"
    "[Auswahl]\r\nHilfe=1\r\nBeispiele=0\r\n\r\n"
    "[Dateien]\r\nKasse.exe=\r\nHilfe#Hilfe.txt=\r\nBeispiele#Beispiel.dat=\r\n\r\n"
    "[ProgGruppe]\r\nName=@@PROGRAMS@@Kassenbuch\r\n\r\n"
    "[Registry]\r\nSoftwareKey=Kassenbuch\r\n";

// Lies outside the target folders used here, so that writing the transcript does not create one of
// them.
const char* const LogPath = "C:\\setup.log";

// Drives wizard::RunSetup from the command line to the exit code, in place of pressing buttons on
// a form. Run does not renew the simulated machine: a second call finds what the first installed,
// which some tests rely on and others avoid with FreshMachine.
class WizardUnattendedTest : public WizardTest {
protected:
    // One whole run as Setup.exe makes it, on a fresh application (its answers start anew).
    int Run(const std::string& script, std::vector<std::string> args,
            const std::function<void(platform::sim::SimMachine&)>& prepare = nullptr) {
        ResetRunState();
        machine->SetCommandLine(ExePath, std::move(args));
        // An empty text puts no script on the medium at all, which is the case of the missing
        // script. A text of one blank makes a file with nothing useful in it.
        if (!script.empty()) machine->PutFile(ScriptPath, script);
        machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
        machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
        machine->PutFile("C:\\CD\\Hilfe.txt", "Hilfe");
        machine->PutFile("C:\\CD\\Beispiel.dat", "Beispiel");
        // Comes after the medium has been filled, so that a case can remove or replace one of
        // these files, as the media box case does with Hilfe.txt.
        if (prepare) prepare(*machine);
        // Lives for this one run only, so answers given and boxes counted in an earlier run cannot
        // change this run's exit code.
        HeadlessUi runUi;
        console.clear();
        return wizard::RunSetup(runUi.app, [this](const std::string& text) { console += text; });
    }
    // Gives an empty text when there is no transcript, so it can also be used in the message of a
    // failed check.
    std::string Transcript() const {
        return machine->Files().FileExists(LogPath) ? machine->GetFile(LogPath) : std::string();
    }
    std::string console;
};

// Every kind of box an unattended run meets, the answer it gets and the run's exit code.
TEST_F(WizardUnattendedTest, BoxesAreAnsweredByRule) {
    // One situation per row: what is changed on the machine first, the script, further switches,
    // and what must come out. Most boxes take their default button; the media box is answered by a
    // rule of its own.
    struct Case {
        const char* name;
        std::function<void(platform::sim::SimMachine&)> prepare;
        std::string script;
        std::vector<std::string> extraArgs;
        // 0 is a run without failures, 1 one that reached its end with failures, 2 one that was
        // cancelled or refused on the way. A box answered OK after an error therefore gives 1, a
        // box answered Abbrechen gives 2.
        int exitCode;
        std::vector<const char*> transcript;  // parts the transcript must hold
    };
    const std::string overwrite = "Soll die existierende Datei";
    const Case cases[] = {
        {"nothing to ask", nullptr, ModuleScript, {}, 0,
         {"Seite: Zielordner", "Seite: Module", "Seite: Kopieren", "Seite: Programmgruppe",
          "Seite: Abschluss", "Ergebnis: 0 installiert"}},
        {"the group question takes its default, Ja", nullptr, ModuleScript, {}, 0,
         {"[Ja/Nein] \"Sollen die Verknüpfungen", "-> Ja (Standardschaltfläche)"}},
        {"overwrite question: Ja",
         [](auto& m) { m.PutFile("C:\\Programme\\Kasse\\Kasse.exe", "alt"); }, ModuleScript, {}, 0,
         {"[Ja/Nein/Abbrechen/Alles] \"Soll die existierende Datei", "-> Ja (Standard"}},
        {"media box: Abbrechen, nobody can insert a disk",
         [](auto& m) { m.Files().RemoveFile("C:\\CD\\Hilfe.txt"); }, ModuleScript, {}, 2,
         {"[OK/Abbrechen] \"Die Datei \"Hilfe.txt\"", "-> Abbrechen (Regel des unbeaufsichtigten Laufs)",
          "Ergebnis: 2"}},
        {"a file that cannot be unpacked: the error box takes OK, the run goes on",
         [](auto& m) { m.PutFile("C:\\CD\\Daten.da_", "kein zlib"); },
         AddLines(ModuleScript, "Dateien", "Daten.da_@1=\r\n"), {}, 1,
         {"Datei C:\\CD\\Daten.da_ -> C:\\Programme\\Kasse\\Daten.da: -3", "[OK/Abbrechen]",
          "-> OK (Standard", "Ergebnis: 1 installiert, mit Fehlern"}},
        {"information page counts as accepted",
         [](auto& m) { m.PutFile("C:\\CD\\Info.txt", "Lizenz"); },
         ModuleScript + std::string("\r\n[Infodatei]\r\nAnzeigen=2\r\nDateiname=Info.txt\r\n"
                                    "OK_Button=0\r\nNein_Button=1\r\n"), {}, 0,
         {"Seite: Information", "Seite: Zielordner"}},
        {"registry denied: its error box takes OK, the run ends with failures",
         [](auto& m) {
             // Locks the registry key under which installed products are listed. The files are
             // already in place by then, so the run counts as installed with failures and not as
             // cancelled.
             m.Reg().DenyWrite(RootKey::LocalMachine, "software\\microsoft\\windows\\currentversion\\uninstall");
         },
         ModuleScript, {}, 1, {"Fehler abgefangen (Registry)", "Ergebnis: 1"}},
        {"target folder cannot be made: refused",
         [](auto& m) { m.PutFile("C:\\Datei", "im Weg"); }, ModuleScript,
         {"/DIR=C:\\Datei\\Kasse"}, 2,
         {"Ordner nicht angelegt: C:\\Datei\\Kasse", "[OK]", "Ergebnis: 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        // The silent switch and the transcript are common to the rows; a row's own switches follow
        // them.
        std::vector<std::string> args = {"/SILENT", std::string("/LOG=") + LogPath};
        args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
        EXPECT_EQ(Run(c.script, args, c.prepare), c.exitCode) << Transcript();
        const std::string log = Transcript();
        // Looks for each part anywhere in the transcript and does not check their order. The whole
        // transcript is printed when a part is missing.
        for (const char* part : c.transcript) EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
    }
}

// What the run does after the boxes: files where /DIR= and /MODULES= say, nothing opened.
TEST_F(WizardUnattendedTest, InstallsWhereAndWhatTheSwitchesSay) {
    // The added section names a program to start after the installation. It is there so that the
    // check on Opened below has something that could have been started.
    const std::string script = ModuleScript + std::string("\r\n[Starten]\r\n@@INSTDIR@@Kasse.exe,1\r\n");
    // The folder has a blank and is one argument here, so it needs no quotes. The module is
    // written in small letters and still matches Beispiele.
    ASSERT_EQ(Run(script, {"/SILENT", "/DIR=C:\\Pro gramme\\Kasse", "/MODULES=beispiele"}), 0);
    const std::string target = "C:\\Pro gramme\\Kasse\\";
    EXPECT_TRUE(machine->Files().FileExists(target + "Kasse.exe"));
    EXPECT_TRUE(machine->Files().FileExists(target + "Beispiel.dat"));
    // Hilfe was preselected; the chosen list replaces the preselection.
    EXPECT_FALSE(machine->Files().FileExists(target + "Hilfe.txt"));
    EXPECT_TRUE(machine->Files().FileExists(target + "QUIBUninstall.ini"));
    EXPECT_TRUE(machine->Opened().empty());
    // Nobody watches: no pauses.
    EXPECT_TRUE(machine->Sleeps().empty());

    // An empty list chooses none.
    FreshMachine();
    // The target is the script's own again, since /DIR= is not given. Kasse.exe arrives without
    // any module, and even the preselected Hilfe is left out.
    ASSERT_EQ(Run(ModuleScript, {"/SILENT", "/MODULES="}), 0);
    EXPECT_TRUE(machine->Files().FileExists("C:\\Programme\\Kasse\\Kasse.exe"));
    EXPECT_FALSE(machine->Files().FileExists("C:\\Programme\\Kasse\\Hilfe.txt"));
    EXPECT_FALSE(machine->Files().FileExists("C:\\Programme\\Kasse\\Beispiel.dat"));
}

// Runs refused before anything changes: the code, the message on the console, no target.
TEST_F(WizardUnattendedTest, RefusedRunsChangeNothing) {
    // Rows that must end before the target folder is made. 4 stands for switches that cannot be
    // used, 3 for a script that is missing or not usable, 2 for a folder another installation is
    // busy with; asking for help is no error and gives 0.
    const struct {
        const char* name;
        // The binary row gives its length, 13, because the text holds zero bytes that would end it
        // early, and splits the literal after \x7F because the E behind it would be read as a hex
        // digit. The two limit rows go just beyond MaxScriptBytes and MaxScriptLines: one byte
        // more, and one section line on top of the line ends.
        std::string script;
        std::vector<std::string> args;
        int exitCode;
        // Null where only the exit code is checked.
        const char* message;
        // Stands last so that rows can leave it out. It is then an empty function, which Run
        // skips.
        std::function<void(platform::sim::SimMachine&)> prepare;
    } cases[] = {
        {"unknown switch", ModuleScript, {"/SILENT", "/SILENCE"}, 4, "Unbekannter Schalter: /SILENCE"},
        {"unknown module", ModuleScript, {"/SILENT", "/MODULES=Hilfe,Nix"}, 4,
         "Unbekanntes Modul in /MODULES=: Nix"},
        {"modules without a choice", KasseScript(), {"/SILENT", "/MODULES=Hilfe"}, 4, "keine Auswahl"},
        {"log that cannot be created", ModuleScript, {"/SILENT", "/LOG=C:\\Kein\\Ordner\\x.log"}, 4,
         "Das Protokoll kann nicht angelegt werden"},
        {"missing script", "", {"/SILENT"}, 3, nullptr},
        {"help", ModuleScript, {"/SILENT", "/?"}, 0, "Aufruf: Setup.exe"},
        // Folders the uninstaller would refuse, and a folder that is a link.
        {"drive root", ModuleScript, {"/SILENT", "/DIR=C:\\"}, 4, "ist ein Laufwerk"},
        {"Windows folder", ModuleScript, {"/SILENT", "/DIR=C:\\WINDOWS"}, 4, "ein Ordner von Windows"},
        {"shell folders above", ModuleScript, {"/SILENT", "/DIR=C:\\Dokumente und Einstellungen"}, 4,
         "ein Ordner von Windows"},
        {"dot-dot", ModuleScript, {"/SILENT", "/DIR=C:\\Programme\\Kasse\\..\\Anders"}, 4,
         "unzulässige Namensteile"},
        {"relative", ModuleScript, {"/SILENT", "/DIR=Kasse"}, 4, "kein vollständiger Pfad"},
        {"link", ModuleScript, {"/SILENT", "/DIR=C:\\Verweis"}, 4, "Link",
         [](auto& m) {
             // The folder behind the link is an ordinary one, so the link itself is what gets
             // refused.
             m.Files().CreateFolder("C:\\Ziel");
             m.MakeLink("C:\\Verweis", "C:\\Ziel");
         }},
        {"test mode not first", ModuleScript, {"/SILENT", "/TEST"}, 4, "/TEST muss das erste"},
        {"empty script", " ", {"/SILENT"}, 3, nullptr},
        {"binary script", std::string("\x7F" "ELF\x02\x01\x01\0\0\0[x]", 13), {"/SILENT"}, 3, nullptr},
        {"script over the limit", std::string(MaxScriptBytes + 1, ';'), {"/SILENT"}, 3, nullptr},
        {"script of line ends alone", "[ProgInfos]\r\n" + std::string(MaxScriptLines, '\n'),
         {"/SILENT"}, 3, nullptr},
        {"another install of the product into the folder", ModuleScript, {"/SILENT"}, 2, nullptr,
         [](auto& m) {
             // The lock's name is made from the product and the target folder with its closing
             // backslash, the same two values that ModuleScript leads to. The row fails if the run
             // asks for a lock under another name.
             m.HoldLockElsewhere(wizard::InstallLockName("Kassenbuch", "C:\\Programme\\Kasse\\"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        EXPECT_EQ(Run(c.script, c.args, c.prepare), c.exitCode);
        if (c.message) EXPECT_NE(console.find(c.message), std::string::npos) << console;
        // The script's usual target must be missing after each row, also after those that name
        // another folder.
        EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Programme\\Kasse"));
    }
}

// /SILENT /PROGRESS asks nothing, as /SILENT, but a small window names each file as it goes.
TEST_F(WizardUnattendedTest, ProgressWindowShowsTheCopying) {
    // Does by hand what Run does, because the handler has to be attached to the user interface
    // after it is made and before the run starts.
    ResetRunState();
    // Hilfe is chosen and Beispiele is not, so Beispiel.dat lies on the medium but must not show
    // up in the window.
    machine->SetCommandLine(ExePath, {"/SILENT", "/PROGRESS", "/MODULES=Hilfe"});
    machine->PutFile(ScriptPath, ModuleScript);
    for (const char* file : {"QUIBUninstall.exe", "Kasse.exe", "Hilfe.txt", "Beispiel.dat"})
        machine->PutFile(std::string("C:\\CD\\") + file, file);
    HeadlessUi runUi;
    std::vector<std::string> shown;
    std::string title;  // read while the window lives: it is gone when the run returns
    // Reads the window from inside the run, whenever messages are processed. That is the moment at
    // which a person would see the label change.
    runUi.backend.OnProcessMessages = [&] {
        // Messages can be processed before the window is up, and back() needs at least one form.
        if (runUi.backend.ShownForms.empty()) return;
        title = runUi.backend.ShownForms.back()->Caption;
        for (ui::Control* control : runUi.backend.ShownForms.back()->AllControls())
            if (control->Name == "LblPfad") {
                // The cast relies on the control named LblPfad being a label.
                const std::string& caption = static_cast<ui::Label*>(control)->Caption;
                // The same name is seen many times while one file is copied. Empty captions and
                // repeats of the last one are dropped, so one entry per file remains.
                if (!caption.empty() && (shown.empty() || shown.back() != caption)) shown.push_back(caption);
            }
    };
    EXPECT_EQ(wizard::RunSetup(runUi.app, [](const std::string&) {}), 0);
    // Exactly one form was shown, the progress window; the wizard's own window stayed away.
    ASSERT_EQ(runUi.backend.ShownForms.size(), 1u);
    EXPECT_EQ(title, "Muster GmbH Installation");
    const std::string target = "C:\\Programme\\Kasse\\";
    // The files come in the script's order and the uninstaller last.
    EXPECT_EQ(shown, (std::vector<std::string>{target + "Kasse.exe", target + "Hilfe.txt",
                                               target + "QUIBUninstall.exe"}));
}

// A transcript named like an installed product's uninstall log is refused before it is opened:
// the log stays as it was, and the product removable.
TEST_F(WizardUnattendedTest, TranscriptNeverTakesAnUninstallLogsPlace) {
    const std::string log = "C:\\Programme\\Kasse\\QUIBUninstall.ini";
    // A real installation first, on the machine that the later runs use too, so that there is a
    // log to protect.
    ASSERT_EQ(Run(ModuleScript, {"/SILENT"}), 0);
    const std::string before = machine->GetFile(log);
    // The second spelling differs only in case and names the same file.
    for (const std::string& name : {log, std::string("c:\\programme\\kasse\\quibuninstall.ini")}) {
        SCOPED_TRACE(name);
        // Refused with the code for unusable switches. The log's content is compared with the copy
        // taken before, since a file opened for writing could already have been emptied.
        EXPECT_EQ(Run(ModuleScript, {"/SILENT", "/LOG=" + name}), 4);
        EXPECT_NE(console.find("/LOG= darf kein Deinstallationsprotokoll"), std::string::npos);
        EXPECT_EQ(machine->GetFile(log), before);
    }
    // Without its record it is still known by what it holds.
    uninstalllog::DropRecord(log);
    EXPECT_EQ(Run(ModuleScript, {"/SILENT", "/LOG=" + log}), 4);
    EXPECT_EQ(machine->GetFile(log), before);
}

// Each page is noted once, as it comes, the information page too.
TEST_F(WizardUnattendedTest, EachPageIsNotedOnce) {
    // The information section is added to a script that already has the other pages, so all six
    // are passed in one run.
    const std::string script =
        ModuleScript + std::string("\r\n[Infodatei]\r\nAnzeigen=2\r\nDateiname=Info.txt\r\n");
    ASSERT_EQ(Run(script, {"/SILENT", std::string("/LOG=") + LogPath},
                  [](auto& m) { m.PutFile("C:\\CD\\Info.txt", "Lizenz"); }),
              0);
    // Collects what follows "Seite: ", 7 characters, from each line that holds it. Comparing the
    // whole list catches a page noted twice as well as a wrong order.
    std::vector<std::string> pages;
    for (const std::string& line : text::SplitLines(Transcript()))
        if (line.find("Seite: ") != std::string::npos) pages.push_back(line.substr(line.find("Seite: ") + 7));
    EXPECT_EQ(pages, (std::vector<std::string>{"Information", "Zielordner", "Module", "Kopieren",
                                               "Programmgruppe", "Abschluss"}));
}

// /DIR= without /SILENT: the target page shows the folder, and the files go there.
TEST_F(WizardUnattendedTest, DirPresetsTheTargetPageOfTheWindow) {
    // The test starts the form itself and not through Run, so the files of the two modules have to
    // be put on the medium here.
    machine->PutFile("C:\\CD\\Hilfe.txt", "Hilfe");
    machine->PutFile("C:\\CD\\Beispiel.dat", "Beispiel");
    Start(ModuleScript, {"/DIR=C:\\Anders\\Kasse"});
    Paint();
    EXPECT_EQ(form->EditInstallDir.Text, "C:\\Anders\\Kasse");
    // Four presses, because this script shows the module page: 0 to 1, 2, 3 and 4.
    for (int page = 0; page < 4; ++page) Weiter();
    ASSERT_EQ(WizardStep, 4);
    EXPECT_TRUE(machine->Files().FileExists("C:\\Anders\\Kasse\\Kasse.exe"));
    EXPECT_TRUE(machine->Files().FileExists("C:\\Anders\\Kasse\\QUIBUninstall.ini"));
    // The folder from the script must not be made beside the chosen one.
    EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Programme\\Kasse"));
}

// The window's run ends with the same codes: a box pressed "Abbrechen" counts as cancelled.
TEST_F(WizardUnattendedTest, WindowRunExitCodes) {
    machine->PutFile("C:\\CD\\Hilfe.txt", "Hilfe");
    machine->PutFile("C:\\CD\\Beispiel.dat", "Beispiel");
    Start(ModuleScript);
    Paint();
    EXPECT_EQ(form->ExitCode(), wizard::ExitCancelled);  // not finished yet
    Weiter();
    Weiter();
    Weiter();
    Weiter();
    ASSERT_EQ(WizardStep, 4);
    EXPECT_EQ(form->ExitCode(), wizard::ExitInstalled);
    // Raises a box of its own after a finished run, with the answer queued first. One Abbrechen is
    // enough to turn the code from installed to cancelled, so the code is worked out when it is
    // asked for and not fixed on reaching the last page.
    Box(ui::MsgKind::Warning, "x", ui::mbOK | ui::mbCancel, ui::mbCancel);
    ui::MessageDlg("x", ui::MsgKind::Warning, ui::mbOK | ui::mbCancel);
    EXPECT_EQ(form->ExitCode(), wizard::ExitCancelled);
}

// An earlier, newer installation is kept unless /FORCE; an older one is updated in its folder.
TEST_F(WizardUnattendedTest, EarlierInstallation) {
    // The script installs version 2.0. Version 3.1 is newer and stays, with code 2, unless /FORCE
    // is given; 1.5 is older and is replaced without it.
    const struct {
        platform::FileVersion installed;
        bool force;
        int exitCode;
        // Whether the program in the old folder C:\Alt is the new one after the run.
        bool installed_in_old;
    } cases[] = {
        {{3, 1, 0, 0}, false, 2, false},
        {{3, 1, 0, 0}, true, 0, true},
        {{1, 5, 0, 0}, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.installed.major << "." << c.installed.minor << (c.force ? " /FORCE" : ""));
        FreshMachine();
        auto prepare = [&](platform::sim::SimMachine& m) {
            // The product's uninstall entry leads to the earlier installation: the second quoted
            // path is its log, and the log in turn names the folder C:\Alt.
            m.Reg().SetString(RootKey::LocalMachine,
                              "software\\microsoft\\windows\\currentversion\\uninstall\\Kassenbuch",
                              "UninstallString", "\"C:\\WINDOWS\\QUIBUninstall.exe\" \"C:\\Alt\\QUIBUninstall.ini\"");
            m.PutFile("C:\\Alt\\QUIBUninstall.ini", "[Programm]\r\nName=Kassenbuch\r\n\r\n[Ordner]\r\nC:\\Alt\\=0\r\n");
            m.PutFile("C:\\Alt\\Kasse.exe", "MZ alt");
            m.SetFileVersion("C:\\Alt\\Kasse.exe", platform::VersionInfo::Present, c.installed);
        };
        std::vector<std::string> args = {"/SILENT", std::string("/LOG=") + LogPath};
        if (c.force) args.push_back("/FORCE");
        EXPECT_EQ(Run(AddLines(ModuleScript, "ProgInfos", "") + "\r\n[Update]\r\nAnbieten=1\r\nExeName=Kasse.exe\r\n",
                      args, prepare),
                  c.exitCode)
            << Transcript();
        // Compares the outcome with the expectation, both as bool: the medium's file holds
        // "Kasse", the earlier one "MZ alt".
        EXPECT_EQ(machine->GetFile("C:\\Alt\\Kasse.exe") == "Kasse", c.installed_in_old);
        // Neither outcome may use the script's folder. An update goes to where the product already
        // is, and a refused run makes nothing.
        EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Programme\\Kasse"));
    }
}

// The transcript is UTF-8, one timed line per event, and complete up to the last event even
// when the run ends in the middle (it is written through, not at the end).
TEST_F(WizardUnattendedTest, TranscriptLines) {
    ASSERT_EQ(Run(ModuleScript, {"/SILENT", std::string("/LOG=") + LogPath}), 0);
    const std::string log = Transcript();
    const std::vector<std::string> lines = text::SplitLines(log);
    // An ASSERT, because front() and the positions read below need lines to exist.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_NE(lines.front().find("Schalter: /SILENT /LOG=C:\\setup.log"), std::string::npos);
    for (const std::string& line : lines) {
        // The line end after the last event leaves an empty piece when the text is split.
        if (line.empty()) continue;
        EXPECT_EQ(line.substr(0, 11), "2026-01-02 ") << line;
        // The date and its blank take the places 0 to 10 and the hour 11 and 12, so the first
        // colon of the time stands at 13.
        EXPECT_EQ(line[13], ':') << line;
    }
    // One event of each kind: a folder, a file with its result code, a shortcut, and a registry
    // value with its content.
    for (const char* part : {"Ordner angelegt: C:\\Programme\\Kasse",
                             "Datei C:\\CD\\Kasse.exe -> C:\\Programme\\Kasse\\Kasse.exe: 0",
                             "Verknüpfung ", "Registry HKLM\\software\\microsoft",
                             "[UninstallString] = \"C:\\WINDOWS\\QUIBUninstall.exe\""})
        EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
}

}  // namespace
