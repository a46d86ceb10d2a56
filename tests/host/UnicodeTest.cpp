// Names in every script: a user profile outside code page 1252 with every shell folder in it, a
// target in Greek, Cyrillic and Chinese letters, and the uninstall log's two forms read back.
#include <gtest/gtest.h>

#include "WizardFixture.h"
#include "funcs/UninstallLog.h"
#include "funcs/Unpack.h"
#include "platform/sim/SimShellLink.h"
#include "script/IniList.h"
#include "script/IniText.h"
#include "text/AnsiText.h"
#include "uninstall/Removal.h"

namespace {

using platform::RootKey;

const std::string Profile = "C:\\Users\\Łukasz Żółć\\";

class UnicodeTest : public WizardTest {
protected:
    // Every shell folder of the user in the profile, as Windows Vista and later name them.
    void UserInPolishProfile() {
        const std::pair<int, const char*> folders[] = {
            {platform::CSIDL_PROGRAMS, "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
            {platform::CSIDL_STARTMENU, "AppData\\Roaming\\Microsoft\\Windows\\Start Menu"},
            {platform::CSIDL_STARTUP, "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup"},
            {platform::CSIDL_DESKTOPDIRECTORY, "Desktop"},
            {platform::CSIDL_FAVORITES, "Favorites"},
            {platform::CSIDL_SENDTO, "AppData\\Roaming\\Microsoft\\Windows\\SendTo"},
        };
        for (const auto& [csidl, below] : folders) {
            machine->SetSpecialFolder(csidl, Profile + below);
            machine->Files().CreateFolderTree(Profile + below);
        }
    }

    // The medium, its script in UTF-8 with a mark.
    void Medium(const std::string& target, const std::string& shortcuts) {
        std::string script = KasseScript("", shortcuts);
        script.replace(script.find("ZielVerz=@@PRGDIR@@Kasse"), 24, "ZielVerz=" + target);
        machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
        machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
        machine->PutFile(ScriptPath, Utf8Mark + script);
    }

    // Installs with the window walked to the end.
    void Install() {
        Start(nullptr);
        Paint();
        for (int i = 0; i < 3; ++i) Weiter();
        ASSERT_EQ(WizardStep, 4);
        form.reset();
    }

    platform::sim::ShellLinkData Link(const std::string& path) {
        platform::sim::ShellLinkData data;
        EXPECT_TRUE(platform::sim::ParseShellLinkFile(machine->GetFile(path), data)) << path;
        return data;
    }
};

// The demo product on a machine whose user is Łukasz Żółć: the group and the desktop shortcut
// land in his profile and point at the program, the log names them as they are and is written
// as UTF-8 with a mark, and the removal returns files and registry to the snapshot.
TEST_F(UnicodeTest, ProfileOutsideTheCodePageGetsEveryShellFolder) {
    UserInPolishProfile();
    Medium("@@PRGDIR@@Kasse",
           "[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=Kassenbuch – Łódź\r\n@@DESKTOP@@Kasse.exe=\r\n"
           "@@STARTMENU@@Kasse.exe=\r\n\r\n");
    const auto filesBefore = FileSnapshot(*machine);
    const std::string registryBefore = machine->Reg().Dump();
    Install();
    const std::string programs = Profile + "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\";
    const std::string group = programs + "Kassenbuch\\";
    for (const std::string& link :
         {group + "Kasse.lnk", Profile + "Desktop\\Kasse.lnk",
          Profile + "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Kasse.lnk"}) {
        ASSERT_TRUE(machine->Files().FileExists(link)) << link;
        EXPECT_EQ("C:\\Programme\\Kasse\\Kasse.exe", Link(link).targetPath) << link;
    }
    EXPECT_EQ("Kassenbuch – Łódź", Link(group + "Kasse.lnk").description);

    const std::string logPath = "C:\\Programme\\Kasse\\QUIBUninstall.ini";
    const std::string bytes = machine->GetFile(logPath);
    ASSERT_EQ(0u, bytes.compare(0, 3, Utf8Mark)) << bytes;
    EXPECT_NE(bytes.find("[ProgGruppe]\r\n" + group + "=0\r\n"), std::string::npos) << bytes;
    const uninstalllog::ReadLog read = uninstalllog::Read(logPath);
    EXPECT_EQ(uninstalllog::Trust::Vouched, read.trust);

    const uninstall::Plan plan = uninstall::PlanFromFile(logPath, uninstall::MachineFolders());
    ASSERT_TRUE(plan.ok) << plan.error;
    EXPECT_EQ(0, uninstall::Execute(plan).failed);
    EXPECT_EQ(machine->Reg().Dump(), registryBefore);
    auto filesAfter = FileSnapshot(*machine);
    EXPECT_EQ(filesAfter.erase("C/WINDOWS/QUIBUninstall.exe"), 1u);
    EXPECT_EQ(filesAfter, filesBefore);
}

// A target in Greek, Cyrillic and Chinese letters: the files, the shortcut's Unicode target and
// working folder, the removal entry's values, and the removal.
TEST_F(UnicodeTest, TargetInGreekCyrillicAndChinese) {
    const std::string target = "C:\\Ürün Κάσσα Касса 收银\\";
    Medium("C:\\Ürün Κάσσα Касса 收银", "[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=Kassenbuch\r\n\r\n");
    const auto filesBefore = FileSnapshot(*machine);
    const std::string registryBefore = machine->Reg().Dump();
    Install();

    EXPECT_EQ("Kasse", machine->GetFile(target + "Kasse.exe"));
    const std::string link =
        "C:\\Dokumente und Einstellungen\\Benutzer\\Startmenü\\Programme\\Kassenbuch\\Kasse.lnk";
    const platform::sim::ShellLinkData data = Link(link);
    EXPECT_EQ(target + "Kasse.exe", data.targetPath);
    const std::string uninstallKey =
        "software\\microsoft\\windows\\currentversion\\uninstall\\Kassenbuch";
    auto key = machine->Registry().OpenKey(RootKey::LocalMachine, uninstallKey,
                                           platform::KeyOpen::ReadOnly);
    ASSERT_TRUE(key);
    EXPECT_NE(key->ReadString("UninstallString").find(target + "QUIBUninstall.ini"), std::string::npos);

    const uninstall::Plan plan =
        uninstall::PlanFromFile(target + "QUIBUninstall.ini", uninstall::MachineFolders());
    ASSERT_TRUE(plan.ok) << plan.error;
    EXPECT_EQ(0, uninstall::Execute(plan).failed);
    EXPECT_EQ(machine->Reg().Dump(), registryBefore);
    auto filesAfter = FileSnapshot(*machine);
    filesAfter.erase("C/WINDOWS/QUIBUninstall.exe");
    EXPECT_EQ(filesAfter, filesBefore);
}

// The log's two forms, byte for byte and read back: code page 1252 while every text fits it,
// UTF-8 with a mark once one does not; the journal of a run turns a 1252 file into UTF-8 when a
// file outside the code page comes, the lines before it kept. The final log takes the form its
// own texts need.
TEST_F(UnicodeTest, TheLogsTwoFormsReadBack) {
    struct Case {
        const char* folder;
        bool utf8;
    } cases[] = {{"C:\\Programme\\Größe\\", false}, {"C:\\Programme\\Łódź\\", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        FreshMachine();
        machine->Files().CreateFolderTree(c.folder);
        const std::string path = std::string(c.folder) + "QUIBUninstall.ini";
        TIniList log;
        uninstalllog::Writer writer(log);
        writer.Begin(path, "Kassenbuch", c.folder, false, "");
        writer.StartJournal();
        writer.NewFileComing(std::string(c.folder) + "Kasse.exe", false);
        std::string bytes = machine->GetFile(path);
        EXPECT_EQ(c.utf8, bytes.compare(0, 3, Utf8Mark) == 0) << bytes;
        writer.NewFileComing(std::string(c.folder) + "Ω.txt", false);
        if (!c.utf8) {
            // Written again (the journal closed): in UTF-8, the line before kept behind the log.
            bytes = machine->GetFile(path);
            EXPECT_EQ(0u, bytes.compare(0, 3, Utf8Mark)) << bytes;
            EXPECT_NE(bytes.find("[Dateien]\r\n" + InstallTempName(std::string(c.folder) + "Kasse.exe") +
                                 "=0\r\n" + c.folder + "Kasse.exe=0\r\n"),
                      std::string::npos)
                << bytes;
        }
        writer.Save(true);
        bytes = machine->GetFile(path);
        EXPECT_EQ(c.utf8, bytes.compare(0, 3, Utf8Mark) == 0) << bytes;
        if (!c.utf8) {
            EXPECT_NE(bytes.find("C:\\Programme\\Gr\xF6\xDF" "e\\=0"), std::string::npos);
        }
        uninstalllog::ReadLog read = uninstalllog::Read(path);
        EXPECT_EQ(uninstalllog::Trust::Vouched, read.trust);
        std::vector<std::string> folders;
        read.whole.ReadSection("Ordner", &folders);
        ASSERT_EQ(1u, folders.size());
        EXPECT_EQ(c.folder, folders[0]);
        EXPECT_EQ("Kassenbuch", read.whole.ReadString("Programm", "Name", ""));
    }
}

// A header line loses its last character whole, whatever it is; names match ignoring case
// beyond the code page too.
TEST(UnicodeIni, HeadersAndNamesInAnyScript) {
    EXPECT_EQ("Łódź", ini::HeaderName("[Łódź]"));
    EXPECT_EQ("Abc", ini::HeaderName("[Abcź"));
    EXPECT_EQ("", ini::HeaderName("[收"));
    TIniList doc;
    doc.SetText("[ŁÓDŹ Κάσσα]\r\nΚΛΕΙΔΊ=1\r\n");
    EXPECT_EQ("1", doc.ReadString("łódź κάσσα", "κλειδί", ""));
    EXPECT_EQ("", doc.ReadString("łódź κάσσα", "κλειδι", ""));  // an accent is no case
}

}  // namespace
