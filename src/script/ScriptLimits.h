// Limits of the setup script that every reader of it shares (the wizard and setup-check).
#pragma once

#include <cstdint>

// The largest script the wizard reads, in bytes. A real product's script is a few kilobytes;
// this leaves room for tens of thousands of file entries and keeps reading quick and memory
// bounded. A larger file is refused as unreadable.
inline constexpr uint64_t MaxScriptBytes = 16u * 1024 * 1024;
// And at most this many lines: each line costs memory of its own, so a file of line ends alone
// would take far more than its size. Real scripts have lines of tens of bytes.
inline constexpr uint64_t MaxScriptLines = 1u << 20;
