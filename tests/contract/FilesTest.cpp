// Contract of the file interface: folder creation codes, streams, copies and removal, as the
// system gives them.
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "contract/ContractEnv.h"

using platform::OpenMode;
using platform::PlatformError;

namespace {

class FilesContract : public ::testing::Test {
protected:
    ContractEnv env = MakeContractEnv();
    platform::IFiles& files = env.machine->Files();
    std::string dir = env.scratchDir;

    // The system's code of a failed open, 0 when it opened.
    uint32_t OpenError(const std::string& path, OpenMode mode) {
        try {
            files.Open(path, mode);
            return 0;
        } catch (const PlatformError& e) {
            EXPECT_NE(std::string(e.what()), "") << path;
            return e.Code();
        }
    }
};

TEST_F(FilesContract, CreateFolderGivesTheSystemsCodes) {
    platform::WriteWholeFile(files, dir + "file.txt", "x");
    struct Case {
        std::string path;
        uint32_t code;
    } cases[] = {
        {dir + "missing\\child", platform::ERR_PATH_NOT_FOUND},
        {dir + "new", 0},
        {dir + "new", platform::ERR_ALREADY_EXISTS},
        {dir + "NEW\\", platform::ERR_ALREADY_EXISTS},  // names match ignoring case
        {dir + "file.txt", platform::ERR_ALREADY_EXISTS},
        {dir + "file.txt\\sub", platform::ERR_PATH_NOT_FOUND},
        {dir + "a?b", platform::ERR_INVALID_NAME},
        {dir + "a<b", platform::ERR_INVALID_NAME},
        {dir + "Ärger", 0},
        {dir + "äRGER", platform::ERR_ALREADY_EXISTS},  // umlauts too
    };
    for (const auto& c : cases) EXPECT_EQ(c.code, files.CreateFolder(c.path)) << c.path;
    EXPECT_TRUE(files.DirectoryExists(dir + "new\\"));
    EXPECT_FALSE(files.DirectoryExists(dir + "missing"));
    EXPECT_FALSE(files.FileExists(dir + "new"));
    EXPECT_TRUE(files.FileExists(dir + "FILE.TXT"));
    EXPECT_FALSE(files.DirectoryExists(dir + "file.txt"));
}

TEST_F(FilesContract, CreateFolderTreeMakesEveryLevel) {
    const std::string deep = dir + "a\\b\\c\\d\\e\\";
    EXPECT_TRUE(files.CreateFolderTree(deep));
    for (const char* level : {"a", "a\\b", "a\\b\\c", "a\\b\\c\\d", "a\\b\\c\\d\\e"})
        EXPECT_TRUE(files.DirectoryExists(dir + level)) << level;
    EXPECT_TRUE(files.CreateFolderTree(dir + "A\\B\\c\\x"));  // existing levels in other case
    EXPECT_TRUE(files.DirectoryExists(dir + "a\\b\\c\\x"));
    EXPECT_TRUE(files.CreateFolderTree(deep));  // all there already

    platform::WriteWholeFile(files, dir + "a\\plain", "x");
    EXPECT_FALSE(files.CreateFolderTree(dir + "a\\plain\\sub"));
    EXPECT_FALSE(files.DirectoryExists(dir + "a\\plain\\sub"));
}

TEST_F(FilesContract, StreamsWriteAndReadEveryByte) {
    std::string data;
    for (int i = 0; i < 256; ++i) data += static_cast<char>(i);
    data += std::string(100000, 'z');
    const std::string path = dir + "Über.bin";
    platform::WriteWholeFile(files, path, data);
    EXPECT_TRUE(files.FileExists(path));
    EXPECT_EQ(data, platform::ReadWholeFile(files, dir + "üBER.BIN"));
    EXPECT_EQ(data.size(), files.Open(path, OpenMode::Read)->Size());

    platform::WriteWholeFile(files, path, "short");  // truncates
    EXPECT_EQ("short", platform::ReadWholeFile(files, path));
}

TEST_F(FilesContract, OpenFailuresCarryTheSystemsCode) {
    platform::WriteWholeFile(files, dir + "held.txt", "x");
    EXPECT_EQ(platform::ERR_FILE_NOT_FOUND, OpenError(dir + "none.txt", OpenMode::Read));
    EXPECT_EQ(platform::ERR_PATH_NOT_FOUND, OpenError(dir + "none\\x.txt", OpenMode::Read));
    EXPECT_EQ(platform::ERR_PATH_NOT_FOUND, OpenError(dir + "none\\x.txt", OpenMode::Create));
    EXPECT_EQ(platform::ERR_INVALID_NAME, OpenError(dir + "x|y.txt", OpenMode::Create));

    // A file open for reading is shared with readers only.
    auto reader = files.Open(dir + "held.txt", OpenMode::Read);
    EXPECT_EQ(0u, OpenError(dir + "held.txt", OpenMode::Read));
    EXPECT_EQ(32u, OpenError(dir + "held.txt", OpenMode::Create));
    reader.reset();
    EXPECT_EQ(0u, OpenError(dir + "held.txt", OpenMode::Create));
}

TEST_F(FilesContract, CopyKeepsContentAndLastWriteTime) {
    const std::string source = dir + "source.txt";
    platform::WriteWholeFile(files, source, "content");
    platform::LocalTime sourceTime;
    ASSERT_TRUE(files.LastWriteTime(source, sourceTime));
    // Long enough for a fresh time stamp to differ in its seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));

    EXPECT_EQ(0u, files.CopyFileTo(source, dir + "copy.txt", true));
    EXPECT_EQ("content", platform::ReadWholeFile(files, dir + "copy.txt"));
    platform::LocalTime copyTime;
    ASSERT_TRUE(files.LastWriteTime(dir + "copy.txt", copyTime));
    EXPECT_EQ(sourceTime.year, copyTime.year);
    EXPECT_EQ(sourceTime.month, copyTime.month);
    EXPECT_EQ(sourceTime.day, copyTime.day);
    EXPECT_EQ(sourceTime.hour, copyTime.hour);
    EXPECT_EQ(sourceTime.minute, copyTime.minute);
    EXPECT_EQ(sourceTime.second, copyTime.second);
    EXPECT_GE(copyTime.year, 2000);
}

TEST_F(FilesContract, CopyFailuresCarryTheSystemsCode) {
    const std::string source = dir + "source.txt";
    platform::WriteWholeFile(files, source, "new");
    platform::WriteWholeFile(files, dir + "old.txt", "old");
    EXPECT_EQ(80u, files.CopyFileTo(source, dir + "old.txt", true));  // the file exists
    EXPECT_EQ("old", platform::ReadWholeFile(files, dir + "old.txt"));
    EXPECT_EQ(0u, files.CopyFileTo(source, dir + "old.txt", false));
    EXPECT_EQ("new", platform::ReadWholeFile(files, dir + "old.txt"));
    EXPECT_EQ(platform::ERR_FILE_NOT_FOUND, files.CopyFileTo(dir + "none.txt", dir + "x.txt", false));
    EXPECT_EQ(platform::ERR_PATH_NOT_FOUND, files.CopyFileTo(source, dir + "none\\x.txt", false));
    EXPECT_FALSE(files.FileExists(dir + "x.txt"));
}

// A program group may be a drive root: the wizard creates it as one folder level.
TEST_F(FilesContract, CreateFolderOnADriveRootSaysItExists) {
    const std::string root = dir.substr(0, 3);
    ASSERT_EQ(":\\", root.substr(1));
    EXPECT_EQ(platform::ERR_ALREADY_EXISTS, files.CreateFolder(root));
    EXPECT_EQ(platform::ERR_ALREADY_EXISTS, files.CreateFolder(root.substr(0, 2)));
}

TEST_F(FilesContract, MoveReplacingPutsAFileInPlace) {
    platform::WriteWholeFile(files, dir + "new.tmp", "new");
    platform::WriteWholeFile(files, dir + "target.txt", "old");
    EXPECT_EQ(0u, files.MoveReplacing(dir + "new.tmp", dir + "target.txt"));
    EXPECT_EQ("new", platform::ReadWholeFile(files, dir + "target.txt"));
    EXPECT_FALSE(files.FileExists(dir + "new.tmp"));
    EXPECT_EQ(platform::ERR_FILE_NOT_FOUND, files.MoveReplacing(dir + "new.tmp", dir + "target.txt"));
    EXPECT_EQ("new", platform::ReadWholeFile(files, dir + "target.txt"));

    // A target held open by a reader refuses and keeps its content.
    platform::WriteWholeFile(files, dir + "next.tmp", "next");
    {
        auto reader = files.Open(dir + "target.txt", OpenMode::Read);
        EXPECT_NE(0u, files.MoveReplacing(dir + "next.tmp", dir + "target.txt"));
    }
    EXPECT_EQ("new", platform::ReadWholeFile(files, dir + "target.txt"));
    EXPECT_TRUE(files.FileExists(dir + "next.tmp"));
}

TEST_F(FilesContract, RemovalTakesFilesAndEmptyFoldersOnly) {
    ASSERT_TRUE(files.CreateFolderTree(dir + "full\\inner"));
    platform::WriteWholeFile(files, dir + "full\\f.txt", "x");
    EXPECT_FALSE(files.RemoveFolder(dir + "full"));
    EXPECT_FALSE(files.RemoveFile(dir + "full"));
    EXPECT_FALSE(files.RemoveFile(dir + "none.txt"));
    EXPECT_TRUE(files.RemoveFile(dir + "FULL\\F.TXT"));
    EXPECT_FALSE(files.FileExists(dir + "full\\f.txt"));
    EXPECT_TRUE(files.RemoveFolder(dir + "full\\inner"));
    EXPECT_TRUE(files.RemoveFolder(dir + "full"));
    EXPECT_FALSE(files.DirectoryExists(dir + "full"));
    platform::LocalTime time;
    EXPECT_FALSE(files.LastWriteTime(dir + "full\\f.txt", time));
}

// A read-only file refuses removal until its attribute is taken away.
TEST_F(FilesContract, ReadOnlyFileGoesOnceTheAttributeIsCleared) {
    platform::WriteWholeFile(files, dir + "ro.txt", "x");
    EXPECT_FALSE(files.IsReadOnly(dir + "ro.txt"));
    env.makeReadOnly(dir + "ro.txt");
    EXPECT_TRUE(files.IsReadOnly(dir + "ro.txt"));
    EXPECT_FALSE(files.RemoveFile(dir + "ro.txt"));
    EXPECT_TRUE(files.ClearReadOnly(dir + "RO.TXT"));
    EXPECT_FALSE(files.IsReadOnly(dir + "ro.txt"));
    EXPECT_TRUE(files.RemoveFile(dir + "ro.txt"));
    EXPECT_FALSE(files.ClearReadOnly(dir + "ro.txt"));
    ASSERT_EQ(0u, files.CreateFolder(dir + "sub"));
    EXPECT_FALSE(files.ClearReadOnly(dir + "sub"));
}

// A file in use cannot be removed now; its removal at the next restart is taken, and it stays
// until then.
TEST_F(FilesContract, FileInUseIsRemovedAtRestart) {
    platform::WriteWholeFile(files, dir + "busy.dll", "x");
    {
        auto reader = files.Open(dir + "busy.dll", OpenMode::Read);
        EXPECT_FALSE(files.RemoveFile(dir + "busy.dll"));
        EXPECT_TRUE(files.RemoveFileAtRestart(dir + "busy.dll"));
    }
    EXPECT_TRUE(files.FileExists(dir + "busy.dll"));
}

// Replacing a file that another program holds open is refused as access denied, as for a
// read-only file: the installer tells them apart by the attribute. The replacement at the next
// restart is taken instead.
TEST_F(FilesContract, FileInUseIsReplacedAtRestart) {
    platform::WriteWholeFile(files, dir + "busy.exe", "alt");
    platform::WriteWholeFile(files, dir + "busy.exe.~new", "neu");
    {
        auto reader = files.Open(dir + "busy.exe", OpenMode::Read);
        EXPECT_EQ(files.MoveReplacing(dir + "busy.exe.~new", dir + "busy.exe"),
                  platform::ERR_ACCESS_DENIED);
        EXPECT_FALSE(files.IsReadOnly(dir + "busy.exe"));
        EXPECT_TRUE(files.ReplaceAtRestart(dir + "busy.exe.~new", dir + "busy.exe"));
    }
    EXPECT_EQ(platform::ReadWholeFile(files, dir + "busy.exe"), "alt");
    EXPECT_EQ(platform::ReadWholeFile(files, dir + "busy.exe.~new"), "neu");
}

// A new file is seen under its own name until it is placed; placing replaces the target as
// MoveReplacing does, and a refused placement leaves the new file whole under its own name.
TEST_F(FilesContract, NewFileReplacesItsTargetOnlyWhenPlaced) {
    enum class Hold { None, ReadOnly, Reader };
    struct Case {
        const char* target;
        const char* before;  // the target's content, nullptr: none
        Hold hold;
        uint32_t code;
    } cases[] = {
        {"fresh.txt", nullptr, Hold::None, 0},
        {"old.txt", "old", Hold::None, 0},
        {"ro.txt", "old", Hold::ReadOnly, platform::ERR_ACCESS_DENIED},
        {"busy.exe", "old", Hold::Reader, platform::ERR_ACCESS_DENIED},
        {"none\\x.txt", nullptr, Hold::None, platform::ERR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        const std::string target = dir + c.target, temp = dir + "n.~new";
        if (c.before) platform::WriteWholeFile(files, target, c.before);
        if (c.hold == Hold::ReadOnly) env.makeReadOnly(target);
        std::unique_ptr<platform::IFileStream> reader;
        if (c.hold == Hold::Reader) reader = files.Open(target, OpenMode::Read);
        auto newFile = files.CreateNewFile(temp);
        newFile->Write("ne", 2);
        newFile->Write("u", 1);
        if (c.before) {
            EXPECT_EQ(platform::ReadWholeFile(files, target), c.before) << c.target;
        }
        EXPECT_EQ(newFile->Place(target), c.code) << c.target;
        newFile.reset();
        reader.reset();
        if (c.code == 0) {
            EXPECT_FALSE(files.FileExists(temp)) << c.target;
            EXPECT_EQ(platform::ReadWholeFile(files, target), "neu") << c.target;
        } else {
            EXPECT_EQ(platform::ReadWholeFile(files, temp), "neu") << c.target;
            if (c.before) {
                EXPECT_EQ(platform::ReadWholeFile(files, target), c.before) << c.target;
            }
            EXPECT_TRUE(files.RemoveFile(temp)) << c.target;
        }
    }
    // Made as Open makes a file: refused in a missing folder.
    try {
        files.CreateNewFile(dir + "none\\n.~new");
        ADD_FAILURE() << "made in a missing folder";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.Code(), platform::ERR_PATH_NOT_FOUND);
    }
}

// A copy made as a new file carries the source's bytes, last write time and read-only
// attribute, and shows under the target's name only once placed; a failed copy leaves nothing.
TEST_F(FilesContract, CopyToNewFileKeepsTimeAndAttribute) {
    const std::string source = dir + "source.txt", temp = dir + "copy.~new", target = dir + "copy.txt";
    std::string data(300000, 'k');
    data += "end";
    platform::WriteWholeFile(files, source, data);
    const platform::LocalTime old{2001, 2, 3, 4, 5, 6};
    ASSERT_TRUE(files.SetLastWriteTime(source, old));
    env.makeReadOnly(source);
    std::unique_ptr<platform::INewFile> copy;
    ASSERT_EQ(files.CopyToNewFile(source, temp, copy), 0u);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(files.FileExists(target));
    EXPECT_EQ(copy->Place(target), 0u);
    copy.reset();
    EXPECT_FALSE(files.FileExists(temp));
    EXPECT_EQ(platform::ReadWholeFile(files, target), data);
    platform::LocalTime time;
    ASSERT_TRUE(files.LastWriteTime(target, time));
    EXPECT_EQ(std::vector<int>({time.year, time.month, time.day, time.hour, time.minute, time.second}),
              std::vector<int>({2001, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(files.IsReadOnly(target));

    struct Case {
        std::string from, to;
        uint32_t code;
    } failures[] = {
        {dir + "none.txt", temp, platform::ERR_FILE_NOT_FOUND},
        {source, dir + "none\\x.~new", platform::ERR_PATH_NOT_FOUND},
    };
    for (const Case& c : failures) {
        EXPECT_EQ(files.CopyToNewFile(c.from, c.to, copy), c.code) << c.from << " " << c.to;
        EXPECT_EQ(copy, nullptr);
    }
    EXPECT_FALSE(files.FileExists(temp));
    EXPECT_EQ(platform::ReadWholeFile(files, target), data);
}

// Appending opens or creates the file and writes behind what is there.
// A new file made at its final place (onlyNew) never takes an existing file's bytes, by either
// way of making it, and is closed where it is when placed onto its own path.
TEST_F(FilesContract, OnlyNewLeavesAnExistingFileAlone) {
    const std::string source = dir + "quelle.txt", target = dir + "ziel.txt";
    platform::WriteWholeFile(files, source, "neu");
    platform::WriteWholeFile(files, target, "alt");
    try {
        files.CreateNewFile(target, true);
        ADD_FAILURE() << "an existing file was opened as new";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.Code(), platform::ERR_FILE_EXISTS);
    }
    std::unique_ptr<platform::INewFile> copy;
    EXPECT_EQ(files.CopyToNewFile(source, target, copy, true), platform::ERR_FILE_EXISTS);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(platform::ReadWholeFile(files, target), "alt");

    const std::string made = dir + "neu.txt", copied = dir + "kopie.txt";
    auto newFile = files.CreateNewFile(made, true);
    newFile->Write("neu", 3);
    EXPECT_EQ(newFile->Place(made), 0u);
    newFile.reset();
    EXPECT_EQ(platform::ReadWholeFile(files, made), "neu");
    ASSERT_EQ(files.CopyToNewFile(source, copied, copy, true), 0u);
    EXPECT_EQ(copy->Place(copied), 0u);
    copy.reset();
    EXPECT_EQ(platform::ReadWholeFile(files, copied), "neu");
}

TEST_F(FilesContract, AppendWritesAtTheEnd) {
    platform::WriteWholeFile(files, dir + "log.ini", "ab");
    files.Open(dir + "log.ini", OpenMode::Append)->Write("cd", 2);
    files.Open(dir + "new.ini", OpenMode::Append)->Write("x", 1);
    EXPECT_EQ(platform::ReadWholeFile(files, dir + "log.ini"), "abcd");
    EXPECT_EQ(platform::ReadWholeFile(files, dir + "new.ini"), "x");
}

// A machine lock is held while its object lives, by one holder at a time.
TEST_F(FilesContract, MachineLockHasOneHolderAtATime) {
    platform::ISystem& system = env.machine->System();
    const std::string name = "SetupContract-" + std::to_string(reinterpret_cast<uintptr_t>(&env));
    auto first = system.TakeMachineLock(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(system.TakeMachineLock(name), nullptr);
    first.reset();
    EXPECT_NE(system.TakeMachineLock(name), nullptr);
    EXPECT_NE(system.ErrorText(platform::ERR_ACCESS_DENIED), "");
}

}  // namespace
