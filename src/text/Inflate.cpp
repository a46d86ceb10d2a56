// Inflating through zlib: packed bytes pulled from a source, the content handed out in pieces.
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

}  // namespace text
