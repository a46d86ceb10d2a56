// Conversions between UTF-8 and UTF-16, and the system's error texts.
#include "platform/win32/Win32Text.h"

#include "platform/PlatformError.h"
#include "text/TextLines.h"

namespace platform::win32 {

std::string SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence
    // the cast of &buffer; LocalFree must release it. IGNORE_INSERTS leaves placeholders such as
    // %1 as they are, since no arguments are passed for them.
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length && buffer) text = WideToUtf8(buffer, length);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    // A code the system has no text for still gives a message that names it.
    if (text.empty()) text = "System error " + ::text::DecimalText(code);
    return text;
}

void ThrowSystemError(DWORD code) { throw PlatformError(SystemMessage(code), code); }

// Converts in two passes, one to measure and one to fill. Size 0 skips both, as the system
// function rejects it, and gives the terminating zero alone.
WideText Utf8ToWide(const char* text, size_t size) {
    const int count = size == 0 ? 0
                                : MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(size),
                                                      nullptr, 0);
    // One extra element for the zero: the two bytes of "é" give count 1 and size 2.
    WideText wide(static_cast<size_t>(count) + 1, L'\0');
    if (count > 0) MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(size), wide.data(), count);
    return wide;
}

WideText Utf8ToWide(const std::string& text) { return Utf8ToWide(text.data(), text.size()); }

std::string WideToUtf8(const wchar_t* text, size_t size) {
    const int count = size == 0 ? 0
                                : WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size),
                                                      nullptr, 0, nullptr, nullptr);
    // No extra element here, unlike WideText: std::string keeps its own terminator outside size().
    std::string utf8(static_cast<size_t>(count), '\0');
    if (count > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), utf8.data(), count, nullptr,
                            nullptr);
    return utf8;
}

std::string WideToUtf8(const wchar_t* text) { return WideToUtf8(text, wcslen(text)); }

WideText FileName(const std::string& path) {
    WideText name = Utf8ToWide(path);
    const bool drive = name.size() > 3 && name[1] == L':' && (name[2] == L'\\' || name[2] == L'/');
    const bool unc = name.size() > 3 && name[0] == L'\\' && name[1] == L'\\' && name[2] != L'?' &&
                     name[2] != L'.';
    // CreateDirectoryW's limit is the lowest: MAX_PATH less room for an 8.3 name.
    if (name.size() <= MAX_PATH - 12 || !(drive || unc)) return name;
    // The prefix also turns off the system's clean-up of the name (slashes, "." and ".." parts,
    // trailing dots and blanks): that is done first, as it would have been.
    WideText full(name.size() + 1);
    DWORD length = GetFullPathNameW(name.data(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // When the buffer is too small the result is the size needed, zero included; on success it is
    // the length without the zero. So length >= size means one more try.
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(name.data(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) return name;
    full.resize(length + 1);
    const wchar_t* prefix = unc ? L"\\\\?\\UNC" : L"\\\\?\\";
    WideText prefixed(prefix, prefix + (unc ? 7 : 4));
    // For a share the first backslash is dropped: \\server\share becomes \\?\UNC plus
    // \server\share. A drive path is appended whole after \\?\.
    prefixed.insert(prefixed.end(), full.begin() + (unc ? 1 : 0), full.end());
    return prefixed;
}

}  // namespace platform::win32
