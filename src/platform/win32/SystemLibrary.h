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

}  // namespace platform::win32
