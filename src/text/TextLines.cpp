// Line splitting, access letters and integer parsing shared by the script, toolkit and wizard.
#include "text/TextLines.h"

#include <cstdint>

namespace text {

namespace {

// Calls line(start, length) for each line, as SplitLines cuts them.
template <typename LineFn>
void ScanLines(const char* data, size_t size, bool stopAtNul, bool pairLfCr, LineFn line) {
    // The index i is shared with atEnd by reference, so each test sees the current place. Each
    // turn of the loop consumes one line and its line end.
    size_t i = 0;
    // The bound is tested before the byte is read, so data needs no terminator and nothing at or
    // behind size is touched.
    auto atEnd = [&] { return i >= size || (stopAtNul && data[i] == '\0'); };
    while (!atEnd()) {
        const size_t start = i;
        while (!atEnd() && data[i] != '\r' && data[i] != '\n') ++i;
        // The length leaves the line end out: "a\r\n\r\nb" calls line with (0,1), (3,0) and (5,1).
        line(start, i - start);
        // A last line without a line end stops here; going on would take a stopping NUL, or the
        // byte behind the data, for a line end.
        if (atEnd()) break;
        const char first = data[i++];
        // CR LF is one line end; LF CR too where a message box reads it so.
        if (i < size && data[i] != first &&
            ((first == '\r' && data[i] == '\n') || (pairLfCr && first == '\n' && data[i] == '\r')))
            ++i;
    }
}

}  // namespace

std::vector<std::string> SplitLines(const char* data, size_t size, bool stopAtNul, bool pairLfCr) {
    std::vector<std::string> lines;
    ScanLines(data, size, stopAtNul, pairLfCr,
              [&](size_t start, size_t length) { lines.emplace_back(data + start, length); });
    return lines;
}

size_t CountLines(const char* data, size_t size, bool stopAtNul, bool pairLfCr) {
    size_t count = 0;
    // Counting runs the same scan as SplitLines, so the two agree for equal flags.
    ScanLines(data, size, stopAtNul, pairLfCr, [&](size_t, size_t) { ++count; });
    return count;
}

std::string JoinLines(const std::vector<std::string>& lines, const char* separator) {
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        // No separator leads or trails. An empty list and a list of one empty line both give "".
        if (i) joined += separator;
        joined += lines[i];
    }
    return joined;
}

char AccessLetter(const std::string& caption) {
    // The bound keeps caption[i + 1] in range; a lone "&" at the very end is no access letter.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            // With the loop's own step this passes both ampersands: "A&&B&C" gives 'C', not 'B'.
            ++i;
            continue;
        }
        return caption[i + 1];
    }
    return 0;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The result is written only on success, so a caller's preset value survives a false return.
bool ParseInt32(const std::string& text, int& result, bool delphiRules) {
    size_t i = 0;
    if (delphiRules)
        while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return false;
    if (delphiRules && text[i] == '$') {
        if (++i == text.size()) return false;
        uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const int digit = HexDigit(text[i]);
            if (digit < 0) return false;
            value = value * 16 + static_cast<uint64_t>(digit);
            // Testing after each digit keeps value within 32 bits before the next multiplication,
            // so long input cannot overflow the 64 bits, and leading zeros do no harm.
            if (value > 0xFFFFFFFFu) return false;
        }
        // The upper half of the range turns negative: "$FFFFFFFF" gives -1.
        result = static_cast<int32_t>(static_cast<uint32_t>(value));
        return true;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    if (i == text.size()) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // The limit is one above INT32_MAX, because the sign is applied later: "-2147483648" must
        // pass here, while "2147483648" is refused by the INT32_MAX test below.
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return false;
    result = static_cast<int32_t>(value);
    return true;
}

std::string DecimalText(long long value) {
    const bool negative = value < 0;
    // Negating as unsigned also works for the smallest long long, whose positive counterpart does
    // not fit the signed type.
    unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value)
                                       : static_cast<unsigned long long>(value);
    std::string text;
    // The body runs at least once, so 0 gives "0". Digits come lowest first and go in at the
    // front: 42 grows from "2" to "42".
    do {
        text.insert(text.begin(), static_cast<char>('0' + rest % 10));
        rest /= 10;
    } while (rest);
    if (negative) text.insert(text.begin(), '-');
    return text;
}

}  // namespace text
