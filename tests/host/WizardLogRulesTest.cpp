// Every rule by which the uninstaller checks a log, run against what the wizard would install:
// a script whose installation its own uninstaller would refuse is refused before anything is
// made, and whatever the wizard does install leaves a log that the uninstaller accepts.
#include "WizardFixture.h"

#include "funcs/PathRules.h"
#include "uninstall/Removal.h"
#include "wizard/Switches.h"

namespace {

// A product that makes one of everything the log records: files, a program group with a
// shortcut, the uninstall shortcut, a file type and the removal entry.
const char* const Base =
    "[ProgInfos]\r\nFirma=Muster GmbH\r\nName=Kassenbuch\r\nVersion=2.0\r\n"
    "ZielVerz=@@PRGDIR@@Kasse\r\nUninstaller=QUIBUninstall.exe\r\n\r\n"
    "[ProgGruppe]\r\nName=@@PROGRAMS@@Kassenbuch\r\n\r\n"
    "[Dateien]\r\nKasse.exe=\r\n\r\n"
    "[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=Kassenbuch\r\n\r\n"
    "[Registry]\r\nSoftwareKey=Kassenbuch\r\nDateiErweiterung=.kbd\r\nDateityp=Muster.Kasse\r\n"
    "Beschreibung=Kassenbuch-Datei\r\nProgramm=@@INSTDIR@@Kasse.exe\r\n";

// The script with one line replaced by another (or by nothing).
std::string With(const std::string& line, const std::string& replacement, std::string script = Base) {
    const size_t at = script.find(line + "\r\n");
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) script.replace(at, line.size() + 2, replacement.empty() ? "" : replacement + "\r\n");
    return script;
}
// The base script with lines added at the top of a section.
std::string Plus(const std::string& section, const std::string& lines) {
    return AddLines(Base, section, lines + "\r\n");
}

class WizardLogRulesTest : public WizardTest {
protected:
    const std::string target = "C:\\Programme\\Kasse\\";

    int Run(std::vector<std::string> args) {
        ResetRunState();
        args.insert(args.begin(), {"/SILENT", "/LOG=C:\\setup.log"});
        machine->SetCommandLine(ExePath, std::move(args));
        HeadlessUi runUi;
        return wizard::RunSetup(runUi.app, [](const std::string&) {});
    }
    void PutProduct(const std::string& script) {
        machine->PutFile(ScriptPath, script);
        for (const char* file : {"QUIBUninstall.exe", "Kasse.exe", "nul.txt", "Liesmich.txt",
                                 "QUIBUninstall.ini"})
            machine->PutFile(std::string("C:\\CD\\") + file, file);
    }
    // The machine's files and registry but for the transcript.
    std::string State() {
        auto files = FileSnapshot(*machine);
        files.erase("C/setup.log");
        std::string state = machine->Reg().Dump();
        for (const auto& [name, content] : files) state += "\n" + name + "=" + content;
        return state;
    }
};

// What no script can reach (the log in another folder than [Ordner], a wrong [ObereOrdner], a
// shortcut without ".lnk", an extension without NeuerTypName) the installed cases' logs show
// passed; the association an extension had before comes from the machine, not from the script.
TEST_F(WizardLogRulesTest, NoScriptMakesAnInstallationItsUninstallerRefuses) {
    struct Case {
        const char* rule;  // the uninstaller's rule (BuildPlan) the entry would break
        std::string script;
        std::vector<std::string> args;
        // "" when the wizard installs; else the entry its box names, and the exit code
        const char* refusedEntry;
        int exitCode;
    };
    const Case cases[] = {
        // Installed: each kind of entry at the edge of its places.
        {"the base product", Base, {}, "", wizard::ExitInstalled},
        {"a file straight into the system folder stays on removal",
         Plus("Dateien", "Liesmich.txt=@@SYSDIR@@"), {}, "", wizard::ExitInstalled},
        {"a file into a subfolder", Plus("Dateien", "Liesmich.txt=@@INSTDIR@@Hilfe\\Deutsch"), {}, "",
         wizard::ExitInstalled},
        {"folders made above the target ([ObereOrdner])", Base, {"/DIR=C:\\Neu\\Tiefer\\Kasse"}, "",
         wizard::ExitInstalled},
        {"a shortcut on the desktop", Plus("ShortCuts", "@@DESKTOP@@Kasse.exe=Kasse"), {}, "",
         wizard::ExitInstalled},
        {"the group inside the target folder", With("Name=@@PROGRAMS@@Kassenbuch", "Name=@@PRGDIR@@Kasse\\Gruppe"),
         {}, "", wizard::ExitInstalled},
        {"without a group: the uninstall shortcut in the target folder",
         With("@@PRGGRP@@Kasse.exe=Kassenbuch", "@@DESKTOP@@Kasse.exe=Kassenbuch",
              With("Name=@@PROGRAMS@@Kassenbuch", "")),
         {}, "", wizard::ExitInstalled},
        // [Programm] Name: a log without the product's name.
        {"no product name", With("Name=Kassenbuch", ""), {}, "[ProgInfos] Name", wizard::ExitNoScript},
        // [Ordner]: the target folder (refused by the target page's rule, a wrong /DIR=).
        {"the target a folder of Windows", Base, {"/DIR=C:\\WINDOWS"}, "", wizard::ExitWrongSwitch},
        {"the target with a device name", Base, {"/DIR=C:\\Programme\\CON"}, "", wizard::ExitWrongSwitch},
        // [ProgGruppe]: clean, no folder of the machine, in the target folder or a shell folder.
        {"a group ending in a dot", With("Name=@@PROGRAMS@@Kassenbuch", "Name=@@PROGRAMS@@Kasse."), {},
         "[ProgGruppe] Name", wizard::ExitNoScript},
        {"the group a shell folder", With("Name=@@PROGRAMS@@Kassenbuch", "Name=@@PROGRAMS@@"), {},
         "[ProgGruppe] Name", wizard::ExitNoScript},
        {"a group with @@INSTDIR@@, which stands for nothing there: no full path",
         With("Name=@@PROGRAMS@@Kassenbuch", "Name=@@INSTDIR@@Gruppe"), {}, "[ProgGruppe] Name",
         wizard::ExitNoScript},
        {"a group outside the shell folders", With("Name=@@PROGRAMS@@Kassenbuch", "Name=C:\\Gruppe"), {},
         "[ProgGruppe] Name", wizard::ExitNoScript},
        // [ShortCuts]: clean, in the target folder, the group or a shell folder.
        {"a shortcut into a group that is not there: no full path",
         AddLines(With("Name=@@PROGRAMS@@Kassenbuch", ""), "ShortCuts", ""), {},
         "[ShortCuts] @@PRGGRP@@Kasse.exe", wizard::ExitNoScript},
        {"a shortcut of a device's name", Plus("ShortCuts", "@@DESKTOP@@nul.txt=Null"), {},
         "[ShortCuts] @@DESKTOP@@nul.txt", wizard::ExitNoScript},
        {"a shortcut outside the shell folders", Plus("ShortCuts", "C:\\Links\\Kasse.exe=Kasse"), {},
         "[ShortCuts] C:\\Links\\Kasse.exe", wizard::ExitNoScript},
        {"the uninstall shortcut's name from a product name with a colon",
         With("Name=Kassenbuch", "Name=Kasse: Pro"), {}, "[ProgInfos] Name", wizard::ExitNoScript},
        // [Dateien]: clean, in the target folder or straight in a shared folder of Windows.
        {"a file into the user's StartUp folder", Plus("Dateien", "Liesmich.txt=@@AUTOSTART@@"), {},
         "[Dateien] Liesmich.txt", wizard::ExitNoScript},
        {"a file below the system folder", Plus("Dateien", "Liesmich.txt=@@SYSDIR@@Muster"), {},
         "[Dateien] Liesmich.txt", wizard::ExitNoScript},
        {"a file of a device's name", Plus("Dateien", "nul.txt="), {}, "[Dateien] nul.txt",
         wizard::ExitNoScript},
        {"a file into a folder ending in a blank", Plus("Dateien", "Liesmich.txt=@@INSTDIR@@Hilfe "), {},
         "[Dateien] Liesmich.txt", wizard::ExitNoScript},
        {"a file of a module not chosen counts too", Plus("Dateien", "Extra#Liesmich.txt=C:\\Extra"), {},
         "[Dateien] Extra#Liesmich.txt", wizard::ExitNoScript},
        {"a file at the uninstall log's own place", Plus("Dateien", "QUIBUninstall.ini="), {},
         "[Dateien] QUIBUninstall.ini", wizard::ExitNoScript},
        // [Registry]: names of one level.
        {"an extension of two levels",
         With("DateiErweiterung=.kbd", "DateiErweiterung=.kbd\\shell"), {}, "[Registry] DateiErweiterung",
         wizard::ExitNoScript},
        {"a type name of two levels", With("Dateityp=Muster.Kasse", "Dateityp=Muster\\Kasse"), {},
         "[Registry] Dateityp", wizard::ExitNoScript},
        {"a removal entry of two levels", With("SoftwareKey=Kassenbuch", "SoftwareKey=Muster\\Kassenbuch"),
         {}, "[Registry] SoftwareKey", wizard::ExitNoScript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        FreshMachine();
        PutProduct(c.script);
        const std::string before = State();
        const int exitCode = Run(c.args);
        const std::string transcript = machine->GetFile("C:\\setup.log");
        EXPECT_EQ(exitCode, c.exitCode) << transcript;
        if (exitCode != wizard::ExitInstalled) {
            EXPECT_EQ(State(), before) << "something was made";
            if (*c.refusedEntry) {
                EXPECT_NE(transcript.find(std::string("kann so nicht installiert werden. Der Eintrag ") +
                                          c.refusedEntry),
                          std::string::npos)
                    << transcript;
            }
            continue;
        }
        // What the wizard installed, its uninstaller takes back.
        const std::string dir = c.args.empty() ? target : "C:\\Neu\\Tiefer\\Kasse\\";
        const uninstall::Plan plan =
            uninstall::PlanFromFile(dir + "QUIBUninstall.ini", pathrules::MachineFolders());
        EXPECT_TRUE(plan.ok) << plan.error;
    }
}

// The check runs in test mode too, so that a publisher sees it there; without uninstall support
// there is no log to refuse.
TEST_F(WizardLogRulesTest, RefusedInTestModeTooButNotWithoutUninstallSupport) {
    const std::string script = Plus("Dateien", "Liesmich.txt=@@AUTOSTART@@");
    PutProduct(script);
    ResetRunState();
    machine->SetCommandLine(ExePath, {"/TEST", "/SILENT", "/LOG=C:\\setup.log"});
    {
        HeadlessUi runUi;
        EXPECT_EQ(wizard::RunSetup(runUi.app, [](const std::string&) {}), wizard::ExitNoScript);
    }
    EXPECT_EQ(Run({"/N"}), wizard::ExitInstalled) << machine->GetFile("C:\\setup.log");
    EXPECT_TRUE(machine->Files().FileExists(ExpandPlaceholders("@@AUTOSTART@@", "") + "Liesmich.txt"));
}

// With the window: the box names the entry and what it would make, and the wizard ends (3)
// without the closing question.
TEST_F(WizardLogRulesTest, TheBoxNamesTheEntryAndTheWizardEnds) {
    Start(Plus("Dateien", "Liesmich.txt=@@AUTOSTART@@"));
    machine->PutFile("C:\\CD\\Liesmich.txt", "x");
    Paint();
    Box(ui::MsgKind::Error,
        "Das Installationsscript \"C:\\CD\\Setup.ini\" kann so nicht installiert werden. Der "
        "Eintrag [Dateien] Liesmich.txt (\"" +
            ExpandPlaceholders("@@AUTOSTART@@", "") +
            "Liesmich.txt\") liegt außerhalb des Zielordners.\r\n\r\nDas "
            "Deinstallationsprogramm könnte diese Installation nicht wieder entfernen. Die "
            "Installation wird abgebrochen; es wurde nichts installiert.",
        ui::mbOK, ui::mbOK);
    Weiter();
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(form->ExitCode(), wizard::ExitNoScript);
    EXPECT_FALSE(machine->Files().DirectoryExists(target));
}

}  // namespace
