// The install plan's files and the executor without any form: what it asks its reporter, in
// which order, and what it does with the answers, on the simulated machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "funcs/SetFunc.h"
#include "install/Executor.h"
#include "platform/sim/SimMachine.h"
#include "script/IniList.h"

namespace {

using install::Answer;

// Answers from a list, in order, and writes down every call.
class ScriptedReporter : public install::Reporter {
public:
    // Used up from the front, one for each question. Installing, ReplacedAtRestart, GroupFailed
    // and ShortcutFailed only report and take none, so a test lists answers for the questions
    // alone.
    std::vector<Answer> answers;
    // Reports and questions share one list, so comparing it checks their order against each other
    // as well as their text.
    std::vector<std::string> calls;

    void Installing(const std::string& source, const std::string& target) override {
        calls.push_back("installing " + source + " -> " + target);
    }
    Answer AskOverwrite(const std::string& target, const std::string&) override {
        calls.push_back("overwrite? " + target);
        return Next();
    }
    void ReplacedAtRestart(const std::string& path) override { calls.push_back("restart " + path); }
    Answer AskForMedium(const std::string& file) override {
        calls.push_back("medium? " + file);
        return Next();
    }
    // The result code and the bundle flag go into the recorded text, so a test can tell the kinds
    // of failure apart; the third argument is not recorded.
    Answer FileFailed(int result, const std::string& file, const std::string&,
                      bool notInBundle) override {
        calls.push_back("failed " + std::to_string(result) + " " + file +
                        (notInBundle ? " (bundle)" : ""));
        return Next();
    }

    void GroupFailed(const std::string& folder) override { calls.push_back("group failed " + folder); }
    void ShortcutFailed(const std::string& linkPath) override {
        calls.push_back("shortcut failed " + linkPath);
    }

private:
    // An unexpected question fails the test without stopping it, so an answer is still needed:
    // front() on an empty vector is undefined. Answers left over are not noticed.
    Answer Next() {
        EXPECT_FALSE(answers.empty()) << "an unexpected question";
        if (answers.empty()) return Answer::Cancel;
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

// gtest builds a new fixture for each test, so what the executor remembers lasts from call to call
// within one test but not into the next.
class InstallExecutorTest : public ::testing::Test {
protected:
    // The members are built before SetUp and destroyed after TearDown, so the simulated machine is
    // in place during both resets.
    void SetUp() override { ResetRunState(); }
    void TearDown() override { ResetRunState(); }

    install::FilePlan Plan(const std::string& dateien, bool fromBundle = false) {
        script.SetText("[Dateien]\r\n" + dateien);
        std::vector<std::string> entries;
        script.ReadSection("Dateien", &entries);
        return install::PlanFiles(script, entries, "C:\\CD\\", "C:\\Ziel\\", fromBundle,
                                  [](const std::string& module) { return module != "Nein"; });
    }

    // The order of these members matters: scoped refers to the machine and executor to the
    // reporter, and destruction runs in reverse, so neither outlives what it uses.
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scoped{*machine};
    TIniList script;
    ScriptedReporter reporter;
    install::Executor executor{reporter};
};

TEST_F(InstallExecutorTest, PlansEveryEntryAndTheWantedOnesFolders) {
    const install::FilePlan plan = Plan("a.txt=\r\nNein#b.txt=\r\nJa#c.dl_@1=@@INSTDIR@@Sub\r\n");
    ASSERT_EQ(3u, plan.files.size());
    // Nothing after the equals sign means the target folder passed to PlanFiles.
    EXPECT_EQ("C:\\Ziel\\a.txt", plan.files[0].file.Target());
    // An unwanted entry keeps its place in the plan, so the indexes still match the script's
    // lines, but it gets no target folder.
    EXPECT_FALSE(plan.files[1].wanted);
    EXPECT_EQ("", plan.files[1].file.targetDir);
    EXPECT_TRUE(plan.files[2].wanted);
    EXPECT_TRUE(plan.files[2].file.packed);
    // Ja# and @1 are not part of the name, and the packed file loses its trailing underscore:
    // c.dl_ becomes c.dl, in Sub below the target.
    EXPECT_EQ("C:\\Ziel\\Sub\\c.dl", plan.files[2].file.Target());
}

TEST_F(InstallExecutorTest, AsksItsReporterAndFollowsTheAnswers) {
    machine->PutFile("C:\\CD\\a.txt", "neu a");
    machine->PutFile("C:\\CD\\b.txt", "neu b");
    machine->PutFile("C:\\CD\\c.txt", "neu c");
    machine->PutFile("C:\\Ziel\\b.txt", "alt b");
    machine->PutFile("C:\\Ziel\\c.txt", "alt c");
    // An unwanted file is looked for but not installed; the missing one's question, answered
    // Abbrechen, ends the copying.
    const install::FilePlan plan = Plan("a.txt=\r\nNein#c.txt=\r\nfehlt.txt=\r\nb.txt=\r\nc.txt=\r\n");
    // One answer is enough: a.txt has no older copy to ask about, and Cancel at fehlt.txt ends the
    // run before b.txt and c.txt, which would both have asked.
    reporter.answers = {Answer::Cancel};
    install::CopyOutcome outcome = executor.CopyFiles(plan);
    EXPECT_EQ((std::vector<std::string>{"installing C:\\CD\\a.txt -> C:\\Ziel\\a.txt",
                                        "medium? fehlt.txt"}),
              reporter.calls);
    // Cancelling is not a failure: ok stays true, and only complete shows that files are missing.
    EXPECT_TRUE(outcome.ok);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(Answer::Cancel, outcome.last);
    EXPECT_EQ("neu a", machine->GetFile("C:\\Ziel\\a.txt"));

    reporter.calls.clear();
    const install::FilePlan rest = Plan("b.txt=\r\nc.txt=\r\n");
    // No skips just b.txt and the copying goes on; Yes then replaces c.txt.
    reporter.answers = {Answer::No, Answer::Yes};
    outcome = executor.CopyFiles(rest);
    EXPECT_EQ((std::vector<std::string>{"installing C:\\CD\\b.txt -> C:\\Ziel\\b.txt",
                                        "overwrite? C:\\Ziel\\b.txt",
                                        "installing C:\\CD\\c.txt -> C:\\Ziel\\c.txt",
                                        "overwrite? C:\\Ziel\\c.txt"}),
              reporter.calls);
    EXPECT_TRUE(outcome.ok);
    EXPECT_FALSE(outcome.complete);  // b was declined
    EXPECT_EQ("alt b", machine->GetFile("C:\\Ziel\\b.txt"));
    EXPECT_EQ("neu c", machine->GetFile("C:\\Ziel\\c.txt"));
}

TEST_F(InstallExecutorTest, AllReplacesWithoutAskingAgainAndAFailureIsReported) {
    machine->PutFile("C:\\CD\\b.txt", "neu b");
    machine->PutFile("C:\\CD\\c.txt", "neu c");
    machine->PutFile("C:\\CD\\d.da_", "kein zlib");
    machine->PutFile("C:\\Ziel\\b.txt", "alt b");
    machine->PutFile("C:\\Ziel\\c.txt", "alt c");
    // All is given for b.txt and covers c.txt, so Ok is left for the failure of d.da_. Had c.txt
    // asked too, it would have taken Ok and the failure would have found the list empty.
    reporter.answers = {Answer::All, Answer::Ok};
    const install::CopyOutcome outcome = executor.CopyFiles(Plan("b.txt=\r\nc.txt=\r\nd.da_@1=\r\n"));
    EXPECT_EQ(1, std::count(reporter.calls.begin(), reporter.calls.end(),
                            std::string("overwrite? C:\\Ziel\\b.txt")));
    EXPECT_EQ("failed -3 d.da_", reporter.calls.back());
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ("neu c", machine->GetFile("C:\\Ziel\\c.txt"));
    // The failed unpacking leaves no partial target behind.
    EXPECT_FALSE(machine->Files().FileExists("C:\\Ziel\\d.da"));
}

// In a folder the run made, the executor knows what is there without asking: a second file of
// the same name (in any case) is a replacement, with its question.
TEST_F(InstallExecutorTest, AFolderTheRunMadeHoldsWhatItPlacedThere) {
    machine->PutFile("C:\\CD\\a.txt", "neu a");
    machine->PutFile("C:\\CD\\b.txt", "neu b");
    // The same executor is used again below, so it still knows that this run made Neu and put
    // a.txt there.
    install::CopyOutcome outcome = executor.CopyFiles(Plan("a.txt=@@INSTDIR@@Neu\r\n"));
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ("neu a", machine->GetFile("C:\\Ziel\\Neu\\a.txt"));

    reporter.calls.clear();
    reporter.answers = {Answer::Yes};
    Answer last = Answer::Ok;
    EXPECT_EQ(install::Replaced, executor.InstallFile("C:\\CD\\b.txt", "C:\\ziel\\NEU\\A.TXT", false, last));
    EXPECT_EQ((std::vector<std::string>{"installing C:\\CD\\b.txt -> C:\\ziel\\NEU\\A.TXT",
                                        "overwrite? C:\\ziel\\NEU\\A.TXT"}),
              reporter.calls);
    EXPECT_EQ("neu b", machine->GetFile("C:\\Ziel\\Neu\\a.txt"));
    // Another name in it is new.
    last = Answer::Ok;
    // The only answer is used up by now, so a question here would fail the test.
    EXPECT_EQ(install::InstalledNew, executor.InstallFile("C:\\CD\\b.txt", "C:\\Ziel\\Neu\\b.txt", false, last));
}

TEST_F(InstallExecutorTest, AFileTheBundleLacksIsAFailureNotAMediumQuestion) {
    // Cancel also stops before b.txt, which is missing as well and would have added a second
    // failure. Unlike a cancelled medium question, this leaves ok false.
    reporter.answers = {Answer::Cancel};
    const install::CopyOutcome outcome = executor.CopyFiles(Plan("fehlt.txt=\r\nb.txt=\r\n", true));
    EXPECT_EQ((std::vector<std::string>{"failed -1 fehlt.txt (bundle)"}), reporter.calls);
    EXPECT_FALSE(outcome.ok);
}

TEST_F(InstallExecutorTest, ShortcutsOnlyForInstalledProgramsAndFailuresReported) {
    machine->PutFile("C:\\Ziel\\Kasse.exe", "exe");
    ProgramGroupDir = "C:\\Gruppe\\";
    script.SetText("[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=Kassenbuch\r\n@@PRGGRP@@Fehlt.exe=Fehlt\r\n");
    install::ShortcutPlan plan = install::PlanShortcuts(script, "C:\\Gruppe\\", "C:\\Ziel\\");
    // Both links are planned although Fehlt.exe does not exist; the program is looked for only
    // when the shortcuts are created.
    ASSERT_EQ(2u, plan.links.size());
    // The link is named after the program file, Kasse.exe, not after the title Kassenbuch.
    EXPECT_EQ("C:\\Gruppe\\Kasse.lnk", plan.links[0].linkFile);
    bool groupMade = false;
    EXPECT_TRUE(executor.CreateShortcuts(plan, groupMade));
    EXPECT_TRUE(groupMade);
    // A missing program is passed over silently: no ShortcutFailed, and the step still succeeds.
    EXPECT_TRUE(reporter.calls.empty());
    EXPECT_TRUE(machine->Files().FileExists(plan.links[0].linkFile));
    EXPECT_FALSE(machine->Files().FileExists(plan.links[1].linkFile));

    // A group below a file cannot be made: reported, and the step failed.
    machine->PutFile("C:\\Datei", "");
    plan.groupDir = "C:\\Datei\\Gruppe\\";
    // Without links, the group is the only thing left that can fail.
    plan.links.clear();
    EXPECT_FALSE(executor.CreateShortcuts(plan, groupMade));
    // It was true from the first call, so this shows that a failure sets it back.
    EXPECT_FALSE(groupMade);
    EXPECT_EQ((std::vector<std::string>{"group failed C:\\Datei\\Gruppe\\"}), reporter.calls);
}

}  // namespace
