// setup-check: the script's bytes and their encoding (ANSI, UTF-8, UTF-16), as the wizard will
// take them: what it refuses to read, line ends, NUL and sequences the marked form does not hold.
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "CheckerImpl.h"
#include "MessageTable.h"
#include "script/ScriptLimits.h"

namespace check::detail {

namespace {

// The code points of the text as the document will see it, one at a time: bytes for ANSI, UTF-8
// or UTF-16 after the byte-order mark.
class CodePoints {
public:
    CodePoints(const std::string& bytes, const std::string& encoding)
        : text_(bytes),
          b_(reinterpret_cast<const unsigned char*>(bytes.data())),
          n_(bytes.size()),
          utf16_(encoding == "utf-16le" || encoding == "utf-16be"),
          bigEndian_(encoding == "utf-16be"),
          ansi_(encoding == "ansi"),
          i_(utf16_                    ? 2
             : encoding == "utf-8-bom" ? 3
                                       : 0) {}

    // False at the end. A byte that is no UTF-8, or half a UTF-16 pair, gives U+FFFD and counts in
    // invalid, as the wizard reads it.
    bool Next(uint32_t& cp) {
        if (utf16_) return NextUtf16(cp);
        if (i_ >= n_) return false;
        if (ansi_) {
            cp = b_[i_++];
            return true;
        }
        // The wizard's own decoder: overlong forms, surrogates and what lies beyond Unicode are
        // broken there too.
        if (!NextChar(text_, i_, cp)) {
            ++invalid;
            cp = 0xFFFD;
        }
        return true;
    }

    size_t invalid = 0;

private:
    bool NextUtf16(uint32_t& cp) {
        if (i_ + 1 == n_) {  // half a unit at the end
            ++invalid;
            cp = 0xFFFD;
            ++i_;
            return true;
        }
        if (i_ + 1 > n_) return false;
        cp = Unit(i_);
        if (cp >= 0xD800 && cp < 0xDC00 && i_ + 3 < n_) {
            const uint32_t lo = Unit(i_ + 2);
            if (lo >= 0xDC00 && lo < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                i_ += 4;
                return true;
            }
        }
        if (cp >= 0xD800 && cp < 0xE000) {
            ++invalid;
            cp = 0xFFFD;
        }
        i_ += 2;
        return true;
    }
    uint32_t Unit(size_t at) const {
        return bigEndian_ ? (b_[at] << 8 | b_[at + 1]) : (b_[at + 1] << 8 | b_[at]);
    }

    const std::string& text_;
    const unsigned char* b_;
    size_t n_;
    bool utf16_, bigEndian_, ansi_;
    size_t i_;
};

}  // namespace

// Looks at what the path is before opening it: opening a FIFO would block, and a device may never
// end. Reads at most one byte more than the wizard takes, so a file that grows cannot either.
bool Checker::ReadBytes() {
    auto unreadable = [&](const std::string& why) {
        Error(-1, msg::Unreadable, {why});
        return false;
    };
    auto tooLarge = [&](const std::string& size) {
        Error(-1, msg::TooLarge, {size, N(MaxScriptBytes), N(MaxScriptBytes >> 20)});
        return false;
    };
    const fs::path path = fs::u8path(report_.script);
    std::error_code ec;
    switch (fs::status(path, ec).type()) {
        case fs::file_type::regular:
            break;
        case fs::file_type::not_found:
            return unreadable(T("die Datei gibt es nicht", "there is no such file"));
        case fs::file_type::directory:
            return unreadable(T("es ist ein Ordner", "it is a folder"));
        case fs::file_type::fifo:
            return unreadable(T("es ist eine FIFO (benannte Pipe), keine gewöhnliche Datei",
                                "it is a FIFO (named pipe), not a regular file"));
        case fs::file_type::character:
        case fs::file_type::block:
            return unreadable(T("es ist ein Gerät, keine gewöhnliche Datei",
                                "it is a device, not a regular file"));
        case fs::file_type::none:
            return unreadable(ec.message());
        default:
            return unreadable(T("es ist keine gewöhnliche Datei", "it is not a regular file"));
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > MaxScriptBytes) return tooLarge(N(size));

    std::ifstream in(path, std::ios::binary);
    if (!in) return unreadable(T("es lässt sich nicht öffnen", "it cannot be opened"));
    bytes_.resize(static_cast<size_t>(ec ? 0 : size) + 1);
    size_t got = 0;
    while (got <= MaxScriptBytes && in) {
        if (got == bytes_.size()) bytes_.resize(std::min<size_t>(2 * got, MaxScriptBytes + 1));
        in.read(&bytes_[got], static_cast<std::streamsize>(bytes_.size() - got));
        got += static_cast<size_t>(in.gcount());
    }
    if (in.bad()) return unreadable(T("ein Lesefehler", "a read error"));
    if (got > MaxScriptBytes) return tooLarge(T("mehr als ", "more than ") + N(MaxScriptBytes));
    bytes_.resize(got);
    return true;
}

void Checker::CheckEncoding() {
    std::string& enc = report_.encoding;
    if (bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0)
        enc = "utf-8-bom";
    else if (bytes_.compare(0, 2, "\xFF\xFE") == 0)
        enc = "utf-16le";
    else if (bytes_.compare(0, 2, "\xFE\xFF") == 0)
        enc = "utf-16be";
    else
        enc = "ansi";

    if (enc == "ansi") {
        CodePoints asUtf8(bytes_, "utf-8");
        bool multibyte = false;
        for (uint32_t cp; asUtf8.Next(cp);) multibyte |= cp >= 0x80 && cp != 0xFFFD;
        if (multibyte && asUtf8.invalid == 0) {
            int line = 0;
            for (size_t i = 0; i < bytes_.size(); ++i) {
                if (static_cast<unsigned char>(bytes_[i]) >= 0x80) break;
                if (bytes_[i] == '\n' ||
                    (bytes_[i] == '\r' && (i + 1 >= bytes_.size() || bytes_[i + 1] != '\n')))
                    ++line;
            }
            Error(line, msg::Utf8WithoutBom);
        }
    } else {
        Note(-1, msg::ByteOrderMark, {enc});
    }

    CheckCharacters();
}

// One pass over the text as the document splits it: line ends, NUL, sequences the marked form
// does not hold (the first of each line). Behind a NUL only the lines that are lost are counted.
void Checker::CheckCharacters() {
    const std::string& enc = report_.encoding;
    CodePoints text(bytes_, enc);
    size_t crlf = 0, lf = 0, cr = 0, lost = 0;
    int line = 0, nulLine = -1, lastBroken = -1;
    size_t invalid = 0;
    uint32_t c = 0;
    bool more = text.Next(c);
    while (more) {
        if (c == '\r' || c == '\n') {
            size_t* kind = c == '\n' ? &lf : &cr;
            more = text.Next(c);
            if (kind == &cr && more && c == '\n') {
                kind = &crlf;
                more = text.Next(c);
            }
            if (nulLine >= 0) {
                ++lost;
            } else {
                ++*kind;
                ++line;
            }
            continue;
        }
        if (c == 0 && nulLine < 0) nulLine = line;
        if (text.invalid != invalid) {
            invalid = text.invalid;
            if (nulLine < 0 && line != lastBroken) {
                lastBroken = line;
                Error(line, msg::BrokenSequence, {enc == "utf-8-bom" ? "UTF-8" : "UTF-16"});
            }
        }
        more = text.Next(c);
    }
    if (nulLine >= 0)
        Error(nulLine, msg::NulByte, {N(lost)});
    const int kinds = (crlf > 0) + (lf > 0) + (cr > 0);
    report_.lineEnds = kinds > 1 ? "mixed" : crlf ? "CRLF" : lf ? "LF" : cr ? "CR" : "none";
    if (kinds > 1)
        Note(-1, msg::MixedLineEnds, {N(crlf), N(lf), N(cr)});
}

}  // namespace check::detail
