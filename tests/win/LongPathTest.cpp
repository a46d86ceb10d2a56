// Paths beyond MAX_PATH on real Windows: every file call of the platform works at a depth of
// some 300 characters, also below a guarded folder, whose held folders compare the system's
// final names with the program's paths.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "contract/ContractEnv.h"
#include "platform/win32/Win32Text.h"

namespace {

class LongPath : public ::testing::TestWithParam<bool> {
protected:
    ContractEnv env = MakeContractEnv();
    platform::IFiles& files = env.machine->Files();

    // Four levels of 70 characters below the scratch folder, letters beyond code page 1252 too.
    std::string Deep() const {
        std::string deep = env.scratchDir;
        for (char level = 'A'; level <= 'D'; ++level)
            deep += std::string(1, level) + " Łódź Κάσσα " + std::string(70 - 13, 'x') + "\\";
        return deep;
    }
};

TEST_P(LongPath, FilesAreMadeWrittenReadMovedAndRemoved) {
    if (GetParam()) files.Guard(env.scratchDir);
    const std::string deep = Deep();
    const std::string file = deep + "Daten mit einem langen Namen.txt";
    ASSERT_GT(file.size(), 300u);

    ASSERT_TRUE(files.CreateFolderTree(deep));
    EXPECT_TRUE(files.DirectoryExists(deep));
    EXPECT_EQ(platform::ERR_ALREADY_EXISTS, files.CreateFolder(deep));
    EXPECT_EQ(0u, files.HoldFolder(deep));

    platform::WriteWholeFile(files, file, "erste Fassung");
    EXPECT_TRUE(files.FileExists(file));
    EXPECT_EQ("erste Fassung", platform::ReadWholeFile(files, file));
    platform::LocalTime time{};
    EXPECT_TRUE(files.LastWriteTime(file, time));

    EXPECT_EQ(0u, files.CopyFileTo(file, deep + "Kopie.txt", true));
    EXPECT_EQ(0u, files.MoveReplacing(deep + "Kopie.txt", deep + "Verschoben.txt"));
    EXPECT_FALSE(files.FileExists(deep + "Kopie.txt"));
    EXPECT_EQ("erste Fassung", platform::ReadWholeFile(files, deep + "Verschoben.txt"));

    // A new file written beside the old one and placed over it.
    std::unique_ptr<platform::INewFile> next = files.CreateNewFile(file);
    next->Write("zweite", 6);
    EXPECT_EQ(0u, next->Place(file));
    EXPECT_EQ("zweite", platform::ReadWholeFile(files, file));

    EXPECT_EQ(0u, files.Remove(file, false));
    EXPECT_EQ(0u, files.Remove(deep + "Verschoben.txt", false));
    EXPECT_FALSE(files.FileExists(file));
    for (std::string level = deep; level.size() > env.scratchDir.size();
         level.erase(level.find_last_of('\\', level.size() - 2) + 1))
        EXPECT_EQ(0u, files.Remove(level, true)) << level;
    EXPECT_FALSE(files.DirectoryExists(Deep()));
    files.ReleaseGuards();
}

INSTANTIATE_TEST_SUITE_P(PlainAndGuarded, LongPath, ::testing::Bool());

// Wine takes long names without the prefix, so the names handed to Windows are checked here.
TEST(LongPathName, OnlyLongAbsolutePathsGetThePrefixMadeWholeFirst) {
    using platform::win32::FileName;
    using platform::win32::WideToUtf8;
    const std::string longPart(250, 'x');
    struct Case {
        std::string path, name;
    } cases[] = {
        {"C:\\Kurz\\Datei.txt", "C:\\Kurz\\Datei.txt"},
        {"C:\\" + std::string(244, 'x'), "C:\\" + std::string(244, 'x')},  // CreateDirectoryW's limit
        {"C:\\" + std::string(245, 'x'), "\\\\?\\C:\\" + std::string(245, 'x')},
        {"Relativ\\" + longPart, "Relativ\\" + longPart},
        {"C:\\Łódź\\" + longPart, "\\\\?\\C:\\Łódź\\" + longPart},
        {"C:/Łódź/weg\\..\\" + longPart, "\\\\?\\C:\\Łódź\\" + longPart},
        {"\\\\server\\share\\" + longPart, "\\\\?\\UNC\\server\\share\\" + longPart},
        {"\\\\?\\C:\\" + longPart, "\\\\?\\C:\\" + longPart},
    };
    for (const Case& c : cases) {
        const platform::win32::WideText name = FileName(c.path);
        EXPECT_EQ(c.name, WideToUtf8(name.data())) << c.path;
    }
}

}  // namespace
