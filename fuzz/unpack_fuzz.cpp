// Fuzzes the unpacking of packed program files: arbitrary bytes as the packed file. The result
// must agree with zlib's own one-shot inflate of the same bytes, and a failure must leave no
// file behind: neither the target nor the new file beside it.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "funcs/Unpack.h"
#include "platform/sim/SimMachine.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The bytes one zlib stream at the start of data inflates to; false when it does not end.
bool ReferenceInflate(const uint8_t* data, size_t size, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    unsigned char buffer[1 << 16];
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
        if (result == Z_BUF_ERROR && z.avail_out == 0) result = Z_OK;  // only the buffer was full
    }
    inflateEnd(&z);
    return result == Z_STREAM_END;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small inputs inflate to at most a few megabytes, which keeps each run quick.
    if (size > 8192) return 0;
    static std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scoped(*machine);
    const std::string packed(reinterpret_cast<const char*>(data), size);
    machine->PutFile("C:\\p_", packed);
    machine->Files().RemoveFile("C:\\out");

    const UnpackStatus status = UnpackZlibFile("C:\\p_", "C:\\out");
    std::string expected;
    const bool complete = ReferenceInflate(data, size, expected);
    Check((status == UnpackStatus::Ok) == complete);
    if (complete) {
        Check(machine->GetFile("C:\\out") == expected);
    } else {
        Check(status == UnpackStatus::Damaged || status == UnpackStatus::Truncated);
        Check(!machine->Files().FileExists("C:\\out"));
    }
    Check(!machine->Files().FileExists(InstallTempName("C:\\out")));
    return 0;
}
