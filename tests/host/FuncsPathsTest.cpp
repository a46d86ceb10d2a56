// Path helpers and the folders of the machine, against the simulated machine.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "funcs/PathRules.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "platform/sim/SimMachine.h"

using platform::KeyOpen;
using platform::PlatformError;
using platform::RegType;
using platform::RootKey;

namespace {

// Checks the rules for path names, the helper that ends a folder in a backslash, and the functions
// that look up Windows folders. The path rules and the helper run on plain text. The folder tests
// first change the simulated machine and then call functions that take no machine argument,
// reaching it through the scope object in the fixture. The functions that read the registry are
// listed in one table, so the same missing, unreadable or wrongly typed value is tried on each of
// them.
const char* const CurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
const char* const ShellFolders =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Googletest builds a new fixture object for each test, so changes to the registry or folders do
// not carry over to the next one. The scope refers to the machine: it must be declared after it,
// so that it is constructed later and destroyed earlier.
class FuncsPathsTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scope{*machine};

    platform::sim::SimRegistry& Reg() { return machine->Reg(); }

    // Removes a key with everything below it.
    void DeleteTree(const std::string& path) {
        // Subkeys go before their parent, and the key opened here is released at the end of the
        // block, before its own path is deleted. A failed assertion leaves only the current call,
        // so the loop of the caller still goes on with the next subkey.
        if (auto key = Reg().OpenKey(RootKey::LocalMachine, path, KeyOpen::ReadOnly)) {
            for (const std::string& sub : key->SubKeyNames()) DeleteTree(path + "\\" + sub);
        }
        ASSERT_TRUE(Reg().DeleteKey(RootKey::LocalMachine, path)) << path;
    }
};

// The path rule of the wizard, the bundle and setup-pack: a name Windows takes for a device is no
// name of a file or folder, in any case and with any extension. The uninstaller's rule lets such a
// name pass: Windows 11 makes "aux.dll", and an earlier wizard may have installed one.
TEST(PathRules, DeviceNamesAreMadeByNoInstall) {
    // Only the part before the first dot counts, without blanks at its end: "NUL .txt" is NUL,
    // while ".con" has nothing before the dot. COM and LPT need exactly one digit, so "COM10"
    // passes. Superscript digits count too. In UTF-8 they share their first byte with the acute
    // accent of "LPT´", so a check must look at both bytes.
    const struct {
        const char* name;
        bool device;
    } cases[] = {
        {"CON", true},          {"con", true},         {"Nul.txt", true},
        {"NUL .txt", true},     {"aux.tar.gz", true},  {"PRN", true},
        {"COM1.dll", true},     {"com9", true},        {"COM0", true},
        {"LPT1", true},         {"lpt¹.txt", true}, {"COM³", true},
        {"CONIN$", true},       {"conout$.log", true}, {"CON ", true},
        {"CONSOLE", false},     {"NULL.txt", false},   {"COM10", false},
        {"COM", false},         {"LPT´", false},    {"xCON", false},
        {"Aux-Datei.txt", false}, {".con", false},     {"Kasse.exe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pathrules::IsDeviceName(c.name), c.device);
        const std::string path = std::string("C:\\Kasse\\") + c.name + "\\a.txt";
        // Separates a blank at the end of a name from one inside it. "CON " makes the path
        // unclean, whereas "NUL .txt" stays clean and is refused only as a device.
        const bool blankEnd = std::string(c.name).back() == ' ';
        // The expected value leaves the device column out on purpose: "C:\Kasse\CON\a.txt" is
        // clean, yet not makeable.
        EXPECT_EQ(pathrules::IsCleanPath(path), !blankEnd);
        EXPECT_EQ(pathrules::IsMakeablePath(path), !c.device && !blankEnd);
        // The same name as the last part of the path; the line above has it as a folder in the
        // middle. Both positions must be checked.
        EXPECT_EQ(pathrules::IsMakeablePath(std::string("C:\\Kasse\\") + c.name), !c.device && !blankEnd);
    }
}

// Appends a backslash unless the text is empty or already ends in one. A slash does not count, so
// "C:/Programme/" becomes "C:/Programme/\", and two backslashes at the end stay two. Empty text
// must stay empty because the folder readers use it for an unknown folder; a lone backslash would
// name the root of the current drive.
TEST(FuncsAddBackslash, LooksOnlyAtTheLastCharacter) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"C:", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:\\Programme", "C:\\Programme\\"},
        {"C:\\Programme\\", "C:\\Programme\\"},
        {"C:\\Programme\\\\", "C:\\Programme\\\\"},
        {"C:/Programme/", "C:/Programme/\\"},
        {"\\", "\\"},
        {"a b ", "a b \\"},
        {"C:\\Grüße", "C:\\Grüße\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, AddBackslash(c.in)) << '"' << c.in << '"';
}

TEST_F(FuncsPathsTest, WindowsAndSystemFolderEndInOneBackslash) {
    const struct {
        const char* system;
        const char* expected;
    } cases[] = {
        {"C:\\WINDOWS", "C:\\WINDOWS\\"},
        {"C:", "C:\\"},
        {"C:\\", "C:\\"},
        {"D:\\WINNT\\system32", "D:\\WINNT\\system32\\"},
    };
    // Both folders get the same path, so one expected text serves both functions. The drive root
    // "C:\" already ends in a backslash and must not gain a second.
    for (const auto& c : cases) {
        machine->SetWindowsDirectory(c.system);
        machine->SetSystemDirectory(c.system);
        EXPECT_EQ(c.expected, GetWindowsDir()) << c.system;
        EXPECT_EQ(c.expected, GetSystemDir()) << c.system;
    }
}

TEST_F(FuncsPathsTest, WindowsAndSystemFolderOfTheDefaultMachine) {
    EXPECT_EQ("C:\\WINDOWS\\", GetWindowsDir());
    EXPECT_EQ("C:\\WINDOWS\\system32\\", GetSystemDir());
}

// Ties a registry value to the function that reads it. Tests write under the name and read through
// the pointer, so a wrong pair would change one value and look at another.
struct RegistryReader {
    const char* valueName;
    std::string (*read)();
};

const RegistryReader RegistryReaders[] = {
    {"ProgramFilesDir", GetProgramFilesDir}, {"CommonFilesDir", GetCommonFilesDir},
    {"ConfigPath", GetConfigPath},           {"DevicePath", GetDevicePath},
    {"MediaPath", GetMediaPath},
};

TEST_F(FuncsPathsTest, RegistryReadersTakeTheStoredTextWithOneBackslash) {
    const struct {
        RegType type;
        const char* stored;
        const char* expected;
    } cases[] = {
        {RegType::String, "E:\\Apps", "E:\\Apps\\"},
        {RegType::String, "E:\\Apps\\", "E:\\Apps\\"},
        {RegType::String, "", ""},
        // Expandable text is used as stored.
        {RegType::ExpandString, "%SystemRoot%\\inf", "%SystemRoot%\\inf\\"},
    };
    for (const RegistryReader& reader : RegistryReaders) {
        for (const auto& c : cases) {
            // Replaces the value of the previous case, so the order of the cases does not matter.
            // An empty value gives empty text, not a lone backslash.
            Reg().Set(RootKey::LocalMachine, CurrentVersion, reader.valueName, c.type, c.stored);
            EXPECT_EQ(c.expected, reader.read()) << reader.valueName << " = " << c.stored;
        }
    }
}

TEST_F(FuncsPathsTest, RegistryReadersOfTheDefaultMachine) {
    EXPECT_EQ("C:\\Programme\\", GetProgramFilesDir());
    EXPECT_EQ("C:\\Programme\\Gemeinsame Dateien\\", GetCommonFilesDir());
    EXPECT_EQ("C:\\WINDOWS\\Config\\", GetConfigPath());
    EXPECT_EQ("C:\\WINDOWS\\inf\\", GetDevicePath());
    EXPECT_EQ("C:\\WINDOWS\\Media\\", GetMediaPath());
}

TEST_F(FuncsPathsTest, RegistryReaderWithoutItsValueIsEmpty) {
    for (const RegistryReader& reader : RegistryReaders) {
        // Opened anew for each reader and asserted before use, since the next line goes through
        // the handle. The deletions add up: at the last reader all five values are gone.
        auto key = Reg().OpenKey(RootKey::LocalMachine, CurrentVersion, KeyOpen::Existing);
        ASSERT_TRUE(key);
        key->DeleteValue(reader.valueName);
        EXPECT_EQ("", reader.read()) << reader.valueName;
    }
}

TEST_F(FuncsPathsTest, RegistryReadersWithoutTheKeyAreEmpty) {
    // The Shell Folders key lies below this one, so the whole tree has to go, not just a single
    // key.
    DeleteTree(CurrentVersion);
    for (const RegistryReader& reader : RegistryReaders)
        EXPECT_EQ("", reader.read()) << reader.valueName;
    // Reading must not bring the key back.
    EXPECT_FALSE(Reg().KeyExists(RootKey::LocalMachine, CurrentVersion));
}

// A refused read counts as an unknown folder, just like a missing key or value, and raises no
// error.
TEST_F(FuncsPathsTest, RegistryReadersOfAnUnreadableKeyAreEmpty) {
    Reg().DenyRead(RootKey::LocalMachine, CurrentVersion);
    for (const RegistryReader& reader : RegistryReaders)
        EXPECT_EQ("", reader.read()) << reader.valueName;
}

// A value of the wrong type is the one failure that is not turned into empty text. The error has
// to name the value, which is why it is caught and its message examined.
TEST_F(FuncsPathsTest, RegistryReaderLetsTheInvalidTypeErrorPass) {
    for (const RegistryReader& reader : RegistryReaders) {
        Reg().SetDWord(RootKey::LocalMachine, CurrentVersion, reader.valueName, 1);
        try {
            reader.read();
            ADD_FAILURE() << reader.valueName << ": no error";
        } catch (const PlatformError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(reader.valueName));
        }
    }
}

// An id without an all-users folder gives empty text instead of an error, and so do 0 and a
// negative id.
TEST_F(FuncsPathsTest, CommonShellFoldersOfTheDefaultMachine) {
    const struct {
        int csidl;
        const char* expected;
    } cases[] = {
        {2, "C:\\Dokumente und Einstellungen\\All Users\\Startmenü\\Programme\\"},
        {6, "C:\\Dokumente und Einstellungen\\All Users\\Favoriten\\"},
        {7, "C:\\Dokumente und Einstellungen\\All Users\\Startmenü\\Programme\\Autostart\\"},
        {11, "C:\\Dokumente und Einstellungen\\All Users\\Startmenü\\"},
        {16, "C:\\Dokumente und Einstellungen\\All Users\\Desktop\\"},
        {9, ""},  // send-to has no all-users folder
        {0, ""},
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, GetCommonShellFolder(c.csidl)) << c.csidl;
}

TEST_F(FuncsPathsTest, CommonShellFolderReadsItsValue) {
    const struct {
        int csidl;
        const char* valueName;
    } rows[] = {
        {2, "Common Programs"}, {6, "Common Favorites"}, {7, "Common Startup"},
        {11, "Common Startmenu"}, {16, "Common Desktop"},
    };
    // Id 11 falls back to this second name. Were it left in place, the last check of that row
    // would find the default start menu instead of empty text.
    Reg().OpenKey(RootKey::LocalMachine, ShellFolders, KeyOpen::Existing)
        ->DeleteValue("Common Start Menu");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.valueName);
        Reg().SetString(RootKey::LocalMachine, ShellFolders, row.valueName, "X:\\Alle");
        EXPECT_EQ("X:\\Alle\\", GetCommonShellFolder(row.csidl));
        Reg().SetString(RootKey::LocalMachine, ShellFolders, row.valueName, "X:\\Alle\\");
        EXPECT_EQ("X:\\Alle\\", GetCommonShellFolder(row.csidl));
        Reg().SetString(RootKey::LocalMachine, ShellFolders, row.valueName, "");
        EXPECT_EQ("", GetCommonShellFolder(row.csidl));
        // Here a number instead of text gives an empty folder, unlike the readers of the
        // CurrentVersion key, which throw in that case.
        Reg().SetDWord(RootKey::LocalMachine, ShellFolders, row.valueName, 7);
        EXPECT_EQ("", GetCommonShellFolder(row.csidl));
        Reg().OpenKey(RootKey::LocalMachine, ShellFolders, KeyOpen::Existing)
            ->DeleteValue(row.valueName);
        EXPECT_EQ("", GetCommonShellFolder(row.csidl));
    }
}

TEST_F(FuncsPathsTest, CommonStartMenuFallsBackToTheNameWindowsWrites) {
    // The handle stays open while the folder is looked up, and each change made through it has to
    // show in the very next call. Nothing may be remembered between calls.
    auto key = Reg().OpenKey(RootKey::LocalMachine, ShellFolders, KeyOpen::Existing);
    key->DeleteValue("Common Startmenu");
    key->WriteString("Common Start Menu", "X:\\Alle\\Startmenü");
    EXPECT_EQ("X:\\Alle\\Startmenü\\", GetCommonShellFolder(platform::CSIDL_STARTMENU));
    EXPECT_EQ("X:\\Alle\\Startmenü\\Kasse", ExpandPlaceholders("@@STARTMENUA@@Kasse", ""));
    key->WriteString("Common Startmenu", "Y:\\Alt");  // the older spelling, where present, wins
    EXPECT_EQ("Y:\\Alt\\", GetCommonShellFolder(platform::CSIDL_STARTMENU));
    key->DeleteValue("Common Startmenu");
    key->DeleteValue("Common Start Menu");
    // With both names gone the folder is empty, so the token disappears and only the text behind
    // it remains.
    EXPECT_EQ("Kasse", ExpandPlaceholders("@@STARTMENUA@@Kasse", ""));
}

TEST_F(FuncsPathsTest, CommonShellFolderOfAMissingOrUnreadableKeyIsEmpty) {
    Reg().DenyRead(RootKey::LocalMachine, ShellFolders);
    EXPECT_EQ("", GetCommonShellFolder(platform::CSIDL_STARTMENU));
    Reg().DenyRead(RootKey::LocalMachine, ShellFolders, false);
    // With the denial lifted the folder is back, which proves that the empty result above came
    // from the denial and not from a missing value.
    EXPECT_NE("", GetCommonShellFolder(platform::CSIDL_STARTMENU));

    DeleteTree(ShellFolders);
    EXPECT_EQ("", GetCommonShellFolder(platform::CSIDL_STARTMENU));
    EXPECT_FALSE(Reg().KeyExists(RootKey::LocalMachine, ShellFolders));
}

// The text is an in-out parameter: success overwrites it with the folder and a closing backslash,
// failure leaves it as it was. No result reports the failure, so a caller has to preset the text.
TEST_F(FuncsPathsTest, SpecialFolderSetsTheTextOnlyOnSuccess) {
    std::string text = "unchanged";
    GetSpecialFolder(platform::CSIDL_DESKTOPDIRECTORY, text);
    EXPECT_EQ("C:\\Dokumente und Einstellungen\\Benutzer\\Desktop\\", text);

    machine->SetSpecialFolder(platform::CSIDL_SENDTO, std::string("D:\\SendTo"));
    GetSpecialFolder(platform::CSIDL_SENDTO, text);
    EXPECT_EQ("D:\\SendTo\\", text);

    machine->SetSpecialFolder(platform::CSIDL_SENDTO, std::string("D:\\"));
    GetSpecialFolder(platform::CSIDL_SENDTO, text);
    EXPECT_EQ("D:\\", text);

    machine->SetSpecialFolder(platform::CSIDL_SENDTO, std::nullopt);
    // Preset with its own token, the text still holds that token after a failed lookup. User
    // folder tokens in scripts are expected to stay in the same way.
    text = "@@SENDTO@@";
    GetSpecialFolder(platform::CSIDL_SENDTO, text);
    EXPECT_EQ("@@SENDTO@@", text);

    text = "kept";
    GetSpecialFolder(4711, text);  // an id the shell does not know
    EXPECT_EQ("kept", text);
}

}  // namespace
