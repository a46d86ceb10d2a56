// The contract tests' environment on real Windows: a scratch folder under the temp folder and a
// scratch key below HKCU\Software, both removed when the test program ends.
#include "contract/ContractEnv.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

void DeleteFolderTree(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DeleteFolderTree(path + "\\");
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

// Everything the run created, removed at exit so that the prefix stays clean.
struct Scratch {
    std::vector<std::string> folders;
    std::vector<std::string> keys;
    ~Scratch() {
        for (const auto& folder : folders) DeleteFolderTree(folder);
        for (const auto& key : keys) RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    }
};

Scratch scratch;
unsigned counter = 0;

}  // namespace

ContractEnv MakeContractEnv() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string base = temp;
    if (!base.empty() && base.back() != '\\') base += '\\';

    ContractEnv env;
    env.machine = &platform::Current();
    env.backendName = "win32";
    env.makeReadOnly = [](const std::string& path) {
        SetFileAttributesA(path.c_str(), GetFileAttributesA(path.c_str()) | FILE_ATTRIBUTE_READONLY);
    };
    std::string stem = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
    for (int attempt = 0;; ++attempt) {
        std::string folder = base + "SetupContract" + stem + (attempt ? "_" + std::to_string(attempt) : "");
        if (CreateDirectoryA(folder.c_str(), nullptr)) {
            env.scratchDir = folder + "\\";
            break;
        }
        if (attempt > 100) throw platform::PlatformError("cannot create a scratch folder", GetLastError());
    }
    scratch.folders.push_back(env.scratchDir);

    env.scratchRoot = platform::RootKey::CurrentUser;
    env.scratchKey = "Software\\SetupContract" + stem;
    RegDeleteTreeA(HKEY_CURRENT_USER, env.scratchKey.c_str());  // left over from a crashed run
    scratch.keys.push_back(env.scratchKey);
    return env;
}
