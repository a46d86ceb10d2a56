// Shell folders and the Windows folders as the real system gives them.
// Platform headers first: <shlobj.h> defines the CSIDL names as macros.
#include "WinTestSupport.h"
#include "funcs/SetFunc.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

namespace {

// These plain numbers go unchanged to both the backend and SHGetFolderPathA, so each must name a
// folder the test machine has: an id without one stops the test at an ASSERT and leaves the later
// ids unchecked.
const int kFolders[] = {2, 6, 7, 9, 11, 16};

TEST(ShellFolder, PathsMatchTheShellsOwnAnswer) {
    auto& shell = platform::Current().Shell();
    for (int csidl : kFolders) {
        SCOPED_TRACE("csidl " + std::to_string(csidl));
        std::string path;
        ASSERT_TRUE(shell.SpecialFolderPath(csidl, path));
        char expected[MAX_PATH] = {};
        ASSERT_EQ(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, expected), S_OK);
        EXPECT_EQ(path, expected);
        // Calling back() on an empty string is undefined, so the test has to stop here first.
        ASSERT_FALSE(path.empty());
        EXPECT_NE(path.back(), '\\');
        // The library's reader adds exactly one backslash.
        std::string viaLibrary = "unchanged";
        // The text starts as "unchanged", so a reader that left it alone would fail the
        // comparison.
        GetSpecialFolder(csidl, viaLibrary);
        EXPECT_EQ(viaLibrary, path + "\\");
    }
}

TEST(ShellFolder, UnknownIdLeavesTheTextAlone) {
    std::string path = "keep";
    EXPECT_FALSE(platform::Current().Shell().SpecialFolderPath(0x7E, path));
    EXPECT_EQ(path, "keep");
    GetSpecialFolder(0x7E, path);
    EXPECT_EQ(path, "keep");
}

TEST(SystemFolder, WindowsAndSystemFolders) {
    auto& system = platform::Current().System();
    std::string windows = system.WindowsDirectory();
    char root[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableA("SystemRoot", root, MAX_PATH), 0u);
    // Case is ignored because the variable and the system call may spell the same folder
    // differently.
    EXPECT_EQ(lstrcmpiA(windows.c_str(), root), 0) << windows << " vs " << root;
    EXPECT_TRUE(platform::Current().Files().DirectoryExists(windows));

    std::string systemDir = system.SystemDirectory();
    // The count takes in the backslash: for "C:\Windows" the first 11 characters must match
    // "C:\Windows\", so a sibling such as "C:\Windows2" does not pass.
    EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, systemDir.c_str(),
                             static_cast<int>(windows.size() + 1), (windows + "\\").c_str(), -1),
              CSTR_EQUAL)
        << systemDir;
    EXPECT_TRUE(platform::Current().Files().DirectoryExists(systemDir + "\\"));

    EXPECT_EQ(GetWindowsDir(), windows + "\\");
    EXPECT_EQ(GetSystemDir(), systemDir + "\\");
    EXPECT_EQ(system.Family(), platform::OsFamily::WindowsNT);
}

}  // namespace
