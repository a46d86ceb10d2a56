// The simulated file system's own rules: host layout, path forms, and the attributes and
// states a fixture can set (read-only, held open, time stamps).
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/sim/SimMachine.h"

namespace fs = std::filesystem;
using platform::OpenMode;
using platform::PlatformError;

namespace {

// Exercises the simulated file system through the IFiles interface while the fixture calls on the
// machine prepare the state, such as content, read-only flags, locks and time stamps. Each test
// starts with a fresh default machine. Failures arrive in three ways: some calls return false,
// CreateFolder and CopyFileTo return an error code with 0 for success, and Open throws a
// PlatformError. OpenError turns that exception into a code, so that opening can be compared like
// the other calls.
class SimFilesTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    // Bound to an object reached through machine, hence declared after it. It must not be used
    // once machine has been reset.
    platform::IFiles& files = machine->Files();

    // Gives 0 if the open succeeds, otherwise the code of the PlatformError. The returned stream
    // is not kept, and an exception of another type passes through and fails the test.
    uint32_t OpenError(const std::string& path, OpenMode mode) {
        try {
            files.Open(path, mode);
            return 0;
        } catch (const PlatformError& e) {
            return e.Code();
        }
    }
};

TEST_F(SimFilesTest, NamesAreStoredAsUtf8AndMatchedIgnoringCase) {
    machine->PutFile("C:\\Grüße\\Datei.TXT", "x");
    // A drive becomes a folder named by its letter below HostRoot, so C:\Grüße is the host folder
    // C/Grüße.
    const std::string host = machine->HostRoot() + "/C/Grüße/Datei.TXT";
    EXPECT_TRUE(fs::is_regular_file(host));
    // The forms vary case, slash direction, dot segments, a missing drive, a doubled separator and
    // a trailing dot and blank. The folder x does not exist, so the dot segments are resolved in
    // the text, without a look at the disk. HostPath must return the stored spelling, not the one
    // asked for.
    for (const char* path :
         {"c:\\GRÜßE\\datei.txt", "C:/grüße/DATEI.txt", "C:\\x\\..\\.\\Grüße\\Datei.TXT",
          "\\Grüße\\Datei.TXT", "C:\\Grüße\\\\Datei.TXT", "C:\\Grüße\\Datei.TXT. "}) {
        EXPECT_TRUE(files.FileExists(path)) << path;
        EXPECT_EQ(host, machine->HostPath(path)) << path;
    }
    // A trailing separator asks for a folder, so the file does not match.
    EXPECT_FALSE(files.FileExists("C:\\Grüße\\Datei.TXT\\"));
    // A new name takes the spelling it is created with.
    EXPECT_EQ(0u, files.CreateFolder("C:\\GRÜßE\\Neu €"));
    EXPECT_TRUE(fs::is_directory(machine->HostRoot() + "/C/Grüße/Neu €"));
}

TEST_F(SimFilesTest, MissingDrivesAndNetworkPathsAreNotFound) {
    EXPECT_EQ(platform::ERR_PATH_NOT_FOUND, files.CreateFolder("Q:\\x"));
    // Building a whole tree does not help either, as the missing drive is not created along the
    // way.
    EXPECT_FALSE(files.CreateFolderTree("Q:\\x\\y"));
    EXPECT_FALSE(files.DirectoryExists("Q:\\"));
    EXPECT_EQ(platform::ERR_PATH_NOT_FOUND, files.CreateFolder("\\\\server\\share\\x"));
    EXPECT_EQ(platform::ERR_PATH_NOT_FOUND, OpenError("Q:\\x.txt", OpenMode::Read));
    EXPECT_TRUE(files.DirectoryExists("C:\\"));
    EXPECT_EQ(platform::ERR_ALREADY_EXISTS, files.CreateFolder("c:\\"));

    machine->PutFile("D:\\Setup.ini", "[x]");  // a fixture may add a drive
    EXPECT_TRUE(files.DirectoryExists("d:\\"));
    EXPECT_EQ("[x]", machine->GetFile("d:\\SETUP.INI"));
}

TEST_F(SimFilesTest, ReadOnlyFilesRefuseChangesAndTheirCopiesStayReadOnly) {
    machine->PutFile("C:\\ro.txt", "old");
    machine->SetReadOnly("C:\\ro.txt");
    EXPECT_TRUE(machine->IsReadOnly("c:\\RO.TXT"));
    EXPECT_FALSE(files.RemoveFile("C:\\ro.txt"));
    EXPECT_EQ(platform::ERR_ACCESS_DENIED, OpenError("C:\\ro.txt", OpenMode::Create));
    machine->PutFile("C:\\new.txt", "new");
    EXPECT_EQ(platform::ERR_ACCESS_DENIED, files.CopyFileTo("C:\\new.txt", "C:\\ro.txt", false));
    // Neither the refused Create nor the refused copy may have emptied or altered the file.
    EXPECT_EQ("old", machine->GetFile("C:\\ro.txt"));
    EXPECT_EQ("old", platform::ReadWholeFile(files, "C:\\ro.txt"));  // reading is fine

    EXPECT_EQ(0u, files.CopyFileTo("C:\\ro.txt", "C:\\copy.txt", true));
    EXPECT_TRUE(machine->IsReadOnly("C:\\copy.txt"));
    // The counterpart: a copy of a writable file is writable, so the flag really comes from the
    // source.
    EXPECT_EQ(0u, files.CopyFileTo("C:\\new.txt", "C:\\plain.txt", true));
    EXPECT_FALSE(machine->IsReadOnly("C:\\plain.txt"));

    machine->SetReadOnly("C:\\ro.txt", false);
    EXPECT_TRUE(files.RemoveFile("C:\\ro.txt"));
}

TEST_F(SimFilesTest, CopyKeepsAnOldTimeStamp) {
    machine->PutFile("C:\\old.txt", "x");
    // Six different numbers, so that a mix-up of two fields would show in the checks below.
    machine->SetLastWriteTime("C:\\old.txt", {2001, 2, 3, 4, 5, 6});
    EXPECT_EQ(0u, files.CopyFileTo("C:\\old.txt", "C:\\copy.txt", false));
    for (const char* path : {"C:\\old.txt", "C:\\copy.txt"}) {
        platform::LocalTime t;
        ASSERT_TRUE(files.LastWriteTime(path, t)) << path;
        EXPECT_EQ(2001, t.year);
        EXPECT_EQ(2, t.month);
        EXPECT_EQ(3, t.day);
        EXPECT_EQ(4, t.hour);
        EXPECT_EQ(5, t.minute);
        EXPECT_EQ(6, t.second);
    }
}

TEST_F(SimFilesTest, FilesHeldByOthersAndCopiesOntoThemselvesFail) {
    machine->PutFile("C:\\held.txt", "x");
    // Locked under another spelling than the one opened below, so locks must ignore case too.
    machine->SetLocked("C:\\HELD.txt");
    EXPECT_EQ(32u, OpenError("C:\\held.txt", OpenMode::Read));
    EXPECT_EQ(32u, OpenError("C:\\held.txt", OpenMode::Create));
    EXPECT_EQ(32u, files.CopyFileTo("C:\\held.txt", "C:\\copy.txt", false));
    EXPECT_FALSE(files.RemoveFile("C:\\held.txt"));
    machine->SetLocked("C:\\held.txt", false);
    EXPECT_EQ(0u, OpenError("C:\\held.txt", OpenMode::Read));

    // The lock is gone by now, so this 32 comes from source and target being the same file. The
    // content must survive the attempt.
    EXPECT_EQ(32u, files.CopyFileTo("C:\\held.txt", "c:\\HELD.TXT", false));
    EXPECT_EQ("x", machine->GetFile("C:\\held.txt"));
    // A folder in place of a file is refused as source, as target and when opened.
    EXPECT_EQ(platform::ERR_ACCESS_DENIED, files.CopyFileTo("C:\\WINDOWS", "C:\\w.txt", false));
    EXPECT_EQ(platform::ERR_ACCESS_DENIED, files.CopyFileTo("C:\\held.txt", "C:\\WINDOWS", false));
    EXPECT_EQ(platform::ERR_ACCESS_DENIED, OpenError("C:\\WINDOWS", OpenMode::Read));
}

TEST_F(SimFilesTest, OpenFailuresUseTheSystemsEnglishMessages) {
    try {
        files.Open("C:\\none.txt", OpenMode::Read);
        // FAIL returns from the test function and throws nothing, so the catch block cannot
        // swallow it.
        FAIL();
    } catch (const PlatformError& e) {
        EXPECT_STREQ("The system cannot find the file specified.", e.what());
    }
    try {
        // Create makes a missing file but not a missing folder, hence the message about the path
        // rather than the file.
        files.Open("C:\\none\\x.txt", OpenMode::Create);
        FAIL();
    } catch (const PlatformError& e) {
        EXPECT_STREQ("The system cannot find the path specified.", e.what());
    }
}

TEST_F(SimFilesTest, AStreamMayOutliveItsMachine) {
    machine->PutFile("C:\\f.txt", "abc");
    auto stream = files.Open("C:\\f.txt", OpenMode::Read);
    // Destroying the default machine also removes its host folder, and the open stream must still
    // deliver the content. From here on files refers to a destroyed object.
    machine.reset();
    // One byte larger than the content and filled with zeros: Read stores three bytes and the
    // fourth ends the string for the comparison.
    char buffer[4] = {};
    EXPECT_EQ(3u, stream->Read(buffer, sizeof buffer));
    EXPECT_STREQ("abc", buffer);
}

}  // namespace
