// Splitting text into lines and joining lines, the one home of these rules.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace text {

// Lines end at CR LF, a lone CR or a lone LF. A last line without a line end counts; a line end
// at the very end opens no further line. With stopAtNul a NUL byte ends the text; with pairLfCr
// LF CR is one line end as well (the message box reads its texts so).
std::vector<std::string> SplitLines(const char* data, size_t size, bool stopAtNul = false,
                                    bool pairLfCr = false);
inline std::vector<std::string> SplitLines(const std::string& data, bool stopAtNul = false,
                                           bool pairLfCr = false) {
    return SplitLines(data.data(), data.size(), stopAtNul, pairLfCr);
}
// How many lines SplitLines would give, without making them.
size_t CountLines(const char* data, size_t size, bool stopAtNul = false, bool pairLfCr = false);
std::string JoinLines(const std::vector<std::string>& lines, const char* separator = "\r\n");

// The letter after the single "&" of a caption ("&&" is a plain ampersand), or 0.
char AccessLetter(const std::string& caption);

// A whole text as a 32-bit integer: an optional sign and decimal digits, nothing else.
// With delphiRules leading blanks and "$" followed by hex digits (all 32 bits) are taken too.
bool ParseInt32(const std::string& text, int& value, bool delphiRules = false);
// Decimal text of a number, without the C library's formatting machinery (a printf in the
// Windows programs costs some 10 KiB).
std::string DecimalText(long long value);

}  // namespace text
