// Inflating deflate streams (RFC 1951), bare or in the zlib format (RFC 1950) with zlib: packed
// bytes are pulled from a source, the content is handed out in pieces of any size. And the
// CRC-32 of zip archives.
#pragma once

#include <cstddef>
#include <cstdint>

namespace text {

// Where the packed bytes come from. Fill may throw; the inflater lets it pass and is then done.
class InflateSource {
public:
    // Up to capacity bytes into buffer; 0 when there are no more.
    virtual size_t Fill(unsigned char* buffer, size_t capacity) = 0;

protected:
    ~InflateSource() = default;
};

enum class InflateStatus { More, End, Damaged, Truncated };

class Inflater {
public:
    enum class Format { Raw, Zlib };
    Inflater(Format format, InflateSource& source);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Up to capacity bytes into out, produced telling how many. More while content may follow;
    // End once the stream is complete (zlib: its check value agrees). Damaged and Truncated come
    // after the content decoded before the fault has been handed out. Bytes behind the stream's
    // end are never looked at, though some may have been pulled from the source.
    InflateStatus Read(unsigned char* out, size_t capacity, size_t& produced);

    struct State;

private:
    InflateSource& source_;
    State* state_;
};

// The CRC-32 of zip archives, continued from crc over the bytes given.
uint32_t Crc(uint32_t crc, const char* data, size_t size);

}  // namespace text
