// The simulated shell link object and the shortcut file format it writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace platform::sim {

class SimFiles;

// What a shortcut file records about its target.
struct ShellLinkData {
    std::string targetPath;  // UTF-8
    std::string arguments, description, workingDirectory;
    uint32_t targetAttributes = 0;  // FILE_ATTRIBUTE_* of the target when it exists
    uint64_t targetWriteTime = 0;   // FILETIME (100 ns since 1601, UTC), 0 when unknown
    uint32_t targetSize = 0;
};

// The bytes of a shortcut file in the binary shell link format: its strings in code page 1252
// when all fit, else in UTF-16 with the target also as LocalBasePathUnicode.
std::string BuildShellLinkFile(const ShellLinkData& data);

// Reads back a shortcut file (as written above) for assertions, its strings as UTF-8; false when
// the bytes are no such file. The target is the local path of the link information, else the
// relative path.
bool ParseShellLinkFile(const std::string& bytes, ShellLinkData& data);

std::unique_ptr<IShellLinkObject> MakeSimShellLink(SimFiles& files);

}  // namespace platform::sim
