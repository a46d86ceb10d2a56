// Folder placeholders in script values, against the simulated machine.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "platform/sim/SimMachine.h"

using platform::KeyOpen;
using platform::PlatformError;
using platform::RootKey;

namespace {

// Checks how a token between two pairs of @@ is replaced by a folder. The folder comes from the
// install folder passed in, from the global ProgramGroupDir, from the registry or from the shell,
// and the source decides what a failed lookup does. Registry and all-users tokens vanish, user
// shell tokens stay in the text, and a wrongly typed value below CurrentVersion throws. The tests
// change the simulated machine first and then expand a text, mostly through a fixture helper that
// supplies a fixed install folder.
const char* const CurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
const char* const ShellFolders =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const InstallDir = "C:\\Programme\\Demo\\";

class FuncsPlaceholdersTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scope{*machine};

    // ProgramGroupDir is a global and outlives the fixture, unlike the machine. Resetting before
    // and after each test keeps a group set in one test out of the next; the test that expects it
    // unset depends on this.
    void SetUp() override { ResetRunState(); }
    void TearDown() override { ResetRunState(); }

    platform::sim::SimRegistry& Reg() { return machine->Reg(); }
    std::string Expand(const std::string& text) { return ExpandPlaceholders(text, InstallDir); }
    // A failed deletion is reported here, because a value left behind would otherwise show up only
    // as an unexpected folder later. The assertion ends this helper, not the calling test.
    void DeleteValue(const char* path, const char* name) {
        auto key = Reg().OpenKey(RootKey::LocalMachine, path, KeyOpen::Existing);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->DeleteValue(name)) << name;
    }
};

TEST_F(FuncsPlaceholdersTest, EveryTokenOnTheDefaultMachine) {
    // Must be set before the table is built, because the row for the program group copies its
    // current value.
    ProgramGroupDir = "C:\\Dokumente und Einstellungen\\Benutzer\\Startmenü\\Programme\\Demo\\";
    const std::string user = "C:\\Dokumente und Einstellungen\\Benutzer\\";
    const std::string all = "C:\\Dokumente und Einstellungen\\All Users\\";
    const struct {
        const char* token;
        std::string folder;
    } cases[] = {
        {"@@INSTDIR@@", InstallDir},
        {"@@WINDIR@@", "C:\\WINDOWS\\"},
        {"@@SYSDIR@@", "C:\\WINDOWS\\system32\\"},
        {"@@PRGDIR@@", "C:\\Programme\\"},
        {"@@COMMON@@", "C:\\Programme\\Gemeinsame Dateien\\"},
        {"@@PRGGRP@@", ProgramGroupDir},
        {"@@AUTOSTART@@", user + "Startmenü\\Programme\\Autostart\\"},
        {"@@AUTOSTARTA@@", all + "Startmenü\\Programme\\Autostart\\"},
        {"@@STARTMENU@@", user + "Startmenü\\"},
        {"@@STARTMENUA@@", all + "Startmenü\\"},
        {"@@PROGRAMS@@", user + "Startmenü\\Programme\\"},
        {"@@PROGRAMSA@@", all + "Startmenü\\Programme\\"},
        {"@@FAVORITEN@@", user + "Favoriten\\"},
        {"@@FAVORITENA@@", all + "Favoriten\\"},
        {"@@DESKTOP@@", user + "Desktop\\"},
        {"@@DESKTOPA@@", all + "Desktop\\"},
        {"@@SENDTO@@", user + "SendTo\\"},
        {"@@CONFIG@@", "C:\\WINDOWS\\Config\\"},
        {"@@DEVICES@@", "C:\\WINDOWS\\inf\\"},
        {"@@MEDIA@@", "C:\\WINDOWS\\Media\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.folder, Expand(c.token)) << c.token;
        // Folders end in a backslash, so a script writes the rest directly behind the token:
        // "@@WINDIR@@Demo\Daten" gives "C:\WINDOWS\Demo\Daten".
        EXPECT_EQ(c.folder + "Demo\\Daten", Expand(std::string(c.token) + "Demo\\Daten")) << c.token;
    }
}

// A token needs a closing pair that starts behind the opening one. In "@@@" only one character is
// left after the opening pair, and "a@b@@c" has a single pair, so both come back unchanged.
TEST_F(FuncsPlaceholdersTest, TextsWithoutACompleteToken) {
    const char* cases[] = {
        "", "C:\\Programme\\Demo", "@@", "C:\\@@PRGDIR", "PRGDIR@@\\x", "@@@", "a@b@@c",
    };
    for (const char* text : cases) EXPECT_EQ(text, Expand(text)) << '"' << text << '"';
}

// One pass replaces one token, and the inserted folder is not searched again. The name is compared
// without regard to case, and an unknown name is replaced by nothing. That removal uses up the
// pass: "@@UNBEKANNT@@@@WINDIR@@" leaves "@@WINDIR@@". "@@@@rest" holds an empty, thus unknown,
// name. The first closing pair ends the token, so the last character of "@@PRGDIR@@@" is kept as
// text.
TEST_F(FuncsPlaceholdersTest, OnlyTheFirstTokenIsReplacedInPlace) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"@@WINDIR@@@@SYSDIR@@", "C:\\WINDOWS\\@@SYSDIR@@"},
        {"@@WINDIR@@x;@@SYSDIR@@y", "C:\\WINDOWS\\x;@@SYSDIR@@y"},
        {"\"@@PRGDIR@@Demo\\demo.exe\" /s", "\"C:\\Programme\\Demo\\demo.exe\" /s"},
        {"vorn @@windir@@ hinten", "vorn C:\\WINDOWS\\ hinten"},
        {"c:\\x\\@@prgdir@@y", "c:\\x\\C:\\Programme\\y"},  // the rest keeps its case
        {"@@Instdir@@Bin", "C:\\Programme\\Demo\\Bin"},
        {"@@wInDiR@@ä", "C:\\WINDOWS\\ä"},
        {"@@UNBEKANNT@@Demo", "Demo"},
        {"a@@PRG DIR@@b", "ab"},
        {"@@@@rest", "rest"},
        {"@@UNBEKANNT@@@@WINDIR@@", "@@WINDIR@@"},
        {"@@PRGDIR@@@", "C:\\Programme\\@"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, Expand(c.text)) << c.text;
}

TEST_F(FuncsPlaceholdersTest, InstallFolderAndProgramGroupAreInsertedUnchanged) {
    EXPECT_EQ("D:\\Demoprog", ExpandPlaceholders("@@INSTDIR@@", "D:\\Demoprog"));
    // No backslash is added to the install folder, so the name runs straight on. A caller has to
    // pass the folder with its closing backslash, as InstallDir does.
    EXPECT_EQ("D:\\Demoprogx.exe", ExpandPlaceholders("@@INSTDIR@@x.exe", "D:\\Demoprog"));
    EXPECT_EQ("x.exe", ExpandPlaceholders("@@INSTDIR@@x.exe", ""));
    // Not yet set by the script: the token is removed.
    EXPECT_EQ("Demo.lnk", Expand("@@PRGGRP@@Demo.lnk"));
    ProgramGroupDir = "C:\\Gruppe";
    EXPECT_EQ("C:\\GruppeDemo.lnk", Expand("@@PRGGRP@@Demo.lnk"));
}

TEST_F(FuncsPlaceholdersTest, RegistryTokensVanishWhenTheFolderIsUnknown) {
    const struct {
        const char* token;
        const char* valueName;
    } rows[] = {
        {"@@PRGDIR@@", "ProgramFilesDir"}, {"@@COMMON@@", "CommonFilesDir"},
        {"@@CONFIG@@", "ConfigPath"},      {"@@DEVICES@@", "DevicePath"},
        {"@@MEDIA@@", "MediaPath"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.token);
        const std::string text = std::string("X\\") + row.token + "Demo";
        Reg().SetString(RootKey::LocalMachine, CurrentVersion, row.valueName, "");
        EXPECT_EQ("X\\Demo", Expand(text));
        // Variables are not expanded; the stored text only gains its backslash.
        Reg().SetString(RootKey::LocalMachine, CurrentVersion, row.valueName, "%Ziel%");
        EXPECT_EQ("X\\%Ziel%\\Demo", Expand(text));
        DeleteValue(CurrentVersion, row.valueName);
        EXPECT_EQ("X\\Demo", Expand(text));
        Reg().DenyRead(RootKey::LocalMachine, CurrentVersion);
        EXPECT_EQ("X\\Demo", Expand(text));
        // The denial has to end before the type check: an unreadable key gives an empty folder,
        // and the wrong type would never be noticed. It would also spoil the following rows, which
        // read from the same key.
        Reg().DenyRead(RootKey::LocalMachine, CurrentVersion, false);
        Reg().SetDWord(RootKey::LocalMachine, CurrentVersion, row.valueName, 0);
        // The error of the registry reader passes through the expansion, so a caller must be ready
        // to catch it.
        EXPECT_THROW(Expand(text), PlatformError);
    }
}

TEST_F(FuncsPlaceholdersTest, AllUsersTokensVanishOnAnyFailure) {
    const struct {
        const char* token;
        const char* valueName;
    } rows[] = {
        {"@@AUTOSTARTA@@", "Common Startup"},  {"@@STARTMENUA@@", "Common Startmenu"},
        {"@@PROGRAMSA@@", "Common Programs"},  {"@@FAVORITENA@@", "Common Favorites"},
        {"@@DESKTOPA@@", "Common Desktop"},
    };
    DeleteValue(ShellFolders, "Common Start Menu");  // no fallback for the start menu here
    for (const auto& row : rows) {
        SCOPED_TRACE(row.token);
        const std::string text = std::string(row.token) + "Demo";
        // A wrong type makes the token vanish here, whereas the tokens read from CurrentVersion
        // throw.
        Reg().SetDWord(RootKey::LocalMachine, ShellFolders, row.valueName, 1);
        EXPECT_EQ("Demo", Expand(text));
        DeleteValue(ShellFolders, row.valueName);
        EXPECT_EQ("Demo", Expand(text));
        // Puts a usable value back before reading is denied, so that the empty result after the
        // denial can have no other cause.
        Reg().SetString(RootKey::LocalMachine, ShellFolders, row.valueName, "Q:\\Alle");
        EXPECT_EQ("Q:\\Alle\\Demo", Expand(text));
        Reg().DenyRead(RootKey::LocalMachine, ShellFolders);
        EXPECT_EQ("Demo", Expand(text));
        // Lifted again for the next row, whose folder is expected to be readable.
        Reg().DenyRead(RootKey::LocalMachine, ShellFolders, false);
    }
}

// The whole text comes back exactly as written, including the case of the name. In the last row
// the failed first token also ends the work: "@@WINDIR@@" behind it is not replaced, although that
// folder is known.
TEST_F(FuncsPlaceholdersTest, UserShellTokensStayWhenTheShellGivesNoFolder) {
    const struct {
        const char* text;
        int csidl;
    } rows[] = {
        {"@@AUTOSTART@@Demo.lnk", platform::CSIDL_STARTUP},
        {"@@STARTMENU@@Demo.lnk", platform::CSIDL_STARTMENU},
        {"@@programs@@Demo.lnk", platform::CSIDL_PROGRAMS},
        {"x@@Favoriten@@Demo.url", platform::CSIDL_FAVORITES},
        {"@@DESKTOP@@Demo.lnk", platform::CSIDL_DESKTOPDIRECTORY},
        {"@@SENDTO@@Demo.lnk @@WINDIR@@", platform::CSIDL_SENDTO},
    };
    for (const auto& row : rows) {
        machine->SetSpecialFolder(row.csidl, std::nullopt);
        EXPECT_EQ(row.text, Expand(row.text));
    }
}

}  // namespace
