// TShellLink against the simulated machine, which writes real shell link files.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "funcs/ShellLink.h"
#include "platform/Platform.h"
#include "platform/sim/SimMachine.h"

namespace {

// Fills TShellLink objects, saves them, and then looks at the bytes the simulated machine holds
// under the link path. Every test gets its own default machine with the Demo folder already in
// place. Properties are set first and then written by SaveToFile, which takes the path, or by
// SaveLink, which uses the path in LinkFileName. The content checks are loose: the leading bytes
// and a search for known texts, not a walk through the fields.
const char* const Folder = "C:\\Programme\\Demo\\";

class ShellLinkTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    // Refers to *machine, so it has to be declared after it: members are constructed in this order
    // and destroyed in reverse.
    platform::ScopedMachine scope{*machine};

    void SetUp() override { ASSERT_TRUE(machine->Files().CreateFolderTree(Folder)); }

    bool Exists(const std::string& path) { return machine->Files().FileExists(path); }
    std::string Read(const std::string& path) { return machine->GetFile(path); }
};

// The link's strings may be stored as ANSI or as UTF-16LE; ASCII texts are enough here.
bool HoldsText(const std::string& data, const std::string& text) {
    std::string wide;
    // The braces make a string of two characters, c and a zero, so "ab" becomes the four bytes 61
    // 00 62 00.
    for (char c : text) wide += std::string{c, '\0'};
    return data.find(text) != std::string::npos || data.find(wide) != std::string::npos;
}

bool IsShellLink(const std::string& data) {
    // unsigned char because 0xC0 does not fit a signed char and braces reject a narrowing value.
    static const unsigned char header[] = {0x4C, 0, 0, 0, 0x01, 0x14, 0x02, 0, 0, 0,
                                           0,    0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    // The length is passed along because the bytes contain zeros, which would otherwise end the
    // string early. A file of just these 20 bytes fails, as the size must be greater.
    return data.size() > sizeof header &&
           data.compare(0, sizeof header,
                        std::string(reinterpret_cast<const char*>(header), sizeof header)) == 0;
}

TEST_F(ShellLinkTest, SavesALinkFileWithItsProperties) {
    const std::string linkPath = std::string(Folder) + "Demo.lnk";
    TShellLink link;
    link.SetDescription("Demo Programm");
    link.SetPath("C:\\Programme\\Demo\\demo.exe");
    link.SetArguments("/kiosk");
    link.SetWorkingDirectory("C:\\Programme\\Demo");
    EXPECT_TRUE(link.SaveToFile(linkPath));
    EXPECT_EQ(linkPath, link.LinkFileName);

    ASSERT_TRUE(Exists(linkPath));
    const std::string data = Read(linkPath);
    EXPECT_TRUE(IsShellLink(data));
    // The working directory is not searched for: its text is also part of the target path, so
    // finding it would prove nothing.
    for (const char* text : {"Demo Programm", "demo.exe", "/kiosk"})
        EXPECT_TRUE(HoldsText(data, text)) << text;
}

TEST_F(ShellLinkTest, SecondSaveReplacesTheFile) {
    const std::string linkPath = std::string(Folder) + "Demo.lnk";
    {
        TShellLink link;
        link.SetPath("C:\\Programme\\Demo\\erste.exe");
        // Long on purpose for the checks below: if the second save only wrote over the start of
        // the file, remains of this text could survive.
        link.SetDescription("Erste Fassung mit einer langen Beschreibung");
        ASSERT_TRUE(link.SaveToFile(linkPath));
    }
    TShellLink link;
    link.SetPath("C:\\Programme\\Demo\\zweite.exe");
    link.SetDescription("");
    link.SetArguments("");
    link.SetWorkingDirectory("");
    EXPECT_TRUE(link.SaveToFile(linkPath));

    const std::string data = Read(linkPath);
    EXPECT_TRUE(IsShellLink(data));
    EXPECT_TRUE(HoldsText(data, "zweite.exe"));
    EXPECT_FALSE(HoldsText(data, "erste.exe"));
    EXPECT_FALSE(HoldsText(data, "Erste Fassung"));
}

TEST_F(ShellLinkTest, NameWithUmlautsIsKept) {
    const std::string linkPath = std::string(Folder) + "Verkn\xFCpfung f\xFCr \xC4rger.lnk";
    TShellLink link;
    link.SetPath("C:\\Programme\\Demo\\demo.exe");
    EXPECT_TRUE(link.SaveToFile(linkPath));
    EXPECT_TRUE(Exists(linkPath));
    // This is the name a lossy conversion would give, with a question mark for each of the three
    // umlauts.
    EXPECT_FALSE(Exists(std::string(Folder) + "Verkn?pfung f?r ?rger.lnk"));
}

TEST_F(ShellLinkTest, SaveFailsInAMissingFolder) {
    const std::string linkPath = "C:\\Programme\\Fehlt\\Demo.lnk";
    TShellLink link;
    link.SetPath("C:\\Programme\\Demo\\demo.exe");
    EXPECT_FALSE(link.SaveToFile(linkPath));
    EXPECT_FALSE(Exists(linkPath));
    EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Programme\\Fehlt"));
}

TEST_F(ShellLinkTest, WithoutALinkObjectNothingIsSaved) {
    machine->SetShellLinkAvailable(false);
    const std::string linkPath = std::string(Folder) + "Demo.lnk";
    TShellLink link;
    link.SetDescription("Demo");
    link.SetPath("C:\\Programme\\Demo\\demo.exe");
    link.SetArguments("");
    link.SetWorkingDirectory("C:\\Programme\\Demo");
    EXPECT_FALSE(link.SaveToFile(linkPath));
    // The path is stored even though the save failed, so SaveLink below has a name to work with
    // and still returns false.
    EXPECT_EQ(linkPath, link.LinkFileName);
    EXPECT_FALSE(link.SaveLink());
    EXPECT_FALSE(Exists(linkPath));
}

TEST_F(ShellLinkTest, SaveLinkWritesToLinkFileName) {
    TShellLink link;
    link.SetPath("C:\\Programme\\Demo\\demo.exe");
    link.LinkFileName = std::string(Folder) + "Direkt.lnk";
    EXPECT_TRUE(link.SaveLink());
    EXPECT_TRUE(Exists(link.LinkFileName));
}

}  // namespace
