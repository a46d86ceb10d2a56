// Loading libraries from the system folder only. Setup.exe runs elevated from a downloads
// folder, so no library may come from beside it: the search is restricted before anything else
// runs, and the libraries that are not among the system's known ones are loaded late, by full
// rule, instead of being imported at start (which would search the program's folder first).
#pragma once

#include <windows.h>

namespace platform::win32 {

// Restricts the library search of the process to the system folder (SetDefaultDllDirectories
// where the system has it, else SetDllDirectory("") to take the current folder out).
// Returns true when the system-folder restriction is in force.
bool RestrictDllSearch();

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
