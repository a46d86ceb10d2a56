// Unpacking one packed program file: a single zlib stream (RFC 1950) and nothing else.
#pragma once

#include <cstdint>
#include <string>

enum class UnpackStatus {
    Ok,
    SourceMissing,
    SourceUnreadable,
    Damaged,       // not a zlib stream, or its data is corrupt
    Truncated,     // the file ended before the stream's end marker and checksum
    TargetFailed,  // the new file could not be written or moved into place
};

// What happened to the new file of a target, beyond success or failure.
struct NewFileInfo {
    uint32_t systemCode = 0;  // why it failed, where the system said
    bool atRestart = false;   // the target is in use: the system replaces it at the next restart
};

// Inflates source into target through a new file beside the target, which replaces the target
// only once the whole stream has inflated; on any failure the new file is removed and an
// existing target stays as it was. Inflated data moves in 262,144-byte pieces, the source is
// read in 65,536-byte blocks, so memory stays flat whatever the size.
// targetAbsent: the caller knows there is no target (its folder was made by this run). Then
// nothing can be replaced half-written, and the new file is written at the target's place,
// saving a rename; should a file have come there after all, it is left alone and the call
// fails. On failure the new file is removed as well.
UnpackStatus UnpackZlibFile(const std::string& source, const std::string& target,
                            NewFileInfo* info = nullptr, bool targetAbsent = false);

// Copies source to target through a new file beside the target (time stamp and attributes
// kept), which replaces the target only when the copy is complete; 0 or the system's code.
// targetAbsent as above.
uint32_t CopyFileSafely(const std::string& source, const std::string& target,
                        NewFileInfo* info = nullptr, bool targetAbsent = false);

// The name of the new file written beside a target while it is being installed. Inline: the
// uninstaller knows the name without taking in the unpacking.
inline std::string InstallTempName(const std::string& target) { return target + ".~new"; }
