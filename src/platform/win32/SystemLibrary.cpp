// Library search restricted to the system folder, and late loading from there.
#include "platform/win32/SystemLibrary.h"

#include <delayimp.h>

#include <string>

namespace platform::win32 {

namespace {

// Not in older headers' reach on every toolchain.
constexpr DWORD SearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

bool HasDefaultDllDirectories() {
    return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories") != nullptr;
}

}  // namespace

bool RestrictDllSearch() {
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault && setDefault(SearchSystem32)) return true;
    SetDllDirectoryW(L"");
    return false;
}

HMODULE SystemLibrary(const char* library) {
    // The names are ASCII.
    wchar_t name[64] = {};
    for (size_t i = 0; library[i] && i + 1 < 64; ++i) name[i] = static_cast<wchar_t>(library[i]);
    if (HMODULE module = GetModuleHandleW(name)) return module;
    // Kept loaded for the life of the process, as an import would be.
    if (HasDefaultDllDirectories()) return LoadLibraryExW(name, nullptr, SearchSystem32);
    // Without the flag: name the file in the system folder in full.
    wchar_t folder[MAX_PATH + 64];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    folder[length] = L'\\';
    for (size_t i = 0; i < 64; ++i) folder[length + 1 + i] = name[i];
    return LoadLibraryW(folder);
}

FARPROC SystemProc(const char* library, const char* name) {
    HMODULE module = SystemLibrary(library);
    return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace platform::win32

// The shipped programs bind user32, gdi32, shell32 and ole32 at their first call (see
// cmake/DelayImports.cmake); the toolchain's thunks call this with their library's descriptor
// (addresses relative to the image) and the slot of the function. Ours rather than the runtime's:
// it loads as every late library of the programs is loaded, from the system folder, and leaves
// out the hooks and the unloading that the programs never use.
extern "C" IMAGE_DOS_HEADER __ImageBase;

extern "C" FARPROC WINAPI __delayLoadHelper2(PCImgDelayDescr library, FARPROC* slot) {
    const char* image = reinterpret_cast<const char*>(&__ImageBase);
    const auto* slots = reinterpret_cast<const FARPROC*>(image + library->rvaIAT);
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(image + library->rvaINT);
    const IMAGE_THUNK_DATA& entry = names[slot - slots];
    const char* name =
        IMAGE_SNAP_BY_ORDINAL(entry.u1.Ordinal)
            ? reinterpret_cast<const char*>(IMAGE_ORDINAL(entry.u1.Ordinal))
            : reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(image + entry.u1.AddressOfData)->Name;
    const FARPROC function = platform::win32::SystemProc(image + library->rvaDLLName, name);
    // As the runtime's helper fails: a system library without the function cannot go on.
    if (!function)
        RaiseException(VcppException(ERROR_SEVERITY_ERROR, ERROR_PROC_NOT_FOUND), 0, 0, nullptr);
    *slot = function;
    return function;
}
