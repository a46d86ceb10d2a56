// Installing over an earlier installation of the product, and over a run that was killed: the
// product stays removable, and its removal leaves the machine as it was before the first install.
#include "WizardFixture.h"
#include "funcs/UninstallLog.h"
#include "platform/sim/SimMachine.h"
#include "uninstall/Removal.h"
#include "uninstall/Run.h"
#include "wizard/Switches.h"

namespace {

using platform::RootKey;

const std::string Target = "C:\\Programme\\Muster\\Kasse\\";
const std::string Log = Target + "QUIBUninstall.ini";

std::string Script(const std::string& version) {
    return "[ProgInfos]\r\nFirma=Muster GmbH\r\nName=Kassenbuch\r\nVersion=" + version +
           "\r\nZielVerz=@@PRGDIR@@Muster\\Kasse\r\nUninstaller=QUIBUninstall.exe\r\nAuswahl=1\r\n\r\n"
           "[Auswahl]\r\nHilfe=1\r\nBeispiele=1\r\n\r\n"
           "[Dateien]\r\nKasse.exe=\r\nHilfe#Hilfe.txt=@@INSTDIR@@Hilfe\r\n"
           "Beispiele#Beispiel.dat=@@INSTDIR@@Beispiele\r\n\r\n"
           "[ProgGruppe]\r\nName=@@PROGRAMS@@Muster Kassenbuch\r\n\r\n"
           "[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=Kassenbuch\r\n@@DESKTOP@@Kasse.exe=Kassenbuch\r\n\r\n"
           "[Registry]\r\nSoftwareKey=Kassenbuch\r\nDateiErweiterung=.kas\r\nDateityp=Muster.Kasse\r\n"
           "Beschreibung=Kassenbuch\r\nProgramm=@@INSTDIR@@Kasse.exe\r\n\r\n"
           "[Update]\r\nAnbieten=1\r\nExeName=Kasse.exe\r\n";
}

// Thrown at a file of the copy step: the run stops there as a killed one would, leaving
// on disk what it wrote so far.
struct Killed : std::runtime_error {
    Killed() : std::runtime_error("killed") {}
};

class UpdateTest : public WizardTest {
protected:
    // One silent run of Setup.exe. killAt: the run stops when that file is next, which is
    // the script's last (Beispiele\Beispiel.dat).
    int Install(const std::string& script, std::vector<std::string> args,
                const std::string& killAt = "") {
        ResetRunState();
        args.insert(args.begin(), "/SILENT");
        machine->SetCommandLine(ExePath, args);
        machine->PutFile(ScriptPath, script);
        HeadlessUi run;
        bool killed = false;
        run.backend.OnProcessMessages = [&] {
            // The labels name the next file before it is copied: the files before it exist.
            if (!killAt.empty() && !killed &&
                machine->Files().FileExists(Target + "Hilfe\\Hilfe.txt") &&
                !machine->Files().FileExists(killAt)) {
                killed = true;
                // What the killed copy had begun of the file stays half-written beside it.
                machine->PutFile(killAt + ".~new", "halb");
                throw Killed();
            }
        };
        return wizard::RunSetup(run.app, [](const std::string&) {});
    }

    int Remove() { return uninstall::Run({Log, "/SILENT"}); }
};

TEST_F(UpdateTest, InstallUpdateRemoveLeavesTheMachineAsBefore) {
    struct Case {
        const char* name;
        std::string first, second;
        std::vector<std::string> firstArgs, secondArgs;
        const char* killFirstAt;  // the first run is killed before this file
    } cases[] = {
        {"reinstall of the same version", Script("2.0"), Script("2.0"), {}, {}, nullptr},
        {"update that leaves a module out", Script("2.0"), Script("2.1"), {},
         {"/MODULES=Hilfe"}, nullptr},
        {"first run killed during the copy", Script("2.0"), Script("2.0"), {}, {},
         "Beispiele\\Beispiel.dat"},
        {"first run killed at its first file", Script("2.0"), Script("2.0"), {}, {}, "Kasse.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        for (const char* file : {"Kasse.exe", "Hilfe.txt", "Beispiel.dat", "QUIBUninstall.exe"})
            machine->PutFile(std::string("C:\\CD\\") + file, file);
        machine->SetFileVersion(Target + "Kasse.exe", platform::VersionInfo::Present, {2, 0, 0, 0});
        const auto filesBefore = FileSnapshot(*machine);
        const std::string registryBefore = machine->Reg().Dump();

        const int first =
            Install(c.first, c.firstArgs, c.killFirstAt ? Target + c.killFirstAt : "");
        if (c.killFirstAt) {
            // The killed run's log names what it made, and vouches for its beginning.
            uninstalllog::ReadLog log = uninstalllog::Read(Log);

            if (std::string(c.killFirstAt) != "Kasse.exe") {
                EXPECT_EQ(log.trust, uninstalllog::Trust::Partly);
                EXPECT_EQ(log.whole.ReadString("Dateien", Target + "Hilfe\\Hilfe.txt", ""), "0");
            }
        } else {
            ASSERT_EQ(first, wizard::ExitInstalled);
        }
        ASSERT_EQ(Install(c.second, c.secondArgs), wizard::ExitInstalled);
        EXPECT_FALSE(machine->Files().FileExists(Target + "Beispiele\\Beispiel.dat.~new"));
        EXPECT_EQ(uninstalllog::Read(Log).trust, uninstalllog::Trust::Vouched);

        EXPECT_EQ(Remove(), uninstall::ExitRemoved);
        auto filesAfter = FileSnapshot(*machine);
        // The uninstaller in the Windows folder is shared by every product and stays; the
        // script came with the medium.
        EXPECT_EQ(filesAfter.erase("C/WINDOWS/QUIBUninstall.exe"), 1u);
        filesAfter.erase("C/CD/Setup.ini");
        EXPECT_EQ(filesAfter, filesBefore);
        EXPECT_EQ(machine->Reg().Dump(), registryBefore);
    }
}

// A killed run that is not installed again is removed from its log as far as it came.
TEST_F(UpdateTest, KilledRunIsRemovable) {
    for (const char* file : {"Kasse.exe", "Hilfe.txt", "Beispiel.dat", "QUIBUninstall.exe"})
        machine->PutFile(std::string("C:\\CD\\") + file, file);
    machine->PutFile(ScriptPath, Script("2.0"));
    const auto filesBefore = FileSnapshot(*machine);
    Install(Script("2.0"), {}, Target + "Beispiele\\Beispiel.dat");
    ASSERT_TRUE(machine->Files().FileExists(Target + "Beispiele\\Beispiel.dat.~new"));
    // Killed a moment later, the new file was in place: the log named it before it was begun,
    // and its new file beside it too.
    EXPECT_EQ(uninstalllog::Read(Log).whole.ReadString("Dateien", Target + "Beispiele\\Beispiel.dat", ""),
              "0");
    ASSERT_EQ(machine->Files().MoveReplacing(Target + "Beispiele\\Beispiel.dat.~new",
                                             Target + "Beispiele\\Beispiel.dat"),
              0u);
    machine->PutFile(Target + "Kasse.exe.~new", "halb");
    EXPECT_EQ(Remove(), uninstall::ExitRemoved);
    EXPECT_EQ(FileSnapshot(*machine), filesBefore);
}

}  // namespace
