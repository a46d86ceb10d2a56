// The line rules of INI documents: key and value of a line, headers, trimming, line splitting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

// Text before the first separator; empty when there is none or it is the first character.
std::string KeyOf(const std::string& line, char separator);
// Text after the first separator; empty when there is none or it is the last character.
std::string ValueOf(const std::string& line, char separator);
// Length of KeyOf (line): the key is a prefix of the line.
size_t KeyLength(const std::string& line, char separator);
// The text as it is compared: itself, or its upper case (AnsiUpperCase) when case does not count.
std::string Normalize(std::string text, bool caseSensitive);
// The upper-case table of ASCII text, byte by byte: the whole rule for a text without a byte
// above 0x7F. A text with one is compared by its Normalize form instead.
const unsigned char* UpperTable();
bool IsAscii(const char* text, size_t size);
// Equal ignoring case, as AnsiUpperCase compares; copies nothing for ASCII text.
bool SameNoCase(std::string_view a, std::string_view b);
// A header line begins with "[" in its very first character.
inline bool IsHeader(const std::string& line) { return !line.empty() && line[0] == '['; }
// A body ends at an empty line or a header.
inline bool EndsBody(const std::string& line) { return line.empty() || line[0] == '['; }
// The header's name: the line without its first and last character, whatever that last one is.
std::string HeaderName(const std::string& line);
// Without leading and trailing characters of code 0 to 32.
std::string Trim(const std::string& text);
// Lines end at CR LF, a lone CR or a lone LF; a last line without line end counts; NUL ends
// the text.
std::vector<std::string> SplitLines(const char* text, size_t size);
// How many lines SplitLines would give.
size_t CountLines(const char* text, size_t size);

}  // namespace ini
