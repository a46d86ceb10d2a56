// A bundle (Setup.exe with its product appended as a zip archive), read in place on the
// simulated machine: the archive's checks, and installs from it that match installs from a folder.
#define ZSTD_STATIC_LINKING_ONLY
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "WizardFixture.h"
#include "text/AnsiText.h"
#include "medium/Bundle.h"
#include "wizard/Switches.h"

namespace {

using medium::BundleState;

uint32_t Get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}
void Set32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// The smallest PE image a bundle can stand behind: headers and one section, 1 KiB.
std::string Stub() {
    std::string pe(0x400, '\0');
    pe[0] = 'M', pe[1] = 'Z';
    Set32(pe, 0x3C, 0x40);
    pe.replace(0x40, 4, std::string("PE\0\0", 4));
    pe[0x46] = 1;                          // one section
    pe[0x54] = static_cast<char>(0xF0);    // size of the optional header
    pe[0x58] = 0x0B, pe[0x59] = 0x02;      // PE32+
    Set32(pe, 0x58 + 60, 0x200);           // size of the headers
    Set32(pe, 0x58 + 108, 16);             // data directories
    Set32(pe, 0x58 + 0xF0 + 16, 0x200);    // the section's raw size
    Set32(pe, 0x58 + 0xF0 + 20, 0x200);    // and where it lies
    return pe;
}

// As linkers leave it unstripped: COFF symbols and their string table behind the section.
std::string UnstrippedStub() {
    std::string pe = Stub();
    Set32(pe, 0x40 + 12, static_cast<uint32_t>(pe.size()));  // where the symbols lie
    Set32(pe, 0x40 + 16, 2);                                  // two symbols of 18 bytes
    pe += std::string(36, 's');
    std::string strings(10, 't');
    Set32(strings, 0, 10);
    return pe + strings;
}

// The record's CRC-32 written anew over the archive as it now is, so that a structural change
// is seen by the structure's own checks.
void Reseal(std::string& bundle) {
    const size_t comment = bundle.size() - medium::CommentSize;
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bundle.data()) + 0x400, static_cast<uInt>(comment - 0x400)));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", crc);
    bundle.replace(comment + 24, 8, hex);
}

using Codec = medium::BundleWriter::Codec;

class BundleTest : public WizardTest {
protected:
    const std::string bundlePath = "C:\\Downloads\\Kasse-1.0-Setup.exe";
    const platform::LocalTime noon{2024, 3, 5, 12, 30, 44};

    // Writes a bundle of the named files (UTF-8 names with "/") and gives its bytes.
    std::string Make(const std::vector<std::pair<std::string, std::string>>& files,
                     const std::string& stub = Stub(), Codec codec = Codec::Deflate) {
        machine->Files().CreateFolder("C:\\Downloads");
        {
            auto out = machine->Files().Open(bundlePath, platform::OpenMode::Create);
            medium::BundleWriter writer(*out, stub);
            for (const auto& [name, data] : files)
                writer.Add(name, data, noon, name.back() == '_', codec);
            writer.Finish();
        }
        return machine->GetFile(bundlePath);
    }
    // A bundle of entries of their own (Zstandard), one solid block, and second names of own
    // entries.
    using Files = std::vector<std::pair<std::string, std::string>>;
    std::string MakeSolid(const Files& own, const Files& solid, const Files& copies = {}) {
        machine->Files().CreateFolder("C:\\Downloads");
        {
            auto out = machine->Files().Open(bundlePath, platform::OpenMode::Create);
            medium::BundleWriter writer(*out, Stub());
            for (const auto& [name, data] : own) writer.Add(name, data, noon, false, Codec::Zstd);
            uint64_t total = 0;
            for (const auto& file : solid) total += file.second.size();
            writer.BeginSolid(total);
            for (const auto& [name, data] : solid) writer.AddSolid(name, data, noon);
            writer.EndSolid();
            for (const auto& [name, of] : copies) writer.AddCopy(name, of, noon);
            writer.Finish();
        }
        return machine->GetFile(bundlePath);
    }
    // A bundle of Setup.ini and one entry exactly as given, however wrong.
    std::string MakeRaw(const medium::BundleWriter::Prepared& entry) {
        machine->Files().CreateFolder("C:\\Downloads");
        {
            auto out = machine->Files().Open(bundlePath, platform::OpenMode::Create);
            medium::BundleWriter writer(*out, Stub());
            writer.Add("Setup.ini", "x", noon, false);
            writer.Add("a.dll", entry, noon);
            writer.Finish();
        }
        return machine->GetFile(bundlePath);
    }
    // The entry's content as the wizard reads it, or the failure's text.
    std::string ReadBack(const std::string& bytes, const char* name, BundleState& state) {
        machine->PutFile(bundlePath, bytes);
        std::string why;
        auto bundle = medium::Bundle::Open(machine->Files(), bundlePath, state, why);
        if (!bundle) return why;
        try {
            auto in = bundle->Read(*bundle->Find(name));
            std::string read, piece(5000, '\0');
            for (size_t n; (n = in->Read(&piece[0], piece.size())) > 0;) read.append(piece, 0, n);
            return read;
        } catch (const platform::PlatformError& e) {
            return std::string("failed: ") + e.what();
        }
    }
    BundleState StateOf(const std::string& bytes, std::string* why = nullptr) {
        machine->PutFile(bundlePath, bytes);
        BundleState state;
        std::string reason;
        medium::Bundle::Open(machine->Files(), bundlePath, state, reason);
        if (why) *why = reason;
        return state;
    }
};

TEST_F(BundleTest, FilesReadBackInPlaceByTheirWindowsNames) {
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 2654435761u >> 13);
    Make({{"Setup.ini", "[ProgInfos]\r\nName=Kasse\r\n"},
          {"Kasse.exe_", big},
          {"Hilfe/Gr\xC3\xBC\xC3\x9F" "e 1.txt", std::string(5000, 'g')}});
    BundleState state;
    std::string why;
    auto bundle = medium::Bundle::Open(machine->Files(), bundlePath, state, why);
    ASSERT_EQ(state, BundleState::Whole) << why;
    ASSERT_EQ(bundle->Entries().size(), 3u);
    EXPECT_TRUE(bundle->HasFolder("HILFE"));
    EXPECT_FALSE(bundle->HasFolder("Hil"));
    const struct {
        const char* name;
        std::string content;
    } cases[] = {{"setup.INI", "[ProgInfos]\r\nName=Kasse\r\n"},
                 {"Kasse.exe_", big},
                 {"hilfe\\Grüße 1.txt", std::string(5000, 'g')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const medium::Entry* entry = bundle->Find(c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->time.hour, 12);
        EXPECT_EQ(entry->time.second, 44);
        auto in = bundle->Read(*entry);
        std::string read, piece(7000, '\0');
        for (size_t n; (n = in->Read(&piece[0], piece.size())) > 0;) read.append(piece, 0, n);
        EXPECT_EQ(read, c.content);
    }
    // Deflated where that saves; a packed file as it is.
    EXPECT_EQ(bundle->Find("Hilfe\\Grüße 1.txt")->method, 8u);
    EXPECT_EQ(bundle->Find("Kasse.exe_")->method, 0u);
    EXPECT_EQ(bundle->Find("nix.txt"), nullptr);
}

TEST_F(BundleTest, WhatIsNotAWholeArchiveOfOursIsDamaged) {
    const std::string whole = Make({{"Setup.ini", "[ProgInfos]\r\n"}, {"a.txt", std::string(4000, 'a')}});
    const size_t end = whole.size() - medium::CommentSize - 22;  // the directory's end record
    const size_t cd = Get32(whole, end + 16);
    auto changed = [&](size_t at) {
        std::string b = whole;
        b[at] ^= 0x20;
        return b;
    };
    auto resealed = [&](std::string b) {
        Reseal(b);
        return b;
    };
    std::string signedBundle = whole + std::string(4, '\0') + "PKCS7 signature";
    Set32(signedBundle, 0x58 + 112 + 32, static_cast<uint32_t>(whole.size() + 4));
    Set32(signedBundle, 0x58 + 112 + 36, 15);
    std::string outside = whole;
    Set32(outside, end + 16, static_cast<uint32_t>(whole.size() + 10));
    std::string dotDot = Make({{"Setup.ini", "x"}, {"../b.txt", "x"}});
    std::string drive = Make({{"Setup.ini", "x"}, {"C:/b.txt", "x"}});
    std::string absolute = Make({{"Setup.ini", "x"}, {"/b.txt", "x"}});
    // Names the wizard's path rule refuses, and names that the wizard, finding files in any
    // case, would take for one another.
    auto with = [&](std::vector<std::pair<std::string, std::string>> files) {
        files.insert(files.begin(), {"Setup.ini", "x"});
        return Make(files);
    };
    const struct {
        const char* name;
        std::string bytes;
        BundleState state;
    } cases[] = {
        {"whole", whole, BundleState::Whole},
        {"plain Setup.exe", Stub(), BundleState::None},
        {"plain Setup.exe with its symbols", UnstrippedStub(), BundleState::None},
        {"behind an unstripped Setup.exe", Make({{"Setup.ini", "x"}}, UnstrippedStub()), BundleState::Whole},
        {"signed after bundling", signedBundle, BundleState::Whole},
        {"a byte of a file changed", changed(0x400 + 40), BundleState::Damaged},
        {"a byte of the directory changed", changed(cd + 20), BundleState::Damaged},
        {"cut short", whole.substr(0, whole.size() - 100), BundleState::Damaged},
        {"cut short to the first file", whole.substr(0, 0x400 + 100), BundleState::Damaged},
        {"another comment", whole.substr(0, whole.size() - 32) + std::string(32, 'x'), BundleState::Damaged},
        {"directory outside the file", resealed(outside), BundleState::Damaged},
        {"a name with ..", dotDot, BundleState::Damaged},
        {"a name with a drive", drive, BundleState::Damaged},
        {"an absolute name", absolute, BundleState::Damaged},
        {"a name ending in a dot", with({{"Liesmich.txt.", "x"}}), BundleState::Damaged},
        {"a name ending in a blank", with({{"Hilfe /a.txt", "x"}}), BundleState::Damaged},
        {"a backslash in a name", with({{"Hilfe\\a.txt", "x"}}), BundleState::Damaged},
        {"the device CON", with({{"CON", "x"}}), BundleState::Damaged},
        {"the device NUL with an extension", with({{"nul.txt", "x"}}), BundleState::Damaged},
        {"the device COM1 in a folder", with({{"Treiber/COM1.dll", "x"}}), BundleState::Damaged},
        {"the device AUX as a folder", with({{"aux/a.txt", "x"}}), BundleState::Damaged},
        {"the device LPT with a superscript one", with({{"LPT\xC2\xB9.txt", "x"}}), BundleState::Damaged},
        {"names that differ only in case", with({{"Liesmich.txt", "a"}, {"LIESMICH.TXT", "b"}}),
         BundleState::Damaged},
        {"Setup.ini twice", with({{"Setup.ini", "y"}}), BundleState::Damaged},
        {"a file where another has its folder", with({{"Hilfe", "a"}, {"hilfe/b.txt", "b"}}),
         BundleState::Damaged},
        {"names that only look alike", with({{"console.txt", "a"}, {"Hilfe-2", "b"}, {"Hilfe/b.txt", "c"}}),
         BundleState::Whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(StateOf(c.bytes, &why), c.state) << why;
    }
}

// An entry whose content differs from its directory's CRC-32 (the archive resealed around it)
// fails when it is read, never giving changed bytes as good ones.
TEST_F(BundleTest, ContentIsCheckedAgainstItsCrcWhenRead) {
    // Stored as it is (a packed file's name), so its bytes can be found and changed.
    std::string bytes = Make({{"Setup.ini", "x"}, {"a.tx_", std::string(40, 'a')}});
    const size_t data = bytes.find(std::string(40, 'a'));
    ASSERT_NE(data, std::string::npos);
    bytes[data + 3] = 'b';
    Reseal(bytes);
    machine->PutFile(bundlePath, bytes);
    BundleState state;
    std::string why;
    auto bundle = medium::Bundle::Open(machine->Files(), bundlePath, state, why);
    ASSERT_EQ(state, BundleState::Whole) << why;
    auto in = bundle->Read(*bundle->Find("a.tx_"));
    char buffer[100];
    EXPECT_THROW(in->Read(buffer, sizeof buffer), platform::PlatformError);
}

// Zstandard entries: what the frame's header shows is refused by the archive's check, before
// anything is made; what only decoding shows fails as the file is read, never giving wrong
// bytes as good ones.
TEST_F(BundleTest, ZstdEntriesRefuseBadInput) {
    std::string content;
    for (int i = 0; content.size() < 200000; ++i)
        content += "Zeile " + std::to_string(i % 977) + " " + std::to_string(i * 7919 % 10007) + "\r\n";
    const uint32_t crc = medium::Crc(0, content.data(), content.size());
    // A frame with its content size; windowLog > 0 asks for that window (and so a window
    // descriptor in the header).
    auto frame = [](const std::string& data, int windowLog, bool withSize = true) {
        ZSTD_CCtx* cctx = ZSTD_createCCtx();
        ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, 3);
        ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, withSize ? 1 : 0);
        if (windowLog) ZSTD_CCtx_setParameter(cctx, ZSTD_c_windowLog, windowLog);
        std::string out(ZSTD_compressBound(data.size()), '\0');
        const size_t n = ZSTD_compress2(cctx, &out[0], out.size(), data.data(), data.size());
        ZSTD_freeCCtx(cctx);
        EXPECT_FALSE(ZSTD_isError(n));
        out.resize(n);
        return out;
    };
    const std::string good = frame(content, 0), small = frame(content, 10);
    ASSERT_EQ(small[4] & 0x20, 0);  // no single segment: byte 5 is the window descriptor
    auto windowed = [&](unsigned log) {
        std::string f = small;
        f[5] = static_cast<char>((log - 10) << 3);
        return f;
    };
    // The content size in the header (four bytes behind the descriptor) says 1000.
    std::string bomb = small;
    ASSERT_EQ(static_cast<unsigned char>(bomb[4]) >> 6, 2u);
    Set32(bomb, 6, 1000);
    auto entry = [&](std::string body, uint64_t size, uint32_t sum) {
        medium::BundleWriter::Prepared p;
        p.body = std::move(body);
        p.method = medium::MethodZstd;
        p.size = size;
        p.crc = sum;
        return p;
    };
    const std::string skippable = std::string("\x50\x2A\x4D\x18\x04\0\0\0abcd", 12) + good;
    const std::string failed = "failed: The file in the installation file is damaged: a.dll";
    const struct {
        const char* name;
        medium::BundleWriter::Prepared entry;
        BundleState state;
        std::string read;  // content, failure, or the archive check's reason
    } cases[] = {
        {"as made", entry(good, content.size(), crc), BundleState::Whole, content},
        {"a window at the bound", entry(windowed(medium::MaxZstdWindowLog), content.size(), crc),
         BundleState::Whole, content},
        {"a window beyond the bound", entry(windowed(medium::MaxZstdWindowLog + 1), content.size(), crc),
         BundleState::Damaged, "a compressed entry that does not fit"},
        {"a frame that lies about its size", entry(good, content.size() + 1, crc), BundleState::Damaged,
         "a compressed entry that does not fit"},
        {"no size in the frame", entry(frame(content, 0, false), content.size(), crc), BundleState::Damaged,
         "a compressed entry that does not fit"},
        {"a skippable frame first", entry(skippable, content.size(), crc), BundleState::Damaged,
         "a compressed entry that does not fit"},
        {"decoding beyond the size declared", entry(bomb, 1000, medium::Crc(0, content.data(), 1000)),
         BundleState::Whole, failed},
        {"cut short", entry(good.substr(0, good.size() / 2), content.size(), crc), BundleState::Whole, failed},
        {"a second frame behind it", entry(good + good, content.size(), crc), BundleState::Whole, failed},
        {"a checksum that does not match", entry(good, content.size(), crc ^ 1), BundleState::Whole, failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BundleState state;
        const std::string read = ReadBack(MakeRaw(c.entry), "a.dll", state);
        EXPECT_EQ(state, c.state);
        EXPECT_TRUE(read == c.read) << read.substr(0, 200);
    }
}

// Where the directory record of the entry of that name begins.
size_t CentralRecord(const std::string& bundle, const std::string& name) {
    for (size_t at = bundle.find("PK\x01\x02"); at != std::string::npos; at = bundle.find("PK\x01\x02", at + 1))
        if (bundle.compare(at + 46, name.size(), name) == 0 && Get32(bundle, at + 28) % 65536 == name.size())
            return at;
    ADD_FAILURE() << "no record of " << name;
    return 0;
}

std::string TextOf(size_t size, unsigned seed) {
    std::string s;
    for (unsigned i = seed; s.size() < size; ++i) s += "Buchung " + std::to_string(i * 2654435761u % 100000) + ";\r\n";
    s.resize(size);
    return s;
}

// A solid block reads back whatever the order and however many streams are open in it, and a
// second name reads its file's bytes.
TEST_F(BundleTest, SolidBlockReadsInAnyOrder) {
    std::string noise(70000, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 2654435761u >> 11);
    const Files solid = {{"a.txt", TextOf(200000, 1)}, {"leer.txt", ""}, {"Daten/c.bin", noise},
                         {"d.txt", TextOf(300000, 7)}};
    MakeSolid({{"Setup.ini", "[ProgInfos]\r\n"}}, solid, {{"Kopie.ini", "Setup.ini"}});
    BundleState state;
    std::string why;
    auto bundle = medium::Bundle::Open(machine->Files(), bundlePath, state, why);
    ASSERT_EQ(state, BundleState::Whole) << why;
    auto read = [&](const char* name, size_t piece = 7000) {
        auto in = bundle->Read(*bundle->Find(name));
        std::string content, buffer(piece, '\0');
        for (size_t n; (n = in->Read(&buffer[0], buffer.size())) > 0;) content.append(buffer, 0, n);
        return content;
    };
    const std::vector<std::vector<size_t>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {3, 0}, {2, 2, 0}};
    for (const auto& order : orders)
        for (size_t i : order) {
            std::string name = solid[i].first;
            std::replace(name.begin(), name.end(), '/', '\\');
            EXPECT_TRUE(read(name.c_str()) == solid[i].second) << name;
        }
    // Two streams read by turns.
    auto a = bundle->Read(*bundle->Find("a.txt")), d = bundle->Read(*bundle->Find("d.txt"));
    std::string gotA, gotD, buffer(5000, '\0');
    for (bool more = true; more;) {
        const size_t n = a->Read(&buffer[0], buffer.size());
        gotA.append(buffer, 0, n);
        const size_t m = d->Read(&buffer[0], buffer.size());
        gotD.append(buffer, 0, m);
        more = n || m;
    }
    EXPECT_TRUE(gotA == solid[0].second);
    EXPECT_TRUE(gotD == solid[3].second);
    EXPECT_EQ(read("Kopie.ini"), "[ProgInfos]\r\n");
    EXPECT_EQ(bundle->Find("Kopie.ini")->dataOffset, bundle->Find("Setup.ini")->dataOffset);
    EXPECT_EQ(bundle->Find("d.txt")->block, 1u);
    EXPECT_EQ(bundle->Find("d.txt")->blockOffset, 270000u);
    EXPECT_EQ(bundle->Find("Setup.ini")->block, 0u);
}

// Bad solid blocks: what the directory and the frame's header show is refused by the archive's
// check; what only decoding shows fails as that file is read, never giving wrong bytes as good.
TEST_F(BundleTest, SolidBlockRefusesBadInput) {
    const Files solid = {{"a.txt", TextOf(100000, 1)}, {"b.txt", TextOf(50000, 3)},
                         {"c.txt", TextOf(80000, 5)}};
    const std::string whole = MakeSolid({{"Setup.ini", "x"}}, solid);
    auto edited = [&](auto change) {
        std::string b = whole;
        change(b);
        Reseal(b);
        return b;
    };
    // Sizes are in the directory record (24) and the local header (22).
    auto setSize = [](std::string& b, const std::string& name, uint32_t size) {
        const size_t record = CentralRecord(b, name);
        Set32(b, record + 24, size);
        Set32(b, Get32(b, record + 42) + 22, size);
    };
    const std::string sizeLies = edited([&](std::string& b) { setSize(b, "b.txt", 50001); });
    const std::string sizesShifted = edited([&](std::string& b) {
        setSize(b, "a.txt", 99999);
        setSize(b, "b.txt", 50001);
    });
    const std::string blockTwoFirst = edited([&](std::string& b) { Set32(b, CentralRecord(b, "a.txt") + 46 + 5 + 4, 2); });
    const std::string blockInterrupted = edited([&](std::string& b) { Set32(b, CentralRecord(b, "b.txt") + 46 + 5 + 4, 2); });
    const std::string crcWrong = edited([&](std::string& b) {
        const size_t record = CentralRecord(b, "b.txt");
        Set32(b, record + 16, Get32(b, record + 16) ^ 1);
    });
    // The last entry's data (the frame's end) cut by half, the archive moved up around the cut.
    const std::string cut = [&] {
        std::string b = whole;
        const size_t record = CentralRecord(b, "c.txt"), local = Get32(b, record + 42);
        const uint32_t packed = Get32(b, record + 20), by = packed / 2;
        const size_t end = b.size() - medium::CommentSize - 22;
        const size_t cd = Get32(b, end + 16);
        EXPECT_GT(by, 0u);
        Set32(b, record + 20, packed - by);
        Set32(b, local + 18, packed - by);
        Set32(b, end + 16, static_cast<uint32_t>(cd - by));
        b.erase(cd - by, by);
        Reseal(b);
        return b;
    }();
    const std::string failed = "failed: The file in the installation file is damaged: ";
    const struct {
        const char* name;
        std::string bytes;
        BundleState state;
        std::vector<std::string> reads;  // a.txt, b.txt, c.txt as read in this order
    } cases[] = {
        {"as made", whole, BundleState::Whole, {solid[0].second, solid[1].second, solid[2].second}},
        {"an entry's size beyond the frame's", sizeLies, BundleState::Damaged, {}},
        {"sizes shifted between entries", sizesShifted, BundleState::Whole,
         {failed + "a.txt", failed + "b.txt", solid[2].second}},
        {"the first block numbered 2", blockTwoFirst, BundleState::Damaged, {}},
        {"a block's entries interrupted", blockInterrupted, BundleState::Damaged, {}},
        {"a checksum that does not match", crcWrong, BundleState::Whole,
         {solid[0].second, failed + "b.txt", solid[2].second}},
        // The compressor gave the end of b with the frame's end, in c's data.
        {"the block cut short", cut, BundleState::Whole, {solid[0].second, failed + "b.txt", failed + "c.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        machine->PutFile(bundlePath, c.bytes);
        BundleState state;
        std::string why;
        auto bundle = medium::Bundle::Open(machine->Files(), bundlePath, state, why);
        EXPECT_EQ(state, c.state) << why;
        if (!bundle) continue;
        const char* names[] = {"a.txt", "b.txt", "c.txt"};
        for (size_t i = 0; i < c.reads.size(); ++i) {
            std::string content;
            try {
                auto in = bundle->Read(*bundle->Find(names[i]));
                std::string buffer(9000, '\0');
                for (size_t n; (n = in->Read(&buffer[0], buffer.size())) > 0;) content.append(buffer, 0, n);
            } catch (const platform::PlatformError& e) {
                content = std::string("failed: ") + e.what();
            }
            EXPECT_TRUE(content == c.reads[i]) << names[i] << ": " << content.substr(0, 80);
        }
    }
}

// The same product installed from a folder and from a bundle (copied alone into Downloads under
// another name) leaves the same files, registry and log; nothing lands beside the bundle.
TEST_F(BundleTest, InstallsAsTheFolderMediumDoes) {
    const std::string script =
        KasseScript("", "[ShortCuts]\r\n@@PRGGRP@@Kasse.exe=Kassenbuch\r\n\r\n") +
        "\r\n[Infodatei]\r\nAnzeigen=2\r\nDateiname=Hinweise.txt\r\n";
    // The script as a publisher saves it: code page 1252.
    const std::string withHelp =
        FileText(AddLines(script, "Dateien", "Hilfe\\Grüße 1.txt=@@INSTDIR@@Hilfe\r\n"));
    const std::string program(70000, 'k');
    auto run = [&](const std::string& exe) {
        ResetRunState();
        machine->SetCommandLine(exe, {"/SILENT", "/LOG=C:\\setup.log"});
        HeadlessUi runUi;
        return wizard::RunSetup(runUi.app, [](const std::string&) {});
    };
    auto installed = [&] {
        auto files = FileSnapshot(*machine);
        std::map<std::string, std::string> below;
        // A shortcut holds its program's time stamps, which the two media give alike only to
        // the two seconds of the archive's: its name is what counts.
        for (const auto& [name, content] : files)
            if (name.rfind("C/Programme/", 0) == 0 || name.rfind("C/Dokumente", 0) == 0)
                below[name] = name.size() > 4 && name.substr(name.size() - 4) == ".lnk" ? "" : content;
        return below;
    };

    // From the folder medium.
    machine->PutFile("C:\\CD\\Setup.ini", withHelp);
    machine->PutFile("C:\\CD\\Kasse.exe", program);
    machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ uninstall");
    machine->PutFile("C:\\CD\\Hinweise.txt", "Lizenz");
    machine->PutFile("C:\\CD\\Hilfe\\Grüße 1.txt", "Hilfe");
    ASSERT_EQ(run(ExePath), wizard::ExitInstalled);
    const auto fromFolder = installed();
    const std::string registry = machine->Reg().Dump();

    for (Codec codec : {Codec::Zstd, Codec::Deflate}) {
        SCOPED_TRACE(codec == Codec::Zstd ? "zstd" : "deflate");
        FreshMachine();
        Make({{"Setup.ini", withHelp},
              {"Kasse.exe", program},
              {"QUIBUninstall.exe", "MZ uninstall"},
              {"Hinweise.txt", "Lizenz"},
              {"Hilfe/Gr\xC3\xBC\xC3\x9F" "e 1.txt", "Hilfe"}},
             Stub(), codec);
        ASSERT_EQ(run(bundlePath), wizard::ExitInstalled) << machine->GetFile("C:\\setup.log");
        EXPECT_EQ(installed(), fromFolder);
        EXPECT_EQ(machine->Reg().Dump(), registry);
    }
    // The files [Dateien] installs in one solid block, the rest on their own.
    FreshMachine();
    MakeSolid({{"Setup.ini", withHelp}, {"QUIBUninstall.exe", "MZ uninstall"}, {"Hinweise.txt", "Lizenz"}},
              {{"Kasse.exe", program}, {"Hilfe/Gr\xC3\xBC\xC3\x9F" "e 1.txt", "Hilfe"}});
    ASSERT_EQ(run(bundlePath), wizard::ExitInstalled) << machine->GetFile("C:\\setup.log");
    EXPECT_EQ(installed(), fromFolder);
    EXPECT_EQ(machine->Reg().Dump(), registry);
    const std::string transcript = machine->GetFile("C:\\setup.log");
    EXPECT_NE(transcript.find("Installationsdatei: " + bundlePath + " (5 Dateien, vollst"),
              std::string::npos)
        << transcript;
    // The overwrite question would show the archive's time of the file.
    platform::LocalTime time;
    ASSERT_TRUE(machine->Files().LastWriteTime("C:\\Programme\\Kasse\\Kasse.exe", time));
    EXPECT_EQ(time.hour * 10000 + time.minute * 100 + time.second, 123044);
    std::vector<std::string> downloads;
    for (const auto& [name, content] : FileSnapshot(*machine))
        if (name.rfind("C/Downloads/", 0) == 0) downloads.push_back(name);
    EXPECT_EQ(downloads, (std::vector<std::string>{"C/Downloads/", "C/Downloads/Kasse-1.0-Setup.exe"}));
}

// A bundle that is not whole changes nothing: one box, exit code 3. A file the bundle lacks
// fails as that file, and an unattended run ends with 2, as for a missing medium file.
TEST_F(BundleTest, DamagedOrIncompleteBundles) {
    const std::string script = KasseScript();
    const std::string whole = Make({{"Setup.ini", AddLines(script, "Dateien", "Fehlt.txt=\r\n")},
                                    {"Kasse.exe", std::string(5000, 'k')},
                                    {"QUIBUninstall.exe", "MZ"}});
    std::string damaged = whole;
    damaged[0x400 + 50] ^= 1;
    // Installed, its log would name a file the uninstaller refuses.
    const std::string dotted = Make({{"Setup.ini", AddLines(script, "Dateien", "Liesmich.txt.=\r\n")},
                                     {"Kasse.exe", std::string(5000, 'k')},
                                     {"Liesmich.txt.", "Lies mich"},
                                     {"QUIBUninstall.exe", "MZ"}});
    const struct {
        const char* name;
        std::string bytes;
        int exitCode;
        const char* transcript;
    } cases[] = {
        {"damaged", damaged, wizard::ExitNoScript, "Installationsdatei besch\xC3\xA4" "digt"},
        {"cut short", whole.substr(0, whole.size() - 30), wizard::ExitNoScript,
         "Installationsdatei besch\xC3\xA4" "digt"},
        {"a name ending in a dot", dotted, wizard::ExitNoScript,
         "Installationsdatei besch\xC3\xA4" "digt"},
        {"a file missing", whole, wizard::ExitCancelled,
         "Die Datei Fehlt.txt wurde nicht gefunden!\" -> Abbrechen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMachine();
        machine->PutFile(bundlePath, c.bytes);
        ResetRunState();
        machine->SetCommandLine(bundlePath, {"/SILENT", "/LOG=C:\\setup.log"});
        HeadlessUi runUi;
        std::string console;
        EXPECT_EQ(wizard::RunSetup(runUi.app, [&](const std::string& t) { console += t; }), c.exitCode);
        const std::string transcript = machine->GetFile("C:\\setup.log");
        EXPECT_NE(transcript.find(c.transcript), std::string::npos) << transcript;
        if (c.exitCode == wizard::ExitNoScript) {
            EXPECT_FALSE(machine->Files().DirectoryExists("C:\\Programme\\Kasse"));
            EXPECT_NE(console.find("ist beschädigt oder unvollständig"), std::string::npos);
        }
    }
}

}  // namespace

// Our CRC-32 stands in for zlib's: the standard check value, and any split of the input (odd
// lengths and offsets around the sixteen-byte steps) gives the same sum as one pass.
TEST(BundleCrc, MatchesTheStandardAndAnySplit) {
    EXPECT_EQ(medium::Crc(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(medium::Crc(0, "", 0), 0u);
    std::string data;
    for (int i = 0; i < 1000; ++i) data += static_cast<char>(i * 7 + (i >> 3));
    const uint32_t whole = medium::Crc(0, data.data(), data.size());
    for (size_t cut : {1, 3, 4, 7, 8, 9, 15, 16, 17, 513, 999}) {
        const uint32_t first = medium::Crc(0, data.data(), cut);
        EXPECT_EQ(medium::Crc(first, data.data() + cut, data.size() - cut), whole) << cut;
    }
    // zlib's entry point answers the same, as its inflate calls it.
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(data.data()), 1000), whole);
    EXPECT_EQ(crc32(0, nullptr, 0), 0u);
}
