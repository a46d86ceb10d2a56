// An installation for the current user alone: everything in the user's profile and below
// HKEY_CURRENT_USER, nothing anywhere else, and removed again by that user without any rights.
#include "WizardFixture.h"

#include "funcs/UninstallLog.h"
#include "platform/sim/SimShellLink.h"
#include "uninstall/Run.h"

namespace {

using platform::RootKey;

const std::string Profile = "C:\\Dokumente und Einstellungen\\Benutzer\\";
const std::string Target = Profile + "Lokale Einstellungen\\Anwendungsdaten\\Programs\\Kasse\\";
const std::string Group = Profile + "Startmenü\\Programme\\Kassenbuch\\";
const std::string Entries = "software\\microsoft\\windows\\currentversion\\uninstall\\";
const char* const TranscriptPath = "D:\\setup.log";

// File type, program group and desktop link named the all-users way.
std::string Script(const std::string& scope) {
    return "[ProgInfos]\r\nFirma=Muster GmbH\r\nName=Kassenbuch\r\nVersion=2.0\r\n"
           "ZielVerz=@@PRGDIR@@Kasse\r\nUninstaller=QUIBUninstall.exe\r\nInstallationsart=" +
           scope +
           "\r\n\r\n[Dateien]\r\nKasse.exe=\r\nHilfe.txt=@@INSTDIR@@Hilfe\r\n\r\n"
           "[ProgGruppe]\r\nName=@@PROGRAMSA@@Kassenbuch\r\n\r\n"
           "[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=Kassenbuch\r\n@@DESKTOPA@@Kasse.exe=Kassenbuch\r\n\r\n"
           "[Registry]\r\nSoftwareKey=Muster Kassenbuch\r\nDateiErweiterung=.kas\r\n"
           "Dateityp=Kasse.Buch\r\nBeschreibung=Kassenbuch\r\nProgramm=@@INSTDIR@@Kasse.exe\r\n";
}

class PerUserInstallTest : public WizardTest {
protected:
    PerUserInstallTest() {
        machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
        machine->PutFile("C:\\CD\\Hilfe.txt", "Hilfe");
        machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
        machine->PutFile(ScriptPath, Script("Benutzer"));
        machine->PutFile(TranscriptPath, "");
    }
    int Install(std::vector<std::string> args) {
        ResetRunState();
        args.insert(args.begin(), "/SILENT");
        args.push_back(std::string("/LOG=") + TranscriptPath);
        machine->SetCommandLine(ExePath, args);
        HeadlessUi run;
        return wizard::RunSetup(run.app, [](const std::string&) {});
    }
    std::string Read(RootKey root, const std::string& key, const std::string& name) {
        auto opened = machine->Registry().OpenKey(root, key, platform::KeyOpen::ReadOnly);
        return opened ? opened->ReadString(name) : std::string("(none)");
    }
    std::string Link(const std::string& path) { return LinkTarget(*machine, path); }
    // Files and folders outside the user's profile, the transcript left out.
    std::map<std::string, std::string> Outside() {
        std::map<std::string, std::string> files = FileSnapshot(*machine);
        for (auto it = files.begin(); it != files.end();)
            it = it->first.rfind("C/Dokumente und Einstellungen/Benutzer/", 0) == 0 ||
                         it->first == "D/setup.log"
                     ? files.erase(it)
                     : std::next(it);
        return files;
    }
    std::string OutsideRegistry() {
        return machine->Reg().Dump(RootKey::LocalMachine, "") + machine->Reg().Dump(RootKey::ClassesRoot, "");
    }
};

TEST_F(PerUserInstallTest, EverythingInTheProfileAndNothingElsewhere) {
    machine->SetElevation(platform::Elevation::None);
    const auto filesBefore = FileSnapshot(*machine);
    const auto outsideBefore = Outside();
    const std::string registryBefore = machine->Reg().Dump();
    const std::string outsideRegistryBefore = OutsideRegistry();

    ASSERT_EQ(Install({}), 0) << machine->GetFile(TranscriptPath);
    EXPECT_EQ(machine->GetFile(Target + "Kasse.exe"), "Kasse");
    EXPECT_EQ(machine->GetFile(Target + "Hilfe\\Hilfe.txt"), "Hilfe");
    // The uninstaller's copy in the target folder is the one the entry starts.
    EXPECT_EQ(machine->GetFile(Target + "QUIBUninstall.exe"), "MZ");
    EXPECT_FALSE(machine->Files().FileExists("C:\\WINDOWS\\QUIBUninstall.exe"));
    const std::string entry = Entries + "Muster Kassenbuch";
    EXPECT_EQ(Read(RootKey::CurrentUser, entry, "UninstallString"),
              "\"" + Target + "QUIBUninstall.exe\" \"" + Target + "QUIBUninstall.ini\"");
    EXPECT_EQ(Read(RootKey::CurrentUser, entry, "InstallLocation"), Target);
    EXPECT_EQ(Read(RootKey::CurrentUser, "Software\\Classes\\.kas", ""), "Kasse.Buch");
    EXPECT_EQ(Read(RootKey::CurrentUser, "Software\\Classes\\Kasse.Buch\\shell\\open\\command", ""),
              "\"" + Target + "Kasse.exe\" \"%1\"");
    // The all-users placeholders name the user's own folders.
    EXPECT_EQ(Link(Group + "Kasse.lnk"), Target + "Kasse.exe");
    EXPECT_EQ(Link(Profile + "Desktop\\Kasse.lnk"), Target + "Kasse.exe");
    EXPECT_EQ(Link(Group + "Uninstall Kassenbuch.lnk"),
              Target + "QUIBUninstall.exe " + Target + "QUIBUninstall.ini");
    // The log is vouched for in the user's own registry.
    EXPECT_NE(Read(RootKey::CurrentUser, uninstalllog::RecordKey, Target + "QUIBUninstall.ini"), "");
    EXPECT_TRUE(uninstalllog::RecordedForCurrentUser(Target + "QUIBUninstall.ini"));

    // Nothing outside the profile and HKEY_CURRENT_USER.
    EXPECT_EQ(Outside(), outsideBefore);
    EXPECT_EQ(OutsideRegistry(), outsideRegistryBefore);
    const std::string transcript = machine->GetFile(TranscriptPath);
    EXPECT_NE(transcript.find("Installationsart: angemeldeter Benutzer"), std::string::npos);
    EXPECT_EQ(transcript.find("HKLM\\"), std::string::npos) << transcript;

    // The same user, still without any rights, removes it back to the machine as it was.
    ResetRunState();
    EXPECT_EQ(uninstall::Run({Target + "QUIBUninstall.ini", "/SILENT"}), 0);
    auto filesAfter = FileSnapshot(*machine);
    filesAfter["D/setup.log"] = filesBefore.at("D/setup.log");
    EXPECT_EQ(filesAfter, filesBefore);
    EXPECT_EQ(machine->Reg().Dump(), registryBefore);
}

// The trust rules hold within HKEY_CURRENT_USER: what was added to the log after its record is
// not removed, and a log changed inside is refused whole.
TEST_F(PerUserInstallTest, LogTrustedByTheUsersRecordOnly) {
    const std::string log = Target + "QUIBUninstall.ini";
    ASSERT_EQ(Install({}), 0);
    machine->PutFile("C:\\WINDOWS\\system32\\x.dll", "x");
    machine->PutFile(log, machine->GetFile(log) + "[Dateien]\r\nC:\\WINDOWS\\system32\\x.dll=0\r\n");
    ResetRunState();
    uninstall::Run({log, "/SILENT"});
    EXPECT_TRUE(machine->Files().FileExists("C:\\WINDOWS\\system32\\x.dll"));
    EXPECT_FALSE(machine->Files().FileExists(Target + "Kasse.exe"));

    FreshMachine();
    machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
    machine->PutFile("C:\\CD\\Hilfe.txt", "Hilfe");
    machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
    machine->PutFile(ScriptPath, Script("Benutzer"));
    machine->PutFile(TranscriptPath, "");
    ASSERT_EQ(Install({}), 0);
    std::string text = machine->GetFile(log);
    const size_t at = text.find("Hilfe.txt");
    ASSERT_NE(at, std::string::npos);
    text[at] = 'h';
    machine->PutFile(log, text);
    ResetRunState();
    EXPECT_EQ(uninstall::Run({log, "/SILENT"}), 3);
    EXPECT_TRUE(machine->Files().FileExists(Target + "Kasse.exe"));
}

// An update follows the earlier installation into its scope where the choice is open; a switch
// makes a second installation in the other scope, with its own entry.
TEST_F(PerUserInstallTest, UpdatesKeepTheEarlierScope) {
    const std::string script = Script("Wahl") + "\r\n[Update]\r\nAnbieten=1\r\nExeName=Kasse.exe\r\n";
    machine->PutFile(ScriptPath, script);
    const std::string entry = Entries + "Muster Kassenbuch";
    ASSERT_EQ(Install({"/CURRENTUSER"}), 0);
    machine->PutFile(Target + "Kasse.exe", "alt");
    ASSERT_EQ(Install({}), 0);
    EXPECT_EQ(machine->GetFile(Target + "Kasse.exe"), "Kasse");
    EXPECT_NE(machine->GetFile(TranscriptPath).find("Installationsart: angemeldeter Benutzer"),
              std::string::npos);
    EXPECT_EQ(Read(RootKey::LocalMachine, entry, "InstallLocation"), "(none)");
    EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Programme\\Kasse"));

    // With a window: the earlier folder offered, then the choice page shows its scope chosen.
    ResetRunState();
    machine->SetCommandLine(ExePath, {});
    form = std::make_unique<TSetMainForm>();
    form->FindPreviousInstallation();
    const std::string question = form->PreviousInstallationText();
    EXPECT_NE(question.find(Target), std::string::npos) << question;
    ResetRunState();
    form = std::make_unique<TSetMainForm>();
    EXPECT_FALSE(ForCurrentUser);
    Box(ui::MsgKind::Confirmation, question, ui::mbYes | ui::mbNo | ui::mbCancel, ui::mbYes);
    Paint();
    EXPECT_TRUE(form->PanelInstArt.Visible);
    EXPECT_TRUE(form->ListeInstArt.Selected(1));
    EXPECT_FALSE(form->ListeInstArt.Selected(0));
    EXPECT_EQ(form->EditInstallDir.Text, Target);

    // /ALLUSERS: the choice is made, a second installation for all users beside the user's.
    form.reset();
    ASSERT_EQ(Install({"/ALLUSERS"}), 0);
    EXPECT_EQ(Read(RootKey::LocalMachine, entry, "InstallLocation"), "C:\\Programme\\Kasse\\");
    EXPECT_EQ(Read(RootKey::CurrentUser, entry, "InstallLocation"), Target);
}

// The same script for all users keeps today's places.
TEST_F(PerUserInstallTest, AllUsersKeepTheMachinePlaces) {
    machine->PutFile(ScriptPath, Script("Wahl"));
    ASSERT_EQ(Install({"/ALLUSERS"}), 0);
    EXPECT_TRUE(machine->Files().FileExists("C:\\Programme\\Kasse\\Kasse.exe"));
    EXPECT_TRUE(machine->Files().FileExists("C:\\WINDOWS\\QUIBUninstall.exe"));
    EXPECT_NE(Read(RootKey::LocalMachine, Entries + "Muster Kassenbuch", "UninstallString"), "(none)");
    EXPECT_EQ(Read(RootKey::CurrentUser, Entries + "Muster Kassenbuch", "UninstallString"), "(none)");
    EXPECT_EQ(Read(RootKey::ClassesRoot, ".kas", ""), "Kasse.Buch");
    EXPECT_EQ(Link("C:\\Dokumente und Einstellungen\\All Users\\Desktop\\Kasse.lnk"),
              "C:\\Programme\\Kasse\\Kasse.exe");
    EXPECT_FALSE(uninstalllog::RecordedForCurrentUser("C:\\Programme\\Kasse\\QUIBUninstall.ini"));
}

// The entry in the list of installed programs is complete in both scopes.
TEST_F(PerUserInstallTest, RemovalEntryValuesInBothScopes) {
    const struct {
        const char* scope;
        RootKey root;
        std::string target;
        const char* extra;  // [ProgInfos] lines
        std::string icon;
    } cases[] = {
        {"/CURRENTUSER", RootKey::CurrentUser, Target,
         "Webseite=https://example.com/kasse\r\nHilfeseite=https://example.com/hilfe\r\n",
         Target + "Kasse.exe"},
        // Without a program of the file type, the uninstaller's icon.
        {"/ALLUSERS", RootKey::LocalMachine, "C:\\Programme\\Kasse\\", "", "C:\\WINDOWS\\QUIBUninstall.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        FreshMachine();
        machine->PutFile("C:\\CD\\Kasse.exe", std::string(3 * 4096, 'K'));
        machine->PutFile("C:\\CD\\Hilfe.txt", "Hilfe");
        machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
        machine->PutFile(TranscriptPath, "");
        std::string script = AddLines(Script("Wahl"), "ProgInfos", c.extra);
        if (!*c.extra) script = script.substr(0, script.find("DateiErweiterung"));
        machine->PutFile(ScriptPath, script);
        ASSERT_EQ(Install({c.scope}), 0);
        const std::string key = Entries + "Muster Kassenbuch";
        const std::string dump = machine->Reg().Dump(c.root, key);
        const std::string name = "\\Muster Kassenbuch\\";
        for (const std::string& line :
             {name + "EstimatedSize = REG_DWORD 13", name + "NoModify = REG_DWORD 1",
              name + "NoRepair = REG_DWORD 1", name + "InstallDate = REG_SZ \"20260102\"",
              name + "DisplayIcon = REG_SZ \"" + c.icon + "\""})
            EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
        EXPECT_EQ(Read(c.root, key, "URLInfoAbout"), *c.extra ? "https://example.com/kasse" : "");
        EXPECT_EQ(Read(c.root, key, "HelpLink"), *c.extra ? "https://example.com/hilfe" : "");
        EXPECT_EQ(Read(c.root, key, "InstallLocation"), c.target);
    }
}

}  // namespace
