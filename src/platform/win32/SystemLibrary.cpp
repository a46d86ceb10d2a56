// Library search restricted to the system folder, and late loading from there.
#include "platform/win32/SystemLibrary.h"

#include <string>

namespace platform::win32 {

namespace {

// Not in older headers' reach on every toolchain.
constexpr DWORD SearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

bool HasDefaultDllDirectories() {
    return GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories") != nullptr;
}

}  // namespace

bool RestrictDllSearch() {
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault && setDefault(SearchSystem32)) return true;
    SetDllDirectoryA("");
    return false;
}

FARPROC SystemProc(const char* library, const char* name) {
    HMODULE module = GetModuleHandleA(library);
    if (!module) {
        if (HasDefaultDllDirectories()) {
            module = LoadLibraryExA(library, nullptr, SearchSystem32);
        } else {
            // Without the flag: name the file in the system folder in full.
            char folder[MAX_PATH];
            const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
            if (length == 0 || length >= MAX_PATH) return nullptr;
            module = LoadLibraryA((std::string(folder) + "\\" + library).c_str());
        }
    }
    // Kept loaded for the life of the process, as an import would be.
    return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace platform::win32
