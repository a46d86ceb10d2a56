// The installation's scope: the script's Installationsart, /ALLUSERS and /CURRENTUSER, the
// choice page before the target page, and the refusal without administrator rights.
#include "WizardFixture.h"

#include "wizard/Scope.h"
#include "wizard/Switches.h"

namespace {

using platform::Elevation;
using wizard::ScopeSetting;

TEST(WizardScope, SettingSwitchesAndRightsDecide) {
    struct Case {
        const char* value;
        std::vector<std::string> args;
        Elevation elevation;
        bool currentUser, ask, noRights, wrongSwitch;
    };
    const Elevation up = Elevation::Elevated, can = Elevation::Possible, none = Elevation::None;
    const Case cases[] = {
        // Missing, empty and unknown values are today's install for all users.
        {"", {}, up, false, false, false, false},
        {"Jeder", {}, can, false, false, false, false},
        {"alle", {}, none, false, false, true, false},
        {"Alle", {"/CURRENTUSER"}, up, false, false, false, true},
        {"Benutzer", {}, none, true, false, false, false},
        {"BENUTZER", {"/ALLUSERS"}, up, true, false, false, true},
        // The choice: asked with a window, the default without one, decided by a switch.
        {"Wahl", {}, up, false, true, false, false},
        {"Wahl", {}, can, false, true, false, false},
        {"Wahl", {"/SILENT"}, can, false, false, false, false},
        {"wahl", {"/CURRENTUSER"}, up, true, false, false, false},
        {"Wahl", {"/ALLUSERS"}, can, false, false, false, false},
        // Nobody can give the rights: the user's own installation, never the question.
        {"Wahl", {}, none, true, false, false, false},
        {"Wahl", {"/SILENT"}, none, true, false, false, false},
        {"Wahl", {"/ALLUSERS"}, none, false, false, true, false},
    };
    for (const Case& c : cases) {
        std::string line = std::string(c.value) + " " + std::to_string(static_cast<int>(c.elevation));
        for (const std::string& a : c.args) line += " " + a;
        SCOPED_TRACE(line);
        const wizard::ScopeDecision d = wizard::DecideScope(
            wizard::ReadScopeSetting(c.value), wizard::ParseSwitches(c.args), c.elevation);
        EXPECT_EQ(d.currentUser, c.currentUser);
        EXPECT_EQ(d.ask, c.ask);
        EXPECT_EQ(d.noRights, c.noRights);
        EXPECT_EQ(d.wrongSwitch, c.wrongSwitch);
    }
    // Only a choice left open may follow an earlier installation into its scope.
    using wizard::DecideScope;
    using wizard::ParseSwitches;
    EXPECT_TRUE(DecideScope(ScopeSetting::Choice, ParseSwitches({"/SILENT"}), can).open);
    EXPECT_TRUE(DecideScope(ScopeSetting::Choice, ParseSwitches({}), up).open);
    EXPECT_FALSE(DecideScope(ScopeSetting::Choice, ParseSwitches({"/ALLUSERS"}), up).open);
    EXPECT_FALSE(DecideScope(ScopeSetting::Choice, ParseSwitches({}), none).open);
    EXPECT_FALSE(DecideScope(ScopeSetting::CurrentUser, ParseSwitches({}), up).open);
    EXPECT_EQ(wizard::ParseSwitches({"/allusers"}).allUsers, true);
    EXPECT_EQ(wizard::ParseSwitches({"-CurrentUser"}).currentUser, true);
    EXPECT_EQ(wizard::ParseSwitches({"/ALLUSERS", "/CURRENTUSER"}).error,
              wizard::texts::SwitchBothScopes);
    EXPECT_NE(wizard::ParseSwitches({"/ALLUSERS=1"}).error, "");
}

// For the current user the program folders and the all-users shell folders are the user's own;
// the rest stays.
TEST(WizardScope, PlaceholdersOfTheCurrentUser) {
    auto machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scoped(*machine);
    ResetRunState();
    const std::string user = "C:\\Dokumente und Einstellungen\\Benutzer\\";
    const std::string local = user + "Lokale Einstellungen\\Anwendungsdaten\\";
    const std::string all = "C:\\Dokumente und Einstellungen\\All Users\\";
    const struct {
        const char* text;
        std::string allUsers, currentUser;
    } cases[] = {
        {"@@PRGDIR@@Kasse", "C:\\Programme\\Kasse", local + "Programs\\Kasse"},
        {"@@common@@Muster", "C:\\Programme\\Gemeinsame Dateien\\Muster", local + "Programs\\Common\\Muster"},
        {"@@DESKTOPA@@", all + "Desktop\\", user + "Desktop\\"},
        {"@@PROGRAMSA@@K", all + "Startmenü\\Programme\\K", user + "Startmenü\\Programme\\K"},
        {"@@DESKTOP@@", user + "Desktop\\", user + "Desktop\\"},
        {"@@WINDIR@@x", "C:\\WINDOWS\\x", "C:\\WINDOWS\\x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ForCurrentUser = false;
        EXPECT_EQ(ExpandPlaceholders(c.text, ""), c.allUsers);
        ForCurrentUser = true;
        EXPECT_EQ(ExpandPlaceholders(c.text, ""), c.currentUser);
    }
    // A shell that gives no local application data: no folder, as for any other.
    machine->SetSpecialFolder(platform::CSIDL_LOCAL_APPDATA, std::nullopt);
    EXPECT_EQ(ExpandPlaceholders("@@PRGDIR@@Kasse", ""), "Kasse");
    ResetRunState();
}

class WizardScopeTest : public WizardTest {
protected:
    int Run(const std::string& script, std::vector<std::string> args) {
        ResetRunState();
        machine->SetCommandLine(ExePath, std::move(args));
        machine->PutFile(ScriptPath, script);
        machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
        machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
        HeadlessUi runUi;
        console.clear();
        return wizard::RunSetup(runUi.app, [this](const std::string& text) { console += text; });
    }
    std::string console;
};

std::string NoRightsBox() {
    return std::string(wizard::texts::NoRightsStart) + "Kassenbuch" + wizard::texts::NoRightsEnd;
}

// Runs that end before anything is made: a switch the script does not allow (4), or an
// installation for all users that nobody can give the rights to (6).
TEST_F(WizardScopeTest, RefusedRunsMakeNothing) {
    const struct {
        const char* name;
        const char* value;
        std::vector<std::string> args;
        Elevation elevation;
        int exitCode;
        std::string message;
    } cases[] = {
        {"all users fixed, /CURRENTUSER", "", {"/SILENT", "/CURRENTUSER"}, Elevation::Elevated, 4,
         wizard::texts::SwitchScopeFixed + std::string("/CURRENTUSER")},
        {"current user fixed, /ALLUSERS", "Benutzer", {"/SILENT", "/ALLUSERS"}, Elevation::Elevated,
         4, wizard::texts::SwitchScopeFixed + std::string("/ALLUSERS")},
        {"both", "Wahl", {"/SILENT", "/ALLUSERS", "/CURRENTUSER"}, Elevation::Elevated, 4,
         wizard::texts::SwitchBothScopes},
        {"all users without rights", "Alle", {"/SILENT", "/LOG=C:\\s.log"}, Elevation::None, 6,
         "Ergebnis: 6 keine Administratorrechte"},
        {"/ALLUSERS without rights", "Wahl", {"/SILENT", "/ALLUSERS", "/LOG=C:\\s.log"},
         Elevation::None, 6, "Die Installation von Kassenbuch f\xC3\xBC" "r alle Benutzer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        machine->SetElevation(c.elevation);
        machine->PutFile(ScriptPath, "");
        machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
        machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
        const auto before = FileSnapshot(*machine);
        const std::string dump = machine->Reg().Dump();
        EXPECT_EQ(Run(KasseScript(std::string("Installationsart=") + c.value + "\r\n"), c.args),
                  c.exitCode);
        const std::string said =
            console + (machine->Files().FileExists("C:\\s.log") ? machine->GetFile("C:\\s.log") : "");
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        auto after = FileSnapshot(*machine);
        after.erase("C/s.log");
        after["C/CD/Setup.ini"] = "";
        EXPECT_EQ(after, before);
        EXPECT_EQ(machine->Reg().Dump(), dump);
    }
}

// With a window the refusal is one box, before the first page.
TEST_F(WizardScopeTest, RefusalWithAWindowIsOneBox) {
    machine->SetElevation(Elevation::None);
    Start(KasseScript("Installationsart=Alle\r\n"));
    Box(ui::MsgKind::Error, NoRightsBox(), ui::mbOK, ui::mbOK);
    Paint();
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(form->ExitCode(), wizard::ExitNoRights);
    EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Programme\\Kasse"));
}

// The choice page comes before the target page (after the information page), offers both
// scopes with all users chosen, is worked by keys and read by its name; a folder chosen
// elsewhere stays when the scope changes.
TEST_F(WizardScopeTest, ChoicePageComesBeforeTheTargetPage) {
    machine->SetElevation(Elevation::Possible);
    machine->PutFile("C:\\CD\\Info.txt", "Lizenz");
    Start(KasseScript("Installationsart=Wahl\r\n",
                      "\r\n[Infodatei]\r\nAnzeigen=2\r\nDateiname=Info.txt\r\n"));
    Paint();
    EXPECT_EQ(WizardStep, -1);
    EXPECT_FALSE(form->PanelInstArt.Visible);
    Press(form->BtnOK);
    EXPECT_EQ(WizardStep, 0);
    EXPECT_TRUE(form->PanelInstArt.Visible);
    EXPECT_FALSE(form->PanelVerzWahl.Visible);
    EXPECT_FALSE(form->MemoInfos.Visible);
    ASSERT_EQ(form->ListeInstArt.Count(), 2);
    EXPECT_EQ(form->ListeInstArt.Item(0), wizard::texts::ScopeAllUsers);
    EXPECT_EQ(form->ListeInstArt.Item(1), wizard::texts::ScopeCurrentUser);
    EXPECT_TRUE(form->ListeInstArt.Selected(0));
    EXPECT_FALSE(form->ListeInstArt.Selected(1));
    EXPECT_FALSE(form->ListeInstArt.MultiSelect);
    // The keys reach the list first; a screen reader names it by the page's question.
    EXPECT_EQ(form->FocusTarget(), &form->ListeInstArt);
    EXPECT_EQ(form->ListeInstArt.Access().role, ui::AccessRole::List);
    EXPECT_EQ(form->ListeInstArt.Hint, wizard::texts::LblInstArt);
    EXPECT_EQ(form->EditInstallDir.Text, "C:\\Programme\\Kasse");

    form->ListeInstArt.SetSelected(0, false);
    form->ListeInstArt.SetSelected(1, true);
    Weiter();
    EXPECT_EQ(WizardStep, 0);
    EXPECT_FALSE(form->PanelInstArt.Visible);
    EXPECT_TRUE(form->PanelVerzWahl.Visible);
    EXPECT_TRUE(ForCurrentUser);
    EXPECT_EQ(form->FocusTarget(), &form->EditInstallDir);
    // Nothing is made by the choice itself.
    EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Programme\\Kasse"));

    // A folder given on the command line is kept whatever the scope.
    FreshMachine();
    ResetRunState();
    Start(KasseScript("Installationsart=Wahl\r\n"), {"/DIR=D:\\Kasse"});
    Paint();
    EXPECT_TRUE(form->PanelInstArt.Visible);
    form->ListeInstArt.SetSelected(0, false);
    form->ListeInstArt.SetSelected(1, true);
    Weiter();
    EXPECT_EQ(form->EditInstallDir.Text, "D:\\Kasse");
    EXPECT_TRUE(ForCurrentUser);
}

// Fixed scopes and a user who can never have the rights see no choice.
TEST_F(WizardScopeTest, NoChoicePageWithoutAChoice) {
    const struct {
        const char* value;
        Elevation elevation;
        bool currentUser;
    } cases[] = {
        {"", Elevation::Possible, false},
        {"Benutzer", Elevation::Elevated, true},
        {"Wahl", Elevation::None, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        FreshMachine();
        ResetRunState();
        machine->SetElevation(c.elevation);
        Start(KasseScript(std::string("Installationsart=") + c.value + "\r\n"));
        Paint();
        EXPECT_FALSE(form->PanelInstArt.Visible);
        EXPECT_TRUE(form->PanelVerzWahl.Visible);
        EXPECT_EQ(ForCurrentUser, c.currentUser);
    }
}

}  // namespace
