// The program group step and the registry step: folders, shortcut files, registry values and
// their uninstall log entries, on the simulated machine.
#include "WizardFixture.h"
#include "platform/sim/SimShellLink.h"

namespace {

using platform::RootKey;
using ui::MsgKind;

// Folder paths here end in a backslash, so file names are simply appended. The log writes the
// group in the same form.
const std::string Group =
    "C:\\Dokumente und Einstellungen\\Benutzer\\Startmenü\\Programme\\Kassenbuch\\";
const std::string Target = "C:\\Programme\\Kasse\\";

// Brings the wizard to the program group page and reads back what that step left behind: link
// files, log sections and the visible result message. The registry tests derive from it because
// their step is done by the same press of the button.
class WizardShortcutsTest : public WizardTest {
protected:
    // Runs the product to the program group page; the question is answered with answer.
    void RunToGroupPage(const std::string& script, ui::MsgButton answer,
                        std::vector<std::string> args = {}) {
        // Has to be set before the second press below, during which the question comes up.
        shortcutAnswer = answer;
        Start(script, std::move(args));
        Paint();
        // The first press leaves the target page, the second does the installation and ends on
        // step 3.
        for (int i = 0; i < 2; ++i) Weiter();
        // A failed ASSERT ends only this helper, not the test that called it, so further failures
        // may follow from the first one.
        ASSERT_EQ(WizardStep, 3);
    }
    platform::sim::ShellLinkData Link(const std::string& path) {
        platform::sim::ShellLinkData data;
        // A link that cannot be parsed is reported with its path, and the test goes on with the
        // data as it stands.
        EXPECT_TRUE(platform::sim::ParseShellLinkFile(machine->GetFile(path), data)) << path;
        return data;
    }
    // Gives a section of the current form's log as "key=value" lines in log order, so that one
    // comparison covers content, order and number of entries.
    std::vector<std::string> LogSection(const std::string& section) {
        std::vector<std::string> keys, lines;
        form->UninstallLog->ReadSection(section, &keys);
        for (const std::string& k : keys)
            lines.push_back(k + "=" + form->UninstallLog->ReadString(section, k, ""));
        return lines;
    }
    // Lists the visible ones of these five controls. A result with a single name therefore also
    // says that the other four are hidden.
    std::string ShownResult() const {
        return Shown({&form->MsgPrgGruppeErfolg, &form->MsgPrgGruppeFehler, &form->MsgPrgGruppeCancel,
                      &form->LabelPrgGruppe, &form->LblPrgGruppe});
    }
};

// A key is a place followed by the program's file name; the value is the description and, after a
// comma, the working folder. The entries cover both parts given, an empty value, a program that is
// not installed, a key without extension, and a comma with nothing behind it.
const char* const Shortcuts =
    "[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=Kassenbuch starten,@@INSTDIR@@\r\n"
    "@@DESKTOP@@Kasse.exe=\r\n@@PRGGRP@@Fehlt.exe=Nicht da\r\n"
    "@@PRGGRP@@Kasse=,@@INSTDIR@@Daten\r\n@@PRGGRP@@Kasse.alt.exe=Ohne Ordner,\r\n\r\n";

TEST_F(WizardShortcutsTest, GroupShortcutsAndTheUninstallShortcut) {
    machine->PutFile("C:\\CD\\Kasse.alt.exe", "alt");
    std::string script = KasseScript("", Shortcuts);
    // 12 is the length of "Kasse.exe=\r\n", so the new line lands directly behind the first such
    // line. It makes the wizard install Kasse.alt.exe too; without it that shortcut would be
    // passed over like Fehlt.exe.
    script.insert(script.find("Kasse.exe=\r\n") + 12, "Kasse.alt.exe=\r\n");
    const std::string desktop = "C:\\Dokumente und Einstellungen\\Benutzer\\Desktop\\";
    // A link already present is replaced by the new one, and the log marks it with 1 instead of 0.
    machine->PutFile(desktop + "Kasse.lnk", "old link");
    RunToGroupPage(script, ui::mbYes);

    EXPECT_TRUE(machine->Files().DirectoryExists(Group));
    // The link takes the program's name with the extension exchanged, while its target is the
    // program in the installation folder, not in the group.
    auto kasse = Link(Group + "Kasse.lnk");
    EXPECT_EQ(kasse.targetPath, Target + "Kasse.exe");
    EXPECT_EQ(kasse.description, "Kassenbuch starten");
    EXPECT_EQ(kasse.workingDirectory, Target);
    EXPECT_EQ(kasse.arguments, "");
    // An empty description is the key itself, unexpanded; no comma, no working folder.
    auto onDesktop = Link(desktop + "Kasse.lnk");
    EXPECT_EQ(onDesktop.description, "@@DESKTOP@@Kasse.exe");
    EXPECT_EQ(onDesktop.workingDirectory, "");
    // A key without extension names its program all the same and gets ".lnk" appended... its
    // program "Kasse" does not exist, so it is passed over like Fehlt.exe.
    EXPECT_FALSE(machine->Files().FileExists(Group + "Fehlt.lnk"));
    // Only the last extension is exchanged: Kasse.alt.exe becomes Kasse.alt.lnk.
    auto alt = Link(Group + "Kasse.alt.lnk");
    EXPECT_EQ(alt.description, "Ohne Ordner");
    EXPECT_EQ(alt.workingDirectory, "");

    auto uninstall = Link(Group + "Uninstall Kassenbuch.lnk");
    EXPECT_EQ(uninstall.targetPath, "C:\\WINDOWS\\QUIBUninstall.exe");
    // The uninstaller runs from the Windows folder and learns from this argument which
    // installation's log to work through.
    EXPECT_EQ(uninstall.arguments, Target + "QUIBUninstall.ini");
    EXPECT_EQ(uninstall.description, "Kassenbuch entfernen");

    EXPECT_EQ(LogSection("ProgGruppe"), std::vector<std::string>{Group + "=0"});
    // Entries stand in the order the links were made: the script's first, the uninstall shortcut
    // last. Passed over entries leave no line.
    EXPECT_EQ(LogSection("ShortCuts"),
              (std::vector<std::string>{Group + "Kasse.lnk=0", desktop + "Kasse.lnk=1",
                                        Group + "Kasse.alt.lnk=0",
                                        Group + "Uninstall Kassenbuch.lnk=0"}));
    EXPECT_EQ(ShownResult(), "MsgPrgGruppeErfolg");
    EXPECT_EQ(form->LblPrgGruppe.Caption, "Kassenbuch");
    EXPECT_TRUE(form->BtnWeiter.Enabled);
    EXPECT_TRUE(InstallOK);
}

TEST_F(WizardShortcutsTest, AnswerNoStillGivesTheUninstallShortcutInTheTarget) {
    RunToGroupPage(KasseScript("", Shortcuts), ui::mbNo);
    EXPECT_FALSE(machine->Files().DirectoryExists(Group));
    EXPECT_EQ(Link(Target + "Uninstall Kassenbuch.lnk").targetPath, "C:\\WINDOWS\\QUIBUninstall.exe");
    EXPECT_TRUE(LogSection("ProgGruppe").empty());
    // A single entry shows that the answer covers the script's desktop shortcut as well, not just
    // those in the group.
    EXPECT_EQ(LogSection("ShortCuts"), std::vector<std::string>{Target + "Uninstall Kassenbuch.lnk=0"});
    EXPECT_EQ(ShownResult(), "MsgPrgGruppeCancel");
    EXPECT_TRUE(InstallOK);
}

TEST_F(WizardShortcutsTest, FailuresGiveTheirBoxes) {
    // The group's parent is missing: the group fails, its shortcuts fail each with a box, the
    // uninstall shortcut goes to the target folder.
    machine->SetSpecialFolder(platform::CSIDL_PROGRAMS, std::string("C:\\Fehlt\\Programme"));
    // With 0 no standing answer is given, so the test queues the question and each box itself, in
    // the order they appear.
    shortcutAnswer = ui::MsgButton(0);
    Start(KasseScript("", Shortcuts));
    Paint();
    Weiter();
    const std::string group = "C:\\Fehlt\\Programme\\Kassenbuch\\";
    // The group folder is already worked out after the first press, before anything is created.
    // Checking it here makes sure that the box texts below name the right path.
    ASSERT_EQ(ProgramGroupDir, group);
    ExpectShortcutQuestion(ui::mbYes);
    Box(MsgKind::Error, "Fehler beim Erstellen der Programmgruppe " + group + "!", ui::mbOK, ui::mbOK);
    // The text names the shortcut by its key, with .exe and not .lnk. Kasse.alt.exe is not
    // installed in this run, so Kasse.exe is the only group shortcut that gets as far as failing.
    Box(MsgKind::Error, "Fehler beim Erzeugen der Verknüpfung zum Programm " + group + "Kasse.exe!",
        ui::mbOK, ui::mbOK);
    Weiter();
    ASSERT_EQ(WizardStep, 3);
    EXPECT_EQ(ShownResult(), "MsgPrgGruppeFehler");
    // A failed group or shortcut marks the whole installation as failed, although the files are in
    // place.
    EXPECT_FALSE(InstallOK);
    EXPECT_TRUE(machine->Files().FileExists(Target + "Uninstall Kassenbuch.lnk"));
    EXPECT_TRUE(LogSection("ProgGruppe").empty());
    // The desktop shortcut still worked; the failed one is not logged.
    EXPECT_EQ(LogSection("ShortCuts").size(), 2u);
}

TEST_F(WizardShortcutsTest, WithoutGroupAndInTestMode) {
    // No group in the script: the question without it, the uninstall shortcut in the target.
    std::string script = KasseScript();
    // The section text has to match KasseScript exactly. If it is not found, erase throws
    // std::out_of_range and the test fails at this line.
    script.erase(script.find("[ProgGruppe]"), std::string("[ProgGruppe]\r\nName=@@PROGRAMS@@Kassenbuch\r\n\r\n").size());
    RunToGroupPage(script, ui::mbYes);
    EXPECT_EQ(form->LblPrgGruppe.Caption, "");
    EXPECT_TRUE(machine->Files().FileExists(Target + "Uninstall Kassenbuch.lnk"));
    EXPECT_EQ(ShownResult(), "MsgPrgGruppeErfolg");

    // Test mode: nothing made, nothing logged, success shown.
    ResetRunState();
    // The first part left an uninstall shortcut in the target folder. On the same machine the
    // check that test mode makes none would find that old file.
    FreshMachine();
    RunToGroupPage(KasseScript("", Shortcuts), ui::mbYes, {"/TEST"});
    EXPECT_FALSE(machine->Files().DirectoryExists(Group));
    EXPECT_FALSE(machine->Files().FileExists(Target + "Uninstall Kassenbuch.lnk"));
    // The header line is all an unused log contains.
    EXPECT_EQ(form->UninstallLog->GetLines(), std::vector<std::string>{"; NoTitle"});
    EXPECT_EQ(ShownResult(), "MsgPrgGruppeErfolg");
    // A key that does not exist dumps as an empty string.
    EXPECT_EQ(machine->Reg().Dump(RootKey::LocalMachine,
                                  "software\\microsoft\\windows\\currentversion\\uninstall\\Kassenbuch"),
              "");
}

TEST(ShortcutNames, LastFolderNameAndTrimNameEnd) {
    EXPECT_EQ(LastFolderName("C:\\Start\\Kassenbuch\\"), "Kassenbuch");
    EXPECT_EQ(LastFolderName("C:\\Start\\Kassenbuch"), "Kassenbuch");
    // Only one backslash is taken off the end. Of the two here one remains, and nothing stands
    // behind it.
    EXPECT_EQ(LastFolderName("Kasse\\\\"), "");
    EXPECT_EQ(LastFolderName("Kasse"), "Kasse");
    const struct {
        const char* name;
        const char* trimmed;
    } cases[] = {{"Kasse!", "Kasse"}, {"Kasse 2", "Kasse 2"}, {"Kasse ", "Kasse"},
                 {"Kasse-", "Kasse"}, {"Kasse.", "Kasse."}, {"Kassez", "Kassez"},
                 {"Kasse{", "Kasse"}, {"Größ", "Grö"}, {"", ""}, {"!!", "!"}};
    // At most one character goes, so "!!" becomes "!". Letters, digits and the full stop stay, but
    // ß does not count as a letter. "z" and "{" are neighbours in ASCII and test the upper limit
    // of the letter range.
    for (const auto& c : cases) EXPECT_EQ(TrimNameEnd(c.name), c.trimmed) << c.name;
}

TEST(FileEntries, PiecesOfAnEntry) {
    const struct {
        const char* entry;
        const char* module;
        const char* file;
        bool packed;
    } cases[] = {
        {"Kasse.exe", "", "Kasse.exe", false},
        {"Tools#Hilfe.hl_@1", "Tools", "Hilfe.hl_", true},
        {"#Daten\\Kunden.dat", "", "Daten\\Kunden.dat", false},
        {"A#B#c.txt", "A", "B#c.txt", false},
        {"x.dat@", "", "x.dat", false},
        {"x.dat@0", "", "x.dat", false},
        {"x@1.dat@1", "", "x", true},
        {"(neu) x.dat@12", "", "(neu) x.dat", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryModule(c.entry), c.module) << c.entry;
        EXPECT_EQ(EntryFileName(c.entry), c.file) << c.entry;
        EXPECT_EQ(IsPackedEntry(c.entry), c.packed) << c.entry;
    }
    // Takes the character off both ends, as often as it occurs there. A string of nothing else
    // becomes empty.
    EXPECT_EQ(StripChar('_', "__a__"), "a");
    EXPECT_EQ(StripChar('_', "___"), "");
    EXPECT_EQ(StripChar('_', "Hilfe.hl__"), "Hilfe.hl");
    EXPECT_EQ(StripChar('_', ""), "");
}

// ------------------------------------------------------------------ registry

class WizardRegistryTest : public WizardShortcutsTest {
protected:
    // The file type is registered only if all four values are given; MissingValuesAndUninstallOff
    // leaves two of them out.
    const char* RegistryValues =
        "DateiErweiterung=.kbu\r\nDateityp=Kassenbuch.Datei\r\nBeschreibung=Kassenbuch-Datei\r\n"
        "Programm=@@INSTDIR@@Kasse.exe\r\n";
    std::string Script(const std::string& registry) {
        std::string script = KasseScript();
        // Putting the text before the SoftwareKey line places it in the same section as that key.
        // If the line were missing, insert would throw std::out_of_range.
        script.insert(script.find("SoftwareKey=Kassenbuch"), registry);
        return script;
    }
    // Asks the machine at each call, so it still reaches the right registry after FreshMachine.
    platform::sim::SimRegistry& reg() { return machine->Reg(); }
    const std::string removal = "software\\microsoft\\windows\\currentversion\\uninstall\\Kassenbuch";
    // The existing keys keep the spelling the machine gave them.
    const std::string spelled = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kassenbuch";
    // The removal entry's dump from its values, each "Name = REG_SZ \"data\"".
    std::string RemovalEntry(const std::vector<std::string>& values) {
        // The values have to come in the order of the dump, which is alphabetical here: Publisher
        // belongs between NoRepair and QuietUninstallString.
        std::string dump = "HKLM\\" + spelled + "\n";
        for (const std::string& value : values) dump += "HKLM\\" + spelled + "\\" + value + "\n";
        return dump;
    }
    // The values every entry has: the size of the files (Kasse.exe and the uninstaller, 1 KB
    // rounded up), the day, the place, and no change or repair.
    const std::string always =
        "EstimatedSize = REG_DWORD 1|InstallDate = REG_SZ \"20260102\"|"
        "InstallLocation = REG_SZ \"C:\\Programme\\Kasse\\\"|"
        "NoModify = REG_DWORD 1|NoRepair = REG_DWORD 1|";
    // The outer quotes come from the dump, the inner ones belong to the data and enclose each
    // path. This text has no "|" at its end and so has to come last in a list for Values.
    const std::string commands =
        "QuietUninstallString = REG_SZ \"\"C:\\WINDOWS\\QUIBUninstall.exe\" "
        "\"C:\\Programme\\Kasse\\QUIBUninstall.ini\" /SILENT\"|"
        "UninstallString = REG_SZ \"\"C:\\WINDOWS\\QUIBUninstall.exe\" "
        "\"C:\\Programme\\Kasse\\QUIBUninstall.ini\"\"";
    std::vector<std::string> Values(const std::string& joined) {
        std::vector<std::string> values;
        // Splits at each "|". For "a|b" the pieces start at 0 and 2, then start is 4, past the
        // size of 3, and the loop ends. A "|" at the very end would add an empty value, because
        // start may equal the size.
        for (size_t start = 0, bar; start <= joined.size(); start = bar + 1) {
            bar = joined.find('|', start);
            if (bar == std::string::npos) bar = joined.size();
            values.push_back(joined.substr(start, bar - start));
        }
        return values;
    }
};

TEST_F(WizardRegistryTest, NewExtensionAndRemovalEntry) {
    // The question is answered with No, which shows that the registry entries do not depend on the
    // program group.
    RunToGroupPage(Script(RegistryValues), ui::mbNo);
    EXPECT_EQ(reg().Dump(RootKey::ClassesRoot, ".kbu"),
              "HKCR\\.kbu\nHKCR\\.kbu\\(default) = REG_SZ \"Kassenbuch.Datei\"\n");
    EXPECT_EQ(reg().Dump(RootKey::ClassesRoot, "Kassenbuch.Datei"),
              "HKCR\\Kassenbuch.Datei\n"
              "HKCR\\Kassenbuch.Datei\\(default) = REG_SZ \"Kassenbuch-Datei\"\n"
              "HKCR\\Kassenbuch.Datei\\shell\nHKCR\\Kassenbuch.Datei\\shell\\open\n"
              "HKCR\\Kassenbuch.Datei\\shell\\open\\command\n"
              "HKCR\\Kassenbuch.Datei\\shell\\open\\command\\(default) = REG_SZ "
              "\"\"C:\\Programme\\Kasse\\Kasse.exe\" \"%1\"\"\n");
    // The values the script gives; the commands as the software list and fleet tools start them.
    EXPECT_EQ(reg().Dump(RootKey::LocalMachine, removal),
              RemovalEntry(Values("DisplayIcon = REG_SZ \"C:\\Programme\\Kasse\\Kasse.exe\"|"
                                  "DisplayName = REG_SZ \"Muster GmbH Kassenbuch\"|"
                                  "DisplayVersion = REG_SZ \"2.0\"|" +
                                  always +
                                  "Publisher = REG_SZ \"Muster GmbH\"|" +
                                  commands)));
    // Nothing was registered for .kbu before, so the previous type, description and program are
    // logged empty. SoftwareKey comes last, after the file type's entries.
    EXPECT_EQ(LogSection("Registry"),
              (std::vector<std::string>{"Dateierweiterung=.kbu", "Dateityp=", "Beschreibung=",
                                        "Programm=", "IstNeueErweiterung=1", "IstNeuerTyp=1",
                                        "NeuerTypName=Kassenbuch.Datei", "SoftwareKey=Kassenbuch"}));
}

TEST_F(WizardRegistryTest, PreviousAssociationIsLogged) {
    const struct {
        const char* name;
        // Whether the type named by .kbu also has a key of its own. Without one its description
        // and command cannot be read and are logged empty.
        bool typeKeyThere;
        const char* log;
    } cases[] = {
        {"type key there", true,
         "Dateierweiterung=.kbu|Dateityp=Alt.Typ|Beschreibung=Alte Datei|"
         "Programm=C:\\Alt\\alt.exe %1|IstNeueErweiterung=0|IstNeuerTyp=1|"
         "NeuerTypName=Kassenbuch.Datei|SoftwareKey=Kassenbuch"},
        {"type key missing", false,
         "Dateierweiterung=.kbu|Dateityp=Alt.Typ|Beschreibung=|Programm=|IstNeueErweiterung=0|"
         "IstNeuerTyp=0|NeuerTypName=Kassenbuch.Datei|SoftwareKey=Kassenbuch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        FreshMachine();
        // The default value of the extension's key names the type it belongs to. That is what the
        // wizard has to log before it writes its own.
        reg().SetString(RootKey::ClassesRoot, ".kbu", "", "Alt.Typ");
        if (c.typeKeyThere) {
            reg().SetString(RootKey::ClassesRoot, "Alt.Typ", "", "Alte Datei");
            reg().SetString(RootKey::ClassesRoot, "Alt.Typ\\shell\\open\\command", "", "C:\\Alt\\alt.exe %1");
        }
        RunToGroupPage(Script(RegistryValues), ui::mbNo);
        std::string log;
        for (const std::string& line : LogSection("Registry")) log += (log.empty() ? "" : "|") + line;
        EXPECT_EQ(log, c.log);
        // The old type is only logged, not kept: the extension now points to the new one.
        EXPECT_NE(reg().Dump(RootKey::ClassesRoot, ".kbu").find("Kassenbuch.Datei"), std::string::npos);
    }
}

TEST_F(WizardRegistryTest, MissingValuesAndUninstallOff) {
    // One of the four file type values missing: no file type; the removal entry all the same.
    RunToGroupPage(Script("DateiErweiterung=.kbu\r\nDateityp=Kassenbuch.Datei\r\n"), ui::mbNo);
    EXPECT_FALSE(reg().KeyExists(RootKey::ClassesRoot, ".kbu"));
    EXPECT_EQ(LogSection("Registry"), std::vector<std::string>{"SoftwareKey=Kassenbuch"});
    EXPECT_TRUE(reg().KeyExists(RootKey::LocalMachine, removal));

    // Neither program, company nor version in the script: no publisher or version, and the
    // uninstaller's icon.
    ResetRunState();
    FreshMachine();
    std::string bare = Script("");
    // Each line is found by its full text, line break included, so the script is left without an
    // empty line where it stood.
    for (const char* line : {"Firma=Muster GmbH\r\n", "Version=2.0\r\n"})
        bare.erase(bare.find(line), std::string(line).size());
    RunToGroupPage(bare, ui::mbNo);
    EXPECT_EQ(reg().Dump(RootKey::LocalMachine, removal),
              RemovalEntry(Values("DisplayIcon = REG_SZ \"C:\\WINDOWS\\QUIBUninstall.exe\"|"
                                  "DisplayName = REG_SZ \"quib Kassenbuch\"|" +
                                  always + commands)));

    // Uninstall support off: the file type without log entries, no removal entry.
    ResetRunState();
    FreshMachine();
    shortcutAnswer = ui::mbNo;
    // Without uninstall support the registry step still does its work for the file type, but
    // nothing is recorded.
    Start(Script(RegistryValues), {"/N"});
    Paint();
    for (int i = 0; i < 2; ++i) Weiter();
    EXPECT_TRUE(reg().KeyExists(RootKey::ClassesRoot, ".kbu"));
    EXPECT_FALSE(reg().KeyExists(RootKey::LocalMachine, removal));
    EXPECT_EQ(form->UninstallLog->GetLines(), std::vector<std::string>{"; NoTitle"});
}

TEST_F(WizardRegistryTest, DeniedAccessGivesOneBox) {
    // Runs to the program group page expecting the one error box of the registry step.
    auto runExpectingTheBox = [&] {
        shortcutAnswer = ui::MsgButton(0);
        Start(Script(RegistryValues));
        Paint();
        Weiter();
        ExpectShortcutQuestion(ui::mbNo);
        Box(MsgKind::Error,
            "Der Zugriff auf die Windows-Registrierdatenbank wurde verweigert. Der Dateityp \".kbu\" "
            "konnte nicht mit dem Programm \"Kassenbuch\" verknüpft werden.",
            ui::mbOK, ui::mbOK);
        Weiter();
    };
    // No rights below HKLM's uninstall key: the file type is registered and logged first.
    reg().CreateKey(RootKey::LocalMachine, "software\\microsoft\\windows\\currentversion\\uninstall");
    // The denied key has to exist first, which is why it is created in the line above.
    reg().DenyWrite(RootKey::LocalMachine, "software\\microsoft\\windows\\currentversion\\uninstall");
    runExpectingTheBox();
    EXPECT_TRUE(reg().KeyExists(RootKey::ClassesRoot, "Kassenbuch.Datei"));
    // The complete section has eight entries. SoftwareKey is missing, as the step breaks off at
    // the removal entry before it is logged.
    EXPECT_EQ(LogSection("Registry").size(), 7u);
    // Unlike a failed program group, a refused registry access does not mark the installation as
    // failed.
    EXPECT_TRUE(InstallOK);

    // An old default value that is not a string fails while it is read: nothing is written.
    ResetRunState();
    FreshMachine();
    // The previous type is read as a string before any key is written. A number in its place stops
    // the step at that point, so neither the type's key nor a log entry comes into being.
    reg().SetDWord(RootKey::ClassesRoot, ".kbu", "", 7);
    runExpectingTheBox();
    EXPECT_FALSE(reg().KeyExists(RootKey::ClassesRoot, "Kassenbuch.Datei"));
    EXPECT_TRUE(LogSection("Registry").empty());
}

}  // namespace
