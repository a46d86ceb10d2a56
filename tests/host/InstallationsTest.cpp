// Installations that share a name or a folder: the same product in two folders, each with its own
// removal entry, program group and shortcuts, either one removable without harm to the other;
// and another product's folder, which an installation refuses before it makes anything.
#include "WizardFixture.h"
#include "funcs/UninstallLog.h"
#include "platform/sim/SimShellLink.h"
#include "uninstall/Run.h"
#include "wizard/PreviousInstallation.h"
#include "wizard/Switches.h"

namespace {

using platform::RootKey;

const std::string Programs = "C:\\Dokumente und Einstellungen\\Benutzer\\Startmenü\\Programme\\";
const std::string Desktop = "C:\\Dokumente und Einstellungen\\Benutzer\\Desktop\\";
const std::string Entries = "software\\microsoft\\windows\\currentversion\\uninstall\\";
const char* const TranscriptPath = "D:\\setup.log";

// A product with a program group, a shortcut in it and one on the desktop, and an update check
// that allows a second installation elsewhere. No file type: which installation an association
// belongs to is not settled between two of them.
std::string Script(const std::string& name = "Kassenbuch", const std::string& uninstaller = "QUIBUninstall.exe") {
    return "[ProgInfos]\r\nFirma=Muster GmbH\r\nName=" + name +
           "\r\nVersion=2.0\r\nZielVerz=C:\\KA\r\nUninstaller=" + uninstaller + "\r\n\r\n"
           "[Dateien]\r\nKasse.exe=\r\nHilfe.txt=@@INSTDIR@@Hilfe\r\n\r\n"
           "[ProgGruppe]\r\nName=@@PROGRAMS@@Muster " + name + "\r\n\r\n"
           "[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=" + name + "\r\n@@DESKTOP@@Kasse.exe=" + name + "\r\n\r\n"
           "[Registry]\r\nSoftwareKey=Muster " + name + "\r\n\r\n"
           "[Update]\r\nAnbieten=1\r\nExeName=Kasse.exe\r\nParallelInstallation=1\r\n";
}

class InstallationsTest : public WizardTest {
protected:
    InstallationsTest() { PutSources(); }
    void PutSources() {
        for (const char* file : {"Kasse.exe", "Hilfe.txt"})
            machine->PutFile(std::string("C:\\CD\\") + file, file);
        // As the fixture's Start puts them.
        machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
        machine->PutFile("C:\\CD\\Entferner.exe", "MZ");
    }
    // One silent run of Setup.exe with the script; its exit code.
    int Install(const std::string& script, std::vector<std::string> args) {
        ResetRunState();
        args.insert(args.begin(), "/SILENT");
        args.push_back(std::string("/LOG=") + TranscriptPath);
        machine->PutFile(TranscriptPath, "");
        machine->SetCommandLine(ExePath, args);
        machine->PutFile(ScriptPath, script);
        HeadlessUi run;
        return wizard::RunSetup(run.app, [](const std::string&) {});
    }
    int Remove(const std::string& folder) {
        return uninstall::Run({folder + "QUIBUninstall.ini", "/SILENT"});
    }
    std::string Transcript() { return machine->GetFile(TranscriptPath); }
    std::string Value(const std::string& key, const std::string& name) {
        auto opened = machine->Registry().OpenKey(RootKey::LocalMachine, Entries + key,
                                                  platform::KeyOpen::ReadOnly);
        return opened ? opened->ReadString(name) : std::string("(none)");
    }
    std::string Link(const std::string& path) { return LinkTarget(*machine, path); }
    // What the installation in folder (with backslash), number n, has: its entry, its shortcuts,
    // its program; each must work.
    void ExpectWorking(const std::string& folder, int n) {
        SCOPED_TRACE(folder);
        const std::string key = wizard::WithNumber("Muster Kassenbuch", n);
        const std::string group = Programs + key + "\\";
        const std::string log = folder + "QUIBUninstall.ini";
        EXPECT_EQ(Value(key, "UninstallString"), "\"C:\\WINDOWS\\QUIBUninstall.exe\" \"" + log + "\"");
        EXPECT_EQ(Value(key, "DisplayName"),
                  n == 1 ? "Muster GmbH Kassenbuch"
                         : "Muster GmbH Kassenbuch (" + folder.substr(0, folder.size() - 1) + ")");
        EXPECT_EQ(Link(group + "Kasse.lnk"), folder + "Kasse.exe");
        EXPECT_EQ(Link(Desktop + wizard::WithNumber("Kasse", n) + ".lnk"), folder + "Kasse.exe");
        EXPECT_EQ(Link(group + "Uninstall Kassenbuch.lnk"), "C:\\WINDOWS\\QUIBUninstall.exe " + log);
        EXPECT_EQ(machine->GetFile(folder + "Kasse.exe"), "Kasse.exe");
        EXPECT_EQ(uninstalllog::Read(log).trust, uninstalllog::Trust::Vouched);
    }
};

TEST_F(InstallationsTest, SameProductInTwoFoldersEachRemovable) {
    struct Step {
        char action;  // 'i' install, 'r' remove
        const char* folder;
    };
    const struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"the second removed first", {{'i', "C:\\KA\\"}, {'i', "C:\\KB\\"}, {'r', "C:\\KB\\"}, {'r', "C:\\KA\\"}}},
        {"the first removed first", {{'i', "C:\\KA\\"}, {'i', "C:\\KB\\"}, {'r', "C:\\KA\\"}, {'r', "C:\\KB\\"}}},
        // The second installation keeps its entry and names when it is updated after the first
        // one went, and a new one takes the free first place.
        {"the second updated alone",
         {{'i', "C:\\KA\\"}, {'i', "C:\\KB\\"}, {'r', "C:\\KA\\"}, {'i', "C:\\KB\\"}, {'i', "C:\\KC\\"},
          {'r', "C:\\KB\\"}, {'r', "C:\\KC\\"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        PutSources();
        machine->PutFile(ScriptPath, Script());
        const auto filesBefore = FileSnapshot(*machine);
        const std::string registryBefore = machine->Reg().Dump();
        // Which installation each folder is, as the steps go.
        std::map<std::string, int> numbers;
        for (const Step& step : c.steps) {
            const std::string folder = step.folder;
            SCOPED_TRACE(std::string(1, step.action) + " " + folder);
            if (step.action == 'i') {
                ASSERT_EQ(Install(Script(), {"/DIR=" + folder}), wizard::ExitInstalled) << Transcript();
                // A new folder takes the lowest number no other holds.
                if (!numbers.count(folder)) {
                    int n = 1;
                    auto taken = [&] {
                        for (const auto& held : numbers)
                            if (held.second == n) return true;
                        return false;
                    };
                    while (taken()) ++n;
                    numbers[folder] = n;
                }
            } else {
                EXPECT_EQ(Remove(folder), uninstall::ExitRemoved);
                EXPECT_FALSE(machine->Files().DirectoryExists(folder));
                numbers.erase(folder);
            }
            for (const auto& [other, number] : numbers) ExpectWorking(other, number);
        }
        auto filesAfter = FileSnapshot(*machine);
        EXPECT_EQ(filesAfter.erase("C/WINDOWS/QUIBUninstall.exe"), 1u);
        filesAfter.erase("D/setup.log");
        filesAfter.erase("D/");
        EXPECT_EQ(filesAfter, filesBefore);
        EXPECT_EQ(machine->Reg().Dump(), registryBefore);
    }
}

TEST(InstallationNumbers, NamesAndFreePlaces) {
    EXPECT_EQ(wizard::WithNumber("Muster Kassenbuch", 1), "Muster Kassenbuch");
    EXPECT_EQ(wizard::WithNumber("Muster Kassenbuch", 12), "Muster Kassenbuch (12)");
    auto machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scoped(*machine);
    auto entry = [&](const std::string& key, const std::string& log) {
        machine->Reg().SetString(RootKey::LocalMachine, Entries + key, "UninstallString",
                                 "\"C:\\WINDOWS\\QUIBUninstall.exe\" \"" + log + "\"");
    };
    const std::string ka = "C:\\KA\\QUIBUninstall.ini", kb = "C:\\KB\\QUIBUninstall.ini";
    EXPECT_EQ(wizard::InstallationNumber("", ka), 1);
    EXPECT_EQ(wizard::InstallationNumber("K", ka), 1);
    machine->PutFile(ka, "[Programm]\r\nName=K\r\n");
    entry("K", ka);
    // Its own entry, in any spelling; another's that is there; one whose log is gone.
    EXPECT_EQ(wizard::InstallationNumber("K", "c:\\ka\\quibuninstall.ini"), 1);
    EXPECT_EQ(wizard::InstallationNumber("K", kb), 2);
    entry("K (2)", "C:\\Weg\\QUIBUninstall.ini");
    EXPECT_EQ(wizard::InstallationNumber("K", kb), 2);
    machine->PutFile(kb, "[Programm]\r\nName=K\r\n");
    entry("K (3)", kb);
    EXPECT_EQ(wizard::InstallationNumber("K", kb), 3);
    machine->Files().RemoveFile(ka);
    EXPECT_EQ(wizard::InstallationNumber("K", "C:\\KC\\QUIBUninstall.ini"), 1);
}

// Another product's folder is refused before anything is made: the switch (4), the target page
// (the box, and the page stays), and a silent run into the script's folder (2). The same
// product's folder is an update, and is not.
TEST_F(InstallationsTest, AnotherProductsFolderIsRefused) {
    const std::string refusal = std::string(wizard::texts::TargetRefusedStart) + "C:\\KA\\" +
                                wizard::texts::TargetOtherProductStart + "Anderes" +
                                wizard::texts::TargetOtherProductEnd;
    const struct Case {
        const char* name;
        std::string uninstaller;  // of the product installed first
    } cases[] = {
        {"its log where this one's would be", "QUIBUninstall.exe"},
        {"its log of another name, as the record names it", "Entferner.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        PutSources();
        ASSERT_EQ(Install(Script("Anderes", c.uninstaller), {}), wizard::ExitInstalled);
        const auto filesBefore = FileSnapshot(*machine);
        const std::string registryBefore = machine->Reg().Dump();

        EXPECT_EQ(Install(Script(), {"/DIR=C:\\KA"}), wizard::ExitWrongSwitch);
        EXPECT_NE(Transcript().find(refusal), std::string::npos) << Transcript();
        EXPECT_EQ(Install(Script(), {}), wizard::ExitCancelled);
        EXPECT_NE(Transcript().find(refusal), std::string::npos) << Transcript();

        ResetRunState();
        Start(Script());
        Paint();
        ASSERT_EQ(WizardStep, 0);
        form->EditInstallDir.Text = "c:\\ka";
        Box(ui::MsgKind::Error,
            std::string(wizard::texts::TargetRefusedStart) + "c:\\ka\\" +
                wizard::texts::TargetOtherProductStart + "Anderes" + wizard::texts::TargetOtherProductEnd,
            ui::mbOK, ui::mbOK);
        Weiter();
        EXPECT_EQ(WizardStep, 0);
        form.reset();

        auto filesAfter = FileSnapshot(*machine);
        filesAfter.erase("D/setup.log");
        filesAfter.erase("C/CD/Setup.ini");
        auto expected = filesBefore;
        expected.erase("D/setup.log");
        expected.erase("C/CD/Setup.ini");
        EXPECT_EQ(filesAfter, expected);
        EXPECT_EQ(machine->Reg().Dump(), registryBefore);
        // The product itself may still be installed over (an update).
        EXPECT_EQ(Install(Script("Anderes", c.uninstaller), {"/DIR=C:\\KA"}), wizard::ExitInstalled);
    }
}

// An earlier log in the target folder is handed on only for the same product.
TEST(InstallationsLog, EarlierLogOfAnotherProductIsNotTakenOver) {
    auto machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scoped(*machine);
    const std::string log = "C:\\Kasse\\QUIBUninstall.ini";
    const std::string earlier = "; NoTitle\r\n\r\n[Programm]\r\nName=Anderes\r\n\r\n[Ordner]\r\nC:\\Kasse\\=0\r\n\r\n"
                                "[Dateien]\r\nC:\\Kasse\\Anderes.exe=0\r\n";
    for (const char* product : {"Anderes", "ANDERES", "Kassenbuch"}) {
        SCOPED_TRACE(product);
        machine->PutFile(log, earlier);
        TIniList document;
        uninstalllog::Writer writer(document);
        writer.Begin(log, product, "C:\\Kasse\\", true, "");
        const bool same = std::string(product) != "Kassenbuch";
        EXPECT_EQ(document.ReadString("Dateien", "C:\\Kasse\\Anderes.exe", "(none)"), same ? "0" : "(none)");
        EXPECT_EQ(document.ReadString("Ordner", "C:\\Kasse\\", ""), same ? "0" : "1");
    }
}

}  // namespace
