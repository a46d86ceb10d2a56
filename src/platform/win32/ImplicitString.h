// Forced into every C++ file of the Windows build (see CMakeLists.txt).
//
// libstdc++ declares std::string's members as instantiated in the library, so every program
// links the library's copy of all of them (22 KiB), used or not. The library's own switch for its
// checked builds, the value -1, lifts that declaration for std::string alone: each program then
// compiles just the members it calls, and the link-time optimiser inlines or drops them.
#pragma once
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
