// Conversions and system messages shared by the win32 backend.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform::win32 {

// A local time as the system's structure (no day of the week, no milliseconds).
inline SYSTEMTIME ToSystemTime(const LocalTime& time) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(time.year);
    st.wMonth = static_cast<WORD>(time.month);
    st.wDay = static_cast<WORD>(time.day);
    st.wHour = static_cast<WORD>(time.hour);
    st.wMinute = static_cast<WORD>(time.minute);
    st.wSecond = static_cast<WORD>(time.second);
    return st;
}

// The system's text for an error code (FormatMessageW), without the trailing line break.
std::string SystemMessage(DWORD code);
// A PlatformError with the system's text for the code, carrying the code.
[[noreturn]] void ThrowSystemError(DWORD code);

// UTF-16 text with its terminating zero (counted in size()), for the APIs that only speak
// Unicode. A vector, not std::wstring: the wide string's library code alone would add some 20 KB
// to every program.
using WideText = std::vector<wchar_t>;

// UTF-8 (the text of the program) <-> UTF-16 (the text of the W functions). A sequence that is
// no UTF-8 becomes U+FFFD, as nothing the program holds is ever refused here.
WideText Utf8ToWide(const std::string& text);
WideText Utf8ToWide(const char* text, size_t size);
std::string WideToUtf8(const wchar_t* text);
std::string WideToUtf8(const wchar_t* text, size_t size);
// A path for the file functions: an absolute one (C:\... or \\server\share\...) too long for
// MAX_PATH gets "\\?\" ("\\?\UNC\"), which lifts the limit where the system does not. Only
// the name handed to the system changes, never the path the program records.
WideText FileName(const std::string& path);

}  // namespace platform::win32
