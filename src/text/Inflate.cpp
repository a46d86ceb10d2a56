// Inflating, written from RFC 1951 and RFC 1950. Content is decoded into one buffer that holds the
// last 32 KiB as history and up to 64 KiB more; decoding stops at a symbol boundary once the
// buffer is nearly full, so that nothing is ever left half done but a stored block. Input is
// pulled as needed, so that decoding never waits for it: the source running dry where bits are
// still needed is a truncated stream. What counts as damaged is what zlib rejects.
#include "text/Inflate.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the bit reader loads eight input bytes at once as a little-endian word"
#endif

namespace text {

namespace {

constexpr size_t History = 32768;          // the farthest a match reaches back
constexpr size_t Limit = History + 65536;  // no symbol starts beyond this
constexpr size_t MaxMatch = 258;
constexpr size_t InputSize = 32768;

constexpr unsigned LitBits = 10, DistBits = 8, LengthBits = 7;  // the tables' index widths

// A table entry: the code's length in bits (low byte), what it stands for (the next byte: extra
// bits of a length or distance, or a flag), and its value (the high half: a literal, a length or
// distance base, a code length). A code longer than its table's index is decoded the slow way.
constexpr uint32_t Literal = 0x1000, EndOfBlock = 0x2000, Invalid = 0x4000, Slow = 0x8000;

// A Huffman code as RFC 1951 builds it from code lengths: counts and symbols for decoding bit by
// bit, and the table that decodes the short codes at once.
struct Code {
    uint16_t count[16];
    uint16_t symbol[288];
    unsigned maxLength;
    const uint32_t* meaning;  // each symbol's entry without its length
    uint32_t table[1 << LitBits];
};

// Bits not yet used, the first in the lowest bit. Above count they are zero or the bits of the
// bytes at next; a negative count means bits were used that the input never had.
struct Bits {
    uint64_t buffer = 0;
    int count = 0;
    const unsigned char* next = nullptr;
    const unsigned char* end = nullptr;

    void Drop(unsigned n) {
        buffer >>= n;
        count -= static_cast<int>(n);
    }
    uint32_t Take(unsigned n) {
        const auto v = static_cast<uint32_t>(buffer & ((uint64_t(1) << n) - 1));
        Drop(n);
        return v;
    }
};

// Over-subscribed codes never decode; of incomplete ones zlib takes a code without lengths, and
// for literals and distances one of a single bit.
bool Build(Code& code, const uint8_t* lengths, unsigned n, unsigned bits, unsigned incompleteUpTo) {
    std::memset(code.count, 0, sizeof code.count);
    for (unsigned i = 0; i < n; ++i) ++code.count[lengths[i]];
    uint16_t offset[16];
    int left = 1;
    unsigned maxLength = 0, at = 0;
    for (unsigned len = 1; len < 16; ++len) {
        left = 2 * left - code.count[len];
        if (left < 0) return false;
        if (code.count[len]) maxLength = len;
        offset[len] = static_cast<uint16_t>(at);
        at += code.count[len];
    }
    if (left > 0 && maxLength > incompleteUpTo) return false;
    code.maxLength = maxLength;
    for (unsigned i = 0; i < n; ++i)
        if (lengths[i]) code.symbol[offset[lengths[i]]++] = static_cast<uint16_t>(i);

    uint32_t* const table = code.table;
    const unsigned size = 1u << bits;
    if (left > 0 || maxLength > bits) std::fill(table, table + size, Slow);
    unsigned next = 0, k = 0;
    for (unsigned len = 1; len <= bits && len <= maxLength; ++len, next <<= 1) {
        for (unsigned j = 0; j < code.count[len]; ++j, ++next, ++k) {
            unsigned reversed = 0;  // codes are sent first bit first, the table is indexed by bits as they come
            for (unsigned b = 0; b < len; ++b) reversed |= ((next >> b) & 1) << (len - 1 - b);
            const uint32_t entry = code.meaning[code.symbol[k]] | len;
            for (unsigned r = reversed; r < size; r += 1u << len) table[r] = entry;
        }
    }
    return true;
}

// A code beyond the table, or no code at all, one bit after the other; an incomplete code's
// missing one ends at its longest length, as zlib has it.
uint32_t DecodeSlowly(const Code& code, uint64_t bits) {
    unsigned value = 0, first = 0, index = 0;
    for (unsigned len = 1;; ++len, bits >>= 1) {
        value |= bits & 1;
        const unsigned count = code.count[len];
        if (value < first + count) return code.meaning[code.symbol[index + value - first]] | len;
        index += count;
        first = (first + count) << 1;
        value <<= 1;
        if (len >= code.maxLength) return Invalid | len;
    }
}

}  // namespace

struct Inflater::State {
    enum class Step { Header, Block, Stored, Codes, Trailer, Done };

    State(Format format, InflateSource& from)
        : source(from), zlib(format == Format::Zlib), step(zlib ? Step::Header : Step::Block) {
        for (unsigned i = 0; i < 256; ++i) litMeaning[i] = i << 16 | Literal;
        litMeaning[256] = EndOfBlock;
        for (unsigned i = 0, base = 3; i < 28; ++i) {
            const unsigned extra = i < 8 ? 0 : (i - 4) / 4;
            litMeaning[257 + i] = base << 16 | extra << 8;
            base += 1u << extra;
        }
        litMeaning[285] = 258 << 16;
        litMeaning[286] = litMeaning[287] = Invalid;
        for (unsigned i = 0, base = 1; i < 30; ++i) {
            const unsigned extra = i < 4 ? 0 : (i - 2) / 2;
            distMeaning[i] = base << 16 | extra << 8;
            base += 1u << extra;
        }
        distMeaning[30] = distMeaning[31] = Invalid;
        // A missing code-length code stands for length 0, as zlib decodes it.
        for (unsigned i = 0; i < 19; ++i) lengthMeaning[i] = i << 16;
        lit.meaning = litMeaning;
        dist.meaning = distMeaning;
        lengths.meaning = lengthMeaning;
    }

    void Decode() {
        while (status == InflateStatus::More && pos < Limit) {
            switch (step) {
            case Step::Header: Header(); break;
            case Step::Block: Block(); break;
            case Step::Stored: Stored(); break;
            case Step::Codes: Codes(); break;
            case Step::Trailer: Trailer(); break;
            case Step::Done: status = InflateStatus::End; break;
            }
        }
        Sum();
    }

    // Keeps the last 32 KiB once everything before has been handed out.
    void Slide() {
        std::memcpy(window, window + pos - History, History);
        pos = taken = summed = History;
    }

    void Sum() {
        if (zlib) adler = Adler32(adler, window + summed, pos - summed);
        summed = pos;
    }

    void Fail() { status = InflateStatus::Damaged; }
    void Cut() { status = InflateStatus::Truncated; }

    // At least 57 bits, or all the input has.
    __attribute__((noinline)) Bits RefillSlowly(Bits b) {
        while (b.count <= 56) {
            if (b.next == b.end) {
                const size_t got = ended ? 0 : source.Fill(input, InputSize);
                if (got == 0) {
                    ended = true;
                    break;
                }
                b.next = input;
                b.end = input + got;
            }
            b.buffer |= uint64_t(*b.next++) << b.count;
            b.count += 8;
        }
        return b;
    }
    void Refill(Bits& b) {
        if (b.end - b.next >= 8) {
            uint64_t word;
            std::memcpy(&word, b.next, 8);
            b.buffer |= word << b.count;
            b.next += (63 - b.count) >> 3;
            b.count |= 56;
        } else {
            b = RefillSlowly(b);
        }
    }
    bool Need(int n) {
        if (bits.count < n) Refill(bits);
        return bits.count >= n;
    }

    void Header() {
        if (!Need(16)) return Cut();
        const uint32_t method = bits.Take(8), flags = bits.Take(8);
        // The check bits, deflate with a window of at most 32 KiB, and no preset dictionary.
        if ((method << 8 | flags) % 31 || (method & 15) != 8 || method >> 4 > 7 || (flags & 0x20))
            return Fail();
        step = Step::Block;
    }

    void Block() {
        if (!Need(3)) return Cut();
        const uint32_t header = bits.Take(3);
        last = header & 1;
        switch (header >> 1) {
        case 0: {
            bits.Drop(bits.count & 7);
            if (!Need(32)) return Cut();
            stored = bits.Take(16);
            if (bits.Take(16) != (stored ^ 0xFFFF)) return Fail();
            step = Step::Stored;
            return;
        }
        case 1: {
            uint8_t fixed[288 + 32];
            std::fill(fixed, fixed + 144, 8);
            std::fill(fixed + 144, fixed + 256, 9);
            std::fill(fixed + 256, fixed + 280, 7);
            std::fill(fixed + 280, fixed + 288, 8);
            std::fill(fixed + 288, fixed + 320, 5);
            Build(lit, fixed, 288, LitBits, 1);
            Build(dist, fixed + 288, 32, DistBits, 1);
            step = Step::Codes;
            return;
        }
        case 2:
            if (Dynamic()) step = Step::Codes;
            return;
        default:
            return Fail();
        }
    }

    bool Dynamic() {
        if (!Need(14)) return Cut(), false;
        const unsigned nlit = bits.Take(5) + 257, ndist = bits.Take(5) + 1, nlength = bits.Take(4) + 4;
        if (nlit > 286 || ndist > 30) return Fail(), false;
        static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        uint8_t codeLengths[19] = {};
        for (unsigned i = 0; i < nlength; ++i) {
            if (!Need(3)) return Cut(), false;
            codeLengths[order[i]] = static_cast<uint8_t>(bits.Take(3));
        }
        if (!Build(lengths, codeLengths, 19, LengthBits, 0)) return Fail(), false;

        uint8_t all[286 + 30];
        const unsigned n = nlit + ndist;
        for (unsigned i = 0; i < n;) {
            Need(14);
            uint32_t e = lengths.table[bits.buffer & ((1u << LengthBits) - 1)];
            if (e & Slow) e = DecodeSlowly(lengths, bits.buffer);
            bits.Drop(e & 0xFF);
            if (bits.count < 0) return Cut(), false;
            const unsigned symbol = e >> 16;
            if (symbol < 16) {
                all[i++] = static_cast<uint8_t>(symbol);
                continue;
            }
            const unsigned extra = symbol == 16 ? 2 : symbol == 17 ? 3 : 7;
            if (!Need(static_cast<int>(extra))) return Cut(), false;
            const unsigned repeat = (symbol == 18 ? 11 : 3) + bits.Take(extra);
            if ((symbol == 16 && i == 0) || repeat > n - i) return Fail(), false;
            std::memset(all + i, symbol == 16 ? all[i - 1] : 0, repeat);
            i += repeat;
        }
        if (!all[256] || !Build(lit, all, nlit, LitBits, 1) || !Build(dist, all + nlit, ndist, DistBits, 1))
            return Fail(), false;
        return true;
    }

    void EndBlock() { step = !last ? Step::Block : zlib ? Step::Trailer : Step::Done; }

    // The hot loop, on local copies that stores into the window cannot alias.
    void Codes() {
        Bits b = bits;
        unsigned char* const w = window;
        size_t at = pos;
        const uint32_t* const litTable = lit.table;
        const uint32_t* const distTable = dist.table;
        while (at < Limit) {
            Refill(b);
            uint32_t e = litTable[b.buffer & ((1u << LitBits) - 1)];
            if (e & Slow) e = DecodeSlowly(lit, b.buffer);
            b.Drop(e & 0xFF);
            if (b.count < 0) {
                Cut();
                break;
            }
            if (e & Literal) {
                w[at++] = static_cast<unsigned char>(e >> 16);
                continue;
            }
            if (e & (EndOfBlock | Invalid)) {
                if (e & Invalid) Fail();
                else EndBlock();
                break;
            }
            const unsigned length = (e >> 16) + b.Take((e >> 8) & 15);
            uint32_t d = distTable[b.buffer & ((1u << DistBits) - 1)];
            if (d & Slow) d = DecodeSlowly(dist, b.buffer);
            b.Drop(d & 0xFF);
            const size_t distance = (d >> 16) + b.Take((d >> 8) & 15);
            if (b.count < 0) {
                Cut();
                break;
            }
            if ((d & Invalid) || distance > at) {
                Fail();
                break;
            }
            unsigned char* to = w + at;
            const unsigned char* from = to - distance;
            at += length;
            if (distance >= 8) {
                // Eight at a time, running past the match into the buffer's spare room.
                unsigned char* const stop = w + at;
                do {
                    std::memcpy(to, from, 8);
                    to += 8;
                    from += 8;
                } while (to < stop);
            } else if (distance == 1) {
                std::memset(to, *from, length);
            } else {
                for (unsigned i = 0; i < length; ++i) to[i] = from[i];
            }
        }
        bits = b;
        pos = at;
    }

    void Stored() {
        while (stored > 0 && pos < Limit) {
            size_t n = std::min<size_t>(stored, Limit - pos);
            if (bits.count >= 8) {
                n = std::min<size_t>(n, static_cast<size_t>(bits.count) / 8);
                for (size_t i = 0; i < n; ++i) window[pos + i] = static_cast<unsigned char>(bits.Take(8));
            } else {
                bits.buffer = 0;  // what stood above count is copied from next now
                if (bits.next == bits.end) {
                    bits = RefillSlowly(bits);
                    if (bits.count == 0) return Cut();
                    continue;
                }
                n = std::min<size_t>(n, static_cast<size_t>(bits.end - bits.next));
                std::memcpy(window + pos, bits.next, n);
                bits.next += n;
            }
            pos += n;
            stored -= static_cast<uint32_t>(n);
        }
        if (stored == 0) EndBlock();
    }

    void Trailer() {
        Sum();
        bits.Drop(bits.count & 7);
        if (!Need(32)) return Cut();
        if (__builtin_bswap32(bits.Take(32)) != adler) return Fail();
        step = Step::Done;
    }

    InflateSource& source;
    const bool zlib;
    Step step;
    bool last = false, ended = false;
    InflateStatus status = InflateStatus::More;
    Bits bits;
    size_t pos = 0, taken = 0, summed = 0;  // decoded, handed out, in the check value
    uint32_t stored = 0, adler = 1;
    Code lit, dist, lengths;
    uint32_t litMeaning[288], distMeaning[32], lengthMeaning[19];
    unsigned char input[InputSize];
    unsigned char window[Limit + MaxMatch + 8];
};

namespace {
// The buffers of the last inflater that ended, for the next one: a program inflates one file
// after another, and under Wine a block this large is mapped and unmapped apart each time.
std::atomic<void*> spareState{nullptr};
}  // namespace

Inflater::Inflater(Format format, InflateSource& source) {
    void* memory = spareState.exchange(nullptr);
    if (!memory) memory = ::operator new(sizeof(State));
    state_ = new (memory) State(format, source);
}

Inflater::~Inflater() {
    state_->~State();
    ::operator delete(spareState.exchange(state_));
}

InflateStatus Inflater::Read(unsigned char* out, size_t capacity, size_t& produced) {
    State& s = *state_;
    produced = 0;
    for (;;) {
        const size_t n = std::min(capacity - produced, s.pos - s.taken);
        if (n > 0) std::memcpy(out + produced, s.window + s.taken, n);
        s.taken += n;
        produced += n;
        if (s.taken == s.pos && s.status != InflateStatus::More) return s.status;
        if (produced == capacity) return InflateStatus::More;
        if (s.pos >= Limit) s.Slide();
        s.Decode();
    }
}

uint32_t Adler32(uint32_t adler, const unsigned char* data, size_t size) {
    constexpr uint32_t Base = 65521;
    constexpr size_t Run = 5552;  // the most bytes before b can overflow 32 bits
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (size > 0) {
        size_t n = std::min(size, Run);
        size -= n;
        for (; n >= 4; n -= 4, data += 4) {
            a += data[0];
            b += a;
            a += data[1];
            b += a;
            a += data[2];
            b += a;
            a += data[3];
            b += a;
        }
        for (; n > 0; --n) {
            a += *data++;
            b += a;
        }
        a %= Base;
        b %= Base;
    }
    return b << 16 | a;
}

}  // namespace text
