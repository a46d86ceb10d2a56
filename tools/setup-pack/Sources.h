// What setup-pack takes from the file system, in both of its modes (packing files, making a
// bundle): the files the wizard can address, what it leaves out and why, paths for messages,
// file times and the progress line.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace pack {

namespace fs = std::filesystem;

// A file or folder left out, and why.
struct Skip {
    fs::path path;
    std::string reason;
};

// A path for messages: UTF-8 on every system, control characters and bytes that are no UTF-8
// written as \xNN.
std::string Shown(const fs::path& path);

// Why the wizard cannot address a file by this name (one part of its path, UTF-8), or empty.
std::string NameFault(const std::string& name);
// The first fault of any part of a relative path, or empty.
std::string PathFault(const fs::path& relative);

// Why what path names cannot be taken as a file or walked as a folder, or empty; status becomes
// its kind with links followed. Links to folders are followed only when followFolderLink.
std::string KindFault(const fs::path& path, bool followFolderLink, fs::file_status& status);

// Calls take(path, relative) for every regular file below folder (links to files followed, links
// to folders not: a tree could lead into itself) and adds what it cannot walk to skipped.
void WalkFolder(const fs::path& folder,
                const std::function<void(const fs::path&, const fs::path&)>& take,
                std::vector<Skip>& skipped);

// The file's last write time in this machine's local time, as Windows shows it; false when the
// file cannot be examined.
bool FileLocalTime(const fs::path& path, platform::LocalTime& time);

std::string Megabytes(uintmax_t bytes);

// Whether stderr is a terminal that may show a progress line.
bool ErrorIsTerminal();
// Rewrites the progress line on stderr.
void ShowProgress(size_t doneFiles, size_t files, uintmax_t doneBytes, uintmax_t totalBytes,
                  std::chrono::steady_clock::time_point start);

}  // namespace pack
