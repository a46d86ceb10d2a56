// Shortcuts saved through the backend's link object, read back through the shell's own
// IShellLinkA; the thread's COM initialisation stays balanced.
// Platform headers first: <shlobj.h> defines the CSIDL names as macros.
#include "WinTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <thread>

namespace {

struct LinkFields {
    std::string path, arguments, description, workingDirectory;
};

// Reads a .lnk file with a fresh shell link object of the shell.
bool ReadLink(const std::string& file, LinkFields& fields) {
    HRESULT init = CoInitialize(nullptr);
    bool ok = false;
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* persist = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
            wchar_t wide[MAX_PATH] = {};
            MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
            if (SUCCEEDED(persist->Load(wide, STGM_READ))) {
                char buffer[1024];
                buffer[0] = 0;
                link->GetPath(buffer, sizeof buffer, nullptr, SLGP_RAWPATH);
                fields.path = buffer;
                buffer[0] = 0;
                link->GetArguments(buffer, sizeof buffer);
                fields.arguments = buffer;
                buffer[0] = 0;
                link->GetDescription(buffer, sizeof buffer);
                fields.description = buffer;
                buffer[0] = 0;
                link->GetWorkingDirectory(buffer, sizeof buffer);
                fields.workingDirectory = buffer;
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
    // An umlaut in the file name and the description: both pass the ANSI code page.
    std::string file = env.scratchDir + "Verknüpfung zum Kassenbuch.lnk";
    LinkFields written{target, "/TEST \"C:\\Mit Blank\\x.ini\"", "Kassenbuch für März",
                       env.scratchDir};
    ASSERT_TRUE(SaveLink(file, written));

    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((env.scratchDir + "*.lnk").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(std::string(found.cFileName), "Verknüpfung zum Kassenbuch.lnk");

    LinkFields read;
    ASSERT_TRUE(ReadLink(file, read));
    EXPECT_EQ(lstrcmpiA(read.path.c_str(), written.path.c_str()), 0) << read.path;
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
    EXPECT_EQ(lstrcmpiA(read.path.c_str(), target.c_str()), 0) << read.path;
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
