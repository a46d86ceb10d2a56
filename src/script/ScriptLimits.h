// Limits of the setup script that every reader of it shares (the wizard and setup-check).
#pragma once

#include <cstdint>

// The largest script the wizard reads, in bytes. A real product's script is a few kilobytes;
// this leaves room for tens of thousands of file entries and keeps reading quick and memory
// bounded. A larger file is refused as unreadable.
inline constexpr uint64_t MaxScriptBytes = 16u * 1024 * 1024;
