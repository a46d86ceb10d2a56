// The installed machine and the whole-file helpers shared by both backends.
#include "platform/Platform.h"

namespace platform {

namespace {
Machine* current = nullptr;
}

Machine& Current() {
    if (!current) throw PlatformError("no machine installed");
    return *current;
}

bool HasCurrent() { return current != nullptr; }

ScopedMachine::ScopedMachine(Machine& machine) : previous_(current) { current = &machine; }
ScopedMachine::~ScopedMachine() { current = previous_; }

std::string ReadWholeFile(IFiles& files, const std::string& path) {
    auto stream = files.Open(path, OpenMode::Read);
    std::string data;
    char buffer[65536];
    for (;;) {
        size_t got = stream->Read(buffer, sizeof buffer);
        if (got == 0) break;
        data.append(buffer, got);
    }
    return data;
}

void WriteWholeFile(IFiles& files, const std::string& path, const std::string& data) {
    auto stream = files.Open(path, OpenMode::Create);
    stream->Write(data.data(), data.size());
}

}  // namespace platform
