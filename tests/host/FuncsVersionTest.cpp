// Version texts from the simulated machine's version resources.
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "platform/sim/SimMachine.h"

using platform::FileVersion;
using platform::VersionInfo;

namespace {

// Checks the version numbers and the version text read from a file's version resource. Each test
// stores an entry for a path in the simulated machine, or leaves it out, and then asks for the
// numbers, the text or both. The two differ when a resource lacks its fixed part.
const char* const Program = "C:\\Programme\\Demo\\Demo.exe";

class FuncsVersionTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scope{*machine};
};

TEST_F(FuncsVersionTest, TextHasOneDotBehindMajor) {
    const struct {
        FileVersion version;
        const char* text;
    } cases[] = {
        {{1, 2, 3, 4}, "1.234"},       {{1, 2, 30, 4}, "1.2304"},
        {{2, 0, 0, 0}, "2.000"},       {{5, 12, 0, 7}, "5.1207"},
        {{0, 0, 0, 0}, "0.000"},
        {{65535, 65535, 65535, 65535}, "65535.655356553565535"},
    };
    for (const auto& c : cases) {
        machine->SetFileVersion(Program, VersionInfo::Present, c.version);
        EXPECT_EQ(c.text, GetFileVersionString(Program));
    }
}

TEST_F(FuncsVersionTest, VersionOneZeroStartsLikeTheScriptText) {
    machine->SetFileVersion(Program, VersionInfo::Present, {1, 0, 0, 0});
    const std::string text = GetFileVersionString(Program);
    EXPECT_EQ("1.000", text);
    EXPECT_EQ("1.0", text.substr(0, 3));
}

TEST_F(FuncsVersionTest, NumbersComeFromTheFixedPartOnly) {
    // Presets that differ from the stored versions, so an untouched output can be told from a
    // written one.
    uint16_t major = 7, minor = 8, release = 9, build = 10;

    machine->SetFileVersion(Program, VersionInfo::None);
    EXPECT_FALSE(GetFileVersion(Program, major, minor, release, build));
    // The extra parentheses keep the commas in the braces from splitting the macro arguments.
    EXPECT_EQ((std::array<int, 4>{7, 8, 9, 10}), (std::array<int, 4>{major, minor, release, build}));
    EXPECT_EQ("", GetFileVersionString(Program));

    // Success without numbers: the call returns true but leaves the outputs alone, and the 3s
    // stored here are ignored. A caller must therefore initialise its variables even if it checks
    // the result.
    machine->SetFileVersion(Program, VersionInfo::NoFixedPart, {3, 3, 3, 3});
    EXPECT_TRUE(GetFileVersion(Program, major, minor, release, build));
    EXPECT_EQ((std::array<int, 4>{7, 8, 9, 10}), (std::array<int, 4>{major, minor, release, build}));
    EXPECT_EQ("0.000", GetFileVersionString(Program));

    machine->SetFileVersion(Program, VersionInfo::Present, {4, 3, 2, 1});
    EXPECT_TRUE(GetFileVersion(Program, major, minor, release, build));
    EXPECT_EQ((std::array<int, 4>{4, 3, 2, 1}), (std::array<int, 4>{major, minor, release, build}));
}

// A path unknown to the machine behaves like a file without a version resource: false, outputs
// untouched, empty text.
TEST_F(FuncsVersionTest, FileWithoutAnEntryHasNoVersion) {
    uint16_t major = 1, minor = 2, release = 3, build = 4;
    EXPECT_FALSE(GetFileVersion("C:\\Nirgends\\fehlt.exe", major, minor, release, build));
    EXPECT_EQ((std::array<int, 4>{1, 2, 3, 4}), (std::array<int, 4>{major, minor, release, build}));
    EXPECT_EQ("", GetFileVersionString("C:\\Nirgends\\fehlt.exe"));
}

}  // namespace
