// Conversions and system messages shared by the win32 backend.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace platform::win32 {

// The system's text for an error code (FormatMessageA), without the trailing line break.
std::string SystemMessage(DWORD code);
// A PlatformError with the system's text for the code, carrying the code.
[[noreturn]] void ThrowSystemError(DWORD code);

// ANSI code page (CP_ACP) <-> UTF-16, for the few APIs that only speak Unicode.
std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const wchar_t* text);
// The ANSI text of a UTF-16 text without best-fit look-alikes; false (and ansi holding '?' where
// a character is missing) when the code page cannot hold the text exactly.
bool ExactAnsi(const wchar_t* text, std::string& ansi);
std::string WideToUtf8(const wchar_t* text);

}  // namespace platform::win32
