// The simulated machine as a whole: its default set-up, settings, records and virtual clock.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/sim/SimMachine.h"

namespace fs = std::filesystem;
using platform::RootKey;
using platform::sim::SimMachine;

namespace {

// Looks at the machine object as a whole, mostly through the System, Shell, Files and Reg
// interfaces that code under test would use. Setters on the machine change what those interfaces
// report, and calls such as Sleep and OpenDocument leave records that can be read back from the
// machine. There is no shared fixture, so each test creates its own machine and none sees the
// settings of another. A default machine comes with German folders and registry values, while one
// built on a given host folder starts without them.
TEST(SimMachineTest, DefaultMachineIsAGermanWindowsXp) {
    auto machine = SimMachine::CreateDefault();
    const std::string current = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    // The whole subtree is dumped once and each expected line is searched in it, so neither the
    // order nor additional values matter.
    const std::string dump = machine->Reg().Dump(RootKey::LocalMachine, current);
    // The dump writes the root as the prefix HKLM, whereas calls name it by RootKey.
    const std::string key = "HKLM\\" + current;
    const std::string all = "C:\\Dokumente und Einstellungen\\All Users\\";
    for (const std::string& line : {
             key + "\\ProgramFilesDir = REG_SZ \"C:\\Programme\"",
             key + "\\CommonFilesDir = REG_SZ \"C:\\Programme\\Gemeinsame Dateien\"",
             key + "\\MediaPath = REG_EXPAND_SZ \"C:\\WINDOWS\\Media\"",
             key + "\\DevicePath = REG_EXPAND_SZ \"C:\\WINDOWS\\inf\"",
             key + "\\ConfigPath = REG_SZ \"C:\\WINDOWS\\Config\"",
             key + "\\Explorer\\Shell Folders\\Common Programs = REG_SZ \"" + all + "Startmenü\\Programme\"",
             key + "\\Explorer\\Shell Folders\\Common Favorites = REG_SZ \"" + all + "Favoriten\"",
             key + "\\Explorer\\Shell Folders\\Common Startup = REG_SZ \"" + all + "Startmenü\\Programme\\Autostart\"",
             key + "\\Explorer\\Shell Folders\\Common Start Menu = REG_SZ \"" + all + "Startmenü\"",
             key + "\\Explorer\\Shell Folders\\Common Desktop = REG_SZ \"" + all + "Desktop\"",
         })
        EXPECT_NE(dump.find(line + "\n"), std::string::npos) << line;

    auto& system = machine->System();
    EXPECT_EQ("C:\\WINDOWS", system.WindowsDirectory());
    EXPECT_EQ("C:\\WINDOWS\\system32", system.SystemDirectory());
    EXPECT_EQ(platform::OsFamily::WindowsNT, system.Family());

    const std::string user = "C:\\Dokumente und Einstellungen\\Benutzer\\";
    struct Folder {
        int csidl;
        std::string path;
    } folders[] = {
        {2, user + "Startmenü\\Programme"}, {6, user + "Favoriten"},
        {7, user + "Startmenü\\Programme\\Autostart"}, {9, user + "SendTo"},
        {11, user + "Startmenü"}, {16, user + "Desktop"},
    };
    for (const auto& f : folders) {
        // Declared inside the loop, so a lookup that leaves it untouched is compared as an empty
        // string and not as the previous folder.
        std::string path;
        EXPECT_TRUE(machine->Shell().SpecialFolderPath(f.csidl, path)) << f.csidl;
        EXPECT_EQ(f.path, path);
        EXPECT_TRUE(machine->Files().DirectoryExists(path)) << path;
    }
    for (const char* folder : {"C:\\WINDOWS\\system32", "C:\\Programme\\Gemeinsame Dateien"})
        EXPECT_TRUE(machine->Files().DirectoryExists(folder)) << folder;
    // The registry values alone would not prove that the shared start menu exists on the disk.
    EXPECT_TRUE(machine->Files().DirectoryExists(all + "Startmenü\\Programme"));
}

TEST(SimMachineTest, OnlyTheDefaultMachineRemovesItsFolder) {
    auto machine = SimMachine::CreateDefault();
    // A copy, because the name is still needed after the machine is gone.
    const std::string root = machine->HostRoot();
    EXPECT_TRUE(fs::is_directory(root + "/C/WINDOWS"));
    machine.reset();
    EXPECT_FALSE(fs::exists(root));

    // The process id keeps test runs that happen at the same time out of each other's folder.
    const fs::path own = fs::temp_directory_path() / ("simwin-own-" + std::to_string(::getpid()));
    fs::create_directories(own / "C");
    {
        SimMachine plain(own.string());
        plain.PutFile("C:\\a.txt", "x");
        // The registry has no SOFTWARE key here, because only CreateDefault fills it.
        EXPECT_FALSE(plain.Reg().KeyExists(RootKey::LocalMachine, "SOFTWARE"));
    }
    EXPECT_TRUE(fs::exists(own / "C" / "a.txt"));
    // The machine left the folder alone, so the test has to remove it. The check above is an
    // EXPECT, which lets this line run even if it fails.
    fs::remove_all(own);
}

TEST(SimMachineTest, SleepCostsVirtualTimeOnly) {
    auto machine = SimMachine::CreateDefault();
    machine->System().Sleep(1000);
    machine->System().Sleep(250);
    // Every call is recorded with its own duration, in call order.
    EXPECT_EQ((std::vector<unsigned>{1000, 250}), machine->Sleeps());
    // The clock starts at zero and advances by the sum, 1000 + 250.
    EXPECT_EQ(1250u, machine->ClockMs());
}

TEST(SimMachineTest, DateTimeTextIsGermanAndLeavesOutMidnight) {
    auto machine = SimMachine::CreateDefault();
    // The time is dropped only when hour, minute and second are all zero: two seconds past
    // midnight still gives "00:00:02". Day, month and the parts of the time are padded to two
    // digits.
    struct Case {
        platform::LocalTime time;
        const char* text;
    } cases[] = {
        {{2004, 3, 7, 9, 5, 2}, "07.03.2004 09:05:02"},
        {{1999, 12, 31, 23, 59, 58}, "31.12.1999 23:59:58"},
        {{2004, 3, 7, 0, 0, 0}, "07.03.2004"},
        {{2004, 3, 7, 0, 0, 2}, "07.03.2004 00:00:02"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, machine->System().DateTimeText(c.time));
}

TEST(SimMachineTest, SettingsAndRecords) {
    auto machine = SimMachine::CreateDefault();
    // A drive root keeps its trailing backslash and is handed back exactly as it was set.
    machine->SetWindowsDirectory("D:\\");
    machine->SetFamily(platform::OsFamily::Windows9x);
    machine->SetCommandLine("E:\\Setup.exe", {"/TEST", "-n"});
    EXPECT_EQ("D:\\", machine->System().WindowsDirectory());
    EXPECT_EQ(platform::OsFamily::Windows9x, machine->System().Family());
    EXPECT_EQ("E:\\Setup.exe", machine->System().ExecutablePath());
    EXPECT_EQ((std::vector<std::string>{"/TEST", "-n"}), machine->System().CommandLineArgs());

    // A marker to show that a failed lookup leaves the output parameter as it was.
    std::string path = "unchanged";
    // nullopt takes the folder away, which then fails just like the unknown number 0x7777 below.
    machine->SetSpecialFolder(platform::CSIDL_SENDTO, std::nullopt);
    EXPECT_FALSE(machine->Shell().SpecialFolderPath(platform::CSIDL_SENDTO, path));
    EXPECT_FALSE(machine->Shell().SpecialFolderPath(0x7777, path));
    EXPECT_EQ("unchanged", path);

    // 42 is the result as long as SetOpenResult has not been called. Nothing needs to exist under
    // the given path.
    EXPECT_EQ(42, machine->Shell().OpenDocument("C:\\a.exe", "/x", "C:\\"));
    machine->SetOpenResult(2);
    EXPECT_EQ(2, machine->Shell().OpenDocument("b.txt", "", ""));
    // Both calls are recorded, whatever result they returned. This is an ASSERT because the next
    // lines index into the list.
    ASSERT_EQ(2u, machine->Opened().size());
    EXPECT_EQ("C:\\a.exe", machine->Opened()[0].file);
    EXPECT_EQ("/x", machine->Opened()[0].params);
    EXPECT_EQ("C:\\", machine->Opened()[0].directory);

    EXPECT_TRUE(machine->Shell().CreateShellLink());
    machine->SetShellLinkAvailable(false);
    // Availability is looked up at each call, so the same machine that just delivered a link
    // object now returns an empty one.
    EXPECT_FALSE(machine->Shell().CreateShellLink());
}

TEST(SimMachineTest, FileVersionsComeFromTheTableIgnoringCase) {
    auto machine = SimMachine::CreateDefault();
    // No file is created under this path: the version depends on the table entry alone.
    machine->SetFileVersion("C:\\Programme\\Demo\\Demo.exe", platform::VersionInfo::Present, {1, 2, 3, 4});
    machine->SetFileVersion("C:\\bare.dll", platform::VersionInfo::NoFixedPart);
    platform::FileVersion v;
    EXPECT_EQ(platform::VersionInfo::Present,
              machine->System().ReadFileVersion("c:\\PROGRAMME\\demo\\demo.EXE", v));
    // Four different numbers, so that swapped parts would be noticed.
    EXPECT_EQ(1, v.major);
    EXPECT_EQ(2, v.minor);
    EXPECT_EQ(3, v.release);
    EXPECT_EQ(4, v.build);
    EXPECT_EQ(platform::VersionInfo::NoFixedPart, machine->System().ReadFileVersion("C:\\BARE.DLL", v));
    // A path without an entry gives None, which is distinct from an entry that has no fixed part.
    EXPECT_EQ(platform::VersionInfo::None, machine->System().ReadFileVersion("C:\\other.exe", v));
}

}  // namespace
