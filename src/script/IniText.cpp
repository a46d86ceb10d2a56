// The line rules of INI documents.
#include "script/IniText.h"

#include "text/TextLines.h"

#include <array>

#include "text/AnsiText.h"

namespace ini {

// Decides what a single line means: where its key stops, what its value is, which name a header
// carries and when two names are equal. The functions keep no state; the separator and the case
// rule come in with each call, and the one shared thing is a constant upper-case table. Comparison
// has a quick path for ASCII and falls back to AnsiUpperCase for other text.
size_t KeyLength(const std::string& line, char separator) {
    size_t p = line.find(separator);
    return p == std::string::npos ? 0 : p;
}

std::string KeyOf(const std::string& line, char separator) {
    return line.substr(0, KeyLength(line, separator));
}

// The first separator counts, so later ones belong to the value: "a=b=c" gives "b=c".
std::string ValueOf(const std::string& line, char separator) {
    size_t p = line.find(separator);
    if (p == std::string::npos || p + 1 >= line.size()) return std::string();
    return line.substr(p + 1);
}

std::string Normalize(std::string text, bool caseSensitive) {
    return caseSensitive ? text : AnsiUpperCase(std::move(text));
}

namespace {
// 'a' (0x61) becomes 0x41, 'A'; bytes from 0x80 up map to themselves.
constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 0x20 : i);
    return t;
}
// Made by the compiler: no first-use guard, and the same table for every thread.
constexpr std::array<unsigned char, 256> upperTable = MakeUpperTable();
}  // namespace

const unsigned char* UpperTable() { return upperTable.data(); }

bool IsAscii(const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

// Lengths are compared after the ASCII test, because the upper-case form of other characters may
// take a different number of bytes.
bool SameNoCase(std::string_view a, std::string_view b) {
    if (!IsAscii(a.data(), a.size()) || !IsAscii(b.data(), b.size()))
        return AnsiUpperCase(std::string(a)) == AnsiUpperCase(std::string(b));
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperTable[static_cast<unsigned char>(a[i])] != upperTable[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

// "[Name]" has its last character at 5, so four characters from 1 give "Name". The closing bracket
// is not checked: "[Name" gives "Nam".
std::string HeaderName(const std::string& line) {
    if (line.size() < 2) return std::string();
    // The last character goes whole, all the bytes of its UTF-8 sequence.
    size_t end = line.size() - 1;
    while (end > 1 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    return line.substr(1, end - 1);
}

std::string Trim(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
    return text.substr(first, last - first);
}

std::vector<std::string> SplitLines(const char* text, size_t size) {
    return text::SplitLines(text, size, true);
}

// Must pass the same last argument as SplitLines, or the count may differ from the lines it gives.
size_t CountLines(const char* text, size_t size) { return text::CountLines(text, size, true); }

}  // namespace ini
