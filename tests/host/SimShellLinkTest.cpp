// The simulated shell link object: the bytes of the shortcut files it writes, checked field by
// field against the binary shell link format, and its save failures.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/sim/SimMachine.h"
#include "platform/sim/SimShellLink.h"

namespace fs = std::filesystem;

namespace {

// Saves shortcuts through the machine's shell link object and inspects the resulting bytes, either
// at fixed offsets or by way of ParseShellLinkFile. U16 and U32 read numbers with the low byte
// first and do not check the length, so a test has to make sure the data reaches that far. The
// fixture's Save creates a new link object for each call, which means that nothing carries over
// from one save to the next except the file itself.
uint32_t U16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
// U16 returns an unsigned 32-bit value, so moving the upper half up by 16 bits cannot overflow a
// signed int. The bytes 4C 00 00 00 give 0x4C.
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

class SimShellLinkTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();

    // Mind the order, since all five parameters are strings: arguments come before the
    // description. The link object is used without a check, so the machine must have it available.
    bool Save(const std::string& linkPath, const std::string& target, const std::string& args,
              const std::string& description, const std::string& dir) {
        auto link = machine->Shell().CreateShellLink();
        link->SetDescription(description);
        link->SetPath(target);
        link->SetArguments(args);
        link->SetWorkingDirectory(dir);
        return link->Save(linkPath);
    }
};

TEST_F(SimShellLinkTest, WritesHeaderLinkInfoAndAnsiStrings) {
    const std::string target = "C:\\Programme\\Demo\\Über.exe";
    ASSERT_TRUE(Save("C:\\Über Demo.lnk", target, "/x 1", "Größe – Demo",
                     "C:\\Programme\\Demo\\"));
    ASSERT_TRUE(fs::is_regular_file(machine->HostRoot() + "/C/Über Demo.lnk"));
    const std::string b = machine->GetFile("C:\\Über Demo.lnk");

    // Guards the header reads that follow, the last of which ends before 0x4C.
    ASSERT_GE(b.size(), 0x4Cu);
    EXPECT_EQ(0x4Cu, U32(b, 0));
    EXPECT_EQ(std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16),
              b.substr(4, 16));
    // The flags add up to 0x36. Each one announces a part that must then be present further down
    // in the file.
    EXPECT_EQ(0x02u | 0x04u | 0x10u | 0x20u, U32(b, 0x14));  // link info, name, work dir, args
    EXPECT_EQ(1u, U32(b, 0x3C));                            // shown normally

    // LinkInfo: a fixed volume and the target as local base path, no common suffix.
    const size_t info = 0x4C;
    const uint32_t infoSize = U32(b, info);
    EXPECT_EQ(0x1Cu, U32(b, info + 4));
    EXPECT_EQ(1u, U32(b, info + 8));
    // Offsets stored in this block count from its own start, so info is added to each of them.
    const size_t volume = info + U32(b, info + 12);
    EXPECT_EQ(3u, U32(b, volume + 4));
    // The literal is split because b and e are hex digits and would otherwise become part of the
    // escape.
    EXPECT_EQ("C:\\Programme\\Demo\\\xDC" "ber.exe", std::string(b.c_str() + info + U32(b, info + 16)));
    EXPECT_EQ(0u, U32(b, info + 20));
    EXPECT_EQ("", std::string(b.c_str() + info + U32(b, info + 24)));
    // An empty suffix is easy to match by accident, so its offset must also lie within the block.
    ASSERT_LT(info + U32(b, info + 24), info + infoSize);

    // StringData, each a 16-bit count and the characters, then the terminal block.
    size_t at = info + infoSize;
    // The order is fixed: description, working directory, arguments. The texts were passed in as
    // UTF-8 and are expected here with one byte per character, so the count equals the number of
    // bytes.
    for (const std::string& text : {std::string("Gr\xF6\xDF" "e \x96 Demo"),
                                    std::string("C:\\Programme\\Demo\\"), std::string("/x 1")}) {
        // An ASSERT, because a wrong count would send the following reads to the wrong place.
        ASSERT_EQ(text.size(), U16(b, at));
        EXPECT_EQ(text, b.substr(at + 2, text.size()));
        at += 2 + text.size();
    }
    // Just the four zero bytes of the terminal block may follow the last string.
    EXPECT_EQ(at + 4, b.size());
    EXPECT_EQ(0u, U32(b, at));
}

TEST_F(SimShellLinkTest, EmptyPropertiesAreLeftOut) {
    ASSERT_TRUE(Save("C:\\Leer.lnk", "C:\\demo.exe", "", "", ""));
    const std::string b = machine->GetFile("C:\\Leer.lnk");
    EXPECT_EQ(0x02u, U32(b, 0x14));
    // Header, link info and terminal block add up to the whole file, so an empty string is not
    // even stored with a count of zero.
    EXPECT_EQ(0x4Cu + U32(b, 0x4C) + 4, b.size());
}

TEST_F(SimShellLinkTest, AnExistingTargetIsDescribed) {
    machine->PutFile("C:\\Programme\\tool.exe", std::string(1234, 'x'));
    machine->SetLastWriteTime("C:\\Programme\\tool.exe", {2001, 2, 3, 4, 5, 6});
    // The target is given in another spelling, yet its size and time must be found.
    ASSERT_TRUE(Save("C:\\tool.lnk", "c:\\programme\\TOOL.EXE", "", "", ""));
    platform::sim::ShellLinkData data;
    ASSERT_TRUE(platform::sim::ParseShellLinkFile(machine->GetFile("C:\\tool.lnk"), data));
    EXPECT_EQ("c:\\programme\\TOOL.EXE", data.targetPath);  // as given
    EXPECT_EQ(1234u, data.targetSize);
    EXPECT_EQ(0x20u, data.targetAttributes);
    EXPECT_NE(0u, data.targetWriteTime);
}

TEST_F(SimShellLinkTest, SavingReplacesOrFails) {
    ASSERT_TRUE(Save("C:\\Zweimal.lnk", "C:\\eins.exe", "1", "eins", "C:\\"));
    // The same file under another spelling. The empty arguments and directory must replace the
    // earlier values rather than leave them standing.
    ASSERT_TRUE(Save("C:\\zweimal.LNK", "C:\\zwei.exe", "", "zwei", ""));
    platform::sim::ShellLinkData data;
    ASSERT_TRUE(platform::sim::ParseShellLinkFile(machine->GetFile("C:\\Zweimal.lnk"), data));
    EXPECT_EQ("C:\\zwei.exe", data.targetPath);
    EXPECT_EQ("zwei", data.description);
    EXPECT_EQ("", data.arguments);
    EXPECT_EQ("", data.workingDirectory);

    EXPECT_FALSE(Save("C:\\Fehlt\\x.lnk", "C:\\x.exe", "", "", ""));
    EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Fehlt"));
    // The bar is not allowed in a Windows file name.
    EXPECT_FALSE(Save("C:\\a|b.lnk", "C:\\x.exe", "", "", ""));
    machine->SetReadOnly("C:\\Zweimal.lnk");
    EXPECT_FALSE(Save("C:\\Zweimal.lnk", "C:\\drei.exe", "", "", ""));
}

TEST_F(SimShellLinkTest, ATargetWithoutDriveIsKeptAsRelativePath) {
    ASSERT_TRUE(Save("C:\\rel.lnk", "demo.exe", "", "", ""));
    const std::string b = machine->GetFile("C:\\rel.lnk");
    // Only the relative path flag is set. Without link info the string follows the header
    // directly: its count is at 0x4C and its eight characters start at 0x4E.
    EXPECT_EQ(0x08u, U32(b, 0x14));
    EXPECT_EQ(8u, U16(b, 0x4C));
    EXPECT_EQ("demo.exe", b.substr(0x4E, 8));
}

}  // namespace
