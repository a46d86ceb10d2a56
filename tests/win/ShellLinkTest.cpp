// Shortcuts saved through the backend's link object, read back through the shell's own
// IShellLinkW; the thread's COM initialisation stays balanced.
// Platform headers first: <shlobj.h> defines the CSIDL names as macros.
#include "WinTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <thread>

#include "platform/win32/Win32Text.h"
#include "text/AnsiText.h"

namespace {

struct LinkFields {
    std::string path, arguments, description, workingDirectory;
};

// Reads a .lnk file with a fresh shell link object of the shell.
bool ReadLink(const std::string& file, LinkFields& fields) {
    HRESULT init = CoInitialize(nullptr);
    bool ok = false;
    using platform::win32::WideToUtf8;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* persist = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
            const platform::win32::WideText wide = platform::win32::Utf8ToWide(file);
            if (SUCCEEDED(persist->Load(wide.data(), STGM_READ))) {
                wchar_t buffer[1024];
                buffer[0] = 0;
                link->GetPath(buffer, 1024, nullptr, SLGP_RAWPATH);
                fields.path = WideToUtf8(buffer);
                buffer[0] = 0;
                link->GetArguments(buffer, 1024);
                fields.arguments = WideToUtf8(buffer);
                buffer[0] = 0;
                link->GetDescription(buffer, 1024);
                fields.description = WideToUtf8(buffer);
                buffer[0] = 0;
                link->GetWorkingDirectory(buffer, 1024);
                fields.workingDirectory = WideToUtf8(buffer);
                ok = true;
            }
            persist->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return ok;
}

// S_OK when the calling thread had no COM initialisation, S_FALSE when it had one.
HRESULT ProbeComInit() {
    HRESULT hr = CoInitialize(nullptr);
    if (SUCCEEDED(hr)) CoUninitialize();
    return hr;
}

class ShellLink : public testing::Test {
protected:
    ContractEnv env = MakeContractEnv();
    platform::IShell& shell = platform::Current().Shell();
    // A target on drive C: (the build folder is on Wine's Z:, whose volume Wine cannot read).
    std::string target = env.scratchDir + "Kassenbuch.exe";

    void SetUp() override {
        ASSERT_EQ(platform::Current().Files().CopyFileTo(
                      wintest::ProgramFolder() + "fixture_versioned.exe", target, true),
                  0u);
    }

    bool SaveLink(const std::string& file, const LinkFields& fields) {
        auto link = shell.CreateShellLink();
        if (!link) return false;
        link->SetDescription(fields.description);
        link->SetPath(fields.path);
        link->SetArguments(fields.arguments);
        link->SetWorkingDirectory(fields.workingDirectory);
        return link->Save(file);
    }
};

TEST_F(ShellLink, FieldsReadBackThroughTheShell) {
    // Letters of code page 1252 and beyond it in the file name, the arguments and the
    // description: all of them reach the shell's link as they are.
    std::string file = env.scratchDir + "Verknüpfung zum Kassenbuch Łódź.lnk";
    LinkFields written{target, "/TEST \"C:\\Mit Blank\\Κάσσα.ini\"", "Kassenbuch für März – 收银",
                       env.scratchDir};
    ASSERT_TRUE(SaveLink(file, written));

    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(platform::win32::Utf8ToWide(env.scratchDir + "*.lnk").data(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(platform::win32::WideToUtf8(found.cFileName), "Verknüpfung zum Kassenbuch Łódź.lnk");

    LinkFields read;
    ASSERT_TRUE(ReadLink(file, read));
    EXPECT_EQ(AnsiUpperCase(read.path), AnsiUpperCase(written.path)) << read.path;
    EXPECT_EQ(read.arguments, written.arguments);
    EXPECT_EQ(read.description, written.description);
    EXPECT_EQ(read.workingDirectory, written.workingDirectory);
}

TEST_F(ShellLink, EmptyFieldsAndReplacingAnExistingLink) {
    std::string file = env.scratchDir + "Programm.lnk";
    ASSERT_TRUE(SaveLink(file, {target, "-a", "first", env.scratchDir}));
    ASSERT_TRUE(SaveLink(file, {target, "", "", ""}));
    LinkFields read;
    ASSERT_TRUE(ReadLink(file, read));
    EXPECT_EQ(AnsiUpperCase(read.path), AnsiUpperCase(target)) << read.path;
    EXPECT_EQ(read.arguments, "");
    EXPECT_EQ(read.description, "");
    EXPECT_EQ(read.workingDirectory, "");
}

TEST_F(ShellLink, SaveIntoAMissingFolderFails) {
    std::string file = env.scratchDir + "fehlt\\Programm.lnk";
    EXPECT_FALSE(SaveLink(file, {target, "", "x", ""}));
    EXPECT_FALSE(platform::Current().Files().FileExists(file));
    EXPECT_FALSE(platform::Current().Files().DirectoryExists(env.scratchDir + "fehlt"));
}

TEST_F(ShellLink, ComInitialisationStaysBalanced) {
    HRESULT before = ProbeComInit();
    for (int i = 0; i < 5; ++i) {
        auto link = shell.CreateShellLink();
        ASSERT_TRUE(link);
        link->SetPath(target);
    }
    EXPECT_EQ(ProbeComInit(), before);

    // Inside the caller's own initialisation, link objects must not end it early.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(shell.CreateShellLink());
    EXPECT_EQ(ProbeComInit(), S_FALSE);
    CoUninitialize();
    EXPECT_EQ(ProbeComInit(), before);
}

TEST_F(ShellLink, MultithreadedCallerKeepsItsApartment) {
    // CoInitialize fails on such a thread; the link object must not uninitialise COM for it.
    HRESULT after = E_FAIL;
    std::thread worker([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        { auto link = shell.CreateShellLink(); }
        after = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(after)) CoUninitialize();
        CoUninitialize();
    });
    worker.join();
    EXPECT_EQ(after, S_FALSE);  // still initialised: the object left the apartment alone
}

}  // namespace
