// The removal of an installation from its uninstall log, on the simulated machine: a real
// installation taken away again, and one table of logs for the rules and the refusals.
#include <algorithm>
#include <filesystem>
#include <map>
#include <new>

#include "WizardFixture.h"
#include "script/IniList.h"
#include "text/AnsiText.h"
#include "uninstall/Removal.h"
#include "uninstall/Run.h"
#include "uninstall/Texts.h"

namespace {

using platform::RootKey;

// Folder constants here end with a backslash: file names are appended directly, and the checks
// below take a path with a trailing backslash for a folder and one without for a file.
const std::string Target = "C:\\Programme\\Kasse\\";
const std::string LogPath = Target + "QUIBUninstall.ini";
// The start menu group the wizard creates for the product "Kassenbuch". It lies outside the target
// folder, so its removal depends on the entries in [ProgGruppe] and [ShortCuts].
const std::string Group =
    "C:\\Dokumente und Einstellungen\\Benutzer\\Startmenü\\Programme\\Kassenbuch\\";
const std::string Desktop = "C:\\Dokumente und Einstellungen\\Benutzer\\Desktop\\";

// Builds on the wizard fixture, so a test can either install with the real wizard or put files,
// registry keys and a handwritten log on the simulated machine itself.
class UninstallTest : public WizardTest {
protected:
    // The plan of a log that its record vouches for, up to `vouchedText` when given.
    uninstall::Plan PlanOf(const std::string& text, const std::string& logPath = LogPath,
                           const std::string* vouchedText = nullptr) {
        // Filled in memory instead of through uninstalllog::Read, so a test needs neither a log
        // file nor a stored record to get a plan.
        uninstalllog::ReadLog log;
        log.whole.SetText(text);
        log.vouched.SetText(vouchedText ? *vouchedText : text);
        // The pointer has three meanings: null vouches for the whole text, an empty string stands
        // for a log without a record, and any other string is the part that is vouched for while
        // the rest of the text is not.
        log.trust = !vouchedText                ? uninstalllog::Trust::Vouched
                    : vouchedText->empty()      ? uninstalllog::Trust::None
                                                : uninstalllog::Trust::Partly;
        return uninstall::BuildPlan(log, logPath, uninstall::MachineFolders());
    }
};

// Installs the product with the real wizard over a machine prepared by each case, removes it
// from its log, and compares files and registry with the machine before.
TEST_F(UninstallTest, InstallThenRemoveLeavesTheMachineAsBefore) {
    struct Case {
        const char* name;
        // The first two choose who owns .kas before the installation: another type, or a type of
        // the very name the product uses. The third puts an older Lies.txt in the target, which
        // the wizard must ask about.
        bool otherTypeBefore, sameTypeBefore, replacedFile;
        const char* below = "Kasse";  // the target below the program files
    } cases[] = {
        {"NewTypeNewFolder", false, false, false},
        {"OtherTypeBeforeAndAReplacedFile", true, false, true},
        {"SameTypeBefore", false, true, false},
        {"TargetPageCreatesTwoParents", false, false, false, "Muster\\Neu\\Kasse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several installations run within one test, so each case needs a new machine and the
        // wizard's run state set back. Otherwise files, registry keys or the wizard step of the
        // case before would leak into this one.
        FreshMachine();
        ResetRunState();
        platform::sim::SimRegistry& reg = machine->Reg();
        // The installation turns .kas over to Kasse.Beleg. The registry comparison at the end
        // holds only if the removal points .kas back to Alt.Typ.
        if (c.otherTypeBefore) {
            reg.SetString(RootKey::ClassesRoot, ".kas", "", "Alt.Typ");
            reg.SetString(RootKey::ClassesRoot, "Alt.Typ", "", "Alter Typ");
            reg.SetString(RootKey::ClassesRoot, "Alt.Typ\\shell\\open\\command", "", "alt.exe %1");
        }
        // Here the installation writes over a type that already carries its name. Deleting the
        // type afterwards would not be enough: the old description and the old open command have
        // to come back.
        if (c.sameTypeBefore) {
            reg.SetString(RootKey::ClassesRoot, ".kas", "", "Kasse.Beleg");
            reg.SetString(RootKey::ClassesRoot, "Kasse.Beleg", "", "Alte Beschreibung");
            reg.SetString(RootKey::ClassesRoot, "Kasse.Beleg\\shell\\open\\command", "",
                          "C:\\Alt\\Kasse.exe %1");
        }
        // For the last case this gives C:\Programme\Muster\Neu\Kasse\, so the installation has to
        // create Muster and Neu above the target as well.
        const std::string target = "C:\\Programme\\" + std::string(c.below) + "\\";
        std::string script = KasseScript("",
                                         "[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=Kassenbuch starten\r\n"
                                         "@@DESKTOP@@Kasse.exe=\r\n\r\n");
        // 24 is the length of the searched text: 9 characters for "ZielVerz=", 10 for "@@PRGDIR@@"
        // and 5 for "Kasse". Where below is "Kasse" the script stays as it was.
        script.replace(script.find("ZielVerz=@@PRGDIR@@Kasse"), 24,
                       "ZielVerz=@@PRGDIR@@" + std::string(c.below));
        // Sends a file into a subfolder of the target, so the log also has an entry one level
        // further down.
        script = AddLines(script, "Dateien", "Daten\\Kunden.dat=@@INSTDIR@@Daten\r\n");
        // Makes the installation register .kas as Kasse.Beleg, which is what the two cases with an
        // earlier type collide with.
        script =
            AddLines(script, "Registry",
                     "DateiErweiterung=.kas\r\nDateityp=Kasse.Beleg\r\nBeschreibung=Kassenbeleg\r\n"
                     "Programm=@@INSTDIR@@Kasse.exe\r\n");
        machine->PutFile(ScriptPath, script);
        machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
        machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
        machine->PutFile("C:\\CD\\Daten\\Kunden.dat", "Kunden");
        if (c.replacedFile) {
            script = AddLines(script, "Dateien", "Lies.txt=\r\n");
            // Written a second time because the script has gained a line since it was put on the
            // medium above.
            machine->PutFile(ScriptPath, script);
            machine->PutFile("C:\\CD\\Lies.txt", "neu");
            machine->PutFile(target + "Lies.txt", "alt");
            const platform::LocalTime noon{2024, 3, 5, 12, 30, 45};
            machine->SetLastWriteTime("C:\\CD\\Lies.txt", noon);
            machine->SetLastWriteTime(target + "Lies.txt", noon);
            // The files are stamped 12:30:45, but the box is expected to show 12:30:44. A DOS file
            // time counts seconds in steps of two, so an odd second comes out one lower.
            const std::string when = "05.03.2024 12:30:44";
            // Scripted before the wizard starts, since the box is answered while it runs. The text
            // has to match to the last character, the doubled \r included. The answer Yes lets the
            // new file replace the old one.
            Box(ui::MsgKind::Confirmation,
                "Soll die existierende Datei\r\n" + target + "Lies.txt vom " + when +
                    "\r\r\nmit dieser Datei\r\nC:\\CD\\Lies.txt vom " + when +
                    "\r\r\n überschrieben werden?",
                ui::mbYes | ui::mbNo | ui::mbCancel | ui::mbAll, ui::mbYes);
        }
        // Taken after the case is prepared and before the wizard starts, so the medium, the
        // script, an older Lies.txt and an earlier file type belong to the state that must return.
        const auto filesBefore = FileSnapshot(*machine);
        const std::string registryBefore = reg.Dump();

        Start(script);
        Paint();
        for (int i = 0; i < 3; ++i) Weiter();
        // Three steps onward must end at step 4. If the wizard stopped earlier, the comparison
        // below would judge an installation that never took place, so the test ends here.
        ASSERT_EQ(WizardStep, 4);
        // The wizard's window is gone before the removal begins, as it would be when the
        // uninstaller is started later.
        form.reset();
        // This and the next check keep the test from passing for nothing: had the wizard installed
        // nothing, the machine would equal its earlier state without any removal.
        ASSERT_TRUE(machine->Files().FileExists(Group + "Kasse.lnk"));
        ASSERT_NE(reg.Dump(), registryBefore);

        const uninstall::Plan plan = uninstall::PlanFromFile(target + "QUIBUninstall.ini", uninstall::MachineFolders());
        ASSERT_TRUE(plan.ok) << plan.error;
        EXPECT_EQ(plan.product, "Kassenbuch");
        const uninstall::Result result = uninstall::Execute(plan);
        EXPECT_EQ(result.failed, 0);

        // Compares the complete registry, so a leftover of the file type, the removal entry or
        // anything else the installation wrote shows up here.
        EXPECT_EQ(reg.Dump(), registryBefore);
        auto filesAfter = FileSnapshot(*machine);
        // The leftovers: the shared uninstaller in the Windows folder and the replaced file.
        EXPECT_EQ(filesAfter.erase("C/WINDOWS/QUIBUninstall.exe"), 1u);
        if (c.replacedFile) {
            // A replaced file is not brought back: the new content stays. The entry in the
            // snapshot is then set to the old content, so that the comparison below still covers
            // the rest of the files.
            EXPECT_EQ(filesAfter["C/Programme/Kasse/Lies.txt"], "neu");
            filesAfter["C/Programme/Kasse/Lies.txt"] = "alt";
        }
        EXPECT_EQ(filesAfter, filesBefore);
    }
}

// A log in a folder a normal user can write may have been changed since: only what its record
// vouches for is removed outside its folder, a changed vouched part refuses the log as a whole,
// and nothing is removed through a link.
TEST_F(UninstallTest, NothingOutsideTheInstallationIsTouched) {
    // It lies on the desktop, where the product's own shortcut goes too, so its place alone gives
    // no reason to refuse it. What tells the two apart is whether the record vouches for the
    // entry.
    const std::string fremd = Desktop + "Fremd.lnk";
    struct Case {
        const char* name;
        std::function<void(std::string& log)> tamper;  // the log's text as the user leaves it
        // Takes the record away after the log has been changed, which leaves nothing vouched for.
        // The files in the log's own folder may still go, but shortcuts and the file type outside
        // it stay.
        bool dropRecord;
        // A refused log, a removal that leaves something behind and a complete one have different
        // codes. An entry added behind the vouched part does not count as something left: that
        // case still ends with ExitRemoved.
        int exitCode;
        std::vector<std::string> stay;  // besides the other product's files, which always stay
        bool typeStays;                 // the file type .kas of the installation
    } cases[] = {
        {"file type turned into exefile",
         [](std::string& log) {
             // Both texts are replaced at their full length, 21 and 24 characters. The entries lie
             // in the vouched part, so the whole log must be refused. Carried out, it would be
             // aimed at exefile, the type behind .exe files.
             log.replace(log.find("Dateierweiterung=.kas"), 21, "Dateierweiterung=.exe");
             log.replace(log.find("NeuerTypName=Kasse.Beleg"), 24, "NeuerTypName=exefile");
         },
         false, uninstall::ExitLogRefused, {Target + "Kasse.exe", Group + "Kasse.lnk"}, true},
        {"no record, and another product's shortcut named",
         [&](std::string& log) { log.insert(log.find("[ShortCuts]\r\n") + 13, fremd + "=0\r\n"); },
         true, uninstall::ExitRemovedSomeLeft, {Group + "Kasse.lnk", Desktop + "Kasse.lnk"}, true},
        {"another product's shortcut added behind the vouched log",
         [&](std::string& log) { log += "\r\n[ShortCuts]\r\n" + fremd + "=0\r\n"; },
         false, uninstall::ExitRemoved, {}, false},
        {"a folder of the installation replaced by a link",
         [&](std::string&) {
             // The folder is emptied, removed and put back as a link of the same name. The logged
             // path Daten\Kunden.dat now leads to C:\Fremd\Kunden.dat, a file of the same name
             // that belongs to someone else and must survive.
             machine->Files().RemoveFile(Target + "Daten\\Kunden.dat");
             machine->Files().RemoveFolder(Target + "Daten");
             machine->MakeLink(Target + "Daten", "C:\\Fremd");
         },
         false, uninstall::ExitRemovedSomeLeft, {Target + "Daten\\"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        ResetRunState();
        std::string script = KasseScript("",
                                         "[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=Kassenbuch\r\n"
                                         "@@DESKTOP@@Kasse.exe=\r\n\r\n");
        script = AddLines(script, "Dateien", "Daten\\Kunden.dat=@@INSTDIR@@Daten\r\n");
        script = AddLines(script, "Registry",
                          "DateiErweiterung=.kas\r\nDateityp=Kasse.Beleg\r\nBeschreibung=Beleg\r\n"
                          "Programm=@@INSTDIR@@Kasse.exe\r\n");
        machine->PutFile("C:\\CD\\Daten\\Kunden.dat", "Kunden");
        // Another product's: a shortcut, a file type, and a file where the link will lead.
        machine->PutFile(fremd, "L");
        machine->PutFile("C:\\Fremd\\Kunden.dat", "fremd");
        // The type that the first case tries to have removed. It has to exist on the machine, or
        // the check that it is unchanged would have nothing to look at.
        machine->Reg().SetString(RootKey::ClassesRoot, ".exe", "", "exefile");
        machine->Reg().SetString(RootKey::ClassesRoot, "exefile", "", "Anwendung");
        Start(script);
        Paint();
        for (int i = 0; i < 3; ++i) Weiter();
        ASSERT_EQ(WizardStep, 4);
        form.reset();

        // Read back as the wizard wrote it, so each case changes a genuine log and not one put
        // together by the test.
        std::string log = machine->GetFile(LogPath);
        c.tamper(log);
        // Written as a plain file, past uninstalllog, so the record still belongs to the text the
        // wizard saved. The difference between the two is what the uninstaller has to notice.
        machine->PutFile(LogPath, log);
        if (c.dropRecord) uninstalllog::DropRecord(LogPath);
        // Taken after the change to the log and the loss of the record, so a refusal is measured
        // against the machine as the uninstaller finds it.
        const auto filesBefore = FileSnapshot(*machine);
        const std::string registryBefore = machine->Reg().Dump();

        // With /SILENT no box has to be scripted, and the exit code is what reports the outcome.
        EXPECT_EQ(uninstall::Run({LogPath, "/SILENT"}), c.exitCode);
        // A refusal is all or nothing: files and registry must be exactly as before, and the
        // changed log itself stays too.
        if (c.exitCode == uninstall::ExitLogRefused) {
            EXPECT_EQ(FileSnapshot(*machine), filesBefore);
            EXPECT_EQ(machine->Reg().Dump(), registryBefore);
        }
        // These checks hold for every case, whatever its exit code: the other product keeps its
        // shortcut, its file and its type.
        EXPECT_TRUE(machine->Files().FileExists(fremd));
        EXPECT_EQ(machine->GetFile("C:\\Fremd\\Kunden.dat"), "fremd");
        EXPECT_EQ(machine->Reg().Dump(RootKey::ClassesRoot, "exefile"),
                  "HKCR\\exefile\nHKCR\\exefile\\(default) = REG_SZ \"Anwendung\"\n");
        // The type goes when the vouched part of the log names it and the log is accepted, as in
        // the last two cases. It stays when the log is refused or has no record.
        EXPECT_EQ(machine->Reg().KeyExists(RootKey::ClassesRoot, ".kas"), c.typeStays);
        for (const std::string& path : c.stay)
            EXPECT_TRUE(path.back() == '\\' ? machine->Files().DirectoryExists(path)
                                             : machine->Files().FileExists(path))
                << path;
    }
}

// What a log removes and restores, and the logs that are refused as a whole.
TEST_F(UninstallTest, RulesAndRefusalsByLog) {
    // Ends with the line [Ordner], so a case continues directly with its target, as in
    // "C:\Programme\Kasse\=0". Cases about a missing section write their own beginning.
    const std::string head = "; NoTitle\r\n\r\n[Programm]\r\nName=Kassenbuch\r\n\r\n[Ordner]\r\n";
    struct Case {
        const char* name;
        std::string log;
        // Looked for inside plan.error, so the start of an entry is enough. Where the path is
        // short, the word after it is included: "[ObereOrdner] C:\" alone would also be found in a
        // message about any longer path on that drive.
        const char* refusedEntry;       // nullptr: the plan is carried out
        std::vector<std::string> gone;  // files and folders that must be gone afterwards
        std::vector<std::string> stay;  // and those that must still be there
        // With nullptr a plan that is carried out must leave the whole registry as it was, not
        // just these three classes.
        const char* classesAfter;       // HKCR below .kas, Kasse.Beleg and Alt.Typ afterwards
        // Given relative to Target. Its folders have to stay as well, because they are not empty
        // until the restart.
        const char* locked = nullptr;   // a file in use, removed only at the restart
    };
    // Covers the marks and a gap: 0 means the installation created the file and it goes, 1 means
    // it was there before and stays. Weg.exe is never put on the machine, so a logged file that is
    // already missing must not count as a failure.
    const std::string files = "[Dateien]\r\n" + Target + "Kasse.exe=0\r\n" + Target +
                              "Alt.dll=1\r\n" + Target + "Daten\\Kunden.dat=0\r\n" + Target +
                              "Weg.exe=0\r\n";
    // A target three levels below the program files, two of them created by the installation.
    const std::string deep = "C:\\Programme\\Muster\\Neu\\Kasse\\";
    // Complete up to its one file, so the cases below add just an [ObereOrdner] section. That
    // section is for folders created above the target, which [Ordner] does not cover.
    const std::string deepHead = head + deep + "=0\r\n\r\n[Dateien]\r\n" + deep + "Kasse.exe=0\r\n";
    // Names the upper folder first. A case that adds Muster\Neu after it therefore lists the
    // folders in the opposite order to the one in which they can be removed.
    const std::string above = "\r\n[ObereOrdner]\r\nC:\\Programme\\Muster\\=0\r\n";
    // Lies directly in the system folder, where an entry is passed over and the rest of the log is
    // carried out. An entry further down, such as WINDOWS\Fonts\kasse.ttf, refuses the log
    // instead.
    const std::string shared = "C:\\WINDOWS\\system32\\kasse.dll";
    // Written in the order in which the classes are dumped at the end: .kas, Alt.Typ, Kasse.Beleg.
    // A key that is gone adds no line, so the missing Kasse.Beleg means that the new type was
    // removed.
    const std::string kasBefore =
        "HKCR\\.kas\nHKCR\\.kas\\(default) = REG_SZ \"Alt.Typ\"\n"
        "HKCR\\Alt.Typ\nHKCR\\Alt.Typ\\(default) = REG_SZ \"Alter Typ\"\n";
    // The first case shows how the rules combine. Kasse.exe=0 goes and Alt.dll=1 stays.
    // Daten\Kunden.dat goes, but Daten\Eigen.txt is not in the log, so Daten is not empty and
    // stays, and with it the target in spite of its 0. The log and QUIBUninstall.exe go without
    // being listed. In the second case each file is logged with 0, and the target folder goes too.
    const std::vector<Case> cases = {
        {"ZeroGoesOneStaysFoldersOnlyWhenEmpty",
         head + Target + "=0\r\n\r\n" + files,
         nullptr,
         {Target + "Kasse.exe", Target + "Daten\\Kunden.dat", LogPath,
          Target + "QUIBUninstall.exe"},
         {Target + "Alt.dll", Target + "Daten\\Eigen.txt", Target},
         nullptr},
        {"EmptiedTargetCreatedGoes",
         head + Target + "=0\r\n\r\n[Dateien]\r\n" + Target + "Kasse.exe=0\r\n" + Target +
             "Alt.dll=0\r\n" + Target + "Daten\\Kunden.dat=0\r\n" + Target +
             "Daten\\Eigen.txt=0\r\n",
         nullptr,
         {Target},
         {"C:\\Programme\\"},
         nullptr},
        {"TargetThatExistedStaysEmpty",
         head + Target + "=1\r\n\r\n[Dateien]\r\n" + Target + "Kasse.exe=0\r\n" + Target +
             "Alt.dll=0\r\n" + Target + "Daten\\Kunden.dat=0\r\n" + Target +
             "Daten\\Eigen.txt=0\r\n",
         nullptr,
         {Target + "Daten\\", Target + "Kasse.exe"},
         {Target},
         nullptr},
        {"GroupGoesOnceEmptyShortcutsWithZero",
         head + Target + "=1\r\n\r\n[ProgGruppe]\r\n" + Group + "=0\r\n\r\n[ShortCuts]\r\n" +
             Group + "Kasse.lnk=0\r\n" + Group + "Hilfe.lnk=0\r\n" + Desktop + "Kasse.lnk=1\r\n",
         nullptr,
         {Group},
         {Desktop + "Kasse.lnk"},
         nullptr},
        {"GroupWithOtherShortcutsStays",
         head + Target + "=1\r\n\r\n[ProgGruppe]\r\n" + Group + "=0\r\n\r\n[ShortCuts]\r\n" +
             Group + "Kasse.lnk=0\r\n",
         nullptr,
         {Group + "Kasse.lnk"},
         {Group + "Hilfe.lnk", Group},
         nullptr},
        {"NewExtensionGoesTypeGoes",
         head + Target +
             "=1\r\n\r\n[Registry]\r\nDateierweiterung=.kas\r\nDateityp=\r\n"
             "IstNeueErweiterung=1\r\nNeuerTypName=Kasse.Beleg\r\nSoftwareKey=Kassenbuch\r\n",
         nullptr,
         {},
         {},
         "HKCR\\Alt.Typ\nHKCR\\Alt.Typ\\(default) = REG_SZ \"Alter Typ\"\n"},
        {"OldTypeReturnsNewTypeGoes",
         head + Target +
             "=1\r\n\r\n[Registry]\r\nDateierweiterung=.kas\r\nDateityp=Alt.Typ\r\n"
             "Beschreibung=Alter Typ\r\nIstNeueErweiterung=0\r\nNeuerTypName=Kasse.Beleg\r\n",
         nullptr,
         {},
         {},
         kasBefore.c_str()},
        {"ExtensionTakenOverSinceStays",
         head + Target +
             "=1\r\n\r\n[Registry]\r\nDateierweiterung=.kas\r\nIstNeueErweiterung=1\r\n"
             "NeuerTypName=Fremd.Typ\r\n",
         nullptr,
         {},
         {},
         nullptr},
        {"FileInUseKeepsItsFoldersWithoutFailure",
         head + Target + "=0\r\n\r\n" + files + Target + "Daten\\Eigen.txt=0\r\n",
         nullptr,
         {Target + "Daten\\Eigen.txt", Target + "Kasse.exe"},
         {Target + "Daten\\Kunden.dat", Target + "Daten\\", Target},
         nullptr,
         "Daten\\Kunden.dat"},
        // The Windows and the system folder are shared: a file the installation put there
        // stays, and the log is not refused for it.
        {"FilesInSharedFoldersStay",
         head + Target + "=0\r\n\r\n" + files + "C:\\WINDOWS\\win.ini=0\r\n" + shared + "=0\r\n",
         nullptr,
         {Target + "Kasse.exe"},
         {"C:\\WINDOWS\\win.ini", shared},
         nullptr},
        {"FileOutsideTarget",
         head + Target + "=0\r\n\r\n[Dateien]\r\nC:\\Andere\\win.ini=0\r\n",
         "[Dateien] C:\\Andere\\win.ini",
         {},
         {},
         nullptr},
        {"FileBelowTheWindowsFolder",
         head + Target + "=0\r\n\r\n[Dateien]\r\nC:\\WINDOWS\\Fonts\\kasse.ttf=0\r\n",
         "[Dateien] C:\\WINDOWS\\Fonts\\kasse.ttf",
         {},
         {},
         nullptr},
        // Folders created above the target go once empty, deepest first, whatever their order.
        {"CreatedAboveTargetGo",
         deepHead + above + "C:\\Programme\\Muster\\Neu=0\r\n",
         nullptr,
         {deep, "C:\\Programme\\Muster\\"},
         {"C:\\Programme\\"},
         nullptr},
        {"CreatedAboveTargetStayWhileNotEmpty",
         head + deep + "=1\r\n\r\n[Dateien]\r\n" + deep + "Kasse.exe=0\r\n" + above +
             "C:\\Programme\\Muster\\Neu\\=0\r\n",
         nullptr,
         {deep + "Kasse.exe"},
         {deep, "C:\\Programme\\Muster\\Neu\\"},
         nullptr},
        {"AboveFolderBesideTarget",
         deepHead + above + "C:\\Programme\\Anders\\=0\r\n",
         "[ObereOrdner] C:\\Programme\\Anders\\",
         {},
         {},
         nullptr},
        {"AboveFolderProgramFiles",
         deepHead + above + "C:\\Programme\\=0\r\n",
         "[ObereOrdner] C:\\Programme\\ nennt",
         {},
         {},
         nullptr},
        {"AboveFolderDriveRoot",
         deepHead + above + "C:\\=0\r\n",
         "[ObereOrdner] C:\\ nennt",
         {},
         {},
         nullptr},
        {"DotDotPath",
         head + Target + "=0\r\n\r\n[Dateien]\r\n" + Target + "..\\..\\WINDOWS\\win.ini=0\r\n",
         "[Dateien] C:\\Programme\\Kasse\\..\\..\\WINDOWS\\win.ini",
         {},
         {},
         nullptr},
        {"WindowsFolderAsTarget",
         head + "C:\\WINDOWS\\=0\r\n\r\n[Dateien]\r\nC:\\WINDOWS\\win.ini=0\r\n",
         "[Ordner] C:\\WINDOWS\\",
         {},
         {},
         nullptr},
        {"DriveRootAsTarget",
         head + "C:\\=0\r\n\r\n[Dateien]\r\nC:\\WINDOWS\\win.ini=0\r\n",
         "[Ordner] C:\\",
         {},
         {},
         nullptr},
        {"RelativeTarget", head + "Kasse\\=0\r\n", "[Ordner] Kasse\\", {}, {}, nullptr},
        // Another folder than its own: it would remove that folder's files.
        {"TargetNotTheLogsFolder",
         head + "C:\\Programme\\Anders\\=0\r\n\r\n[Dateien]\r\nC:\\Programme\\Anders\\a.exe=0\r\n",
         "[Ordner] C:\\Programme\\Anders\\ ist nicht der Ordner",
         {},
         {},
         nullptr},
        {"ShortcutOutsideItsPlaces",
         head + Target + "=0\r\n\r\n[ShortCuts]\r\nC:\\WINDOWS\\Kasse.lnk=0\r\n",
         "[ShortCuts] C:\\WINDOWS\\Kasse.lnk",
         {},
         {},
         nullptr},
        {"ShortcutThatIsNoLink",
         head + Target + "=0\r\n\r\n[ShortCuts]\r\n" + Desktop + "Kasse.exe=0\r\n",
         "[ShortCuts] C:\\Dokumente",
         {},
         {},
         nullptr},
        {"GroupThatIsAShellFolder",
         head + Target + "=0\r\n\r\n[ProgGruppe]\r\n" + Desktop + "=0\r\n",
         "[ProgGruppe] C:\\Dokumente",
         {},
         {},
         nullptr},
        {"TypeNameWithAPath",
         head + Target +
             "=0\r\n\r\n[Registry]\r\nDateierweiterung=.kas\r\nNeuerTypName=CLSID\\{x}\r\n",
         "[Registry] NeuerTypName",
         {},
         {},
         nullptr},
        {"WithoutProgram",
         "; NoTitle\r\n\r\n[Ordner]\r\n" + Target + "=0\r\n",
         "[Programm]",
         {},
         {},
         nullptr},
        {"WithoutFolder",
         "; NoTitle\r\n\r\n[Programm]\r\nName=Kassenbuch\r\n",
         "[Ordner]",
         {},
         {},
         nullptr},
        {"Utf16Log",
         std::string("\xFF\xFE[\0P\0r\0o\0g\0r\0a\0m\0m\0]\0", 20),
         "[Programm]",
         {},
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        for (const char* name :
             {"Kasse.exe", "Alt.dll", "Daten\\Kunden.dat", "Daten\\Eigen.txt", "QUIBUninstall.exe"})
            machine->PutFile(Target + name, name);
        // Windows does not delete a file with this attribute, yet the cases expect Kasse.exe to be
        // gone without a failure, so the removal has to deal with the attribute first.
        machine->SetReadOnly(Target + "Kasse.exe");  // as copied from a CD
        // Present in every case, which also creates Muster and Muster\Neu. The cases about folders
        // above the target need them on the disk.
        machine->PutFile(deep + "Kasse.exe", "Kasse");
        // This file and the shared one exist in every case, so a plan that reached into the
        // Windows folder would show in the snapshot or in the list of files that must stay.
        machine->PutFile("C:\\WINDOWS\\win.ini", "[windows]");
        machine->PutFile(shared, "MZ");
        if (c.locked) machine->SetLocked(Target + c.locked);
        // Two shortcuts in the group decide its fate: a log that names both empties it, while a
        // log that names just Kasse.lnk leaves Hilfe.lnk behind and with it the group.
        for (const char* name : {"Kasse.lnk", "Hilfe.lnk"}) machine->PutFile(Group + name, "L");
        machine->PutFile(Desktop + "Kasse.lnk", "L");
        platform::sim::SimRegistry& reg = machine->Reg();
        // The state after an installation: .kas belongs to Kasse.Beleg. A log with that name in
        // NeuerTypName finds its own type and undoes it. A log that names Fremd.Typ finds the
        // extension in other hands and must leave it alone.
        reg.SetString(RootKey::ClassesRoot, ".kas", "", "Kasse.Beleg");
        reg.SetString(RootKey::ClassesRoot, "Kasse.Beleg", "", "Kassenbeleg");
        reg.SetString(RootKey::ClassesRoot, "Kasse.Beleg\\shell\\open\\command", "",
                      "Kasse.exe %1");
        // The earlier type is still registered but no longer tied to .kas, so giving the extension
        // back means no more than writing its name there again.
        reg.SetString(RootKey::ClassesRoot, "Alt.Typ", "", "Alter Typ");
        // The entry in the system's list of installed programs. It goes when the log names it in
        // SoftwareKey and stays otherwise, which is checked at the end of the case.
        reg.SetString(RootKey::LocalMachine,
                      "software\\microsoft\\windows\\currentversion\\uninstall\\Kassenbuch",
                      "UninstallString", "\"C:\\WINDOWS\\QUIBUninstall.exe\" \"" + LogPath + "\"");
        // The log lies in the target folder it names; the record that vouches for it goes with it.
        const std::string logPath =
            c.log.find(deep + "=") != std::string::npos ? deep + "QUIBUninstall.ini" : LogPath;
        // Taken before the log is saved. A record that saving leaves in the registry is therefore
        // not part of it and has to be gone after the removal.
        const std::string registryBefore = reg.Dump();
        // Written as the wizard writes a log (code page 1252 here), the UTF-16 one byte for byte.
        const bool utf16 = c.log.compare(0, 2, "\xFF\xFE") == 0;
        // Saved together with its record, so the log is vouched for. A refusal in this table then
        // comes from what an entry says and not from a lack of trust.
        uninstalllog::SaveVouched(logPath, utf16 ? c.log : FileText(c.log));
        // Includes the log, because a refused one must stay where it is.
        const auto filesBefore = FileSnapshot(*machine);

        const uninstall::Plan plan = uninstall::PlanFromFile(logPath, uninstall::MachineFolders());
        if (c.refusedEntry) {
            // Dumped again because saving the log may have added its record, and a refused log has
            // to keep that.
            const std::string registryWithLog = reg.Dump();
            EXPECT_FALSE(plan.ok);
            // One bad entry empties the whole plan. The entries before it, which would have been
            // fine alone, are not carried out either.
            EXPECT_TRUE(plan.actions.empty());
            EXPECT_NE(plan.error.find(c.refusedEntry), std::string::npos) << plan.error;
            // Carrying out a refused plan must do nothing, even if a caller overlooks plan.ok.
            EXPECT_EQ(uninstall::Execute(plan).outcomes.size(), 0u);
            EXPECT_EQ(FileSnapshot(*machine), filesBefore);
            EXPECT_EQ(reg.Dump(), registryWithLog);
            continue;
        }
        ASSERT_TRUE(plan.ok) << plan.error;
        const uninstall::Result result = uninstall::Execute(plan);
        EXPECT_EQ(result.failed, 0);
        // A file in use is counted here and not under failed: it is set down for removal at the
        // restart.
        EXPECT_EQ(result.atRestart, c.locked ? 1 : 0);
        // A second run finds everything gone and changes nothing more.
        const auto filesAfter = FileSnapshot(*machine);
        const std::string registryAfter = reg.Dump();
        // The same plan is run again without reading the log, which is normally gone by now.
        // Missing files, folders and keys must be taken as done, and a file still in use must not
        // turn into a failure.
        const uninstall::Result again = uninstall::Execute(plan);
        EXPECT_EQ(again.failed, 0);
        EXPECT_EQ(FileSnapshot(*machine), filesAfter);
        EXPECT_EQ(reg.Dump(), registryAfter);

        auto exists = [&](const std::string& path) {
            return path.back() == '\\' ? machine->Files().DirectoryExists(path)
                                       : machine->Files().FileExists(path);
        };
        for (const std::string& path : c.gone) EXPECT_FALSE(exists(path)) << path;
        for (const std::string& path : c.stay) EXPECT_TRUE(exists(path)) << path;
        const bool removalEntry =
            reg.KeyExists(RootKey::LocalMachine,
                          "software\\microsoft\\windows\\currentversion\\uninstall\\Kassenbuch");
        // SoftwareKey is the log's name for the removal entry. A log without it leaves the entry
        // in place, even when the rest of the product is removed.
        EXPECT_EQ(removalEntry, c.log.find("SoftwareKey") == std::string::npos);
        const std::string classes = reg.Dump(RootKey::ClassesRoot, ".kas") +
                                    reg.Dump(RootKey::ClassesRoot, "Alt.Typ") +
                                    reg.Dump(RootKey::ClassesRoot, "Kasse.Beleg");
        // These cases change more of the registry than the classes, so just the three dumps are
        // compared. Without an expected text nothing may differ from the state before the log was
        // saved.
        if (c.classesAfter) {
            EXPECT_EQ(classes, c.classesAfter);
        } else {
            EXPECT_EQ(reg.Dump(), registryBefore);
        }
    }
}

// Windows 11 makes a file named like a device with an extension ("aux.dll"), and an earlier
// wizard may have installed one: the wizard no longer makes such names, but the uninstaller still
// takes the file away.
TEST_F(UninstallTest, AFileNamedLikeADeviceFromAnEarlierInstallGoes) {
    machine->PutFile(Target + "aux.dll", "MZ");
    // With the default arguments the whole text is vouched for and the log counts as lying in
    // Target. It exists in memory alone, and its missing file must not count as a failure.
    const uninstall::Plan plan = PlanOf("; NoTitle\r\n\r\n[Programm]\r\nName=Kassenbuch\r\n\r\n[Ordner]\r\n" +
                                        Target + "=0\r\n\r\n[Dateien]\r\n" + Target + "aux.dll=0\r\n");
    ASSERT_TRUE(plan.ok) << plan.error;
    EXPECT_EQ(uninstall::Execute(plan).failed, 0);
    EXPECT_FALSE(machine->Files().FileExists(Target + "aux.dll"));
}

// The program: its two command lines and /SILENT, the question, the closing message, and the
// exit code of each outcome.
TEST_F(UninstallTest, ProgramCommandLinesBoxesAndExitCodes) {
    namespace texts = uninstall::texts;
    using ui::MsgKind;
    // The blank in the folder name matters: an unquoted path to this log reaches the program as
    // two arguments.
    const std::string target = "C:\\Programme\\Muster Kasse\\";
    const std::string log = target + "QUIBUninstall.ini";
    const std::string missing = "C:\\Programme\\Fehlt\\QUIBUninstall.ini";
    // The product's name comes from [Programm] in the log, so the question already shows that the
    // log was read and accepted.
    const std::string question =
        std::string(texts::ConfirmStart) + "Kassenbuch" + texts::ConfirmEnd;
    const std::string done = std::string(texts::DoneStart) + "Kassenbuch" + texts::DoneEnd;
    // One box the program is expected to show, and the button the test presses in it.
    struct BoxCase {
        MsgKind kind;
        std::string text;
        unsigned buttons;
        ui::MsgButton answer;
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<BoxCase> boxes;
        int exitCode;
        // Stands for the file and its folder together. It is false for a file in use as well,
        // because both are still there until the restart.
        bool removed;
        bool locked = false;
        bool sharedFile = false;  // the log also names a file of the system folder
    };
    const std::string shared = "C:\\WINDOWS\\system32\\kasse.dll";
    // The shortcut's unquoted path arrives split at its blank.
    const std::vector<std::string> shortcutArgs = {"C:\\Programme\\Muster",
                                                   "Kasse\\QUIBUninstall.ini"};
    // The two arguments of ShortcutLine have to be joined with a blank, giving C:\Programme\Muster
    // Kasse\QUIBUninstall.ini. The switch is accepted in small letters and on either side of the
    // log, and quotes left around a path are taken off. A file in use ends with
    // ExitRemovedSomeLeft, a shared file that is kept with ExitRemoved.
    const std::vector<Case> cases = {
        {"NoArguments",
         {},
         {{MsgKind::Error, texts::Usage, ui::mbOK, ui::mbOK}},
         uninstall::ExitBadCommandLine,
         false},
        {"UnknownSwitch",
         {"/X", log},
         {{MsgKind::Error, texts::Usage, ui::mbOK, ui::mbOK}},
         uninstall::ExitBadCommandLine,
         false},
        {"SilentWithoutLog", {"/silent"}, {}, uninstall::ExitBadCommandLine, false},
        {"MissingLog",
         {missing},
         {{MsgKind::Error, texts::LogStart + missing + texts::LogMissing, ui::mbOK, ui::mbOK}},
         uninstall::ExitLogRefused,
         false},
        {"MissingLogSilent", {"/SILENT", missing}, {}, uninstall::ExitLogRefused, false},
        {"AnsweredNo",
         {log},
         {{MsgKind::Confirmation, question, ui::mbYes | ui::mbNo, ui::mbNo}},
         uninstall::ExitCancelled,
         false},
        {"RemovalEntryLine",
         {log},
         {{MsgKind::Confirmation, question, ui::mbYes | ui::mbNo, ui::mbYes},
          {MsgKind::Information, done, ui::mbOK, ui::mbOK}},
         uninstall::ExitRemoved,
         true},
        {"ShortcutLine",
         shortcutArgs,
         {{MsgKind::Confirmation, question, ui::mbYes | ui::mbNo, ui::mbYes},
          {MsgKind::Information, done, ui::mbOK, ui::mbOK}},
         uninstall::ExitRemoved,
         true},
        {"Silent", {log, "/SILENT"}, {}, uninstall::ExitRemoved, true},
        {"QuotesKept", {"\"" + log + "\"", "/SILENT"}, {}, uninstall::ExitRemoved, true},
        {"FileInUse",
         {log},
         {{MsgKind::Confirmation, question, ui::mbYes | ui::mbNo, ui::mbYes},
          {MsgKind::Warning, done + texts::AtRestart + target + "Kasse.exe", ui::mbOK, ui::mbOK}},
         uninstall::ExitRemovedSomeLeft,
         false,
         true},
        // Left in place as the rule says: named, but no failure.
        {"SharedFileKept",
         {log},
         {{MsgKind::Confirmation, question, ui::mbYes | ui::mbNo, ui::mbYes},
          {MsgKind::Information, done + texts::SharedKept + shared, ui::mbOK, ui::mbOK}},
         uninstall::ExitRemoved,
         true,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        machine->PutFile(target + "Kasse.exe", "Kasse");
        // Put there as a plain file, without a record. That is enough here because the entries to
        // be removed lie in the log's own folder.
        machine->PutFile(log, "; NoTitle\r\n\r\n[Programm]\r\nName=Kassenbuch\r\n\r\n[Ordner]\r\n" +
                                  target + "=0\r\n\r\n[Dateien]\r\n" + target + "Kasse.exe=0\r\n" +
                                  (c.sharedFile ? shared + "=0\r\n" : ""));
        if (c.sharedFile) machine->PutFile(shared, "MZ");
        if (c.locked) machine->SetLocked(target + "Kasse.exe");
        // Scripted in the order in which they must appear. A case with an empty list thereby also
        // checks that no box is shown at all, since an unexpected one is reported as a failure
        // below.
        for (const BoxCase& b : c.boxes) Box(b.kind, b.text, b.buttons, b.answer);
        // The progress window names each entry while it goes; a silent run shows no window.
        std::vector<std::string> progress;
        // The list outlives a single case, so windows from the case before have to be dropped
        // before this one is judged.
        backend.ShownForms.clear();
        // Called whenever the program handles its messages during the removal. It reads the label
        // of the window shown last, which gives the sequence of paths the user would see.
        backend.OnProcessMessages = [&] {
            for (ui::Control* control : backend.ShownForms.back()->AllControls())
                if (control->Name == "LblPfad")
                    progress.push_back(static_cast<ui::Label*>(control)->Caption);
        };
        EXPECT_EQ(uninstall::Run(c.args), c.exitCode);
        // The hook refers to progress, which ends with this pass of the loop, so it must not stay
        // installed.
        backend.OnProcessMessages = nullptr;
        const bool windowShown = !backend.ShownForms.empty();
        // The two boxes are the question answered Yes and the closing message, and the removal
        // with its window runs between them. Cases with one box stop before it, and silent ones
        // have no box and no window.
        EXPECT_EQ(windowShown, c.boxes.size() == 2);
        if (windowShown) {
            // The file comes first and the target folder last, because a folder can go only once
            // it is empty.
            EXPECT_EQ(progress.front(), target + "Kasse.exe");
            EXPECT_EQ(progress.back(), target);
        }
        // Just the file is set down for the restart. The target folder is not in the list,
        // although it stays behind as well.
        EXPECT_EQ(machine->RemovalsAtRestart(), c.locked
                                                    ? std::vector<std::string>{target + "Kasse.exe"}
                                                    : std::vector<std::string>{});
        ExpectNoDialogFailures(backend);
        EXPECT_EQ(machine->Files().FileExists(target + "Kasse.exe"), !c.removed);
        EXPECT_EQ(machine->Files().DirectoryExists(target), !c.removed);
        // True only where the case put the file there, so the uninstaller must keep it even though
        // the log names it with a 0.
        EXPECT_EQ(machine->Files().FileExists(shared), c.sharedFile);
    }
}

}  // namespace

// Anything the removal throws (here a failed allocation) is shown, the progress window closes, and
// the closing box and the exit code say that files may be left.
TEST_F(UninstallTest, ARemovalThatThrowsEndsWithItsWindowClosed) {
    namespace texts = uninstall::texts;
    using ui::MsgKind;
    const std::string target = "C:\\Programme\\Kasse\\";
    const std::string log = target + "QUIBUninstall.ini";
    FreshMachine();
    machine->PutFile(target + "Kasse.exe", "Kasse");
    machine->PutFile(log, "; NoTitle\r\n\r\n[Programm]\r\nName=Kassenbuch\r\n\r\n[Ordner]\r\n" +
                              target + "=0\r\n\r\n[Dateien]\r\n" + target + "Kasse.exe=0\r\n");
    // The three boxes are expected in this order: the question, the error with the exception's own
    // text, and the closing warning.
    Box(MsgKind::Confirmation, std::string(texts::ConfirmStart) + "Kassenbuch" + texts::ConfirmEnd,
        ui::mbYes | ui::mbNo, ui::mbYes);
    // The text is asked of the exception itself, because its wording depends on the standard
    // library in use.
    Box(MsgKind::Error, std::bad_alloc().what(), ui::mbOK, ui::mbOK);
    // The warning lists the file, the log, the uninstaller and the folder, in the order in which
    // they would have gone. The exception comes before the first of them is removed, so each is
    // reported as left.
    Box(MsgKind::Warning,
        std::string(texts::DoneStart) + "Kassenbuch" + texts::DoneEnd + texts::SomeLeft + target +
            "Kasse.exe\r\n" + target + "QUIBUninstall.ini\r\n" + target + "QUIBUninstall.exe\r\n" + target,
        ui::mbOK, ui::mbOK);
    backend.ShownForms.clear();
    backend.ClosedForms.clear();
    // Thrown from the handling of messages, which runs while the progress window is open. The
    // exception therefore strikes in the middle of the removal and not before it starts.
    backend.OnProcessMessages = [] { throw std::bad_alloc(); };
    // The exception must not leave Run: it ends as the same exit code as a removal that left
    // something behind.
    EXPECT_EQ(uninstall::Run({log}), uninstall::ExitRemovedSomeLeft);
    // Taken out again at once, or the next handling of messages in this fixture would throw as
    // well.
    backend.OnProcessMessages = nullptr;
    // The form is gone by now: compared by address only.
    ASSERT_EQ(backend.ShownForms.size(), 1u);
    // Equal lists mean that the one window that was opened was also closed, in spite of the
    // exception.
    EXPECT_EQ(backend.ClosedForms, backend.ShownForms);
    ExpectNoDialogFailures(backend);
    // Shows that the exception really came before the first removal, which the list in the warning
    // relies on.
    EXPECT_TRUE(machine->Files().FileExists(target + "Kasse.exe"));
}
