// Reading a bundle in place, checked before anything is made, and writing one.
#include "medium/Bundle.h"

#define ZSTD_STATIC_LINKING_ONLY  // the frame header's fields
#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "funcs/PathRules.h"
#include "text/AnsiText.h"
#include "text/Inflate.h"

namespace medium {

namespace {

constexpr uint32_t LocalSig = 0x04034b50, CentralSig = 0x02014b50, EndSig = 0x06054b50;
constexpr size_t EndSize = 22;
constexpr uint32_t ErrDamaged = 1392;  // ERROR_FILE_CORRUPT

uint32_t U16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
uint32_t U32(const std::string& b, size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

// Exactly count bytes at offset; false when the file is shorter.
bool ReadAt(platform::IFileStream& in, uint64_t offset, size_t count, std::string& out) {
    out.assign(count, '\0');
    in.Seek(offset);
    size_t got = 0;
    while (got < count) {
        const size_t n = in.Read(&out[got], count - got);
        if (n == 0) return false;
        got += n;
    }
    return true;
}

// Where the PE image ends, and where its certificate table (the signature) begins; false for a
// file that is no PE image.
bool ReadPe(platform::IFileStream& in, uint64_t size, uint64_t& imageEnd, uint64_t& certOffset) {
    std::string dos, nt, sections;
    if (size < 64 || !ReadAt(in, 0, 64, dos) || dos.compare(0, 2, "MZ") != 0) return false;
    const uint32_t pe = U32(dos, 0x3C);
    if (pe > size || !ReadAt(in, pe, 24 + 240, nt) || nt.compare(0, 4, std::string("PE\0\0", 4)) != 0)
        return false;
    const uint32_t count = U16(nt, 6), optionalSize = U16(nt, 20), magic = U16(nt, 24);
    const size_t dirs = magic == 0x20b ? 24 + 112 : magic == 0x10b ? 24 + 96 : 0;
    if (!dirs || optionalSize + 24u > nt.size() || dirs + 5 * 8 > 24u + optionalSize) return false;
    imageEnd = U32(nt, 24 + 60);  // the headers
    certOffset = U32(nt, dirs + 4 * 8) && U32(nt, dirs + 4 * 8 + 4) ? U32(nt, dirs + 4 * 8) : 0;
    if (!ReadAt(in, pe + 24 + optionalSize, size_t(count) * 40, sections)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t raw = U32(sections, i * 40 + 20), rawSize = U32(sections, i * 40 + 16);
        if (rawSize) imageEnd = std::max(imageEnd, raw + rawSize);
    }
    // An unstripped image keeps its COFF symbols and their string table behind the sections.
    const uint64_t symbols = U32(nt, 12), symbolCount = U32(nt, 16);
    if (symbols) {
        const uint64_t strings = symbols + symbolCount * 18;
        std::string length;
        if (strings + 4 > size || !ReadAt(in, strings, 4, length)) return false;
        imageEnd = std::max(imageEnd, strings + std::max<uint64_t>(U32(length, 0), 4));
    }
    return true;
}

platform::LocalTime FromDos(uint32_t time, uint32_t date) {
    platform::LocalTime t;
    t.year = 1980 + static_cast<int>(date >> 9);
    t.month = static_cast<int>((date >> 5) & 15);
    t.day = static_cast<int>(date & 31);
    t.hour = static_cast<int>(time >> 11);
    t.minute = static_cast<int>((time >> 5) & 63);
    t.second = static_cast<int>((time & 31) * 2);
    return t;
}

// The entry's name as a path below the medium's folder; empty when it may not be one: absolute,
// with a drive, or a name the wizard's path rule refuses (no valid UTF-8 under the zip's UTF-8
// flag, a byte above 0x7F without it, characters Windows names cannot hold, "." or ".." parts, a
// trailing dot or blank, a device name).
std::string EntryPath(const std::string& raw, bool utf8) {
    std::string name = raw;
    if (utf8) {
        uint32_t cp = 0;
        for (size_t i = 0; i < raw.size();)
            if (!NextChar(raw, i, cp)) return std::string();
    } else if (std::any_of(raw.begin(), raw.end(), [](char c) { return c & 0x80; })) {
        return std::string();
    }
    // A backslash would split a name in two for the wizard.
    if (name.find('\\') != std::string::npos) return std::string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return pathrules::IsMakeablePath("C:\\" + name) ? name : std::string();
}

// A Zstandard decoder bounded to the bundle's window. One is kept for the next entry: under
// Wine each window this large is mapped and unmapped apart, once per file otherwise.
ZSTD_DStream* spareDecoder = nullptr;

struct DecoderDeleter {
    void operator()(ZSTD_DStream* d) const {
        if (!spareDecoder) spareDecoder = d;
        else ZSTD_freeDStream(d);
    }
};
using Decoder = std::unique_ptr<ZSTD_DStream, DecoderDeleter>;

Decoder NewDecoder() {
    ZSTD_DStream* d = spareDecoder;
    spareDecoder = nullptr;
    if (!d) d = ZSTD_createDStream();
    if (!d) throw std::bad_alloc();
    Decoder decoder(d);
    ZSTD_DCtx_reset(d, ZSTD_reset_session_and_parameters);
    ZSTD_DCtx_setParameter(d, ZSTD_d_windowLogMax, MaxZstdWindowLog);
    return decoder;
}

[[noreturn]] void Damaged(const std::string& name) {
    throw platform::PlatformError("The file in the installation file is damaged: " + name, ErrDamaged);
}

}  // namespace

// A solid block, decoded front to back by one cursor: an entry behind the cursor starts it
// again at the block's beginning, one ahead of it is reached by decoding what lies between (the
// wizard reads in the order the block was written, so neither is common).
class SolidBlock {
public:
    struct Piece {
        uint64_t offset, size;  // an entry's packed bytes in the file
    };
    explicit SolidBlock(std::shared_ptr<platform::IFileStream> file) : file_(std::move(file)) {}
    std::vector<Piece> pieces;
    uint64_t total = 0;  // the content of all its entries

    // count bytes of content from position at on (at + count <= total), into out; name is the
    // entry's, for the failure.
    void Read(uint64_t at, char* out, size_t count, const std::string& name) {
        if (at < position_ || !decoder_) Restart();
        while (position_ < at) {
            if (!scratch_) scratch_.reset(new char[Scratch]);
            Decode(scratch_.get(), static_cast<size_t>(std::min<uint64_t>(at - position_, Scratch)), name);
        }
        Decode(out, count, name);
    }

private:
    static constexpr size_t Input = 65536, Scratch = 65536;

    void Restart() {
        if (!decoder_) decoder_ = NewDecoder();
        else ZSTD_DCtx_reset(decoder_.get(), ZSTD_reset_session_only);
        if (!input_) input_.reset(new unsigned char[Input]);
        in_ = ZSTD_inBuffer{input_.get(), 0, 0};
        position_ = 0;
        piece_ = 0;
        pieceDone_ = 0;
        frameEnded_ = false;
    }
    // The next packed bytes of the block; false when there are none.
    bool Fill() {
        while (piece_ < pieces.size() && pieceDone_ == pieces[piece_].size) {
            ++piece_;
            pieceDone_ = 0;
        }
        if (piece_ == pieces.size()) return false;
        const Piece& p = pieces[piece_];
        file_->Seek(p.offset + pieceDone_);
        const size_t got = file_->Read(input_.get(), static_cast<size_t>(std::min<uint64_t>(Input, p.size - pieceDone_)));
        pieceDone_ += got;
        in_ = ZSTD_inBuffer{input_.get(), got, 0};
        return got > 0;
    }
    // Exactly count bytes of content; at the block's end the frame must end with its last
    // packed byte, giving nothing more.
    void Decode(char* out, size_t count, const std::string& name) {
        ZSTD_outBuffer o{out, count, 0};
        while (o.pos < o.size) {
            if (frameEnded_ || (in_.pos == in_.size && !Fill())) Damaged(name);
            const size_t left = ZSTD_decompressStream(decoder_.get(), &o, &in_);
            if (ZSTD_isError(left)) Damaged(name);
            frameEnded_ = left == 0;
        }
        position_ += count;
        if (position_ < total) return;
        char extra;
        while (!frameEnded_) {
            if (in_.pos == in_.size && !Fill()) Damaged(name);
            ZSTD_outBuffer more{&extra, 1, 0};
            const size_t left = ZSTD_decompressStream(decoder_.get(), &more, &in_);
            if (ZSTD_isError(left) || more.pos) Damaged(name);
            frameEnded_ = left == 0;
        }
        if (in_.pos != in_.size || Fill()) Damaged(name);
    }

    std::shared_ptr<platform::IFileStream> file_;
    Decoder decoder_;
    std::unique_ptr<unsigned char[]> input_;
    std::unique_ptr<char[]> scratch_;
    ZSTD_inBuffer in_{};
    uint64_t position_ = 0, pieceDone_ = 0;
    size_t piece_ = 0;
    bool frameEnded_ = false;
};

namespace {

// The content of one entry, read through the bundle's one open file: each stream keeps its own
// place in it, so streams may be open side by side.
class EntryStream : public platform::IFileStream, private text::InflateSource {
public:
    EntryStream(std::shared_ptr<platform::IFileStream> file, const Entry& entry,
                std::shared_ptr<SolidBlock> block)
        : file_(std::move(file)), entry_(entry), block_(std::move(block)) {
        Start();
    }
    size_t Read(void* buffer, size_t count) override {
        auto out = static_cast<char*>(buffer);
        size_t produced = 0;
        if (block_) {
            produced = static_cast<size_t>(std::min<uint64_t>(count, entry_.size - done_));
            block_->Read(entry_.blockOffset + done_, out, produced, entry_.name);
        } else if (entry_.method == MethodStored) {
            const uint64_t left = entry_.size - done_;
            produced = ReadFile(out, static_cast<size_t>(std::min<uint64_t>(count, left)));
            if (produced == 0 && left > 0) Fail();
        } else if (entry_.method == MethodZstd) {
            produced = Decode(out, count);
        } else {
            const text::InflateStatus status =
                inflater_->Read(reinterpret_cast<unsigned char*>(out), count, produced);
            if (status == text::InflateStatus::Damaged || status == text::InflateStatus::Truncated) Fail();
        }
        crc_ = Crc(crc_, out, produced);
        done_ += produced;
        // Whole and unchanged, or not at all: the content ends where the directory says.
        if (done_ > entry_.size || (produced == 0 && count > 0 && done_ != entry_.size) ||
            (done_ == entry_.size && crc_ != entry_.crc))
            Fail();
        return produced;
    }
    void Write(const void*, size_t) override {
        throw platform::PlatformError("Access is denied.", platform::ERR_ACCESS_DENIED);
    }
    uint64_t Size() override { return entry_.size; }
    void Seek(uint64_t offset) override {
        if (offset != 0) throw platform::PlatformError("Seek in a packed entry", 131);
        Start();
    }

private:
    void Start() {
        done_ = 0;
        crc_ = 0;
        packedLeft_ = entry_.packedSize;
        at_ = entry_.dataOffset;
        inflater_.reset();
        text::InflateSource& packed = *this;
        if (entry_.method == MethodDeflated)
            inflater_ = std::make_unique<text::Inflater>(text::Inflater::Format::Raw, packed);
        if (entry_.method == MethodZstd && !block_) {
            if (!decoder_) decoder_ = NewDecoder();
            else ZSTD_DCtx_reset(decoder_.get(), ZSTD_reset_session_only);
            if (!input_) input_.reset(new unsigned char[ZstdInput]);
            in_ = ZSTD_inBuffer{input_.get(), 0, 0};
            frameDone_ = false;
        }
    }
    // Up to count bytes of the frame's content. The frame must end with the entry's packed
    // bytes: a second frame, or bytes behind it, make it damaged.
    size_t Decode(char* out, size_t count) {
        ZSTD_outBuffer o{out, count, 0};
        while (o.pos < o.size && !frameDone_) {
            if (in_.pos == in_.size) {
                in_.size = Fill(input_.get(), ZstdInput);
                in_.pos = 0;
                if (in_.size == 0) Fail();  // cut short
            }
            const size_t left = ZSTD_decompressStream(decoder_.get(), &o, &in_);
            if (ZSTD_isError(left)) Fail();
            if (left == 0) {
                frameDone_ = true;
                if (in_.pos != in_.size || packedLeft_ > 0) Fail();
            }
        }
        return o.pos;
    }
    // The packed bytes, no further than the entry's own.
    size_t Fill(unsigned char* buffer, size_t capacity) override {
        const size_t got = ReadFile(reinterpret_cast<char*>(buffer),
                                    static_cast<size_t>(std::min<uint64_t>(capacity, packedLeft_)));
        if (got == 0 && packedLeft_ > 0) Fail();
        packedLeft_ -= got;
        return got;
    }
    [[noreturn]] void Fail() { Damaged(entry_.name); }
    size_t ReadFile(char* out, size_t count) {
        file_->Seek(at_);
        const size_t got = file_->Read(out, count);
        at_ += got;
        return got;
    }
    std::shared_ptr<platform::IFileStream> file_;
    uint64_t at_ = 0;
    Entry entry_;
    std::shared_ptr<SolidBlock> block_;
    std::unique_ptr<text::Inflater> inflater_;
    static constexpr size_t ZstdInput = 65536;
    Decoder decoder_;
    std::unique_ptr<unsigned char[]> input_;
    ZSTD_inBuffer in_{};
    bool frameDone_ = false;
    uint64_t done_ = 0, packedLeft_ = 0;
    uint32_t crc_ = 0;
};

// A Zstandard entry's frame header: complete, a frame of data without dictionary, its content
// size given and the entry's, its window within the bound.
bool FrameHeaderFits(const std::string& head, uint64_t size) {
    ZSTD_frameHeader header;
    return ZSTD_getFrameHeader(&header, head.data(), head.size()) == 0 &&
           header.frameType == ZSTD_frame && header.dictID == 0 &&
           header.frameContentSize == size && header.windowSize <= (1ull << MaxZstdWindowLog);
}

bool ZstdHeaderFits(platform::IFileStream& in, const Entry& e) {
    std::string head;
    const size_t size = static_cast<size_t>(std::min<uint64_t>(e.packedSize, ZSTD_FRAMEHEADERSIZE_MAX));
    return ReadAt(in, e.dataOffset, size, head) && FrameHeaderFits(head, e.size);
}

}  // namespace

// A solid block's frame header, which may lie across the data of its first entries.
bool SolidHeaderFits(platform::IFileStream& in, const SolidBlock& block) {
    std::string head, piece;
    for (const SolidBlock::Piece& p : block.pieces) {
        if (head.size() >= ZSTD_FRAMEHEADERSIZE_MAX) break;
        const size_t size = static_cast<size_t>(std::min<uint64_t>(p.size, ZSTD_FRAMEHEADERSIZE_MAX - head.size()));
        if (!ReadAt(in, p.offset, size, piece)) return false;
        head += piece;
    }
    return FrameHeaderFits(head, block.total);
}

namespace {

bool ParseHex8(const std::string& s, size_t at, uint32_t& v) {
    v = 0;
    for (size_t i = at; i < at + 8; ++i) {
        const char c = s[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    return true;
}

}  // namespace

std::unique_ptr<Bundle> Bundle::Open(platform::IFiles& files, const std::string& path,
                                     BundleState& state, std::string& why) {
    state = BundleState::None;
    why.clear();
    auto damaged = [&](const char* reason) {
        state = BundleState::Damaged;
        why = reason;
        return std::unique_ptr<Bundle>();
    };
    try {
        // Kept open while the bundle is read: what was checked is what is installed.
        std::shared_ptr<platform::IFileStream> in = files.Open(path, platform::OpenMode::Read);
        const uint64_t size = in->Size();
        uint64_t imageEnd = 0, cert = 0;
        if (!ReadPe(*in, size, imageEnd, cert)) return nullptr;
        if (cert && (cert > size || cert < imageEnd)) return damaged("signature outside the file");
        const uint64_t end = cert ? cert : size;
        if (end <= imageEnd) return nullptr;

        // The directory's end record and our record, before up to seven bytes of padding that
        // signing adds.
        const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(end - imageEnd, EndSize + CommentSize + 7));
        std::string tail;
        if (!ReadAt(*in, end - tailSize, tailSize, tail)) return damaged("cut short");
        size_t at = std::string::npos;
        for (size_t pad = 0; pad <= 7 && pad + EndSize + CommentSize <= tail.size(); ++pad) {
            const size_t pos = tail.size() - pad - CommentSize - EndSize;
            if (U32(tail, pos) == EndSig && U16(tail, pos + 20) == CommentSize &&
                tail.find_first_not_of('\0', tail.size() - pad) == std::string::npos) {
                at = pos;
                break;
            }
        }
        if (at == std::string::npos) return damaged("no archive directory at the end");
        const std::string comment = tail.substr(at + EndSize, CommentSize);
        uint32_t start = 0, crc = 0;
        if (comment.compare(0, 13, std::string(CommentTag) + " S=") != 0 ||
            comment.compare(21, 3, " C=") != 0 || !ParseHex8(comment, 13, start) ||
            !ParseHex8(comment, 24, crc) || comment.find_first_not_of(' ', 32) != std::string::npos)
            return damaged("no integrity record");
        const uint64_t endRecord = end - tailSize + at;
        const uint32_t count = U16(tail, at + 10), cdSize = U32(tail, at + 12),
                       cdOffset = U32(tail, at + 16);
        if (start != imageEnd || U16(tail, at + 4) || U16(tail, at + 6) || U16(tail, at + 8) != count ||
            uint64_t(cdOffset) + cdSize != endRecord || cdOffset < start)
            return damaged("archive directory out of place");

        // Every byte of the archive up to the record, against its CRC-32.
        uint32_t actual = 0;
        {
            in->Seek(start);
            std::vector<char> buffer(1 << 20);
            uint64_t left = endRecord + EndSize - start;
            while (left > 0) {
                const size_t n = in->Read(buffer.data(), static_cast<size_t>(std::min<uint64_t>(left, buffer.size())));
                if (n == 0) return damaged("cut short");
                actual = Crc(actual, buffer.data(), n);
                left -= n;
            }
        }
        if (actual != crc) return damaged("checksum differs");

        auto bundle = std::unique_ptr<Bundle>(new Bundle());
        bundle->file_ = in;
        bundle->path_ = path;
        std::string cd;
        if (!ReadAt(*in, cdOffset, cdSize, cd)) return damaged("cut short");
        size_t pos = 0;
        uint32_t lastBlock = 0;
        for (uint32_t i = 0; i < count; ++i) {
            if (pos + 46 > cd.size() || U32(cd, pos) != CentralSig) return damaged("archive directory damaged");
            const uint32_t flags = U16(cd, pos + 8), method = U16(cd, pos + 10);
            const uint32_t nameLen = U16(cd, pos + 28), extraLen = U16(cd, pos + 30),
                           commentLen = U16(cd, pos + 32);
            if (pos + 46 + nameLen + extraLen + commentLen > cd.size()) return damaged("archive directory damaged");
            const std::string raw = cd.substr(pos + 46, nameLen);
            Entry e;
            for (size_t x = pos + 46 + nameLen, xEnd = x + extraLen; x + 4 <= xEnd;) {
                const uint32_t id = U16(cd, x), length = U16(cd, x + 2);
                if (x + 4 + length > xEnd) return damaged("archive directory damaged");
                if (id == SolidTag) {
                    if (length != 4 || e.block) return damaged("archive directory damaged");
                    e.block = U32(cd, x + 4);
                }
                x += 4 + length;
            }
            e.method = method;
            e.time = FromDos(U16(cd, pos + 12), U16(cd, pos + 14));
            e.crc = U32(cd, pos + 16);
            e.packedSize = U32(cd, pos + 20);
            e.size = U32(cd, pos + 24);
            e.headerOffset = U32(cd, pos + 42);
            pos += 46 + nameLen + extraLen + commentLen;
            if (!raw.empty() && raw.back() == '/') continue;  // a folder: its files name it
            e.name = EntryPath(raw, (flags & 0x800) != 0);
            if (e.name.empty()) return damaged("a name that is no path below the product's folder");
            if ((flags & 0x1) || (method != MethodStored && method != MethodDeflated && method != MethodZstd) ||
                (method == MethodStored && e.packedSize != e.size))
                return damaged("an entry the wizard cannot read");
            std::string local;
            if (e.headerOffset < start || !ReadAt(*in, e.headerOffset, 30, local) ||
                U32(local, 0) != LocalSig)
                return damaged("archive entry damaged");
            e.dataOffset = e.headerOffset + 30 + U16(local, 26) + U16(local, 28);
            if (e.dataOffset + e.packedSize > cdOffset) return damaged("archive entry damaged");
            if (e.block) {
                // The blocks in order, each entry's data behind the one before it.
                auto& blocks = bundle->blocks_;
                const bool next = e.block == blocks.size() + 1;
                if (method != MethodZstd || (!next && e.block != blocks.size()) ||
                    (!next && e.block != lastBlock))
                    return damaged("a solid block out of order");
                if (next) blocks.push_back(std::make_shared<SolidBlock>(in));
                SolidBlock& block = *blocks.back();
                if (!block.pieces.empty() &&
                    e.dataOffset < block.pieces.back().offset + block.pieces.back().size)
                    return damaged("a solid block out of order");
                e.blockOffset = block.total;
                block.pieces.push_back({e.dataOffset, e.packedSize});
                block.total += e.size;
            } else if (method == MethodZstd && !ZstdHeaderFits(*in, e)) {
                return damaged("a compressed entry that does not fit");
            }
            lastBlock = e.block;
            bundle->entries_.push_back(std::move(e));
        }
        for (const auto& block : bundle->blocks_)
            if (!SolidHeaderFits(*in, *block)) return damaged("a compressed entry that does not fit");
        auto& upper = bundle->upper_;
        for (const auto& entry : bundle->entries_) upper.push_back(AnsiUpperCase(entry.name));
        bundle->byName_ = StableOrder(upper);
        // The wizard finds a file by its name in any case: of two entries of one name (Setup.ini
        // twice, names that differ only in case, a file where others have their folder) it
        // would read one by chance.
        for (size_t k = 0; k < upper.size(); ++k) {
            const std::string& name = upper[bundle->byName_[k]];
            if (k > 0 && name == upper[bundle->byName_[k - 1]]) return damaged("a name twice");
            for (size_t cut = name.find('\\'); cut != std::string::npos; cut = name.find('\\', cut + 1))
                if (bundle->Find(name.substr(0, cut))) return damaged("a name twice");
        }
        state = BundleState::Whole;
        return bundle;
    } catch (const platform::PlatformError&) {
        return nullptr;
    }
}

const Entry* Bundle::Find(const std::string& relative) const {
    const std::string wanted = AnsiUpperCase(relative);
    auto it = std::lower_bound(byName_.begin(), byName_.end(), wanted,
                               [&](size_t i, const std::string& w) { return upper_[i] < w; });
    return it != byName_.end() && upper_[*it] == wanted ? &entries_[*it] : nullptr;
}

bool Bundle::HasFolder(const std::string& relative) const {
    std::string folder = AnsiUpperCase(relative);
    if (folder.empty()) return true;
    if (folder.back() != '\\') folder += '\\';
    auto it = std::lower_bound(byName_.begin(), byName_.end(), folder,
                               [&](size_t i, const std::string& w) { return upper_[i] < w; });
    return it != byName_.end() && upper_[*it].compare(0, folder.size(), folder) == 0;
}

std::unique_ptr<platform::IFileStream> Bundle::Read(const Entry& entry) const {
    return std::make_unique<EntryStream>(file_, entry, entry.block ? blocks_[entry.block - 1] : nullptr);
}

}  // namespace medium
