// The check for an earlier installation: where its log is found, the version cases with their
// boxes and answers, and that looking creates nothing in the registry.
#include "WizardFixture.h"

#include "wizard/PreviousInstallation.h"

namespace {

using platform::RootKey;
using ui::MsgKind;

// The last part of the key is the script's SoftwareKey. Registry names ignore case, so the
// lower-case path finds the usual key.
const char* const RemovalKey = "software\\microsoft\\windows\\currentversion\\uninstall\\Kassenbuch";
const char* const OldFolder = "C:\\Alt\\Kasse\\";
// Box texts are compared character by character, so this order, one line feed and then two
// carriage returns, has to be kept.
const char* const Sep = "\n\r\r";

class WizardPreviousTest : public WizardTest {
protected:
    // An earlier installation in C:\Alt\Kasse, found through its removal entry and its log.
    void InstallEarlier(const platform::FileVersion* version) {
        // Only the last quoted part of the command leads to the log; the folder itself is then
        // taken from the log's [Ordner] section.
        machine->Reg().SetString(RootKey::LocalMachine, RemovalKey, "UninstallString",
                                 "\"C:\\WINDOWS\\QUIBUninstall.exe\" \"C:\\Alt\\Kasse\\QUIBUninstall.ini\"");
        machine->PutFile("C:\\Alt\\Kasse\\QUIBUninstall.ini",
                         "; NoTitle\r\n\r\n[Programm]\r\nName=Kassenbuch\r\n\r\n[Ordner]\r\n"
                         "C:\\Alt\\Kasse\\=0\r\n");
        const std::string exe = "C:\\Alt\\Kasse\\Kasse.exe";
        // Without a version the program file is removed as well, because a loop may reuse the
        // machine and a Kasse.exe left from the case before would still supply one.
        if (version) {
            machine->PutFile(exe, "MZ");
            machine->SetFileVersion(exe, platform::VersionInfo::Present, *version);
        } else {
            machine->Files().RemoveFile(exe);
        }
    }
    std::string Script(const std::string& updateLines, const std::string& progInfos = "") {
        return AddLines(AddLines(ReadTestData("wizard/Update.ini"), "Update", updateLines),
                        "ProgInfos", progInfos);
    }
};

// A quoted path may contain blanks, as in "D:\Pro gramme". With several quoted parts the last one
// wins, whatever stands before it, and a value without quotes is taken whole.
TEST(WizardUninstallString, LogPathIsTheLastQuotedPart) {
    const struct {
        const char* value;
        const char* log;
    } cases[] = {
        {"\"C:\\WINDOWS\\QUIBUninstall.exe\" \"D:\\Pro gramme\\Kasse\\QUIBUninstall.ini\"",
         "D:\\Pro gramme\\Kasse\\QUIBUninstall.ini"},
        {"\"D:\\Kasse\\QUIBUninstall.ini\"", "D:\\Kasse\\QUIBUninstall.ini"},
        {"D:\\Kasse\\QUIBUninstall.ini", "D:\\Kasse\\QUIBUninstall.ini"},
        {"C:\\WINDOWS\\QUIBUninstall.exe \"D:\\Kasse\\QUIBUninstall.ini\"", "D:\\Kasse\\QUIBUninstall.ini"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(wizard::UninstallLogFromCommand(c.value), c.log) << c.value;
}

struct VersionCase {
    const char* name;
    const char* updateLines;
    const char* progInfos;
    bool hasExe;
    platform::FileVersion version;
    // The number picks the box: 0 found but version unknown, 1 installed version older than the
    // script's, 2 equal, 3 newer, 4 no update possible but another folder allowed, 5 no update and
    // no second installation beside it. Other tests expect 6 when the check is switched off or the
    // log names no folder.
    int updateCase;
    const char* installedVersion;
};

TEST_F(WizardPreviousTest, VersionCases) {
    const VersionCase cases[] = {
        {"no version, parallel", "", "", false, {}, 0, ""},
        {"no version, no parallel", "ParallelInstallation=0\r\n", "", false, {}, 5, ""},
        {"older", "", "", true, {1, 5, 0, 0}, 1, "1.5"},
        {"1.10 against 1.9", "", "Version=1.9\r\n", true, {1, 10, 0, 0}, 1, "1.1"},
        {"equal after cutting", "", "", true, {2, 0, 5, 0}, 2, "2.0"},
        {"newer", "", "", true, {3, 0, 0, 0}, 3, "3.0"},
        {"at the minimum", "MinimumVersionNr=1.5\r\n", "", true, {1, 5, 0, 0}, 4, "1.5"},
        {"above the minimum", "MinimumVersionNr=1.5\r\n", "", true, {1, 6, 0, 0}, 1, "1.6"},
        {"at the minimum, no parallel", "MinimumVersionNr=1.5\r\nParallelInstallation=0\r\n", "",
         true, {1, 5, 0, 0}, 5, "1.5"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        InstallEarlier(c.hasExe ? &c.version : nullptr);
        Start(Script(c.updateLines, c.progInfos));
        form->UpdateCase = 0;
        form->FindPreviousInstallation();
        EXPECT_EQ(form->InstalledFolder, OldFolder);
        EXPECT_EQ(form->UpdateCase, c.updateCase);
        EXPECT_EQ(form->InstalledVersion, c.installedVersion);
    }
}

TEST_F(WizardPreviousTest, WithoutScriptVersionTheCutVersionIsEmpty) {
    // The version line says 1.0, the comparison uses an empty text.
    const platform::FileVersion v{2, 0, 0, 0};
    InstallEarlier(&v);
    std::string script = Script("MinimumVersionNr=1.5\r\n");
    // 13 is the length of the line with its line break. If the line were gone from the test data,
    // find would return npos and erase would throw, so the test cannot pass unnoticed.
    script.erase(script.find("Version=2.0\r\n"), 13);
    Start(script);
    form->FindPreviousInstallation();
    EXPECT_EQ(form->InstalledVersion, "");
    // The empty text counts as not above the minimum of 1.5, hence case 4 although the installed
    // file is 2.0.0.0.
    EXPECT_EQ(form->UpdateCase, 4);
    Box(MsgKind::Warning,
        std::string("Im Ordner C:\\Alt\\Kasse\\ wurde die Version  des Programms \"Kassenbuch\" gefunden.") +
            Sep + "Ein Update dieser Version ist mit der aktuellen Version 1.0 nicht möglich." +
            Sep + "Bitte installieren Sie das Programm in einen anderen Ordner oder brechen Sie die "
            "Installation ab.",
        ui::mbOK, ui::mbOK);
    form->AskAboutPreviousInstallation();
}

struct BoxCase {
    const char* name;
    const char* updateLines;
    platform::FileVersion version;
    MsgKind kind;
    unsigned buttons;
    std::string text;
};

// Each case with each of its answers, through the first paint.
TEST_F(WizardPreviousTest, BoxesAndAnswers) {
    const std::string start = "Im Ordner C:\\Alt\\Kasse\\";
    const std::string product = " des Programms \"Kassenbuch\" gefunden.";
    const unsigned yesNoCancel = ui::mbYes | ui::mbNo | ui::mbCancel;
    const std::string notPossible = std::string(Sep) +
        "Ein Update dieser Version ist mit der aktuellen Version 2.0 nicht möglich." + Sep;
    const BoxCase cases[] = {
        {"case 0", "", {0, 0, 0, 0}, MsgKind::Confirmation, yesNoCancel,
         start + " wurde eine existierende Version des Programms \"Kassenbuch\" gefunden." + Sep +
             "Möchten Sie die existierende Installation überschreiben?" + Sep},
        {"case 1", "", {1, 5, 0, 0}, MsgKind::Confirmation, yesNoCancel,
         start + " wurde die ältere Version 1.5" + product + Sep +
             "Möchten Sie diese durch die aktuelle Version 2.0 ersetzen?" + Sep},
        {"case 2", "", {2, 0, 0, 0}, MsgKind::Confirmation, yesNoCancel,
         start + " wurde eine existierende Version 2.0" + product + Sep +
             "Möchten Sie diese trotzdem überschreiben?" + Sep},
        {"case 3", "", {3, 1, 0, 0}, MsgKind::Confirmation, yesNoCancel,
         start + " wurde die aktuellere Version 3.1" + product + Sep +
             "Möchten Sie diese mit der älteren Version 2.0 überschreiben?" + Sep},
        {"case 4", "MinimumVersionNr=1.5\r\n", {1, 5, 0, 0}, MsgKind::Warning, ui::mbOK,
         start + " wurde die Version 1.5" + product + notPossible +
             "Bitte installieren Sie das Programm in einen anderen Ordner oder brechen Sie die "
             "Installation ab."},
        {"case 5", "MinimumVersionNr=1.5\r\nParallelInstallation=0\r\n", {1, 5, 0, 0},
         MsgKind::Error, ui::mbOK,
         start + " wurde die Version 1.5" + product + notPossible +
             "Bitte entfernen Sie die existierende Version zuerst. Die Installation wird nun "
             "abgebrochen."},
    };
    struct Answer {
        ui::MsgButton button;
        const char* target;       // the target folder afterwards
        bool closeQuestion;       // the closing question follows
    };
    for (const BoxCase& c : cases) {
        // A box with Yes, No and Cancel gets three answers, one with only OK a single one. Yes
        // alone moves the target to the old folder. The closing question follows Cancel and also
        // the OK of case 5, an error box; after the OK of case 4, a warning, the wizard simply
        // goes on.
        const std::vector<Answer> answers =
            c.buttons == yesNoCancel
                ? std::vector<Answer>{{ui::mbYes, OldFolder, false},
                                      {ui::mbNo, "C:\\Neu\\Kasse", false},
                                      {ui::mbCancel, "C:\\Neu\\Kasse", true}}
                : std::vector<Answer>{{ui::mbOK, "C:\\Neu\\Kasse", c.kind == MsgKind::Error}};
        for (const Answer& a : answers) {
            for (ui::MsgButton closeAnswer : {ui::mbNo, ui::mbYes}) {
                // Without a closing question the second round would repeat the first. That leaves
                // four runs for each of the cases 0 to 3, one for case 4 and two for case 5, 19 in
                // all.
                if (!a.closeQuestion && closeAnswer == ui::mbYes) continue;
                SCOPED_TRACE(testing::Message() << c.name << ", answer " << a.button
                                                << ", close answer " << closeAnswer);
                ResetRunState();
                const bool hasVersion = c.version.major != 0;
                InstallEarlier(hasVersion ? &c.version : nullptr);
                Start(Script(c.updateLines));
                // The boxes are queued in the order they come up, all before Paint, because the
                // first paint runs the search and does not return until they are answered.
                Box(c.kind, c.text, c.buttons, a.button);
                if (a.closeQuestion) ExpectCloseQuestion(closeAnswer);
                Paint();
                EXPECT_EQ(form->EditInstallDir.Text, a.target);
                // Declining to close leaves the wizard open on the first page, even after the
                // error of case 5.
                EXPECT_EQ(form->Closed(), a.closeQuestion && closeAnswer == ui::mbYes);
                if (!form->Closed()) {
                    EXPECT_EQ(WizardStep, 0);
                }
            }
        }
    }
}

TEST_F(WizardPreviousTest, NothingFoundShowsNoBox) {
    struct Case {
        const char* name;
        std::function<void(platform::sim::SimMachine&)> arrange;
        // 0 is also the value for an installation found without a version, so the empty
        // InstalledFolder, checked for each case, is what tells that nothing was found.
        int updateCase;
    } cases[] = {
        {"no removal entry", [](platform::sim::SimMachine&) {}, 0},
        {"log file missing",
         [](platform::sim::SimMachine& m) {
             m.Reg().SetString(RootKey::LocalMachine, RemovalKey, "UninstallString",
                               "\"C:\\WINDOWS\\QUIBUninstall.exe\" \"C:\\Alt\\Fehlt.ini\"");
         },
         0},
        {"value not a string",
         [](platform::sim::SimMachine& m) {
             m.Reg().SetDWord(RootKey::LocalMachine, RemovalKey, "UninstallString", 1);
         },
         0},
        {"log without folder",
         [](platform::sim::SimMachine& m) {
             m.Reg().SetString(RootKey::LocalMachine, RemovalKey, "UninstallString",
                               "C:\\Alt\\Kasse\\QUIBUninstall.ini");
             // A log that can be read but has no [Ordner] section gives 6, unlike the failures
             // around it, which leave 0.
             m.PutFile("C:\\Alt\\Kasse\\QUIBUninstall.ini", "; NoTitle\r\n\r\n[Programm]\r\nName=X\r\n");
         },
         6},
        {"log unreadable",
         [](platform::sim::SimMachine& m) {
             m.Reg().SetString(RootKey::LocalMachine, RemovalKey, "UninstallString",
                               "C:\\Alt\\Kasse\\QUIBUninstall.ini");
             m.PutFile("C:\\Alt\\Kasse\\QUIBUninstall.ini", "[Ordner]\r\nC:\\Alt\\Kasse\\=0\r\n");
             m.SetLocked("C:\\Alt\\Kasse\\QUIBUninstall.ini");
         },
         0},
        {"removal key unreadable",
         [](platform::sim::SimMachine& m) {
             m.Reg().SetString(RootKey::LocalMachine, RemovalKey, "UninstallString",
                               "C:\\Alt\\Kasse\\QUIBUninstall.ini");
             m.PutFile("C:\\Alt\\Kasse\\QUIBUninstall.ini", "[Ordner]\r\nC:\\Alt\\Kasse\\=0\r\n");
             m.Reg().DenyRead(RootKey::LocalMachine, RemovalKey);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        // Locks, denied keys and files belong to the machine, and ResetRunState alone would carry
        // them into the next case.
        FreshMachine();
        c.arrange(*machine);
        Start(Script(""));
        Paint();
        EXPECT_EQ(form->UpdateCase, c.updateCase);
        EXPECT_EQ(form->InstalledFolder, "");
        EXPECT_EQ(WizardStep, 0);
    }
}

TEST_F(WizardPreviousTest, CheckOffOrWithoutKey) {
    Start(AddLines(ReadTestData("wizard/Update.ini"), "Update", "Anbieten=0\r\n"));
    Paint();
    // Anbieten=0 turns the search off, which gives 6; a script without SoftwareKey leaves it on
    // with no key to look up, which gives 0.
    EXPECT_EQ(form->UpdateCase, 6);

    ResetRunState();
    std::string script = Script("");
    script.erase(script.find("SoftwareKey=Kassenbuch\r\n"), 24);
    Start(script);
    Paint();
    EXPECT_EQ(form->UpdateCase, 0);
}

TEST_F(WizardPreviousTest, LookingCreatesNoKey) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/TEST"}}) {
        SCOPED_TRACE(args.empty() ? "normal run" : "test mode");
        ResetRunState();
        // Taken before Start, so that loading the script is covered as well as the search in the
        // first paint.
        const std::string before = machine->Reg().Dump();
        Start(Script(""), args);
        Paint();
        EXPECT_EQ(machine->Reg().Dump(), before);
        EXPECT_FALSE(machine->Reg().KeyExists(RootKey::LocalMachine, RemovalKey));
    }
}

TEST_F(WizardPreviousTest, EarlierInstallationFoundWithoutWriteAccess) {
    const platform::FileVersion v{1, 5, 0, 0};
    InstallEarlier(&v);
    // Denied only after the entry is written. The search must open the key for reading alone;
    // asking for write access too would fail here and miss the installation.
    machine->Reg().DenyWrite(RootKey::LocalMachine, RemovalKey);
    Start(Script(""));
    Box(MsgKind::Confirmation,
        std::string("Im Ordner C:\\Alt\\Kasse\\ wurde die ältere Version 1.5 des Programms "
                    "\"Kassenbuch\" gefunden.") +
            Sep + "Möchten Sie diese durch die aktuelle Version 2.0 ersetzen?" + Sep,
        ui::mbYes | ui::mbNo | ui::mbCancel, ui::mbYes);
    Paint();
    // A repaint while or after the box does not ask again.
    Paint();
    EXPECT_EQ(form->EditInstallDir.Text, OldFolder);
}

TEST_F(WizardPreviousTest, InformationPageFollowsTheCase) {
    const std::string info = "[Infodatei]\r\nAnzeigen=1\r\nDateiname=Info.txt\r\n\r\n";
    const struct {
        const char* updateLines;
        // -1 is the information page, 0 the target page: case 1 leads to the first, case 4 skips
        // it even though the script has Anzeigen=1.
        int step;
    } cases[] = {{"", -1}, {"MinimumVersionNr=1.5\r\n", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        FreshMachine();
        machine->PutFile("C:\\CD\\Info.txt", ReadTestData("wizard/Info.txt"));
        const platform::FileVersion older{1, 5, 0, 0};
        InstallEarlier(&older);
        Start(Script(c.updateLines) + info);
        // Only the decision matters here; any answer that keeps the wizard open will do.
        form->UpdateCase = 0;
        // The text of the box is built from the result of the search, so the search runs here
        // first; Paint then repeats it for the real box.
        form->FindPreviousInstallation();
        Box(c.step == -1 ? MsgKind::Confirmation : MsgKind::Warning,
            form->PreviousInstallationText(),
            c.step == -1 ? ui::mbYes | ui::mbNo | ui::mbCancel : ui::mbOK,
            c.step == -1 ? ui::mbNo : ui::mbOK);
        Paint();
        EXPECT_EQ(WizardStep, c.step);
    }
}

}  // namespace
