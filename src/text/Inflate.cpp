// Inflating through zlib: packed bytes pulled from a source, the content handed out in pieces;
// the CRC-32 of zip archives, also given to zlib as its own.
// One zlib state and its input block are kept for the next stream: under Wine each allocation
// of this size is mapped and unmapped apart, once per file otherwise.
#include "text/Inflate.h"

#include <zlib.h>

#include <new>

namespace text {

namespace {
constexpr unsigned InputSize = 65536;
}  // namespace

struct Inflater::State {
    z_stream z{};
    unsigned char input[InputSize];
    InflateStatus ended = InflateStatus::More;  // End, Damaged or Truncated once done
    bool sourceDry = false;
};

namespace {

// The state of a finished stream, ready for the next (the wizard inflates one file at a time,
// two only where a bundle's deflated entry holds a packed file).
Inflater::State* spare = nullptr;

int WindowBits(Inflater::Format format) { return format == Inflater::Format::Zlib ? 15 : -15; }

}  // namespace

Inflater::Inflater(Format format, InflateSource& source) : source_(source) {
    if (spare) {
        state_ = spare;
        spare = nullptr;
        if (inflateReset2(&state_->z, WindowBits(format)) != Z_OK) throw std::bad_alloc();
    } else {
        state_ = new State;
        if (inflateInit2(&state_->z, WindowBits(format)) != Z_OK) {
            delete state_;
            throw std::bad_alloc();
        }
    }
    state_->z.next_in = state_->input;
    state_->z.avail_in = 0;
    state_->ended = InflateStatus::More;
    state_->sourceDry = false;
}

Inflater::~Inflater() {
    if (!spare) {
        spare = state_;
    } else {
        inflateEnd(&state_->z);
        delete state_;
    }
}

InflateStatus Inflater::Read(unsigned char* out, size_t capacity, size_t& produced) {
    produced = 0;
    State& s = *state_;
    if (s.ended != InflateStatus::More) return s.ended;
    z_stream& z = s.z;
    z.next_out = out;
    while (produced < capacity) {
        if (z.avail_in == 0 && !s.sourceDry) {
            // A source that throws leaves the stream at its fault for good.
            s.ended = InflateStatus::Damaged;
            const size_t filled = source_.Fill(s.input, InputSize);
            s.ended = InflateStatus::More;
            z.next_in = s.input;
            z.avail_in = static_cast<uInt>(filled);
            s.sourceDry = filled == 0;
        }
        const size_t room = capacity - produced;
        z.avail_out = static_cast<uInt>(room < (1u << 30) ? room : (1u << 30));
        const uInt before = z.avail_out;
        const int rc = inflate(&z, Z_NO_FLUSH);
        produced += before - z.avail_out;
        switch (rc) {
        case Z_OK: break;
        case Z_STREAM_END: return s.ended = InflateStatus::End;
        case Z_BUF_ERROR:  // no progress: more input wanted
            if (s.sourceDry) return s.ended = InflateStatus::Truncated;
            break;
        case Z_MEM_ERROR: throw std::bad_alloc();
        default: return s.ended = InflateStatus::Damaged;  // data error, dictionary wanted
        }
    }
    return InflateStatus::More;
}

namespace {

// CRC-32 sixteen bytes a step, with tables made at start (microseconds, so that threads never
// race for them): half as fast as zlib's braided code, without its 8 KB of tables and 2.5 KB of
// code in the file.
// Zero until made: .bss, as -fdata-sections would otherwise give it room in the file here.
__attribute__((section(".bss"))) uint32_t crcTable[16][256];

bool MakeCrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n)
        for (int k = 1; k < 16; ++k)
            crcTable[k][n] = (crcTable[k - 1][n] >> 8) ^ crcTable[0][crcTable[k - 1][n] & 0xFF];
    return true;
}
const bool crcTableMade = MakeCrcTable();

uint32_t Little32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

uint32_t Crc(uint32_t crc, const char* data, size_t size) {
    const auto& t = crcTable;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    crc = ~crc;
    for (; size >= 16; size -= 16, p += 16) {
        const uint32_t a = crc ^ Little32(p), b = Little32(p + 4), c = Little32(p + 8),
                       d = Little32(p + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
    }
    for (; size > 0; --size, ++p) crc = (crc >> 8) ^ t[0][(crc ^ *p) & 0xFF];
    return ~crc;
}

}  // namespace text

// zlib's inflate wants crc32 for gzip headers only, which we never feed it; ours stands in so
// that zlib's braided tables stay out of the programs.
extern "C" uLong crc32(uLong crc, const Bytef* buf, uInt len) {
    return buf ? text::Crc(static_cast<uint32_t>(crc), reinterpret_cast<const char*>(buf), len) : 0;
}

// Adler-32 of the zlib streams, plainly: zlib's own is unrolled sixteenfold, 1.5 KiB more in
// Setup.exe for no measurable gain beside inflating.
extern "C" uLong adler32(uLong adler, const Bytef* buf, uInt len) {
    if (!buf) return 1;
    constexpr uint32_t Base = 65521, MostBeforeModulo = 5552;
    uint32_t a = adler & 0xFFFF, b = (adler >> 16) & 0xFFFF;
    while (len > 0) {
        const uInt n = len < MostBeforeModulo ? len : MostBeforeModulo;
        len -= n;
        for (uInt i = 0; i < n; ++i) b += a += buf[i];
        buf += n;
        a %= Base;
        b %= Base;
    }
    return static_cast<uLong>(b) << 16 | a;
}
