// A bundle: one file that is Setup.exe followed by its product as a zip archive, read in place.
//
// Layout: the unchanged Setup.exe (a PE image), then a zip archive whose offsets count from the
// start of the whole file (as self-extracting archives have them, so unzip, 7-Zip and Python's
// zipfile read it as it is), then, once the file is signed, the Authenticode signature, which
// the PE certificate table points to. The archive has no zip64 records (it stays below 4 GiB),
// its entries are stored (method 0), deflated (method 8) or Zstandard frames (method 93, one
// frame each, its content size in its header) with their sizes in the local header,
// names use "/" and are UTF-8 (flag bit 11) where they are not plain ASCII. Its comment is our
// integrity record, exactly CommentSize bytes: "QUIBSETUP1 S=<8 hex> C=<8 hex>", the archive's
// start and the CRC-32 of every byte from that start up to the comment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "text/Inflate.h"

namespace medium {

inline constexpr const char* CommentTag = "QUIBSETUP1";
inline constexpr size_t CommentSize = 32;
// The largest bundle: below 4 GiB, with room left for the signature that signing appends.
inline constexpr uint64_t MaxBundleBytes = 0xFFFFFFFFull - 0x10000;

inline constexpr uint32_t MethodStored = 0, MethodDeflated = 8, MethodZstd = 93;
// The largest window a Zstandard entry may ask the decoder for: 2^27 bytes (128 MiB). It is
// zstd's own default limit and what its long-distance mode (--long=27) reaches, and it keeps
// the install below 160 MB of memory; a frame asking for more makes the bundle damaged.
inline constexpr unsigned MaxZstdWindowLog = 27;
// Solid entries: files compressed together, in the order the installer writes them, as one
// Zstandard frame (its content size the sum of theirs) whose bytes are split over the entries'
// data: each entry's data goes on where the one before it left off. Their directory records
// carry the extra field SolidTag with 4 bytes, the block's number (1, 2, ...), and a block's
// entries follow one another. A file identical to another one outside a block may be a second
// directory record of that entry (stored once).
inline constexpr uint32_t SolidTag = 0x5153;  // "QS"

using text::Crc;

// One file of the archive.
struct Entry {
    std::string name;  // ANSI, with backslashes: the path below the medium's folder
    uint64_t headerOffset = 0, dataOffset = 0;
    uint32_t method = 0, crc = 0;
    uint64_t packedSize = 0, size = 0;
    platform::LocalTime time;
    uint32_t block = 0;        // its solid block's number, 0 for none
    uint64_t blockOffset = 0;  // where its content begins in its block's
};

class SolidBlock;

enum class BundleState {
    None,     // a plain Setup.exe: nothing behind its image
    Whole,    // an archive that checks
    Damaged,  // something behind the image that is no whole archive of ours
};

class Bundle {
public:
    // Looks behind the PE image of the file at path (before its signature). Reads and checks
    // the whole archive when there is one: its structure and the CRC-32 of its bytes. Never
    // throws; a file that cannot be read counts as no bundle.
    static std::unique_ptr<Bundle> Open(platform::IFiles& files, const std::string& path,
                                        BundleState& state, std::string& why);

    const std::string& Path() const { return path_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // The entry of a path below the medium's folder (ANSI, backslashes, any case); nullptr when
    // the archive has none.
    const Entry* Find(const std::string& relative) const;
    // Whether some entry lies below the folder (relative, with or without backslash).
    bool HasFolder(const std::string& relative) const;
    // The entry's content, inflated where it is deflated; checked against its CRC-32 at the
    // end. Throws PlatformError.
    std::unique_ptr<platform::IFileStream> Read(const Entry& entry) const;

private:
    std::shared_ptr<platform::IFileStream> file_;
    std::string path_;
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<SolidBlock>> blocks_;  // by number - 1
    std::vector<std::string> upper_;  // each entry's name in upper case
    std::vector<size_t> byName_;      // indexes into entries_, sorted by upper-case name
};

// Writes a bundle: the stub's bytes, then each file, then the directory and the record.
// Names are relative paths with "/" in UTF-8, in the order given.
class BundleWriter {
public:
    // out receives the whole bundle; it must accept writes in order.
    BundleWriter(platform::IFileStream& out, const std::string& stub);
    // How files that are not kept as they are get compressed: deflate (what unzip -t tests) or
    // Zstandard at its level 19 (smaller, and faster to unpack).
    enum class Codec { Deflate, Zstd };
    // A file's bytes as the archive holds them. store: keep them as they are (packed files);
    // otherwise compressed where that saves. Needs no writer, so files can be prepared at once.
    struct Prepared {
        std::string body;
        uint32_t method = 0, crc = 0;
        uint64_t size = 0;
    };
    static Prepared Prepare(const std::string& data, bool store, Codec codec = Codec::Deflate);
    // Appends one file. Throws PlatformError when the bundle would reach 4 GiB.
    void Add(const std::string& utf8Name, const Prepared& file, const platform::LocalTime& time);
    void Add(const std::string& utf8Name, const std::string& data, const platform::LocalTime& time,
             bool store, Codec codec = Codec::Deflate) {
        Add(utf8Name, Prepare(data, store, codec), time);
    }
    // Files compressed together (see SolidTag) in the order given: BeginSolid with their total
    // size, AddSolid for each, EndSolid. Zstandard level 19 with long-distance matching and a
    // window of at most 2^MaxZstdWindowLog; workers: the compressor's threads (where it has
    // them). Throws PlatformError as Add does.
    void BeginSolid(uint64_t totalSize, int workers = 0);
    void AddSolid(const std::string& utf8Name, const std::string& data, const platform::LocalTime& time);
    void EndSolid();
    // A second name for the bytes of a file added before with Add (not a solid one): stored once.
    void AddCopy(const std::string& utf8Name, const std::string& originalUtf8Name,
                 const platform::LocalTime& time);
    // Writes the directory and the record; returns the bundle's size. Throws PlatformError
    // when the bundle would reach 4 GiB.
    uint64_t Finish();

    ~BundleWriter();

private:
    struct Record {
        uint64_t offset;
        uint32_t method, crc;
        uint64_t packedSize, size;
    };
    void Put(const std::string& bytes);
    Record AddEntry(const std::string& utf8Name, const std::string& body, uint32_t method, uint32_t crc,
                    uint64_t size, const platform::LocalTime& time, uint32_t block);
    void AddDirectoryRecord(const std::string& utf8Name, const Record& record,
                            const platform::LocalTime& time, uint32_t block);
    struct Solid;
    std::unique_ptr<Solid> solid_;
    uint32_t blocks_ = 0;
    std::vector<std::pair<std::string, Record>> records_;
    platform::IFileStream& out_;
    uint64_t written_ = 0, start_ = 0;
    uint32_t crc_ = 0;
    std::string directory_;
    uint32_t count_ = 0;
};

}  // namespace medium
