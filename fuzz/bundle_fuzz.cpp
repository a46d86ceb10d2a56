// Fuzzes the bundle reader's structure and integrity checks: any bytes behind a small PE image.
// A bundle that counts as whole names only paths below the product's folder, its entries lie
// inside the archive, and reading any of them (stored, deflated, Zstandard frames, solid blocks
// in any order) gives exactly its size or fails cleanly. An input that ends in our record gets
// its checksum made right, so that changed entries get past the whole archive's check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "medium/Bundle.h"
#include "platform/sim/SimMachine.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// A part "." or ".." of a path; "Kopie..txt" is a name like any other.
bool HasDotPart(const std::string& name) {
    for (size_t start = 0;;) {
        const size_t end = name.find_first_of("\\/", start);
        const std::string part = name.substr(start, end == std::string::npos ? end : end - start);
        if (part == "." || part == "..") return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

void Set32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// The smallest PE image: headers and one section, 1 KiB.
std::string Stub() {
    std::string pe(0x400, '\0');
    pe[0] = 'M', pe[1] = 'Z';
    Set32(pe, 0x3C, 0x40);
    pe.replace(0x40, 4, std::string("PE\0\0", 4));
    pe[0x46] = 1;
    pe[0x54] = static_cast<char>(0xF0);
    pe[0x58] = 0x0B, pe[0x59] = 0x02;
    Set32(pe, 0x58 + 60, 0x200);
    Set32(pe, 0x58 + 108, 16);
    Set32(pe, 0x58 + 0xF0 + 16, 0x200);
    Set32(pe, 0x58 + 0xF0 + 20, 0x200);
    return pe;
}

// The record's CRC-32 written anew over the archive as it is, when the input ends in a record.
void Reseal(std::string& bundle, size_t start) {
    const size_t comment = bundle.size() - medium::CommentSize;
    if (bundle.size() < start + medium::CommentSize || bundle.compare(comment, 10, medium::CommentTag) != 0)
        return;
    uint32_t crc = medium::Crc(0, bundle.data() + start, comment - start);
    for (int i = 7; i >= 0; --i, crc >>= 4) bundle[comment + 24 + i] = "0123456789abcdef"[crc & 15];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto machine = platform::sim::SimMachine::CreateDefault();
    static platform::ScopedMachine scoped(*machine);
    static const std::string stub = Stub();
    const std::string path = "C:\\Bundle.exe";
    std::string bytes = stub + std::string(reinterpret_cast<const char*>(data), size);
    Reseal(bytes, stub.size());
    machine->PutFile(path, bytes);
    medium::BundleState state;
    std::string why;
    auto bundle = medium::Bundle::Open(machine->Files(), path, state, why);
    Check((state == medium::BundleState::Whole) == (bundle != nullptr));
    Check(state != medium::BundleState::Damaged || !why.empty());
    if (!bundle) return 0;
    const uint64_t fileSize = stub.size() + size;
    // Forwards, then backwards: a solid block's cursor restarts.
    std::vector<const medium::Entry*> order;
    for (const medium::Entry& e : bundle->Entries()) order.push_back(&e);
    for (size_t i = bundle->Entries().size(); i-- > 0;) order.push_back(&bundle->Entries()[i]);
    for (const medium::Entry* entry : order) {
        const medium::Entry& e = *entry;
        Check(!e.name.empty() && !HasDotPart(e.name) &&
              e.name.find(':') == std::string::npos && e.name[0] != '\\');
        Check(e.headerOffset >= stub.size() && e.dataOffset + e.packedSize <= fileSize);
        Check(bundle->Find(e.name) != nullptr);
        try {
            auto in = bundle->Read(e);
            char buffer[4096];
            uint64_t total = 0;
            for (size_t n; (n = in->Read(buffer, sizeof buffer)) > 0;) {
                total += n;
                Check(total <= e.size);
            }
            Check(total == e.size);
        } catch (const platform::PlatformError&) {
        }
    }
    return 0;
}
