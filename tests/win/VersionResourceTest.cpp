// Version texts and numbers read from real version resources of the fixture programs.
#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "funcs/SetFunc.h"

namespace {

const std::string& Versioned() {
    static const std::string path = wintest::ProgramFolder() + "fixture_versioned.exe";
    return path;
}
const std::string& Unversioned() {
    static const std::string path = wintest::ProgramFolder() + "fixture_unversioned.exe";
    return path;
}

TEST(VersionResource, FixturesAreBuiltBesideTheTests) {
    auto& files = platform::Current().Files();
    ASSERT_TRUE(files.FileExists(Versioned())) << Versioned();
    ASSERT_TRUE(files.FileExists(Unversioned())) << Unversioned();
}

TEST(VersionResource, BackendReadsTheFileVersionNotTheProductVersion) {
    platform::FileVersion version;
    ASSERT_EQ(platform::Current().System().ReadFileVersion(Versioned(), version),
              platform::VersionInfo::Present);
    EXPECT_EQ(version.major, 1);
    EXPECT_EQ(version.minor, 2);
    EXPECT_EQ(version.release, 3);
    EXPECT_EQ(version.build, 4);
}

TEST(VersionResource, BackendReportsNoResource) {
    auto& system = platform::Current().System();
    platform::FileVersion version{7, 7, 7, 7};
    EXPECT_EQ(system.ReadFileVersion(Unversioned(), version), platform::VersionInfo::None);
    EXPECT_EQ(system.ReadFileVersion(wintest::ProgramFolder() + "no such file.exe", version),
              platform::VersionInfo::None);
    EXPECT_EQ(version.major, 7);
    EXPECT_EQ(version.build, 7);
}

TEST(VersionResource, VersionStringOfTheResource) {
    EXPECT_EQ(GetFileVersionString(Versioned()), "1.234");
    uint16_t major = 0, minor = 0, release = 0, build = 0;
    ASSERT_TRUE(GetFileVersion(Versioned(), major, minor, release, build));
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(release, 3);
    EXPECT_EQ(build, 4);
}

TEST(VersionResource, WithoutResourceTheCallersNumbersStay) {
    EXPECT_EQ(GetFileVersionString(Unversioned()), "");
    uint16_t major = 11, minor = 22, release = 33, build = 44;
    EXPECT_FALSE(GetFileVersion(Unversioned(), major, minor, release, build));
    EXPECT_EQ(major, 11);
    EXPECT_EQ(minor, 22);
    EXPECT_EQ(release, 33);
    EXPECT_EQ(build, 44);
    EXPECT_EQ(GetFileVersionString(wintest::ProgramFolder() + "missing.exe"), "");
}

}  // namespace
