// The copy step and the single file installer: which files are installed where, the boxes of a
// run, the uninstall log lines and the uninstaller's placement, on the simulated machine.
#include <zlib.h>

#include "WizardFixture.h"
#include "funcs/Unpack.h"
#include "platform/sim/SimFiles.h"
#include "platform/sim/SimMachine.h"

namespace {

using ui::MsgKind;

std::string Packed(const std::string& data, int level = 9) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    EXPECT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                              reinterpret_cast<const Bytef*>(data.data()),
                              static_cast<uLong>(data.size()), level));
    out.resize(size);
    return out;
}

// Content that is not all alike, so deflate has work to do.
std::string Content(size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        data[i] = "Kassenbuch 0123456789\r\n"[(seed >> 16) % 23];
    }
    return data;
}

const char* const ProductScript =
    "[ProgInfos]\r\nFirma=Muster GmbH\r\nName=Kassenbuch\r\nVersion=2.0\r\n"
    "ZielVerz=@@PRGDIR@@Kasse\r\nUninstaller=QUIBUninstall.exe\r\nAuswahl=1\r\n\r\n"
    "[Auswahl]\r\nHilfe=1\r\nBeispiele=0\r\nNur9x=0;1\r\nNurNT=0;2\r\n\r\n"
    "[Dateien]\r\nKasse.exe=\r\nhilfe#Hilfe.hl_@1=\r\nBeispiele#Beispiel.dat=\r\n"
    "NurNT#nt.dll=@@SYSDIR@@\r\nNur9x#9x.dll=\r\nUnbekannt#Fremd.dll=\r\n"
    "Daten\\Kunden.dat=@@INSTDIR@@Daten\r\n\r\n";

class WizardCopyTest : public WizardTest {
protected:
    const std::string target = "C:\\Programme\\Kasse\\";

    void PutSources() {
        machine->PutFile("C:\\CD\\Hilfe.hl_", Packed(Content(9000, 2)));
        machine->PutFile("C:\\CD\\Beispiel.dat", "Beispiel");
        machine->PutFile("C:\\CD\\nt.dll", "NT");
        machine->PutFile("C:\\CD\\9x.dll", "9x");
        machine->PutFile("C:\\CD\\Fremd.dll", "fremd");
        machine->PutFile("C:\\CD\\Daten\\Kunden.dat", "Kunden");
    }
    // Starts the product, leaves the target page (and the module page when shown), and stands
    // on the copy page with its work done.
    void RunToCopyPage(const std::string& script, std::vector<std::string> args = {}) {
        Start(script, std::move(args));
        Paint();
        Weiter();
        if (WizardStep == 1) Weiter();
        ASSERT_EQ(WizardStep, 2);
    }
    std::string ShownResult() const {
        return Shown({&form->MsgKopierenErfolg, &form->MsgKopierenFehler, &form->MsgKopierenAbbruch});
    }
    std::vector<std::string> LogSection(const std::string& section) {
        std::vector<std::string> keys, lines;
        form->UninstallLog->ReadSection(section, &keys);
        for (const std::string& k : keys) lines.push_back(k + "=" + form->UninstallLog->ReadString(section, k, ""));
        return lines;
    }
    std::string OverwriteText(const std::string& existing, const std::string& source,
                              const std::string& existingTime, const std::string& sourceTime) {
        return "Soll die existierende Datei\r\n" + existing + " vom " + existingTime +
               "\r\r\nmit dieser Datei\r\n" + source + " vom " + sourceTime +
               "\r\r\n überschrieben werden?";
    }
    // Fixed time stamps make the overwrite question's text known.
    void Noon(std::initializer_list<std::string> paths) {
        for (const std::string& path : paths) machine->SetLastWriteTime(path, {2024, 3, 5, 12, 30, 45});
    }
    static constexpr const char* NoonText = "05.03.2024 12:30:44";
    static constexpr unsigned AskButtons = ui::mbYes | ui::mbNo | ui::mbCancel | ui::mbAll;
};

TEST_F(WizardCopyTest, InstallsTheWantedFilesWhereTheScriptSays) {
    PutSources();
    RunToCopyPage(ProductScript);
    platform::IFiles& files = machine->Files();
    EXPECT_EQ(machine->GetFile(target + "Kasse.exe"), "Kasse");
    EXPECT_TRUE(machine->GetFile(target + "Hilfe.hl") == Content(9000, 2));  // module in other case
    EXPECT_EQ(machine->GetFile("C:\\WINDOWS\\system32\\nt.dll"), "NT");   // NT family module
    EXPECT_EQ(machine->GetFile(target + "Daten\\Kunden.dat"), "Kunden");  // keeps the subfolder
    EXPECT_FALSE(files.FileExists(target + "Beispiel.dat"));             // not chosen
    EXPECT_FALSE(files.FileExists(target + "9x.dll"));                   // other family
    EXPECT_FALSE(files.FileExists(target + "Fremd.dll"));                // module not offered
    EXPECT_FALSE(files.FileExists(target + "Kasse.exe.~new"));
    // The uninstaller beside the program and in the Windows folder.
    EXPECT_EQ(machine->GetFile(target + "QUIBUninstall.exe"), "MZ");
    EXPECT_EQ(machine->GetFile("C:\\WINDOWS\\QUIBUninstall.exe"), "MZ");

    EXPECT_EQ(LogSection("Dateien"),
              (std::vector<std::string>{target + "Kasse.exe=0", target + "Hilfe.hl=0",
                                        "C:\\WINDOWS\\system32\\nt.dll=0",
                                        target + "Daten\\Kunden.dat=0"}));
    EXPECT_EQ(ShownResult(), "MsgKopierenErfolg");
    EXPECT_FALSE(form->LblQuellDatei.Visible);
    EXPECT_TRUE(form->BtnWeiter.Enabled);
    EXPECT_EQ(form->ActiveControl, &form->BtnWeiter);
    EXPECT_EQ(machine->Sleeps(), std::vector<unsigned>{1000});
    EXPECT_EQ(backend.Cursors, (std::vector<ui::Cursor>{ui::Cursor::HourGlass, ui::Cursor::Default}));
    // The labels held each file's full paths while it was installed; the last was the uninstaller.
    EXPECT_EQ(form->LblQuellDatei.Caption, "C:\\CD\\QUIBUninstall.exe");
    EXPECT_EQ(form->LblZielDatei.Caption, target + "QUIBUninstall.exe");
}

TEST_F(WizardCopyTest, ModulesOfTheOtherFamilyOn9x) {
    PutSources();
    machine->SetFamily(platform::OsFamily::Windows9x);
    RunToCopyPage(ProductScript);
    EXPECT_TRUE(machine->Files().FileExists(target + "9x.dll"));
    EXPECT_FALSE(machine->Files().FileExists("C:\\WINDOWS\\system32\\nt.dll"));
}

TEST_F(WizardCopyTest, DisketteSectionsWhenDateienIsEmpty) {
    machine->PutFile("C:\\CD\\a.txt", "a");
    machine->PutFile("C:\\CD\\b.txt", "b");
    machine->PutFile("C:\\CD\\c.txt", "c");
    struct Case {
        const char* sections;
        std::vector<std::string> installed;
    } cases[] = {
        // Anzahl defaults to 1: the second section is not read.
        {"[Diskette1]\r\na.txt=1\r\n\r\n[Diskette2]\r\nb.txt=2\r\n\r\n", {"a.txt"}},
        // The same entry in another case is installed once, in its first place.
        {"[Disketten]\r\nAnzahl=2\r\n\r\n[Diskette1]\r\nb.txt=\r\na.txt=\r\n\r\n"
         "[Diskette2]\r\nA.TXT=\r\nc.txt=\r\n\r\n",
         {"b.txt", "a.txt", "c.txt"}},
        // In the order of their numbers, wherever they stand; "Diskette01" is no diskette; a
        // huge Anzahl reads the sections there are, at once.
        {"[Disketten]\r\nAnzahl=2147483647\r\n\r\n[DISKETTE3]\r\nc.txt=\r\n\r\n"
         "[Diskette01]\r\nb.txt=\r\n\r\n[Diskette1]\r\na.txt=\r\n\r\n",
         {"a.txt", "c.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        ResetRunState();
        form.reset();
        machine->Files().RemoveFile(target + "a.txt");
        machine->Files().RemoveFile(target + "b.txt");
        machine->Files().RemoveFile(target + "c.txt");
        machine->Files().RemoveFile(target + "QUIBUninstall.exe");
        // A log left by the case before would hand its files on to this one.
        machine->Files().RemoveFile(target + "QUIBUninstall.ini");
        std::string script = KasseScript("", c.sections);
        script.erase(script.find("[Dateien]"), std::string("[Dateien]\r\nKasse.exe=\r\n\r\n").size());
        RunToCopyPage(script);
        std::vector<std::string> expected;
        for (const std::string& name : c.installed) expected.push_back(target + name + "=0");
        EXPECT_EQ(LogSection("Dateien"), expected);
    }
}

TEST_F(WizardCopyTest, NoFilesAtAll) {
    std::string script = KasseScript();
    script.erase(script.find("[Dateien]"), std::string("[Dateien]\r\nKasse.exe=\r\n\r\n").size());
    Box(MsgKind::Warning, "Auf der Installationsdiskette befinden sich keine Dateien!", ui::mbOK,
        ui::mbOK);
    RunToCopyPage(script);
    EXPECT_EQ(ShownResult(), "MsgKopierenFehler");
    EXPECT_FALSE(InstallOK);
    EXPECT_FALSE(machine->Files().FileExists(target + "QUIBUninstall.exe"));
    EXPECT_FALSE(form->LblQuellDatei.Visible);
}

TEST_F(WizardCopyTest, MediaBoxRepeatsUntilTheFileIsThereOrCancelled) {
    const std::string media =
        "Die Datei \"Daten\\Kunden.dat\" befindet sich nicht im angegebenen Quellverzeichnis.\n\r\r"
        "Bitte legen Sie den Datenträger ein, auf dem diese Datei gespeichert ist.";
    const std::string script =
        KasseScript("", "") ;
    std::string withData = script;
    withData.insert(withData.find("Kasse.exe=\r\n") + 12, "Daten\\Kunden.dat=\r\nZusatz#Extra.dll=\r\n");

    // OK twice while missing, then the disk is in: installed; the unchosen module's file still
    // needs its medium, then is skipped.
    Box(MsgKind::Error, media, ui::mbOK | ui::mbCancel, ui::mbOK);
    Box(MsgKind::Error, media, ui::mbOK | ui::mbCancel, ui::mbOK);
    const std::string extra =
        "Die Datei \"Extra.dll\" befindet sich nicht im angegebenen Quellverzeichnis.\n\r\r"
        "Bitte legen Sie den Datenträger ein, auf dem diese Datei gespeichert ist.";
    Box(MsgKind::Error, extra, ui::mbOK | ui::mbCancel, ui::mbOK);
    int shown = 0;
    backend.OnBoxShown = [&](const ui::headless::BoxCall&) {
        if (++shown == 2) machine->PutFile("C:\\CD\\Daten\\Kunden.dat", "Kunden");
        if (shown == 3) machine->PutFile("C:\\CD\\Extra.dll", "x");
    };
    RunToCopyPage(withData);
    EXPECT_EQ(ShownResult(), "MsgKopierenErfolg");
    EXPECT_EQ(LogSection("Dateien"),
              (std::vector<std::string>{target + "Kasse.exe=0", target + "Kunden.dat=0"}));
    EXPECT_FALSE(machine->Files().FileExists(target + "Extra.dll"));

    // Abbrechen ends the run; the uninstaller is placed all the same.
    ResetRunState();
    FreshMachine();
    backend.OnBoxShown = nullptr;
    Box(MsgKind::Error, media, ui::mbOK | ui::mbCancel, ui::mbCancel);
    RunToCopyPage(withData);
    EXPECT_EQ(ShownResult(), "MsgKopierenAbbruch");
    EXPECT_TRUE(InstallOK);
    EXPECT_EQ(LogSection("Dateien"), std::vector<std::string>{target + "Kasse.exe=0"});
    EXPECT_TRUE(machine->Files().FileExists("C:\\WINDOWS\\QUIBUninstall.exe"));
}

TEST_F(WizardCopyTest, OverwriteQuestionAndItsAnswers) {
    const platform::LocalTime noon{2024, 3, 5, 12, 30, 45}, midnight{2001, 12, 24, 0, 0, 0};
    std::string script = KasseScript();
    script.insert(script.find("Kasse.exe=\r\n") + 12, "Hilfe.hl_@1=\r\nLies.txt=\r\n");
    machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
    machine->PutFile("C:\\CD\\Hilfe.hl_", Packed("neu"));
    machine->PutFile("C:\\CD\\Lies.txt", "neu");
    for (const char* name : {"Kasse.exe", "Hilfe.hl", "Lies.txt"}) {
        machine->PutFile(target + name, "alt");
        machine->SetLastWriteTime(target + name, noon);
    }
    machine->SetLastWriteTime("C:\\CD\\Kasse.exe", midnight);
    machine->SetLastWriteTime("C:\\CD\\Hilfe.hl_", midnight);

    // Nein keeps the file, which existed before: it is logged with 1, so that its removal
    // never takes it; Alles covers the rest without asking.
    Box(MsgKind::Confirmation,
        OverwriteText(target + "Kasse.exe", "C:\\CD\\Kasse.exe", "05.03.2024 12:30:44", "24.12.2001"),
        AskButtons, ui::mbNo);
    Box(MsgKind::Confirmation,
        OverwriteText(target + "Hilfe.hl", "C:\\CD\\Hilfe.hl", "05.03.2024 12:30:44", "24.12.2001"),
        AskButtons, ui::mbAll);
    RunToCopyPage(script);
    EXPECT_EQ(machine->GetFile(target + "Kasse.exe"), "alt");
    EXPECT_EQ(machine->GetFile(target + "Hilfe.hl"), "neu");
    EXPECT_EQ(machine->GetFile(target + "Lies.txt"), "neu");
    EXPECT_EQ(LogSection("Dateien"),
              (std::vector<std::string>{target + "Kasse.exe=1", target + "Hilfe.hl=1",
                                        target + "Lies.txt=1"}));
    EXPECT_EQ(ShownResult(), "MsgKopierenAbbruch");
    EXPECT_TRUE(InstallOK);
}

TEST_F(WizardCopyTest, AllesHoldsOnlyUntilTheNextMediaBox) {
    std::string script = KasseScript();
    script.insert(script.find("Kasse.exe=\r\n") + 12, "Neu.txt=\r\nLies.txt=\r\n");
    machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
    machine->PutFile("C:\\CD\\Lies.txt", "neu");
    machine->PutFile(target + "Kasse.exe", "alt");
    machine->PutFile(target + "Lies.txt", "alt");
    Noon({target + "Kasse.exe", target + "Lies.txt", "C:\\CD\\Kasse.exe", "C:\\CD\\Lies.txt"});
    auto ask = [&](const std::string& name) {
        return OverwriteText(target + name, "C:\\CD\\" + name, NoonText, NoonText);
    };
    Box(MsgKind::Confirmation, ask("Kasse.exe"), AskButtons, ui::mbAll);
    Box(MsgKind::Error,
        "Die Datei \"Neu.txt\" befindet sich nicht im angegebenen Quellverzeichnis.\n\r\r"
        "Bitte legen Sie den Datenträger ein, auf dem diese Datei gespeichert ist.",
        ui::mbOK | ui::mbCancel, ui::mbOK);
    backend.OnBoxShown = [&](const ui::headless::BoxCall& box) {
        if (box.kind == MsgKind::Error) machine->PutFile("C:\\CD\\Neu.txt", "n");
    };
    Box(MsgKind::Confirmation, ask("Lies.txt"), AskButtons, ui::mbCancel);
    RunToCopyPage(script);
    EXPECT_EQ(machine->GetFile(target + "Lies.txt"), "alt");
    EXPECT_EQ(LogSection("Dateien"),
              (std::vector<std::string>{target + "Kasse.exe=1", target + "Neu.txt=0",
                                        target + "Lies.txt=1"}));
    EXPECT_EQ(ShownResult(), "MsgKopierenAbbruch");
    // Abbrechen on the question ends the run; the uninstaller is still placed, asking with the
    // answer so far (Abbrechen), so it is not installed again over nothing.
    EXPECT_TRUE(machine->Files().FileExists(target + "QUIBUninstall.exe"));
}

// Each failure gives its box, the run goes on after OK, and the target stays as it was.
TEST_F(WizardCopyTest, FailuresGiveTheirBoxAndLeaveTheTargetAlone) {
    const std::string good = Packed(Content(50000, 7));
    std::string damaged = good;
    damaged[damaged.size() / 2] ^= 0x55;
    damaged[damaged.size() / 2 + 1] ^= 0x55;
    struct Case {
        const char* name;
        std::string source;  // packed source; empty: a plain source
        const char* box;
        bool readOnly, locked;
    } cases[] = {
        {"damaged", damaged, "Probleme beim Entpacken der Datei Prog.exe_!", false, false},
        {"cut short", good.substr(0, good.size() - 6), "Probleme beim Entpacken der Datei Prog.exe_!", false, false},
        {"no end checksum", good.substr(0, good.size() - 2), "Probleme beim Entpacken der Datei Prog.exe_!", false, false},
        {"empty", std::string("\0", 0), "Probleme beim Entpacken der Datei Prog.exe_!", false, false},
        {"not zlib", "PK\x03\x04 this is a zip archive", "Probleme beim Entpacken der Datei Prog.exe_!", false, false},
        {"read-only target", good,
         "Probleme beim Entpacken der Datei Prog.exe_!\r\n\r\nAccess is denied.", true, false},
        {"plain, read-only target", "",
         "Die Datei Prog.exe konnte nicht kopiert werden!\r\n\r\nAccess is denied.", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        FreshMachine();
        const bool packed = std::string(c.box).find("Entpacken") != std::string::npos;
        std::string script = KasseScript();
        script.insert(script.find("Kasse.exe=\r\n"), packed ? "Prog.exe_@1=\r\n" : "Prog.exe=\r\n");
        machine->PutFile(packed ? "C:\\CD\\Prog.exe_" : "C:\\CD\\Prog.exe", packed ? c.source : "neu");
        machine->PutFile(target + "Prog.exe", "alt");
        if (c.readOnly) machine->SetReadOnly(target + "Prog.exe");
        if (c.locked) machine->SetLocked(target + "Prog.exe");
        Noon({target + "Prog.exe", packed ? "C:\\CD\\Prog.exe_" : "C:\\CD\\Prog.exe"});
        Box(MsgKind::Confirmation,
            OverwriteText(target + "Prog.exe", "C:\\CD\\Prog.exe",
                          NoonText, NoonText),
            AskButtons, ui::mbYes);
        Box(MsgKind::Error, c.box, ui::mbOK | ui::mbCancel, ui::mbOK);
        RunToCopyPage(script);
        EXPECT_EQ(ShownResult(), "MsgKopierenFehler");
        EXPECT_FALSE(InstallOK);
        machine->SetLocked(target + "Prog.exe", false);
        EXPECT_EQ(machine->GetFile(target + "Prog.exe"), "alt");
        EXPECT_FALSE(machine->Files().FileExists(InstallTempName(target + "Prog.exe")));
        // No log line for the failed file; the run went on with the next one.
        EXPECT_EQ(LogSection("Dateien"), std::vector<std::string>{target + "Kasse.exe=0"})
            << ::testing::PrintToString(form->UninstallLog->GetLines());
    }
}

TEST_F(WizardCopyTest, AbbrechenOnAnErrorBoxEndsTheRun) {
    std::string script = KasseScript();
    script.insert(script.find("Kasse.exe=\r\n"), "Prog.ex_@1=\r\n");
    machine->PutFile("C:\\CD\\Prog.ex_", "kaputt");
    Box(MsgKind::Error, "Probleme beim Entpacken der Datei Prog.ex_!", ui::mbOK | ui::mbCancel,
        ui::mbCancel);
    RunToCopyPage(script);
    EXPECT_FALSE(machine->Files().FileExists(target + "Kasse.exe"));
    EXPECT_FALSE(machine->Files().FileExists(target + "Prog.exe"));
    EXPECT_EQ(ShownResult(), "MsgKopierenFehler");
    EXPECT_TRUE(machine->Files().FileExists("C:\\WINDOWS\\QUIBUninstall.exe"));
}

TEST_F(WizardCopyTest, SourceThatVanishesWhileBeingInstalled) {
    std::string script = KasseScript();
    script.insert(script.find("Kasse.exe=\r\n"), "Prog.exe=\r\n");
    machine->PutFile("C:\\CD\\Prog.exe", "p");
    backend.OnProcessMessages = [&] {
        if (form && form->LblQuellDatei.Caption == "C:\\CD\\Prog.exe")
            machine->Files().RemoveFile("C:\\CD\\Prog.exe");
    };
    Box(MsgKind::Error,
        "Die Datei Prog.exe konnte nicht kopiert werden!\r\n\r\nThe system cannot find the "
        "file specified.",
        ui::mbOK | ui::mbCancel, ui::mbOK);
    RunToCopyPage(script);
    EXPECT_FALSE(machine->Files().FileExists(target + "Prog.exe"));
    EXPECT_TRUE(machine->Files().FileExists(target + "Kasse.exe"));
}

TEST_F(WizardCopyTest, TargetFolderThatCannotBeCreatedFailsItsFiles) {
    std::string script = KasseScript();
    script.insert(script.find("Kasse.exe=\r\n"), "Prog.exe=Q:\\Nirgends\r\nAuch.exe=@@UNBEKANNT@@\r\n");
    machine->PutFile("C:\\CD\\Prog.exe", "p");
    machine->PutFile("C:\\CD\\Auch.exe", "a");
    Box(MsgKind::Error,
        "Die Datei Prog.exe konnte nicht kopiert werden!\r\n\r\nThe system cannot find the "
        "path specified.",
        ui::mbOK | ui::mbCancel, ui::mbOK);
    // Without uninstall support: with it, a file outside the target folder refuses the script
    // before anything is made.
    RunToCopyPage(script, {"/N"});
    EXPECT_EQ(ShownResult(), "MsgKopierenFehler");
    EXPECT_TRUE(machine->Files().FileExists(target + "Kasse.exe"));
    // An unknown placeholder is removed: the empty folder means the target folder.
    EXPECT_TRUE(machine->Files().FileExists(target + "Auch.exe"));
}

TEST_F(WizardCopyTest, TestModeWritesNothingButAsksAsUsual) {
    machine->PutFile(target + "Kasse.exe", "alt");
    machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
    Noon({target + "Kasse.exe", "C:\\CD\\Kasse.exe"});
    Box(MsgKind::Confirmation,
        OverwriteText(target + "Kasse.exe", "C:\\CD\\Kasse.exe", NoonText, NoonText), AskButtons,
        ui::mbYes);
    RunToCopyPage(KasseScript(), {"/TEST"});
    EXPECT_EQ(machine->GetFile(target + "Kasse.exe"), "alt");
    EXPECT_FALSE(machine->Files().FileExists(target + "QUIBUninstall.exe"));
    EXPECT_FALSE(machine->Files().FileExists("C:\\WINDOWS\\QUIBUninstall.exe"));
    EXPECT_TRUE(LogSection("Dateien").empty());
    EXPECT_EQ(ShownResult(), "MsgKopierenErfolg");
    // One second per installed file (the program and the uninstaller), then the closing pause.
    EXPECT_EQ(machine->Sleeps(), (std::vector<unsigned>{1000, 1000, 1000}));
}

TEST_F(WizardCopyTest, PackedUninstallerIsUnpackedUnderExe) {
    std::string script = KasseScript();
    script.replace(script.find("Uninstaller=QUIBUninstall.exe"), 29, "Uninstaller=Entferner.zip");
    machine->PutFile("C:\\CD\\Entferner.zip", Packed("MZ entferner"));
    RunToCopyPage(script);
    EXPECT_EQ(machine->GetFile(target + "Entferner.exe"), "MZ entferner");
    EXPECT_EQ(machine->GetFile("C:\\WINDOWS\\QUIBUninstall.exe"), "MZ entferner");
    EXPECT_EQ(UninstallLogPath, target + "Entferner.ini");
    EXPECT_EQ(LogSection("Dateien"), std::vector<std::string>{target + "Kasse.exe=0"});
}

TEST_F(WizardCopyTest, InstallRoutinesDirectly) {
    Start(KasseScript());
    machine->PutFile("C:\\Q\\a.txt", "a");
    form->LblQuellDatei.Caption = "vorher";
    ui::MsgButton answer = ui::mbNo;
    // A missing source: -1, nothing shown, the answer unchanged.
    EXPECT_EQ(-1, form->InstallPlainFile("C:\\Q\\fehlt.txt", "C:\\Z\\", answer));
    EXPECT_EQ(form->LblQuellDatei.Caption, "vorher");
    EXPECT_EQ(answer, ui::mbNo);
    // A new target after Nein: installed, the answer becomes Ja (the folder must exist).
    machine->Files().CreateFolder("C:\\Z");
    EXPECT_EQ(0, form->InstallPlainFile("C:\\Q\\a.txt", "C:\\Z\\", answer));
    EXPECT_EQ(answer, ui::mbYes);
    // Alles and an existing target: replaced without a question.
    answer = ui::mbAll;
    EXPECT_EQ(1, form->InstallPlainFile("C:\\Q\\a.txt", "C:\\Z\\", answer));
    EXPECT_EQ(answer, ui::mbAll);
    // A packed source without a given name loses its underscores.
    machine->PutFile("C:\\Q\\b.dat__", Packed("b"));
    EXPECT_EQ(0, form->InstallPackedFile("C:\\Q\\b.dat__", "C:\\Z\\", answer));
    EXPECT_EQ(machine->GetFile("C:\\Z\\b.dat"), "b");
}

// ------------------------------------------------------------------ unpacking

class UnpackTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scoped{*machine};
    UnpackStatus Unpack(const std::string& packed) {
        machine->PutFile("C:\\p_", packed);
        return UnpackZlibFile("C:\\p_", "C:\\out");
    }
};

TEST_F(UnpackTest, StreamBoundaries) {
    for (size_t size : {0u, 1u, 4095u, 4096u, 4097u, 8192u, 65536u * 3 + 17}) {
        SCOPED_TRACE(size);
        const std::string data = Content(size, static_cast<unsigned>(size));
        ASSERT_EQ(UnpackStatus::Ok, Unpack(Packed(data)));
        EXPECT_TRUE(machine->GetFile("C:\\out") == data);
    }
    // Bytes after the stream's end are not part of the file.
    ASSERT_EQ(UnpackStatus::Ok, Unpack(Packed("inhalt") + "Anhang"));
    EXPECT_EQ(machine->GetFile("C:\\out"), "inhalt");
    // Stored blocks (level 0) inflate as well.
    ASSERT_EQ(UnpackStatus::Ok, Unpack(Packed(Content(70000, 3), 0)));
    EXPECT_TRUE(machine->GetFile("C:\\out") == Content(70000, 3));
}

TEST_F(UnpackTest, BadStreamsFailAndLeaveNothing) {
    const std::string good = Packed(Content(100000, 9));
    std::string badChecksum = good;
    badChecksum.back() ^= 1;
    const struct {
        const char* name;
        std::string packed;
        UnpackStatus status;
    } cases[] = {
        {"empty", "", UnpackStatus::Truncated},
        {"header only", good.substr(0, 2), UnpackStatus::Truncated},
        {"cut in the middle", good.substr(0, good.size() / 2), UnpackStatus::Truncated},
        {"checksum missing", good.substr(0, good.size() - 4), UnpackStatus::Truncated},
        {"checksum wrong", badChecksum, UnpackStatus::Damaged},
        {"gzip, not zlib", std::string("\x1f‹\x08\x00", 4) + good, UnpackStatus::Damaged},
        {"preset dictionary", std::string("\x78»\0\0\0\0", 6), UnpackStatus::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        machine->PutFile("C:\\out", "alt");
        EXPECT_EQ(c.status, Unpack(c.packed));
        EXPECT_EQ(machine->GetFile("C:\\out"), "alt");
        EXPECT_FALSE(machine->Files().FileExists(InstallTempName("C:\\out")));
    }
    EXPECT_EQ(UnpackStatus::SourceMissing, UnpackZlibFile("C:\\fehlt_", "C:\\out"));
    machine->PutFile("C:\\p_", good);
    EXPECT_EQ(UnpackStatus::TargetFailed, UnpackZlibFile("C:\\p_", "C:\\Fehlt\\out"));
}

}  // namespace

namespace {

// A target that fails at a deep level takes back the levels the attempt made, and only those.
TEST_F(WizardCopyTest, FailedFolderLeavesNothingBehind) {
    machine->Files().CreateFolder("C:\\Alt");
    Start(KasseScript());
    Paint();
    // A name longer than a folder's name may be fails three levels down.
    const std::string deep = "C:\\Alt\\Neu\\Tiefer\\" + std::string(300, 'x') + "\\Kasse";
    form->EditInstallDir.Text = deep;
    Box(MsgKind::Error,
        "Das Installationsverzeichnis \"" + deep + "\\\" kann nicht erstellt "
        "werden. Die Installation wird deshalb abgebrochen.",
        ui::mbOK, ui::mbOK);
    Weiter();
    EXPECT_EQ(WizardStep, 0);
    EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Alt\\Neu"));
    EXPECT_TRUE(machine->Files().DirectoryExists("C:\\Alt"));

    // The same for a file's folder in the copy step; a level that holds something stays.
    form->EditInstallDir.Text = "C:\\Programme\\Kasse";
    std::string script = KasseScript();
    ResetRunState();
    FreshMachine();
    script.insert(script.find("Kasse.exe=\r\n"), "Prog.exe=@@INSTDIR@@Daten\\Neu\\A|B\r\n");
    machine->PutFile("C:\\CD\\Prog.exe", "p");
    Box(MsgKind::Error,
        "Die Datei Prog.exe konnte nicht kopiert werden!\r\n\r\n" +
            platform::sim::SystemMessage(platform::ERR_INVALID_NAME),
        ui::mbOK | ui::mbCancel, ui::mbOK);
    // Without uninstall support: with it, the name refuses the script before anything is made.
    RunToCopyPage(script, {"/N"});
    EXPECT_FALSE(machine->Files().DirectoryExists(target + "Daten"));
    EXPECT_TRUE(machine->Files().FileExists(target + "Kasse.exe"));
}

}  // namespace
