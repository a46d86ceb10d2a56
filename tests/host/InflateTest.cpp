// Inflating through zlib as the installer reads: what zlib's deflate makes comes back the same in
// any reading pattern, every fault is told as damage, every stream cut short as such, a source's
// failure passes on, and a state kept for the next stream starts that one afresh.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/Inflate.h"

namespace {

using text::InflateStatus;
using text::Inflater;
using Format = text::Inflater::Format;

// Hands out a string's bytes, at most step at a time; throws at fill number throwAt.
class StringSource final : public text::InflateSource {
public:
    explicit StringSource(const std::string& data, size_t step = SIZE_MAX, int throwAt = -1)
        : data_(data), step_(step), throwAt_(throwAt) {}
    size_t Fill(unsigned char* buffer, size_t capacity) override {
        if (fills_++ == throwAt_) throw std::runtime_error("source failed");
        const size_t n = std::min({capacity, step_, data_.size() - at_});
        std::memcpy(buffer, data_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    const std::string& data_;
    size_t step_, at_ = 0;
    int fills_ = 0, throwAt_;
};

struct Result {
    InflateStatus status;
    std::string content;
};

Result Inflate(const std::string& packed, Format format = Format::Zlib, size_t capacity = 1 << 20,
               size_t step = SIZE_MAX) {
    StringSource source(packed, step);
    Inflater inflater(format, source);
    std::vector<unsigned char> piece(capacity);
    Result r{InflateStatus::More, {}};
    while (r.status == InflateStatus::More) {
        size_t produced = 0;
        r.status = inflater.Read(piece.data(), capacity, produced);
        EXPECT_LE(produced, capacity);
        r.content.append(reinterpret_cast<char*>(piece.data()), produced);
    }
    return r;
}

std::string Deflate(const std::string& data, int level, int strategy = Z_DEFAULT_STRATEGY,
                    int windowBits = 15) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, strategy), Z_OK);
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// zlib's verdict on a whole input: End, Damaged (data error or a dictionary wanted) or Truncated.
Result ZlibInflate(const std::string& packed, Format format) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, format == Format::Zlib ? 15 : -15), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    Result r{InflateStatus::More, {}};
    unsigned char buffer[65536];
    while (r.status == InflateStatus::More) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        const int rc = inflate(&z, Z_NO_FLUSH);
        r.content.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
        if (rc == Z_STREAM_END) r.status = InflateStatus::End;
        else if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) r.status = InflateStatus::Damaged;
        else if (rc == Z_BUF_ERROR && z.avail_out > 0) r.status = InflateStatus::Truncated;
        else if (rc != Z_OK && rc != Z_BUF_ERROR) ADD_FAILURE() << "zlib: " << rc;
    }
    inflateEnd(&z);
    return r;
}

std::string Text(size_t size, unsigned seed) {
    static const char* const words[] = {"setup ", "the ", "program ", "files ", "folder ", "install ",
                                        "Windows ", "registry ", "\r\n", "key ", "value ", "= "};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < size) s += words[rng() % 12];
    s.resize(size);
    return s;
}

std::string Random(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Kinds of content, each reaching a different part of the decoder.
struct Kind {
    const char* name;
    std::string data;
};
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"empty", ""},
        {"one byte", "x"},
        {"text", Text(100000, 1)},
        {"random", Random(70000, 2)},                                      // stored blocks
        {"runs", std::string(50000, 'a') + std::string(30000, 'b') + "c"},  // distance 1, overlapping
        {"mixed", Text(40000, 3) + Random(40000, 4) + Text(60000, 3) + std::string(1000, '\0')},
    };
    return kinds;
}

TEST(Inflate, AgreesWithZlibAtEveryLevelAndStrategy) {
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    for (const Kind& kind : Kinds())
        for (int level = 0; level <= 9; ++level)
            for (int strategy : strategies) {
                const Result r = Inflate(Deflate(kind.data, level, strategy));
                EXPECT_EQ(r.status, InflateStatus::End) << kind.name << level << strategy;
                EXPECT_TRUE(r.content == kind.data) << kind.name << level << strategy;
            }
}

TEST(Inflate, AgreesWithZlibForEveryWindowAndRaw) {
    for (const Kind& kind : Kinds()) {
        for (int bits = 9; bits <= 15; ++bits) {
            const Result r = Inflate(Deflate(kind.data, 6, Z_DEFAULT_STRATEGY, bits));
            EXPECT_EQ(r.status, InflateStatus::End) << kind.name << bits;
            EXPECT_TRUE(r.content == kind.data) << kind.name << bits;
        }
        for (int level : {1, 9}) {
            const Result r = Inflate(Deflate(kind.data, level, Z_DEFAULT_STRATEGY, -15), Format::Raw);
            EXPECT_EQ(r.status, InflateStatus::End) << kind.name << level;
            EXPECT_TRUE(r.content == kind.data) << kind.name << level;
        }
    }
}

// Content comes out the same whatever the pieces asked for and however little the source gives.
TEST(Inflate, ReadingPatterns) {
    const struct {
        size_t capacity, step;
    } patterns[] = {{1, SIZE_MAX}, {7, SIZE_MAX}, {4096, SIZE_MAX}, {1 << 20, SIZE_MAX}, {4096, 1},
                    {65536 + 3, 5}, {1 << 20, 1}};
    for (const Kind& kind : Kinds())
        for (int level : {0, 6}) {
            const std::string packed = Deflate(kind.data, level);
            for (const auto& p : patterns) {
                const Result r = Inflate(packed, Format::Zlib, p.capacity, p.step);
                EXPECT_EQ(r.status, InflateStatus::End) << kind.name << level << " " << p.capacity << "/" << p.step;
                EXPECT_TRUE(r.content == kind.data) << kind.name << level << " " << p.capacity << "/" << p.step;
            }
        }
}

TEST(Inflate, BytesAfterTheStreamAreIgnored) {
    const std::string data = Text(5000, 5);
    for (const std::string& tail : {std::string("\0", 1), std::string("garbage"), Random(100000, 6)}) {
        const Result r = Inflate(Deflate(data, 6) + tail, Format::Zlib, 4096);
        EXPECT_EQ(r.status, InflateStatus::End);
        EXPECT_TRUE(r.content == data);
        const Result raw = Inflate(Deflate(data, 6, Z_DEFAULT_STRATEGY, -15) + tail, Format::Raw);
        EXPECT_EQ(raw.status, InflateStatus::End);
        EXPECT_TRUE(raw.content == data);
    }
}

// A cut stream is told as such, after no more than the content before the cut.
TEST(Inflate, EveryCutIsTruncated) {
    const struct {
        std::string content, packed;
    } streams[] = {{"", Deflate("", 6)}, {Text(3000, 7), Deflate(Text(3000, 7), 6)},
                   {Random(600, 8), Deflate(Random(600, 8), 0)}, {Text(2000, 9), Deflate(Text(2000, 9), 9, Z_FIXED)}};
    for (const auto& s : streams)
        for (size_t size = 0; size < s.packed.size(); ++size) {
            const std::string cut = s.packed.substr(0, size);
            for (const Result& r : {Inflate(cut), Inflate(cut, Format::Zlib, 7, 1)}) {
                EXPECT_EQ(r.status, InflateStatus::Truncated) << size << " of " << s.packed.size();
                EXPECT_TRUE(s.content.compare(0, r.content.size(), r.content) == 0) << size;
            }
        }
}

// Writes a deflate stream bit by bit, as RFC 1951 packs it.
class BitWriter {
public:
    BitWriter& Bits(uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) Bit((value >> i) & 1);
        return *this;
    }
    // A Huffman code goes most significant bit first.
    BitWriter& Code(uint32_t code, unsigned length) {
        for (unsigned i = length; i-- > 0;) Bit((code >> i) & 1);
        return *this;
    }
    std::string Done() const { return bytes_; }

private:
    void Bit(unsigned b) {
        if (used_ % 8 == 0) bytes_ += '\0';
        bytes_.back() = static_cast<char>(bytes_.back() | b << (used_ % 8));
        ++used_;
    }
    std::string bytes_;
    size_t used_ = 0;
};

// The codes RFC 1951 assigns to code lengths.
std::vector<uint32_t> Canonical(const std::vector<unsigned>& lengths) {
    unsigned count[16] = {}, next[16] = {};
    for (unsigned len : lengths) ++count[len];
    count[0] = 0;
    for (unsigned len = 1, code = 0; len < 16; ++len) next[len] = code = (code + count[len - 1]) << 1;
    std::vector<uint32_t> codes(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i]) codes[i] = next[lengths[i]]++;
    return codes;
}

// Symbols under a code given by its lengths.
struct Coder {
    std::vector<unsigned> lengths;
    void Put(BitWriter& w, unsigned symbol) const {
        w.Code(Canonical(lengths)[symbol], lengths[symbol]);
    }
};

// The fixed code's literal/length and distance symbols.
void FixedLiteral(BitWriter& w, unsigned symbol) {
    if (symbol < 144) w.Code(0x30 + symbol, 8);
    else if (symbol < 256) w.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280) w.Code(symbol - 256, 7);
    else w.Code(0xC0 + symbol - 280, 8);
}

// A match under the fixed code: length symbols and distance symbols with their extra bits.
void FixedMatch(BitWriter& w, unsigned length, unsigned distance) {
    static const unsigned lengthBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                          35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const unsigned distBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097,
                                        6145, 8193, 12289, 16385, 24577};
    unsigned l = 28;
    while (lengthBase[l] > length) --l;
    FixedLiteral(w, 257 + l);
    const unsigned lengthExtra = l < 8 || l == 28 ? 0 : (l - 4) / 4;
    w.Bits(length - lengthBase[l], lengthExtra);
    unsigned d = 29;
    while (distBase[d] > distance) --d;
    w.Code(d, 5);
    w.Bits(distance - distBase[d], d < 4 ? 0 : (d - 2) / 2);
}

// A dynamic block's header: the code-length code by its lengths, then the literal/length and
// distance code lengths as code-length symbols (with their extra bits).
struct Lengths {
    unsigned symbol, extra;
};
void DynamicHeader(BitWriter& w, bool last, unsigned nlit, unsigned ndist, const std::vector<unsigned>& lengthCode,
                   const std::vector<Lengths>& symbols) {
    static const unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    w.Bits(last, 1).Bits(2, 2).Bits(nlit - 257, 5).Bits(ndist - 1, 5).Bits(19 - 4, 4);
    for (unsigned i : order) w.Bits(lengthCode[i], 3);
    const Coder coder{lengthCode};
    for (const Lengths& s : symbols) {
        coder.Put(w, s.symbol);
        w.Bits(s.extra, s.symbol == 16 ? 2 : s.symbol == 17 ? 3 : s.symbol == 18 ? 7 : 0);
    }
}

// A complete code-length code: 0 to 12 in four bits, 13 to 18 in five.
std::vector<unsigned> GoodLengthCode() {
    std::vector<unsigned> lengths(19, 4);
    std::fill(lengths.begin() + 13, lengths.end(), 5);
    return lengths;
}

// The code-length symbols for nlit literal/length and ndist distance lengths, all zero but the
// ones given.
std::vector<Lengths> Sparse(unsigned nlit, unsigned ndist, const std::vector<std::pair<unsigned, unsigned>>& set) {
    std::vector<unsigned> all(nlit + ndist, 0);
    for (const auto& s : set) all[s.first] = s.second;
    std::vector<Lengths> symbols;
    for (unsigned v : all) symbols.push_back({v, 0});
    return symbols;
}

// A dynamic block with 'a' (1 bit), 'b' and end of block (2 bits each) and the distance lengths
// given; its content follows as literal/length symbols with a match's distance symbol.
struct Dynamic {
    std::vector<std::pair<unsigned, unsigned>> lit, dist;
};
std::string DynamicBlock(const Dynamic& d, const std::vector<std::pair<unsigned, unsigned>>& content) {
    BitWriter w;
    DynamicHeader(w, true, 258, 30, GoodLengthCode(), Sparse(258, 30, [&] {
                      auto all = d.lit;
                      for (const auto& s : d.dist) all.push_back({258 + s.first, s.second});
                      return all;
                  }()));
    Coder lit{std::vector<unsigned>(258, 0)}, dist{std::vector<unsigned>(30, 0)};
    for (const auto& s : d.lit) lit.lengths[s.first] = s.second;
    for (const auto& s : d.dist) dist.lengths[s.first] = s.second;
    // Each item: a literal/length symbol, or 257 and a distance symbol; one without a code
    // stands for a 1 bit, which no code of one bit or none starts with.
    for (const auto& c : content) {
        lit.Put(w, c.first);
        if (c.first != 257) continue;
        if (dist.lengths[c.second]) dist.Put(w, c.second);
        else w.Bits(1, 1);
    }
    return w.Done();
}

std::string ZlibWrap(const std::string& raw, const std::string& content) {
    const uint32_t adler = static_cast<uint32_t>(
        adler32(1, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    std::string s = "\x78\x9C" + raw;
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(adler >> shift);
    return s;
}

// Hand-made streams, each with one fault zlib rejects, and some oddities it takes.
TEST(Inflate, HandMadeStreams) {
    const auto fixed = [](void (*content)(BitWriter&)) {
        BitWriter w;
        w.Bits(1, 1).Bits(1, 2);
        content(w);
        FixedLiteral(w, 256);
        return w.Done();
    };
    const std::string random32k = Random(32768, 10);
    // A stored block of size bytes, then a match of 258 at distance.
    const auto storedThenFar = [&](uint16_t size, unsigned distance) {
        BitWriter w;
        w.Bits(0, 8).Bits(size, 16).Bits(size ^ 0xFFFF, 16);
        BitWriter codes;
        codes.Bits(1, 1).Bits(1, 2);
        FixedMatch(codes, 258, distance);
        FixedLiteral(codes, 256);
        return w.Done() + random32k.substr(0, size) + codes.Done();
    };
    const std::vector<std::pair<unsigned, unsigned>> ab = {{'a', 1}, {'b', 2}, {256, 2}};
    const struct {
        const char* what;
        std::string stream;
        InflateStatus status;
        std::string content;
    } cases[] = {
        {"block type 3", std::string("\x07\x00", 2), InflateStatus::Damaged, ""},
        {"stored lengths differ", std::string("\x01\x05\x00\xFB\xFE", 5) + "hello", InflateStatus::Damaged, ""},
        {"stored block", std::string("\x01\x05\x00\xFA\xFF", 5) + "hello", InflateStatus::End, "hello"},
        {"fixed code, length 286",
         fixed([](BitWriter& w) { FixedLiteral(w, 'x'), FixedLiteral(w, 286), w.Code(0, 5); }), InflateStatus::Damaged, "x"},
        {"fixed code, length 287",
         fixed([](BitWriter& w) { FixedLiteral(w, 'x'), FixedLiteral(w, 287), w.Code(0, 5); }), InflateStatus::Damaged, "x"},
        {"fixed code, distance 30",
         fixed([](BitWriter& w) { FixedLiteral(w, 'x'), FixedLiteral(w, 257), w.Code(30, 5); }), InflateStatus::Damaged, "x"},
        {"fixed code, distance 31",
         fixed([](BitWriter& w) { FixedLiteral(w, 'x'), FixedLiteral(w, 257), w.Code(31, 5); }), InflateStatus::Damaged, "x"},
        {"distance before the start", fixed([](BitWriter& w) { FixedMatch(w, 3, 1); }), InflateStatus::Damaged, ""},
        {"distance one too far",
         fixed([](BitWriter& w) { FixedLiteral(w, 'x'), FixedLiteral(w, 'y'), FixedMatch(w, 5, 3); }), InflateStatus::Damaged, "xy"},
        {"overlapping match",
         fixed([](BitWriter& w) { FixedLiteral(w, 'x'), FixedLiteral(w, 'y'), FixedMatch(w, 5, 2); }), InflateStatus::End, "xyxyxyx"},
        {"distance 32768", storedThenFar(32768, 32768), InflateStatus::End, random32k + random32k.substr(0, 258)},
        {"distance 32768, one too far", storedThenFar(32767, 32768), InflateStatus::Damaged, random32k.substr(0, 32767)},
        {"literal/length code over-subscribed", DynamicBlock({{{'a', 1}, {'b', 1}, {256, 1}}, {{0, 1}}}, {}), InflateStatus::Damaged, ""},
        {"literal/length code incomplete", DynamicBlock({{{'a', 1}, {256, 2}}, {{0, 1}}}, {}), InflateStatus::Damaged, ""},
        {"only the end of block, in one bit", DynamicBlock({{{256, 1}}, {}}, {{256, 0}}), InflateStatus::End, ""},
        {"no end of block", DynamicBlock({{{'a', 1}, {'b', 1}}, {{0, 1}}}, {}), InflateStatus::Damaged, ""},
        {"distance code over-subscribed", DynamicBlock({ab, {{0, 1}, {1, 1}, {2, 1}}}, {}), InflateStatus::Damaged, ""},
        {"distance code incomplete", DynamicBlock({ab, {{0, 2}, {1, 2}, {2, 2}}}, {}), InflateStatus::Damaged, ""},
        {"no distance code, unused", DynamicBlock({ab, {}}, {{'a', 0}, {'b', 0}, {256, 0}}), InflateStatus::End, "ab"},
        {"no distance code, used",
         DynamicBlock({{{'a', 1}, {257, 2}, {256, 2}}, {}}, {{'a', 0}, {257, 0}}), InflateStatus::Damaged, "a"},
        {"one distance code of one bit",
         DynamicBlock({{{'a', 1}, {257, 2}, {256, 2}}, {{0, 1}}}, {{'a', 0}, {257, 0}, {256, 0}}), InflateStatus::End, "aaaa"},
        {"the missing distance of a one-bit code",
         DynamicBlock({{{'a', 1}, {257, 2}, {256, 2}}, {{1, 1}}}, {{'a', 0}, {257, 0}, {257, 0}}), InflateStatus::Damaged, "a"},
    };
    for (const auto& c : cases) {
        for (Format format : {Format::Raw, Format::Zlib}) {
            // A fault must be found with input left, which the check value gives the zlib format.
            const std::string stream = format == Format::Zlib ? ZlibWrap(c.stream, c.content)
                                       : c.status == InflateStatus::End ? c.stream
                                                                        : c.stream + std::string(4, '\0');
            const Result r = Inflate(stream, format, 4096);
            EXPECT_EQ(r.status, c.status) << c.what;
            EXPECT_TRUE(r.content == c.content) << c.what << ": " << r.content.size();
            // The case is what it says: zlib agrees.
            const Result z = ZlibInflate(stream, format);
            EXPECT_EQ(z.status, c.status) << c.what << " (zlib)";
            EXPECT_TRUE(z.content == c.content) << c.what << " (zlib)";
        }
    }
}

// Faults in the header of a dynamic block, where the code lengths are sent.
TEST(Inflate, DamagedCodeLengths) {
    std::vector<unsigned> overSubscribed(19, 1), incomplete(19, 0), good = GoodLengthCode();
    incomplete[0] = incomplete[1] = 2;
    const struct {
        const char* what;
        unsigned nlit, ndist;
        std::vector<unsigned> lengthCode;
        std::vector<Lengths> symbols;
    } cases[] = {
        {"287 literal/length codes", 287, 1, good, {}},
        {"31 distance codes", 257, 31, good, {}},
        {"code-length code over-subscribed", 257, 1, overSubscribed, {}},
        {"code-length code incomplete", 257, 1, incomplete, {}},
        {"repeat with nothing before", 257, 1, good, {{16, 0}}},
        {"repeat beyond the lengths", 257, 1, good, {{18, 127}, {18, 127}}},
        {"zeros beyond the lengths", 257, 1, good, {{8, 0}, {18, 127}, {18, 108}, {17, 0}}},
        {"previous length beyond the lengths", 257, 1, good, {{18, 127}, {18, 105}, {8, 0}, {16, 3}}},
    };
    for (const auto& c : cases) {
        BitWriter w;
        DynamicHeader(w, true, c.nlit, c.ndist, c.lengthCode, c.symbols);
        const std::string stream = w.Done() + std::string(8, '\0');
        EXPECT_EQ(Inflate(stream, Format::Raw).status, InflateStatus::Damaged) << c.what;
        EXPECT_EQ(ZlibInflate(stream, Format::Raw).status, InflateStatus::Damaged) << c.what << " (zlib)";
    }
}

TEST(Inflate, ZlibHeaderAndCheck) {
    const std::string data = Text(10000, 11), good = Deflate(data, 6);
    // The header's two bytes, the flags' check bits made to fit.
    const auto with = [&](unsigned method, unsigned flags) {
        std::string s = good;
        s[0] = static_cast<char>(method);
        s[1] = static_cast<char>(flags + (31 - (method << 8 | flags) % 31) % 31);
        return s;
    };
    std::string badCheck = good, badHeader = good;
    badCheck[badCheck.size() - 1] ^= 1;
    badHeader[1] ^= 1;
    const struct {
        const char* what;
        std::string stream;
        InflateStatus status;
    } cases[] = {
        {"as made", good, InflateStatus::End},
        {"check bits wrong", badHeader, InflateStatus::Damaged},
        {"level flags", with(0x78, 0xC0), InflateStatus::End},
        {"method 7", with(0x77, 0x80), InflateStatus::Damaged},
        {"window of 64 KiB", with(0x88, 0x80), InflateStatus::Damaged},
        {"preset dictionary", with(0x78, 0xA0), InflateStatus::Damaged},
        {"check value wrong", badCheck, InflateStatus::Damaged},
    };
    for (const auto& c : cases) {
        const Result r = Inflate(c.stream);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(ZlibInflate(c.stream, Format::Zlib).status, c.status) << c.what << " (zlib)";
        if (c.status == InflateStatus::End) {
            EXPECT_TRUE(r.content == data) << c.what;
        }
    }
}

// Randomly damaged streams: where zlib finds a fault so do we, where it finds none the content
// agrees. The header is left alone: zlib's window follows it, ours is always 32 KiB.
TEST(Inflate, RandomDamageAgreesWithZlib) {
    const std::string sources[] = {Deflate(Text(20000, 12), 6), Deflate(Kinds()[5].data.substr(0, 30000), 1),
                                   Deflate(Text(5000, 13), 9, Z_FIXED), Deflate(Random(3000, 14), 6, Z_HUFFMAN_ONLY)};
    std::mt19937 rng(15);
    int damaged = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        std::string s = sources[trial % 4];
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < flips; ++i) s[2 + rng() % (s.size() - 2)] ^= static_cast<char>(1u << (rng() % 8));
        if (trial % 3 == 0) s.resize(2 + rng() % (s.size() - 2));
        const Result z = ZlibInflate(s, Format::Zlib), r = Inflate(s, Format::Zlib, 3000);
        ASSERT_EQ(r.status, z.status) << trial;
        if (z.status == InflateStatus::End) {
            ASSERT_TRUE(r.content == z.content) << trial;
        }
        damaged += z.status == InflateStatus::Damaged;
    }
    EXPECT_GT(damaged, 1000);  // the trials reached the checks
}

TEST(Inflate, AThrowingSourcePassesItsErrorOn) {
    const std::string packed = Deflate(Random(200000, 16), 6);
    for (int throwAt : {0, 1, 5}) {
        StringSource source(packed, 1000, throwAt);
        Inflater inflater(Format::Zlib, source);
        std::vector<unsigned char> piece(65536);
        size_t produced = 0;
        EXPECT_THROW(
            for (;;) {
                if (inflater.Read(piece.data(), piece.size(), produced) != InflateStatus::More) break;
            },
            std::runtime_error)
            << throwAt;
    }
}

// The state of a stream left anywhere (half read, damaged, thrown out of) serves the next stream
// of either format from its start, also while another stream is open beside it.
TEST(Inflate, AKeptStateStartsTheNextStreamAfresh) {
    const std::string data = Text(300000, 18), zlibStream = Deflate(data, 6),
                      rawStream = Deflate(data, 6, Z_DEFAULT_STRATEGY, -15);
    std::string damaged = zlibStream;
    damaged[damaged.size() / 2] ^= 0x55;
    const auto leave = [&](const std::string& packed, int reads, int throwAt = -1) {
        StringSource source(packed, 5000, throwAt);
        Inflater inflater(Format::Zlib, source);
        std::vector<unsigned char> piece(20000);
        size_t produced = 0;
        try {
            for (int i = 0; i < reads; ++i) inflater.Read(piece.data(), piece.size(), produced);
        } catch (const std::runtime_error&) {
        }
    };
    const std::function<void()> lefts[] = {[&] { leave(zlibStream, 3); }, [&] { leave(damaged, 100); },
                                           [&] { leave(zlibStream, 100, 4); }, [&] { leave("", 1); }};
    for (size_t i = 0; i < std::size(lefts); ++i) {
        lefts[i]();
        const Result raw = Inflate(rawStream, Format::Raw, 7000);
        EXPECT_EQ(raw.status, InflateStatus::End) << i;
        EXPECT_TRUE(raw.content == data) << i;
        lefts[i]();
        // One stream open while another runs: each has its own state.
        StringSource outerSource(zlibStream, 1000);
        Inflater outer(Format::Zlib, outerSource);
        std::vector<unsigned char> piece(1000);
        size_t produced = 0;
        ASSERT_EQ(outer.Read(piece.data(), piece.size(), produced), InflateStatus::More);
        const Result inner = Inflate(zlibStream);
        EXPECT_EQ(inner.status, InflateStatus::End) << i;
        EXPECT_TRUE(inner.content == data) << i;
        std::string rest(reinterpret_cast<char*>(piece.data()), produced);
        InflateStatus status = InflateStatus::More;
        while (status == InflateStatus::More) {
            status = outer.Read(piece.data(), piece.size(), produced);
            rest.append(reinterpret_cast<char*>(piece.data()), produced);
        }
        EXPECT_EQ(status, InflateStatus::End) << i;
        EXPECT_TRUE(rest == data) << i;
    }
}

}  // namespace

// zlib's crc32 is ours in the programs: it must keep zlib's meaning, so that a gzip member (the
// one place zlib asks for it) is written with the standard check and one that lies is refused.
TEST(Inflate, ZlibCrc32IsTheStandardOne) {
    EXPECT_EQ(crc32(0, Z_NULL, 0), 0u);  // zlib's starting value
    const std::string data = "123456789";
    EXPECT_EQ(crc32(crc32(0, reinterpret_cast<const Bytef*>(data.data()), 4),
                    reinterpret_cast<const Bytef*>(data.data() + 4), 5),
              0xCBF43926u);
    const std::string member = Deflate(data, 9, Z_DEFAULT_STRATEGY, 31);
    ASSERT_GT(member.size(), 8u);
    const auto* trailer = reinterpret_cast<const unsigned char*>(member.data() + member.size() - 8);
    EXPECT_EQ(trailer[0] | trailer[1] << 8 | trailer[2] << 16 | static_cast<uint32_t>(trailer[3]) << 24,
              0xCBF43926u);
    const auto gunzip = [](const std::string& packed) {
        z_stream z{};
        EXPECT_EQ(inflateInit2(&z, 31), Z_OK);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        z.avail_in = static_cast<uInt>(packed.size());
        unsigned char out[64];
        z.next_out = out;
        z.avail_out = sizeof out;
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return rc;
    };
    EXPECT_EQ(gunzip(member), Z_STREAM_END);
    std::string lying = member;
    lying[lying.size() - 8] ^= 1;
    EXPECT_EQ(gunzip(lying), Z_DATA_ERROR);
}

// The plain Adler-32 that stands in for zlib's: its start, a known value, and a run long enough
// to cross the point where the sums are reduced, against the definition step by step.
TEST(Inflate, ZlibAdler32IsTheStandardOne) {
    EXPECT_EQ(adler32(0, Z_NULL, 0), 1u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(adler32(1, reinterpret_cast<const Bytef*>(word.data()), 9), 0x11E60398u);
    const std::string run(100000, '\xFF');
    uint32_t a = 1, b = 0;
    for (unsigned char c : run) a = (a + c) % 65521, b = (b + a) % 65521;
    EXPECT_EQ(adler32(adler32(1, reinterpret_cast<const Bytef*>(run.data()), 7000),
                      reinterpret_cast<const Bytef*>(run.data() + 7000), 93000),
              (b << 16 | a));
}
