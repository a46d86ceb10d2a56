// Fuzzes the installer's reading through zlib (the Inflater over a source, its state kept from
// stream to stream) against zlib called on the whole input at once. The first byte chooses the
// format, the size of the pieces read and of the source's fills, and sometimes a source that
// throws; the rest is the stream. Where zlib finds a fault the reading must, where it inflates
// to the end the reading must give the same bytes, and where the input runs out first it must
// say so.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/Inflate.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

class Source final : public text::InflateSource {
public:
    Source(const uint8_t* data, size_t size, size_t step, int throwAt)
        : data_(data), size_(size), step_(step), throwAt_(throwAt) {}
    size_t Fill(unsigned char* buffer, size_t capacity) override {
        if (fills_++ == throwAt_) throw std::runtime_error("source failed");
        const size_t n = std::min(std::min(capacity, step_), size_ - at_);
        std::memcpy(buffer, data_ + at_, n);
        at_ += n;
        return n;
    }

private:
    const uint8_t* data_;
    size_t size_, step_, at_ = 0;
    int fills_ = 0, throwAt_;
};

text::InflateStatus Zlib(const uint8_t* data, size_t size, bool zlibFormat, std::string& out) {
    z_stream z{};
    if (inflateInit2(&z, zlibFormat ? 15 : -15) != Z_OK) std::abort();
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    std::vector<unsigned char> buffer(1 << 16);
    text::InflateStatus status = text::InflateStatus::More;
    while (status == text::InflateStatus::More) {
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
        if (rc == Z_STREAM_END) status = text::InflateStatus::End;
        else if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) status = text::InflateStatus::Damaged;
        else if (rc == Z_BUF_ERROR && z.avail_out > 0) status = text::InflateStatus::Truncated;
        else if (rc != Z_OK && rc != Z_BUF_ERROR) std::abort();
    }
    inflateEnd(&z);
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small inputs inflate to at most a few megabytes, which keeps each run quick.
    if (size < 1 || size > 8192) return 0;
    const unsigned mode = data[0];
    ++data, --size;
    const bool zlibFormat = mode & 1;
    static const size_t capacities[] = {1, 7, 4096, 65536 + 3, 1 << 20};
    const size_t capacity = capacities[(mode >> 1) % 5];
    const size_t step = mode & 0x10 ? 1 + (mode >> 5) : SIZE_MAX;
    const int throwAt = (mode & 0xE0) == 0xE0 ? static_cast<int>((mode >> 1) & 7) : -1;

    Source source(data, size, step, throwAt);
    std::string ours;
    text::InflateStatus status = text::InflateStatus::More;
    std::vector<unsigned char> piece(capacity);
    try {
        text::Inflater inflater(zlibFormat ? text::Inflater::Format::Zlib : text::Inflater::Format::Raw, source);
        while (status == text::InflateStatus::More) {
            size_t produced = 0;
            status = inflater.Read(piece.data(), capacity, produced);
            Check(produced <= capacity);
            ours.append(reinterpret_cast<char*>(piece.data()), produced);
        }
    } catch (const std::runtime_error&) {
        Check(throwAt >= 0);
        return 0;
    }

    std::string expected;
    const text::InflateStatus reference = Zlib(data, size, zlibFormat, expected);
    // zlib's window follows the header, ours is always 32 KiB; a preset dictionary is damage to
    // us, to zlib a request for more once the header is whole.
    const bool header = !zlibFormat || (size >= 2 && data[0] >> 4 == 7 && !(data[1] & 0x20));
    if (header) Check(status == reference);
    if (status == text::InflateStatus::End && reference == text::InflateStatus::End) Check(ours == expected);
    // Whatever came before a fault is what zlib made of the same bytes.
    const size_t common = std::min(ours.size(), expected.size());
    if (header) Check(ours.compare(0, common, expected, 0, common) == 0);
    return 0;
}
