// Another user who can write the folder above the target (C:\ is such a folder) flips a folder
// of the installation between the real one and a link to their victim's folder, between every
// two steps of an install or a removal: nothing outside the installation is ever written or
// removed, and what the programs could not do is reported, not passed over. And the restart
// queue: what an earlier removal or update left queued never undoes a later run.
#include "WizardFixture.h"
#include "uninstall/Removal.h"
#include "uninstall/Run.h"
#include "wizard/Switches.h"

namespace {

const std::string Target = "C:\\Kasse2\\";
const std::string Sub = Target + "Sub";
const std::string Victim = "C:\\Victim\\";
const std::string LogPath = Target + "QUIBUninstall.ini";
const std::vector<std::string> Names = {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"};

class GuardedPlacesTest : public WizardTest {
protected:
    GuardedPlacesTest() { shortcutAnswer = ui::mbNo; }

    std::string Script() const {
        std::string files;
        for (const std::string& name : Names) files += "Sub\\" + name + "=@@INSTDIR@@Sub\r\n";
        return AddLines(KasseScript(), "Dateien", files);
    }
    void PutSources() {
        for (const std::string& name : Names) machine->PutFile("C:\\CD\\Sub\\" + name, "neu " + name);
        for (const std::string& name : Names) machine->PutFile(Victim + name, "fremd " + name);
    }
    // The wizard into `Target`, every page by its button; onFile runs before each file.
    void Install(std::function<void(const std::string&)> onFile = nullptr) {
        Start(Script());
        Paint();
        form->EditInstallDir.Text = Target;
        form->OnInstallFile = std::move(onFile);
        for (int i = 0; i < 3; ++i) Weiter();
        ASSERT_EQ(WizardStep, 4);
    }
    // The attacker's move: the real folder away and a link to the victim in its place, or back.
    // Counts the moves the system refused.
    void Flip() {
        if (machine->Files().IsLink(Sub)) {
            machine->Files().RemoveFolder(Sub);  // the link only
            if (machine->MoveAsOtherUser(Sub + ".real", Sub) != 0) ++refused;
        } else if (machine->Files().DirectoryExists(Sub)) {
            if (machine->MoveAsOtherUser(Sub, Sub + ".real") == 0)
                machine->MakeLink(Sub, Victim);
            else
                ++refused;
        }
    }
    void ExpectVictimUntouched() {
        for (const std::string& name : Names) EXPECT_EQ(machine->GetFile(Victim + name), "fremd " + name);
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(machine->HostPath(Victim))) {
            (void)entry;
            ++count;
        }
        EXPECT_EQ(count, Names.size());
    }
    // The attacker ends with the folder in its real place.
    void Settle() {
        if (machine->Files().IsLink(Sub)) {
            machine->Files().RemoveFolder(Sub);
            machine->MoveAsOtherUser(Sub + ".real", Sub);
        }
    }
    int refused = 0;
};

TEST_F(GuardedPlacesTest, AFolderFlippedBetweenRemovalStepsNeverLeadsOutside) {
    struct Case {
        const char* name;
        bool linkBefore;   // the attacker put the link in before the removal began
        size_t flipsFrom;  // the first action before which the attacker flips
        bool behindLink;   // the folder's files all stay, named as behind a link
    } cases[] = {{"a link put in before the removal", true, 99, true},
                 {"flipped back and forth from the first step", false, 0, false},
                 {"flipped once its files are going", false, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        ResetRunState();
        refused = 0;
        PutSources();
        Install();
        form.reset();
        const uninstall::Plan plan = uninstall::PlanFromFile(LogPath, uninstall::MachineFolders());
        ASSERT_TRUE(plan.ok) << plan.error;
        if (c.linkBefore) Flip();
        size_t step = 0;
        const uninstall::Result result = uninstall::Execute(plan, [&](const uninstall::Action&) {
            if (step++ >= c.flipsFrom) Flip();
        });
        Settle();
        ExpectVictimUntouched();
        // Each file below the flipped folder went, or all stayed and were named as behind a link.
        for (size_t i = 0; i < plan.actions.size(); ++i) {
            const uninstall::Action& action = plan.actions[i];
            if (!pathrules::IsBelow(action.path, Sub + "\\")) continue;
            const uninstall::Outcome outcome = result.outcomes[i];
            EXPECT_EQ(outcome, c.behindLink ? uninstall::Outcome::UnderLink : uninstall::Outcome::Done)
                << action.path;
            if (c.behindLink) EXPECT_TRUE(machine->Files().FileExists(action.path));
        }
        // The removal held the folder from its start: no move got through while it was there.
        if (!c.linkBefore) EXPECT_GT(refused, 0);
    }
}

TEST_F(GuardedPlacesTest, AFolderFlippedBetweenInstalledFilesNeverLeadsOutside) {
    for (size_t flipsFrom : {0u, 2u, 4u}) {
        SCOPED_TRACE(flipsFrom);
        FreshMachine();
        ResetRunState();
        refused = 0;
        PutSources();
        size_t file = 0;
        Install([&](const std::string& target) {
            if (pathrules::IsBelow(target, Sub + "\\") && file++ >= flipsFrom) Flip();
        });
        Settle();
        ExpectVictimUntouched();
        // The folder was made and held by the run before its first file: every move was refused,
        // so every file went into the real folder.
        for (const std::string& name : Names) EXPECT_EQ(machine->GetFile(Sub + "\\" + name), "neu " + name);
        EXPECT_EQ(refused, static_cast<int>(Names.size() - flipsFrom));
        EXPECT_TRUE(InstallOK);
    }
}

class RestartQueueTest : public WizardTest {
protected:
    // What differs between two snapshots, one line each.
    static std::string Changes(const std::map<std::string, std::string>& now,
                               const std::map<std::string, std::string>& before) {
        std::string changes;
        for (const auto& [name, data] : now)
            if (!before.count(name) || before.at(name) != data) changes += "now:    " + name + "\n";
        for (const auto& [name, data] : before)
            if (!now.count(name)) changes += "before: " + name + "\n";
        return changes;
    }
    // The machine's files but the medium's and the uninstaller that stays in the Windows folder.
    std::map<std::string, std::string> Machine() {
        auto files = FileSnapshot(*machine);
        for (auto it = files.begin(); it != files.end();)
            it = it->first.rfind("C/CD/", 0) == 0 || it->first == "C/WINDOWS/QUIBUninstall.exe"
                     ? files.erase(it)
                     : std::next(it);
        return files;
    }
    int InstallSilently(const std::string& version) {
        ResetRunState();
        machine->SetCommandLine(ExePath, {"/SILENT"});
        machine->PutFile(ScriptPath, KasseScript());
        std::string script = machine->GetFile(ScriptPath);
        script.replace(script.find("Version=2.0"), 11, "Version=" + version);
        machine->PutFile(ScriptPath, script);
        machine->PutFile("C:\\CD\\Kasse.exe", "Kasse " + version);
        machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
        HeadlessUi run;
        return wizard::RunSetup(run.app, [](const std::string&) {});
    }
    const std::string target = "C:\\Programme\\Kasse\\";
    const std::string program = target + "Kasse.exe";
};

// Removed while the program ran (its removal queued for the restart), installed again before
// the restart: the restart leaves the new program alone, and its log owns it.
TEST_F(RestartQueueTest, AnInstallWithdrawsAQueuedRemovalOfItsFile) {
    const auto before = Machine();
    ASSERT_EQ(InstallSilently("1.0"), wizard::ExitInstalled);
    machine->SetLocked(program);
    EXPECT_EQ(uninstall::Run({target + "QUIBUninstall.ini", "/SILENT"}), uninstall::ExitRemovedSomeLeft);
    EXPECT_EQ(machine->RemovalsAtRestart(), std::vector<std::string>{program});
    machine->SetLocked(program, false);

    EXPECT_EQ(InstallSilently("1.0"), wizard::ExitInstalled);
    EXPECT_TRUE(machine->RemovalsAtRestart().empty());
    EXPECT_NE(machine->GetFile(target + "QUIBUninstall.ini").find(program + "=0\r\n"), std::string::npos);
    machine->Restart();
    EXPECT_EQ(machine->GetFile(program), "Kasse 1.0");
    EXPECT_EQ(uninstall::Run({target + "QUIBUninstall.ini", "/SILENT"}), uninstall::ExitRemoved);
    // The folder of a file in use stays with the first removal, so the second install found it.
    EXPECT_EQ(Changes(Machine(), before), "now:    C/Programme/Kasse/\n");
}

// An update queued as a restart replacement (the program ran), then the product removed: the
// removal withdraws the replacement and takes its new file, so the restart brings nothing back.
TEST_F(RestartQueueTest, ARemovalWithdrawsAQueuedReplacementOfItsFile) {
    const auto before = Machine();
    ASSERT_EQ(InstallSilently("1.0"), wizard::ExitInstalled);
    machine->SetLocked(program);
    EXPECT_EQ(InstallSilently("1.1"), wizard::ExitRestartNeeded);
    EXPECT_EQ(machine->ReplacementsAtRestart(),
              std::vector<std::string>{program + ".~new>" + program});
    machine->SetLocked(program, false);

    EXPECT_EQ(uninstall::Run({target + "QUIBUninstall.ini", "/SILENT"}), uninstall::ExitRemoved);
    EXPECT_TRUE(machine->ReplacementsAtRestart().empty());
    EXPECT_TRUE(machine->RemovalsAtRestart().empty());
    machine->Restart();
    EXPECT_EQ(Changes(Machine(), before), "");
}

// Still in use at the second run: what that run needs is queued again, and the exit code says so.
TEST_F(RestartQueueTest, WhatARunStillNeedsIsQueuedAgain) {
    ASSERT_EQ(InstallSilently("1.0"), wizard::ExitInstalled);
    machine->SetLocked(program);
    EXPECT_EQ(InstallSilently("1.1"), wizard::ExitRestartNeeded);
    EXPECT_EQ(InstallSilently("1.2"), wizard::ExitRestartNeeded);
    EXPECT_EQ(machine->ReplacementsAtRestart(),
              std::vector<std::string>{program + ".~new>" + program});
    EXPECT_EQ(machine->GetFile(program + ".~new"), "Kasse 1.2");
    EXPECT_EQ(uninstall::Run({target + "QUIBUninstall.ini", "/SILENT"}), uninstall::ExitRemovedSomeLeft);
    EXPECT_TRUE(machine->ReplacementsAtRestart().empty());
    EXPECT_EQ(machine->RemovalsAtRestart(), std::vector<std::string>{program});
    machine->SetLocked(program, false);
    machine->Restart();
    EXPECT_FALSE(machine->Files().FileExists(program));
    EXPECT_FALSE(machine->Files().FileExists(program + ".~new"));
}

}  // namespace
