// Inflating 20 MB of mixed content (text-like and machine-code-like, packed at setup-pack's level
// 9) through the installer's reading (text::Inflater over zlib) and with zlib called directly,
// in the 256 KiB pieces the wizard writes: what the source and the kept state cost. The run
// fails only when the reading takes more than twice zlib's time, which no noise reaches.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "RatioMain.h"
#include "text/Inflate.h"

namespace {

// Both readers write up to this many bytes per call, so the buffer passed to them must be at least
// this large.
constexpr size_t Piece = 262144;
constexpr double MaxTimeRatio = 2.0;

// Words and line ends, as in scripts and documents.
std::string TextLike(size_t size, std::mt19937& rng) {
    // The smaller of two random indexes picks the word, so the order here sets the frequency: of
    // these 27 words the first comes up in about 53 of 729 draws, the last in about 1. The skew
    // gives the text the uneven repetition that real text has.
    static const char* const words[] = {"the ", "setup ", "program ", "files ", "of ", "and ", "Windows ",
                                        "folder ", "install", "ation ", "key=", "value", "\r\n", "[Section]",
                                        "; ", "HKEY_LOCAL_MACHINE\\Software\\", "0", "1", "2", "a ", "is ",
                                        "to ", "uninstall ", "Version=", "4.", "DLL ", "system32\\"};
    constexpr size_t count = sizeof words / sizeof *words;
    std::string s;
    while (s.size() < size) s += words[std::min<size_t>(rng() % count, rng() % count)];
    // The last word may run past the requested size, so the excess is cut off.
    s.resize(size);
    return s;
}

// A small repertoire of opcode patterns with random operands between them.
std::string CodeLike(size_t size, std::mt19937& rng) {
    // The 96 patterns are 2 to 7 bytes long and stay fixed for one call, so the packer finds them
    // again and again.
    std::vector<std::string> patterns(96);
    for (std::string& p : patterns) {
        p.resize(2 + rng() % 6);
        for (char& c : p) c = static_cast<char>(rng() % 256);
    }
    std::string s;
    while (s.size() < size) {
        s += patterns[std::min<size_t>(rng() % patterns.size(), rng() % patterns.size())];
        // Zero to three operand bytes follow each pattern. About six in seven of them are zero,
        // the others random.
        for (unsigned n = rng() % 4; n > 0; --n) s += static_cast<char>(rng() % 7 == 0 ? rng() : 0);
    }
    s.resize(size);
    return s;
}

struct Data {
    std::string content, packed;
    // The fixed seed makes the same content on every run, so timings compare like with like. Even
    // blocks are text and odd ones code, ten of each, 20,000,000 bytes in all.
    Data() {
        std::mt19937 rng(1);
        for (int mb = 0; mb < 20; ++mb) content += mb % 2 ? CodeLike(1000000, rng) : TextLike(1000000, rng);
        // compressBound gives room for the worst case. compress2 then lowers size to the bytes
        // really written, and the second resize trims the string to that.
        uLongf size = compressBound(static_cast<uLong>(content.size()));
        packed.resize(size);
        compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(content.data()),
                  static_cast<uLong>(content.size()), 9);
        packed.resize(size);
    }
};
// Built on the first call and shared by both benchmarks. Time calls it ahead of its timed loop, so
// generating and packing are not measured.
const Data& TheData() {
    static const Data data;
    return data;
}

class Source final : public text::InflateSource {
public:
    // Only a reference is kept, so the string must outlive the source.
    explicit Source(const std::string& s) : s_(s) {}
    // Copies at most what is left and returns 0 once the string is used up. at_ never passes the
    // end, so the subtraction cannot wrap around.
    size_t Fill(unsigned char* buffer, size_t capacity) override {
        const size_t n = std::min(capacity, s_.size() - at_);
        std::memcpy(buffer, s_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    const std::string& s_;
    size_t at_ = 0;
};

// Inflates the data in pieces, each piece handed to look; the bytes produced, or 0 on a fault.
size_t Ours(const std::string& packed, unsigned char* piece, void (*look)(const unsigned char*, size_t)) {
    Source source(packed);
    text::Inflater inflater(text::Inflater::Format::Zlib, source);
    size_t total = 0;
    for (;;) {
        size_t produced = 0;
        const text::InflateStatus status = inflater.Read(piece, Piece, produced);
        // look runs before the status is judged, so bytes that arrive together with End are still
        // seen and counted.
        look(piece, produced);
        total += produced;
        if (status == text::InflateStatus::End) return total;
        if (status != text::InflateStatus::More) return 0;
    }
}

size_t Zlib(const std::string& packed, unsigned char* piece, void (*look)(const unsigned char*, size_t)) {
    z_stream z{};
    inflateInit(&z);
    // zlib gets the whole packed string as one input, so this side has no refilling. The cast is
    // there because next_in may be declared without const; inflate only reads through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int result = Z_OK;
    // Z_OK means that inflate made progress and the stream has not ended. Z_STREAM_END leaves the
    // loop as success; any other code, such as Z_BUF_ERROR on a truncated stream, leaves it with a
    // result of 0.
    while (result == Z_OK) {
        z.next_out = piece;
        z.avail_out = Piece;
        result = inflate(&z, Z_NO_FLUSH);
        look(piece, Piece - z.avail_out);
    }
    const size_t total = z.total_out;
    inflateEnd(&z);
    return result == Z_STREAM_END ? total : 0;
}

using Inflate = size_t (*)(const std::string&, unsigned char*, void (*)(const unsigned char*, size_t));

void Time(benchmark::State& state, Inflate inflate) {
    const Data& data = TheData();
    std::vector<unsigned char> piece(Piece);
    // Once outside the timing: the whole content, compared.
    static std::string seen;
    seen.clear();
    // look is a plain function pointer, so the lambda can capture nothing; it reaches seen because
    // that is static. For the same reason seen is cleared first, as the library calls this
    // function more than once.
    inflate(data.packed, piece.data(), [](const unsigned char* p, size_t n) { seen.append(reinterpret_cast<const char*>(p), n); });
    if (seen != data.content) state.SkipWithError("the content differs");
    for (auto _ : state) {
        // Touching one byte per piece keeps the output in use at almost no cost, so the time is
        // that of inflating. The buffer is never empty, so reading its first byte is valid even
        // when a call produced nothing.
        const size_t total = inflate(data.packed, piece.data(), [](const unsigned char* p, size_t) { benchmark::DoNotOptimize(*p); });
        if (total != data.content.size()) state.SkipWithError("inflating failed");
    }
    // Counts inflated bytes, not packed ones, so the rate is that of the output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.content.size()));
}

void InflateOurs(benchmark::State& state) { Time(state, Ours); }
void InflateZlib(benchmark::State& state) { Time(state, Zlib); }

// The millisecond unit also applies to the times the reporter collects, and main's MB/s arithmetic
// relies on it. The nine repetitions give its median a middle value.
void Options(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(9)->ReportAggregatesOnly(false);
}
BENCHMARK(InflateOurs)->Apply(Options);
BENCHMARK(InflateZlib)->Apply(Options);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Goes in behind the program name, which Initialize expects first. Mixing the repetitions of
    // both benchmarks spreads a slow spell of the host over the two.
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The keys end in a slash because the reporter joins function name and arguments with one, and
    // these benchmarks take no arguments.
    const double ours = reporter.Median("InflateOurs/"), zlib = reporter.Median("InflateZlib/");
    if (ours <= 0 || zlib <= 0) return 0;  // filtered out
    const double mb = static_cast<double>(TheData().content.size()) / 1e6;
    // The two ratios are reciprocals: 50 ms against zlib's 40 ms prints speed 0.80 and time 1.25.
    // The goal of 0.70 is only printed and does not affect the exit code.
    std::printf("inflating %.0f MB (packed %.1f MB): ours %.1f ms (%.0f MB/s), zlib %.1f ms (%.0f MB/s), "
                "speed ratio %.2f (goal 0.70), time ratio %.2f (limit %.1f)  %s\n",
                mb, static_cast<double>(TheData().packed.size()) / 1e6, ours, mb * 1000 / ours, zlib,
                mb * 1000 / zlib, zlib / ours, ours / zlib, MaxTimeRatio, ours / zlib > MaxTimeRatio ? "FAIL" : "ok");
    // Exactly twice zlib's time still passes; 90 ms against 40 ms, a ratio of 2.25, returns 1.
    return ours / zlib > MaxTimeRatio ? 1 : 0;
}
