// Writing a bundle: the stub, each file, the archive's directory and our record.
#define ZSTD_STATIC_LINKING_ONLY
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <new>

#include "medium/Bundle.h"

namespace medium {

namespace {

// Writes a ZIP archive behind a program stub, front to back into one stream. The constructor
// writes the stub; Add and AddSolid append entries through AddEntry, which also notes each one in
// a directory kept in memory until Finish writes it. Put keeps the running position and checksum,
// so offsets count from the start of the stub. Prepare only compresses and touches no state of the
// writer. A solid block needs BeginSolid, then AddSolid for each file, then EndSolid, and must be
// closed before Finish.
constexpr uint32_t LocalSig = 0x04034b50, CentralSig = 0x02014b50, EndSig = 0x06054b50;

// Low byte first, as ZIP stores its numbers: 0x1234 becomes 34 12. Higher bits are dropped, so
// callers have to pass values that fit.
void Put16(std::string& b, uint32_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

[[noreturn]] void TooLarge() {
    throw platform::PlatformError("The bundle would be larger than 4 GiB, which cannot be signed.");
}

std::string Hex8(uint32_t v) {
    // Fills from the right, four bits a step, so the text has eight digits with leading zeros:
    // 1000 gives 000003e8.
    static const char* const digits = "0123456789abcdef";
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4) s[i] = digits[v & 15];
    return s;
}

}  // namespace

BundleWriter::BundleWriter(platform::IFileStream& out, const std::string& stub) : out_(out) {
    out_.Write(stub.data(), stub.size());
    // The stub does not go through Put, so the checksum leaves it out, but the position includes
    // it: after a stub of 1000 bytes the first entry lies at offset 1000.
    written_ = start_ = stub.size();
}

void BundleWriter::Put(const std::string& bytes) {
    // Checked before writing, so a block that would pass the limit leaves the stream as it was.
    if (written_ + bytes.size() > MaxBundleBytes) TooLarge();
    out_.Write(bytes.data(), bytes.size());
    crc_ = Crc(crc_, bytes.data(), bytes.size());
    written_ += bytes.size();
}

namespace {

// One frame with the content size in its header, no checksum of its own (the entry's CRC-32
// checks it), and a window within the reader's bound. Empty when it does not save.
std::string ZstdFrame(const std::string& data) {
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    if (!cctx) throw std::bad_alloc();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, 19);
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 1);
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 0);
    ZSTD_CCtx_setPledgedSrcSize(cctx, data.size());
    std::string packed(ZSTD_compressBound(data.size()), '\0');
    const size_t n = ZSTD_compress2(cctx, &packed[0], packed.size(), data.data(), data.size());
    ZSTD_freeCCtx(cctx);
    if (ZSTD_isError(n) || n >= data.size()) return std::string();
    packed.resize(n);
    ZSTD_frameHeader header;
    // The window is read back from the finished frame, since the level chooses it. A frame that
    // needs more than the reader allows is given up, and the caller stores the file as it is.
    if (ZSTD_getFrameHeader(&header, packed.data(), packed.size()) != 0 ||
        header.windowSize > (1ull << MaxZstdWindowLog))
        return std::string();
    return packed;
}

}  // namespace

BundleWriter::Prepared BundleWriter::Prepare(const std::string& data, bool store, Codec codec) {
    Prepared file;
    file.crc = Crc(0, data.data(), data.size());
    file.size = data.size();
    // If Zstandard saves nothing, the file is stored; Deflate is not tried after it. Both branches
    // leave out empty data, which cannot get smaller.
    if (!store && codec == Codec::Zstd && !data.empty() && data.size() < MaxBundleBytes) {
        std::string packed = ZstdFrame(data);
        if (!packed.empty()) {
            file.body = std::move(packed);
            file.method = MethodZstd;
            return file;
        }
    } else if (!store && !data.empty() && data.size() < MaxBundleBytes) {
        z_stream z{};
        // The negative window size makes zlib write raw Deflate data without its own header and
        // trailer, which is the form a ZIP entry holds.
        if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) == Z_OK) {
            std::string packed(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
            z.avail_in = static_cast<uInt>(data.size());
            z.next_out = reinterpret_cast<Bytef*>(&packed[0]);
            z.avail_out = static_cast<uInt>(packed.size());
            // The buffer has the size deflateBound gives, so one call with Z_FINISH can take the
            // whole input. Any other result than Z_STREAM_END leaves the file stored.
            const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
            packed.resize(z.total_out);
            deflateEnd(&z);
            if (done && packed.size() < data.size()) {
                file.body = std::move(packed);
                file.method = MethodDeflated;
                return file;
            }
        }
    }
    file.body = data;
    return file;
}

namespace {

uint32_t DosTime(const platform::LocalTime& time) {
    // Seconds are kept in steps of two: 13:45:31 gives 13 << 11 | 45 << 5 | 15 = 28079, which
    // reads back as 13:45:30.
    return uint32_t(time.hour) << 11 | uint32_t(time.minute) << 5 | uint32_t(time.second / 2);
}
uint32_t DosDate(const platform::LocalTime& time) {
    // Years count from 1980 and earlier ones become 1980. 15 March 2024 gives 44 << 9 | 3 << 5 |
    // 15 = 22639.
    return uint32_t(std::max(time.year, 1980) - 1980) << 9 | uint32_t(time.month) << 5 | uint32_t(time.day);
}
uint32_t NameFlags(const std::string& utf8Name) {
    const bool ascii = std::none_of(utf8Name.begin(), utf8Name.end(), [](char c) { return c & 0x80; });
    // Bit 11 tells a ZIP reader that the name is UTF-8. Pure ASCII reads the same either way and
    // goes without it.
    return ascii ? 0 : 0x800;
}
// Zstandard entries came with the format's version 6.3.
uint32_t VersionNeeded(uint32_t method) { return method == MethodZstd ? 63 : 20; }

}  // namespace

struct BundleWriter::Solid {
    ZSTD_CCtx* cctx = nullptr;
    bool pending = false;  // an entry whose data may still grow by the frame's end
    std::string name, chunk;
    platform::LocalTime time;
    uint32_t crc = 0;
    uint64_t size = 0;
    ~Solid() { ZSTD_freeCCtx(cctx); }

    // Compresses data on into chunk; ZSTD_e_end also writes the frame's end.
    void Compress(const std::string& data, ZSTD_EndDirective mode) {
        ZSTD_inBuffer in{data.data(), data.size(), 0};
        std::string buffer(ZSTD_CStreamOutSize(), '\0');
        for (;;) {
            ZSTD_outBuffer out{&buffer[0], buffer.size(), 0};
            const size_t left = ZSTD_compressStream2(cctx, &out, &in, mode);
            if (ZSTD_isError(left)) throw platform::PlatformError(ZSTD_getErrorName(left));
            chunk.append(buffer.data(), out.pos);
            // While the frame continues, it is enough that all input was taken, and the compressor
            // may hold back output for a later call. At the end the loop runs until nothing is
            // left to flush.
            if (mode == ZSTD_e_end ? left == 0 : in.pos == in.size) return;
        }
    }
};

// Defined here because destroying solid_ needs the complete type Solid.
BundleWriter::~BundleWriter() = default;

void BundleWriter::Add(const std::string& utf8Name, const Prepared& file,
                       const platform::LocalTime& time) {
    // Block 0 marks an entry outside any solid block. Only entries added here enter records_, so
    // AddCopy cannot refer to one from a solid block.
    const Record record = AddEntry(utf8Name, file.body, file.method, file.crc, file.size, time, 0);
    records_.emplace_back(utf8Name, record);
}

void BundleWriter::AddCopy(const std::string& utf8Name, const std::string& originalUtf8Name,
                           const platform::LocalTime& time) {
    for (const auto& [name, record] : records_)
        if (name == originalUtf8Name) return AddDirectoryRecord(utf8Name, record, time, 0);
    throw platform::PlatformError("No file " + originalUtf8Name + " to name again in the bundle.");
}

void BundleWriter::BeginSolid(uint64_t totalSize, int workers) {
    solid_ = std::make_unique<Solid>();
    ZSTD_CCtx* c = solid_->cctx = ZSTD_createCCtx();
    if (!c) throw std::bad_alloc();
    ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, 19);
    ZSTD_CCtx_setParameter(c, ZSTD_c_enableLongDistanceMatching, 1);
    ZSTD_CCtx_setParameter(c, ZSTD_c_windowLog, static_cast<int>(MaxZstdWindowLog));
    ZSTD_CCtx_setParameter(c, ZSTD_c_contentSizeFlag, 1);
    ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 0);
    // A refusal is ignored, and compression then runs without worker threads.
    if (workers > 1) ZSTD_CCtx_setParameter(c, ZSTD_c_nbWorkers, workers);  // refused without threads
    // The sizes passed to AddSolid must add up to exactly this total, otherwise zstd reports an
    // error and Compress throws.
    ZSTD_CCtx_setPledgedSrcSize(c, totalSize);
    ++blocks_;
}

void BundleWriter::AddSolid(const std::string& utf8Name, const std::string& data,
                            const platform::LocalTime& time) {
    Solid& s = *solid_;
    // The entry before is complete once this one's bytes begin.
    if (s.pending) AddEntry(s.name, s.chunk, MethodZstd, s.crc, s.size, s.time, blocks_);
    s.chunk.clear();
    s.Compress(data, ZSTD_e_continue);
    s.pending = true;
    s.name = utf8Name;
    s.time = time;
    // Checksum and size describe the file's own data, not the packed chunk, whose borders need not
    // match the file's.
    s.crc = Crc(0, data.data(), data.size());
    s.size = data.size();
}

void BundleWriter::EndSolid() {
    Solid& s = *solid_;
    // A block without files writes nothing, not even an empty frame. Otherwise the frame's end
    // goes into the last entry's chunk, so it must be compressed before that entry is written.
    if (s.pending) {
        s.Compress(std::string(), ZSTD_e_end);
        AddEntry(s.name, s.chunk, MethodZstd, s.crc, s.size, s.time, blocks_);
    }
    solid_.reset();
}

BundleWriter::Record BundleWriter::AddEntry(const std::string& utf8Name, const std::string& body,
                                            uint32_t method, uint32_t crc, uint64_t size,
                                            const platform::LocalTime& time, uint32_t block) {
    // Taken before the header is written, because the directory has to point at the local header,
    // not at the data.
    const uint64_t offset = written_;
    if (offset > MaxBundleBytes || body.size() > MaxBundleBytes || size > 0xFFFFFFFFull) TooLarge();
    std::string header;
    Put32(header, LocalSig);
    for (uint32_t v : {VersionNeeded(method), NameFlags(utf8Name), method, DosTime(time), DosDate(time)})
        Put16(header, v);
    for (uint32_t v : {crc, uint32_t(body.size()), uint32_t(size)}) Put32(header, v);
    Put16(header, static_cast<uint32_t>(utf8Name.size()));
    Put16(header, 0);
    Put(header + utf8Name);
    Put(body);
    const Record record{offset, method, crc, body.size(), size};
    AddDirectoryRecord(utf8Name, record, time, block);
    return record;
}

void BundleWriter::AddDirectoryRecord(const std::string& utf8Name, const Record& record,
                                      const platform::LocalTime& time, uint32_t block) {
    const uint32_t needed = VersionNeeded(record.method);
    Put32(directory_, CentralSig);
    for (uint32_t v : {needed, needed, NameFlags(utf8Name), record.method, DosTime(time), DosDate(time)})
        Put16(directory_, v);
    for (uint32_t v : {record.crc, uint32_t(record.packedSize), uint32_t(record.size)}) Put32(directory_, v);
    // Name length, extra field length, comment length, disk number and internal attributes. The 8
    // is the extra field below: two bytes of tag, two of length and four of block number.
    for (uint32_t v : {uint32_t(utf8Name.size()), block ? 8u : 0u, 0u, 0u, 0u}) Put16(directory_, v);
    Put32(directory_, 0);
    Put32(directory_, static_cast<uint32_t>(record.offset));
    directory_ += utf8Name;
    if (block) {
        Put16(directory_, SolidTag);
        Put16(directory_, 4);
        Put32(directory_, block);
    }
    ++count_;
}

uint64_t BundleWriter::Finish() {
    // The end record has 16 bits for the number of entries. Names added by AddCopy count too.
    if (count_ > 0xFFFF) throw platform::PlatformError("More than 65535 files in one bundle.");
    const uint64_t cdOffset = written_;
    Put(directory_);
    std::string end;
    Put32(end, EndSig);
    for (uint32_t v : {0u, 0u, count_, count_}) Put16(end, v);
    Put32(end, static_cast<uint32_t>(directory_.size()));
    Put32(end, static_cast<uint32_t>(cdOffset));
    Put16(end, static_cast<uint32_t>(CommentSize));
    Put(end);
    std::string comment = std::string(CommentTag) + " S=" + Hex8(static_cast<uint32_t>(start_)) +
                          " C=" + Hex8(crc_);
    comment.resize(CommentSize, ' ');
    // Written past Put, because the comment carries the checksum and cannot be part of it. The sum
    // covers everything from the end of the stub to the end record.
    out_.Write(comment.data(), comment.size());
    written_ += comment.size();
    return written_;
}

}  // namespace medium
