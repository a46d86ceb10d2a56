// The system interface on real Windows: code page, pauses that pump messages, the program's own
// path and command line, date texts.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "WinTestSupport.h"
#include "platform/win32/Win32Text.h"

namespace {

// The whole program assumes the Western ANSI code page.
TEST(System, AnsiCodePageIs1252) { EXPECT_EQ(GetACP(), 1252u); }

// A window procedure is a plain function that cannot capture a test's locals, so the count lives
// at namespace level and the test resets it before use.
int pumped = 0;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only WM_APP counts, which keeps the messages of creating and destroying the window out of
    // the total. Counted or not, each message goes on to DefWindowProcA, without which the
    // creation itself would fail.
    if (message == WM_APP) ++pumped;
    return DefWindowProcA(window, message, wParam, lParam);
}

// The test never fetches the posted message itself, so the count can reach 1 only if Sleep
// dispatches what is waiting in the thread's queue.
TEST(System, SleepDispatchesMessagesAndWaitsTheWholeTime) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "SetupSleepProbe";
    RegisterClassA(&windowClass);
    // A child of HWND_MESSAGE is a message-only window: it is not shown and gets no broadcasts,
    // yet posted messages reach it.
    HWND window = CreateWindowA("SetupSleepProbe", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, nullptr);
    ASSERT_TRUE(window);
    pumped = 0;
    PostMessageA(window, WM_APP, 0, 0);
    ULONGLONG start = GetTickCount64();
    platform::Current().System().Sleep(120);
    ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(pumped, 1);
    EXPECT_GE(elapsed, 110u);  // tick granularity allows a little less
    DestroyWindow(window);
}

TEST(System, SleepLeavesAQuitRequestForTheMessageLoop) {
    PostQuitMessage(7);
    ULONGLONG start = GetTickCount64();
    // Sleep has to break off when it meets the quit request: returning in under 4000 of the 5000
    // ms proves that it did not wait to the end.
    platform::Current().System().Sleep(5000);
    EXPECT_LT(GetTickCount64() - start, 4000u);
    MSG msg;
    // PM_REMOVE takes the request out of the queue; left there, it would end the next message loop
    // on this thread. The exit code 7 shows that it is the request posted above.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST(System, ExecutablePathIsTheTestProgram) {
    std::string exe = platform::Current().System().ExecutablePath();
    // "\win_tests.exe" has 14 characters. A shorter path would make the unsigned subtraction in
    // the next line wrap round and substr throw.
    ASSERT_GT(exe.size(), 14u);
    EXPECT_EQ(lstrcmpiA(exe.substr(exe.size() - 14).c_str(), "\\win_tests.exe"), 0) << exe;
    EXPECT_TRUE(platform::Current().Files().FileExists(exe));
}

// Runs as a child of CommandLineArgsInAnsi: writes its arguments, one a line, to a file.
TEST(System, CommandLineChild) {
    // The parent test below sets this variable just for the child's start, so an ordinary run of
    // the whole program skips here.
    const char* out = std::getenv("SETUP_ARGS_OUT");
    if (!out) GTEST_SKIP() << "only run as a child process";
    std::string text;
    for (const auto& arg : platform::Current().System().CommandLineArgs()) text += arg + "\n";
    platform::WriteWholeFile(platform::Current().Files(), out, text);
}

TEST(System, CommandLineArgsInUtf8) {
    ContractEnv env = MakeContractEnv();
    std::string outFile = env.scratchDir + "args.txt";
    std::string exe = platform::Current().System().ExecutablePath();
    std::string commandLine = "\"" + exe + "\" --gtest_filter=System.CommandLineChild " +
                              "\"C:\\Mit Blank\\Setup.ini\" /TEST Ärger /DIR=C:\\Κάσσα -n";
    // The child inherits the environment as it is when CreateProcessW runs, so the variable must
    // be set before that call. It is cleared straight afterwards, or a later run of
    // CommandLineChild in this process would write the file instead of skipping.
    SetEnvironmentVariableA("SETUP_ARGS_OUT", outFile.c_str());
    // The child's own test report would only clutter this one's.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // The child can use this handle only because it is marked inheritable and CreateProcessW is
    // told to pass handles on; both are needed.
    HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, so it gets a modifiable buffer
    // and not a constant text.
    platform::win32::WideText wideLine = platform::win32::Utf8ToWide(commandLine);
    BOOL started = CreateProcessW(nullptr, wideLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process);
    SetEnvironmentVariableA("SETUP_ARGS_OUT", nullptr);
    // The child holds its own inherited copy, so the parent can close this one at once, whether or
    // not the start succeeded.
    CloseHandle(nul);
    ASSERT_TRUE(started);
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(platform::ReadWholeFile(platform::Current().Files(), outFile),
              "--gtest_filter=System.CommandLineChild\nC:\\Mit Blank\\Setup.ini\n/TEST\n"
              "Ärger\n/DIR=C:\\Κάσσα\n-n\n");
}

TEST(System, DateTimeTextLeavesOutMidnight) {
    auto& system = platform::Current().System();
    std::string midnight = system.DateTimeText({2024, 3, 5, 0, 0, 0});
    std::string afternoon = system.DateTimeText({2024, 3, 5, 14, 7, 9});
    EXPECT_NE(midnight.find("2024"), std::string::npos) << midnight;
    EXPECT_EQ(midnight.find(' '), std::string::npos) << midnight;
    // At least one character must follow the date and its space. If the date is "05.03.2024", the
    // next check compares the first 11 characters with "05.03.2024 ".
    ASSERT_GT(afternoon.size(), midnight.size() + 1);
    EXPECT_EQ(afternoon.substr(0, midnight.size() + 1), midnight + " ");
    // The minute 7 must appear with its leading zero; no other part of this date and time contains
    // "07".
    EXPECT_NE(afternoon.find("07"), std::string::npos) << afternoon;
    // One second past midnight is no longer midnight.
    EXPECT_NE(system.DateTimeText({2024, 3, 5, 0, 0, 1}), midnight);
}

}  // namespace

// Replacing a file by moving a new one onto it: a read-only target refuses, as on Windows, even
// where the system itself (Wine) would replace it.
TEST(Win32Files, MoveReplacingRefusesAReadOnlyTarget) {
    ContractEnv env = MakeContractEnv();
    platform::IFiles& files = env.machine->Files();
    const std::string target = env.scratchDir + "ro.txt";
    platform::WriteWholeFile(files, target, "old");
    platform::WriteWholeFile(files, env.scratchDir + "new.tmp", "new");
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_ACCESS_DENIED),
              files.MoveReplacing(env.scratchDir + "new.tmp", target));
    EXPECT_EQ("old", platform::ReadWholeFile(files, target));
    // Windows refuses to delete a read-only file, so the attribute comes off again once the checks
    // are done.
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}
