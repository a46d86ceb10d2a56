// UTF-8 text: the system's upper-case table, and the code page 1252 and UTF-16 forms of files.
#include "text/AnsiText.h"

#include <algorithm>
#include <cstdint>

namespace {

// Unicode code points of 0x80..0x9F; the five bytes the code page leaves undefined map to the
// C1 control of the same number, as the system's conversion does, so every byte round-trips.
const uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Byte 0x80 is entry 0 of the table, U+20AC; byte 0xE4 lies outside it and is U+00E4 unchanged.
uint32_t ToUnicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return kHighControls[c - 0x80];
    return c;
}

// The reverse of ToUnicode, -1 when the code page has no byte for the character. Code points 0x80
// to 0x9F must go through the table: U+0081 is found at entry 1 and gives 0x81, while U+0080 is
// not in it and gives -1.
int FromUnicode(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp) return 0x80 + i;
    return -1;
}

// One run of units that share a distance to their upper case; stride is the step between the units
// it covers and must not be 0. delta is added modulo 0x10000, so a distance downwards is a large
// number: 0x61 + 0xFFE0 is 0x10041, cut to 0x41.
struct UpperRow {
    uint16_t first, last, delta, stride;
};
const UpperRow kUpper[] = {
#include "text/UpperTable.inc"
};

}  // namespace

// A binary search for the first row whose last is not below unit. It needs the rows in ascending
// order without overlaps.
uint16_t UpperUnit(uint16_t unit) {
    size_t low = 0, high = sizeof kUpper / sizeof kUpper[0];
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (kUpper[mid].last < unit) low = mid + 1;
        else high = mid;
    }
    if (low == sizeof kUpper / sizeof kUpper[0]) return unit;
    const UpperRow& row = kUpper[low];
    // The unit can lie in the gap before the row or between its steps: in a row from 0x101 with
    // stride 2, 0x103 is changed and 0x102 stays.
    if (unit < row.first || (unit - row.first) % row.stride != 0) return unit;
    return static_cast<uint16_t>(unit + row.delta);
}

std::string AnsiUpperCase(std::string text) {
    size_t i = 0;
    // The leading ASCII part is changed in place, so a purely ASCII text needs no second string.
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) {
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 0x20);
        ++i;
    }
    if (i == text.size()) return text;
    // From the first high byte on the result is built anew, since a character and its upper case
    // may differ in byte length.
    std::string out = text.substr(0, i);
    out.reserve(text.size());
    while (i < text.size()) {
        const size_t start = i;
        uint32_t cp = 0;
        // A byte that begins no valid sequence is copied as it is. Characters above 0xFFFF do not
        // fit the table's 16-bit units and stay unchanged.
        if (!NextChar(text, i, cp)) out += text[start];
        else AppendUtf8(out, cp < 0x10000 ? UpperUnit(static_cast<uint16_t>(cp)) : cp);
    }
    return out;
}

// cp is meaningful just when the result is true. Callers loop while i is inside the text, and i
// moves on in both cases, so such a loop ends.
bool NextChar(const std::string& text, size_t& i, uint32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                        : (lead & 0xF8) == 0xF0 ? 4 : 0;
    cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    // A sequence cut off by the end of the text fails here, before its missing bytes would be
    // read.
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) valid = false;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are not characters of the text.
    static const uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 decode to 0, below the 0x80 that two bytes must reach, and are refused.
    if (valid && (cp < kMinimum[length] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF))
        valid = false;
    // One byte on failure, not the length the lead byte announced, so a good character right after
    // a broken lead is still decoded.
    i += valid ? length : 1;
    return valid;
}

// Writes cp without checking it. U+20AC takes three bytes: E2 from the top four bits, then 82 and
// AC from six bits each.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string AnsiToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToAnsi(const std::string& text) {
    std::string out;
    ExactAnsi(text, out);
    return out;
}

// The loop goes on after a character that does not fit, so ansi holds the full text with '?' even
// when the result is false. ansi is emptied first and must not be the same string as utf8.
bool ExactAnsi(const std::string& utf8, std::string& ansi) {
    ansi.clear();
    ansi.reserve(utf8.size());
    bool exact = true;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        const int b = NextChar(utf8, i, cp) ? FromUnicode(cp) : -1;
        exact = exact && b >= 0;
        ansi += b < 0 ? '?' : static_cast<char>(b);
    }
    return exact;
}

std::string FileText(const std::string& utf8) {
    std::string ansi;
    return ExactAnsi(utf8, ansi) ? ansi : Utf8Mark + utf8;
}

namespace {

std::string Utf16ToUtf8(const std::string& text, size_t start, bool bigEndian) {
    std::string out;
    out.reserve(text.size() - start);
    // Reads two bytes, so the caller makes sure that at + 1 is inside the text.
    auto unit = [&](size_t at) -> uint32_t {
        const auto a = static_cast<unsigned char>(text[at]), b = static_cast<unsigned char>(text[at + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    size_t i = start;
    for (; i + 1 < text.size(); i += 2) {
        uint32_t cp = unit(i);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < text.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) < 0xE000) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of 2 below skips the second half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;  // half a pair
        }
        AppendUtf8(out, cp);
    }
    if (i < text.size()) AppendUtf8(out, 0xFFFD);  // half a unit at the end
    return out;
}

// Valid sequences are copied as they are. A broken one gives a U+FFFD for each byte where decoding
// fails: E2 82 at the end of the text becomes two.
std::string ValidUtf8(const std::string& text, size_t start) {
    std::string out;
    out.reserve(text.size() - start);
    for (size_t i = start; i < text.size();) {
        const size_t from = i;
        uint32_t cp = 0;
        if (NextChar(text, i, cp)) out.append(text, from, i - from);
        else AppendUtf8(out, 0xFFFD);
    }
    return out;
}

}  // namespace

bool MarkedTextToUtf8(std::string& text) {
    bool marked = true;
    // compare takes no more than the text has, so a text shorter than a mark does not match it,
    // and an empty text reaches the last branch and stays empty.
    if (text.compare(0, 3, Utf8Mark) == 0) {
        text = ValidUtf8(text, 3);
    } else if (text.compare(0, 2, "\xFF\xFE") == 0) {
        text = Utf16ToUtf8(text, 2, false);
    } else if (text.compare(0, 2, "\xFE\xFF") == 0) {
        text = Utf16ToUtf8(text, 2, true);
    } else {
        text = AnsiToUtf8(text);
        marked = false;
    }
    return marked;
}

std::vector<size_t> StableOrder(const std::vector<std::string>& keys) {
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Texts taken from a sorted list come in order: a look at each neighbour is all they need.
    if (std::is_sorted(keys.begin(), keys.end())) return order;
    // std::sort does not keep the order of equal keys, so their positions decide: "b", "a", "b"
    // gives 1, 0, 2.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = keys[a].compare(keys[b]);
        return c < 0 || (c == 0 && a < b);
    });
    return order;
}
