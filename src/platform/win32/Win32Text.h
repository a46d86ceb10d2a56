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

// The system's text for an error code (FormatMessageA), without the trailing line break.
std::string SystemMessage(DWORD code);
// A PlatformError with the system's text for the code, carrying the code.
[[noreturn]] void ThrowSystemError(DWORD code);

// UTF-16 text with its terminating zero (counted in size()), for the APIs that only speak
// Unicode. A vector, not std::wstring: the wide string's library code alone would add some 20 KB
// to every program.
using WideText = std::vector<wchar_t>;

// ANSI code page (CP_ACP) <-> UTF-16.
WideText AnsiToWide(const std::string& text);
std::string WideToAnsi(const wchar_t* text);
// The ANSI text of a UTF-16 text without best-fit look-alikes; false (and ansi holding '?' where
// a character is missing) when the code page cannot hold the text exactly.
bool ExactAnsi(const wchar_t* text, std::string& ansi);
std::string WideToUtf8(const wchar_t* text);

}  // namespace platform::win32
