// Conversions between the ANSI code page and UTF-16, and the system's error texts.
#include "platform/win32/Win32Text.h"

#include "platform/PlatformError.h"
#include "text/TextLines.h"

namespace platform::win32 {

std::string SystemMessage(DWORD code) {
    char* buffer = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text;
    if (length && buffer) text.assign(buffer, length);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (text.empty()) text = "System error " + ::text::DecimalText(code);
    return text;
}

void ThrowSystemError(DWORD code) { throw PlatformError(SystemMessage(code), code); }

WideText AnsiToWide(const std::string& text) {
    const int count = text.empty() ? 0
                                   : MultiByteToWideChar(CP_ACP, 0, text.data(),
                                                         static_cast<int>(text.size()), nullptr, 0);
    WideText wide(static_cast<size_t>(count) + 1, L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), count);
    return wide;
}

std::string WideToAnsi(const wchar_t* text) {
    int count = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 1) return {};
    std::string ansi(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), count, nullptr, nullptr);
    ansi.resize(static_cast<size_t>(count) - 1);  // without the terminator
    return ansi;
}

bool ExactAnsi(const wchar_t* text, std::string& ansi) {
    ansi.clear();
    BOOL usedDefault = FALSE;
    const int count =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 1) return count == 1;
    ansi.assign(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, ansi.data(), count, nullptr,
                        &usedDefault);
    ansi.resize(static_cast<size_t>(count) - 1);
    return !usedDefault;
}

std::string WideToUtf8(const wchar_t* text) {
    const int count = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 1) return {};
    std::string utf8(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), count, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(count) - 1);
    return utf8;
}

}  // namespace platform::win32
