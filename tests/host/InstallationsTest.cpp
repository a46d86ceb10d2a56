// Installations that share a folder: another product's folder, which an installation refuses
// before it makes anything.
#include "WizardFixture.h"
#include "funcs/UninstallLog.h"
#include "platform/sim/SimShellLink.h"
#include "uninstall/Run.h"
#include "wizard/PreviousInstallation.h"
#include "wizard/Switches.h"

namespace {

using platform::RootKey;

const std::string Programs = "C:\\Dokumente und Einstellungen\\Benutzer\\Startmen\xFC\\Programme\\";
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
    std::string Transcript() { return Utf8ToAnsi(machine->GetFile(TranscriptPath)); }
    std::string Value(const std::string& key, const std::string& name) {
        auto opened = machine->Registry().OpenKey(RootKey::LocalMachine, Entries + key,
                                                  platform::KeyOpen::ReadOnly);
        return opened ? opened->ReadString(name) : std::string("(none)");
    }
    // The target and arguments of a shortcut, "(none)" when there is none.
    std::string Link(const std::string& path) {
        if (!machine->Files().FileExists(path)) return "(none)";
        platform::sim::ShellLinkData data;
        EXPECT_TRUE(platform::sim::ParseShellLinkFile(machine->GetFile(path), data)) << path;
        return data.targetPath + (data.arguments.empty() ? "" : " " + data.arguments);
    }
};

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
