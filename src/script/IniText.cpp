// The line rules of INI documents.
#include "script/IniText.h"

#include "text/TextLines.h"

#include <array>

#include "text/AnsiText.h"

namespace ini {

size_t KeyLength(const std::string& line, char separator) {
    size_t p = line.find(separator);
    return p == std::string::npos ? 0 : p;
}

std::string KeyOf(const std::string& line, char separator) {
    return line.substr(0, KeyLength(line, separator));
}

std::string ValueOf(const std::string& line, char separator) {
    size_t p = line.find(separator);
    if (p == std::string::npos || p + 1 >= line.size()) return std::string();
    return line.substr(p + 1);
}

std::string Normalize(std::string text, bool caseSensitive) {
    if (!caseSensitive) {
        const unsigned char* upper = UpperTable();
        for (char& c : text) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
    }
    return text;
}

namespace {
constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(i)));
    return t;
}
// Made by the compiler: no first-use guard, and the same table for every thread.
constexpr std::array<unsigned char, 256> upperTable = MakeUpperTable();
}  // namespace

const unsigned char* UpperTable() { return upperTable.data(); }

std::string HeaderName(const std::string& line) {
    if (line.size() < 2) return std::string();
    return line.substr(1, line.size() - 2);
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

size_t CountLines(const char* text, size_t size) { return text::CountLines(text, size, true); }

}  // namespace ini
