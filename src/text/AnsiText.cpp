// Code page 1252 text helpers: the system's upper-case table and conversion to and from UTF-8.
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

uint32_t ToUnicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return kHighControls[c - 0x80];
    return c;
}

int FromUnicode(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp) return 0x80 + i;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string AnsiUpperCase(std::string text) {
    for (char& c : text) c = AnsiUpperChar(c);
    return text;
}

std::string AnsiToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToAnsi(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                      : (lead & 0xF8) == 0xF0 ? 4 : 0;
        uint32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F)
                    : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms are not characters of the text.
        static const uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && cp < kMinimum[length]) valid = false;
        if (!valid) {
            out += '?';
            ++i;  // resynchronise on the next byte
            continue;
        }
        int b = FromUnicode(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
        i += length;
    }
    return out;
}

namespace {

std::string Utf16ToAnsi(const std::string& text, size_t start, bool bigEndian) {
    std::string out;
    out.reserve((text.size() - start) / 2 + 1);
    auto unit = [&](size_t at) -> uint32_t {
        const auto a = static_cast<unsigned char>(text[at]), b = static_cast<unsigned char>(text[at + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    size_t i = start;
    for (; i + 1 < text.size(); i += 2) {
        const uint32_t cp = unit(i);
        // A surrogate pair is one character, and none that the code page holds.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < text.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) i += 2;
        }
        const int b = FromUnicode(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    if (i < text.size()) out += '?';  // half a character at the end
    return out;
}

}  // namespace

bool MarkedTextToAnsi(std::string& text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = Utf8ToAnsi(text.substr(3));
    } else if (text.compare(0, 2, "\xFF\xFE") == 0) {
        text = Utf16ToAnsi(text, 2, false);
    } else if (text.compare(0, 2, "\xFE\xFF") == 0) {
        text = Utf16ToAnsi(text, 2, true);
    } else {
        return false;
    }
    return true;
}

std::vector<size_t> StableOrder(const std::vector<std::string>& keys) {
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Texts taken from a sorted list come in order: a look at each neighbour is all they need.
    if (std::is_sorted(keys.begin(), keys.end())) return order;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = keys[a].compare(keys[b]);
        return c < 0 || (c == 0 && a < b);
    });
    return order;
}
