// Loading libraries from the system folder only. The programs we ship run elevated, from a
// downloads folder or one that normal users can write, so no library may come from beside them:
// the search is restricted before anything else runs, and the libraries are loaded late, from the
// system folder, instead of being imported at start (which would search the program's folder
// first). The delay-import helper of the shipped programs lives here too.
#pragma once

#include <windows.h>

namespace platform::win32 {

// Restricts the library search of the process to the system folder (SetDefaultDllDirectories
// where the system has it, else SetDllDirectory("") to take the current folder out).
// Returns true when the system-folder restriction is in force.
bool RestrictDllSearch();

// A library of the system folder, loaded from there (unless loaded already) and kept for the
// life of the process, so that a later load by name finds it; nullptr when it cannot be had.
HMODULE SystemLibrary(const char* library);

// A function of a library in the system folder; nullptr when it cannot be had.
FARPROC SystemProc(const char* library, const char* name);

template <typename Fn>
Fn SystemFunction(const char* library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(SystemProc(library, name)));
}

// A system function looked up at its first use and kept. Constant-initialised and without a
// guard: the windows that call these all run on the program's one thread.
template <typename Fn>
class LateFunction {
public:
    constexpr LateFunction(const char* library, const char* name) : library_(library), name_(name) {}
    Fn Get() {
        if (!looked_) {
            fn_ = SystemFunction<Fn>(library_, name_);
            looked_ = true;
        }
        return fn_;
    }

private:
    const char* library_;
    const char* name_;
    Fn fn_ = nullptr;
    bool looked_ = false;
};

}  // namespace platform::win32
