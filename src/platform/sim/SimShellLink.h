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
    std::string targetPath;  // UTF-8; the file holds code page 1252
    std::string arguments, description, workingDirectory;
    uint32_t targetAttributes = 0;  // FILE_ATTRIBUTE_* of the target when it exists
    uint64_t targetWriteTime = 0;   // FILETIME (100 ns since 1601, UTC), 0 when unknown
    uint32_t targetSize = 0;
};

// The bytes of a shortcut file in the binary shell link format, with ANSI strings.
std::string BuildShellLinkFile(const ShellLinkData& data);

// Reads back a shortcut file with ANSI strings (as written above) for assertions; false when
// the bytes are no such file. The target is the local path of the link information, else the
// relative path.
bool ParseShellLinkFile(const std::string& bytes, ShellLinkData& data);

std::unique_ptr<IShellLinkObject> MakeSimShellLink(SimFiles& files);

}  // namespace platform::sim
