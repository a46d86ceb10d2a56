// A model of TIniList that scans the lines for every lookup, exactly as the rules are written;
// the tests and the fuzz target check the real document against it.
#pragma once

#include "text/AnsiText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ini_model {

using Lines = std::vector<std::string>;

// Every lookup scans from the top, as the rules are written.
class ScanModel {
public:
    Lines lines{"; NoTitle"};
    char sep = '=';
    bool caseSensitive = false;

    // Code page 1252: a to z and E0 to FE lie 20 hex above their capitals, so ä (E4) becomes Ä
    // (C4); F7 is the division sign and stays. š, œ and ž (9A, 9C, 9E) lie 10 hex above theirs,
    // and ÿ (FF) goes to 9F.
    static char Upper(char c) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return char(u - 0x20);
        if (u == 0x9A || u == 0x9C || u == 0x9E) return char(u - 0x10);
        if (u == 0xFF) return char(0x9F);
        return c;
    }
    // Names are UTF-8: a character of code page 1252 upper-cases by the code page's rule, any
    // other by the system's table (held against Windows by the contract tests), a byte that is
    // no UTF-8 stays.
    std::string Norm(std::string s) const {
        if (caseSensitive) return s;
        std::string out;
        for (size_t i = 0; i < s.size();) {
            // NextChar moves i past the bytes it has taken, so from to i is the piece to copy or
            // convert. Characters from U+10000 up stay as they are, because UpperUnit takes a
            // single 16-bit unit.
            const size_t from = i;
            uint32_t cp = 0;
            std::string ansi;
            if (!NextChar(s, i, cp))
                out.append(s, from, i - from);
            else if (ExactAnsi(s.substr(from, i - from), ansi))
                out += AnsiToUtf8(std::string(1, Upper(ansi[0])));
            else
                AppendUtf8(out, cp < 0x10000 ? UpperUnit(static_cast<uint16_t>(cp)) : cp);
        }
        return out;
    }
    // Cuts blanks and control characters, codes up to 32. The cast to unsigned matters: with a
    // signed char the bytes of umlauts are negative and would be cut too.
    static std::string Trim(const std::string& s) {
        size_t a = 0, b = s.size();
        while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
        while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
        return s.substr(a, b - a);
    }
    std::string KeyOf(const std::string& line) const {
        size_t p = line.find(sep);
        return p == std::string::npos || p == 0 ? "" : line.substr(0, p);
    }
    std::string ValueOf(const std::string& line) const {
        size_t p = line.find(sep);
        return p == std::string::npos || p + 1 >= line.size() ? "" : line.substr(p + 1);
    }
    int Count() const { return static_cast<int>(lines.size()); }

    int FindSection(const std::string& name) const {
        if (lines.empty()) return -1;
        std::string n = Norm(name);
        for (int i = 0; i < Count(); ++i) {
            if (lines[i].empty() || lines[i][0] != '[') continue;  // upper-casing keeps "["
            std::string l = Norm(lines[i]);
            // The header's last character goes whole, all the bytes of its UTF-8 sequence.
            std::string inner;
            if (l.size() >= 2) {
                // For "[aÄ" in upper case the bytes are 5B 41 C3 84: end moves from 3 back to 2,
                // since 84 is a continuation byte, and inner is "A". Cutting one byte would leave
                // half a character.
                size_t end = l.size() - 1;
                while (end > 1 && (static_cast<unsigned char>(l[end]) & 0xC0) == 0x80) --end;
                inner = l.substr(1, end - 1);
            }
            if (inner == n) return i;
        }
        return -1;
    }
    // Looks at the lines after start, so a header index can be passed directly. On return start is
    // the line found or the line that ended the body, or Count() when the body runs to the end of
    // the lines; WriteString inserts there. A negative start stays unchanged.
    int FindKeyFrom(int& start, const std::string& key) const {
        if (lines.empty() || start < 0) return -1;
        std::string k = Norm(key);
        int i = start, found = -1;
        for (;;) {
            ++i;
            if (i >= Count()) break;
            if (lines[i].empty() || lines[i][0] == '[') break;  // the end is no key line
            if (Norm(KeyOf(lines[i])) == k) found = i;
            if (found >= 0) break;
        }
        start = i;
        return found;
    }
    std::string ReadValue(const std::string& section, const std::string& key) const {
        int h = FindSection(section);
        if (h < 0) return "";
        int i = FindKeyFrom(h, key);
        return i >= 0 ? ValueOf(lines[i]) : "";
    }
    // "K=", a missing key and a missing section look alike here: each gives the default.
    std::string ReadString(const std::string& s, const std::string& k, const std::string& d) const {
        std::string v = ReadValue(s, k);
        return v.empty() ? d : v;
    }
    int32_t ReadInteger(const std::string& s, const std::string& k, int32_t d) const {
        std::string v = ReadValue(s, k);
        size_t i = v.find_first_not_of(' ');
        if (i == std::string::npos) return d;
        v = v.substr(i);
        bool hex = v[0] == '$';
        size_t digits = hex || v[0] == '+' || v[0] == '-' ? 1 : 0;
        if (digits == v.size()) return d;
        const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
        if (v.find_first_not_of(allowed, digits) != std::string::npos) return d;
        std::string body = v.substr(digits);
        // Drops leading zeros but keeps the last digit, so "000" becomes "0". At most ten digits
        // then go on, which std::stoll can convert without throwing.
        body.erase(0, std::min(body.find_first_not_of('0'), body.size() - 1));
        if (body.size() > 10) return d;
        long long n = std::stoll(body, nullptr, hex ? 16 : 10);
        // "$FFFFFFFF" becomes -1 by way of uint32_t, while "$100000000" is too large and gives d.
        if (hex) return n > 0xFFFFFFFFLL ? d : int32_t(uint32_t(n));
        if (v[0] == '-') n = -n;
        return n < INT32_MIN || n > INT32_MAX ? d : int32_t(n);
    }
    bool ReadBool(const std::string& s, const std::string& k, bool d) const {
        std::string v = ReadValue(s, k);
        return v == "1" ? true : v == "0" ? false : d;
    }
    void ReadSections(Lines* target) const {
        if (lines.empty() || !target) return;
        target->clear();
        for (const auto& line : lines) {
            std::string t = Trim(line);
            if (!t.empty() && t[0] == '[' && t.back() == ']' && t.size() >= 2)
                target->push_back(t.substr(1, t.size() - 2));
        }
    }
    // Unlike FindKeyFrom this trims first, so a line of blanks or an indented "[T]" ends the list,
    // and "  Name=x" is listed as "Name" although a lookup needs "  Name".
    void ReadSection(const std::string& section, Lines* target) const {
        int h = FindSection(section);
        if (lines.empty() || h < 0 || !target) return;
        target->clear();
        for (int i = h + 1; i < Count(); ++i) {
            std::string t = Trim(lines[i]);
            if (t.empty() || t[0] == '[') break;
            if (t[0] == ';') continue;
            target->push_back(KeyOf(t));
        }
    }
    void WriteString(const std::string& section, const std::string& key, const std::string& value) {
        int h = FindSection(section);
        if (h < 0) {
            lines.push_back("");
            lines.push_back("[" + section + "]");
            h = Count() - 1;
        }
        std::string line = key + sep + value;
        // The search moves p to the place for a new key: with "[A]", "a=1", "", "[B]" a key a2 in
        // A stops it at p = 2 and goes in before the empty line.
        int p = h;
        int i = FindKeyFrom(p, key);
        if (i >= 0)
            lines[i] = line;
        else if (p < Count())
            lines.insert(lines.begin() + p, line);
        else
            lines.push_back(line);
    }
    void EraseSection(const std::string& section) {
        int h = FindSection(section);
        if (h < 0) return;
        // The --h removes the line above and leaves h on the header, which has moved up by one.
        // After that h stays put, as each erase brings the next line to it.
        if (h > 0 && Trim(lines[h - 1]).empty()) lines.erase(lines.begin() + --h);
        lines.erase(lines.begin() + h);
        while (h < Count() && !lines[h].empty() && lines[h][0] != '[') lines.erase(lines.begin() + h);
    }
};

// Lines end at CR LF, a lone CR or a lone LF; a last line without line end counts; NUL ends
// the text.
inline Lines SplitText(const std::string& text) {
    std::string cut = text.substr(0, text.find('\0'));
    Lines lines;
    std::string line;
    for (size_t i = 0; i < cut.size(); ++i) {
        char c = cut[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
        if (c == '\r' && i + 1 < cut.size() && cut[i + 1] == '\n') ++i;
    }
    // "a\r\n" gives one line, not two: after the line end nothing is pending.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace ini_model
