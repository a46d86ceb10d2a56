// Path pieces: file name, folder and extension of a Windows path.
#include "funcs/Paths.h"

namespace paths {

namespace {

// Splits paths purely as text by two offsets, the start of the name and the dot of its extension,
// without asking whether the file exists.
size_t NameStart(const std::string& path) {
    const size_t slash = path.find_last_of("\\:");
    return slash == std::string::npos ? 0 : slash + 1;
}

size_t ExtStart(const std::string& path) {
    const size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder: "C:\v1.2\readme" has its dot at 5 but its name at
    // 8.
    return dot == std::string::npos || dot < NameStart(path) ? std::string::npos : dot;
}

}  // namespace

std::string ExtractFileName(const std::string& path) { return path.substr(NameStart(path)); }

std::string ExtractFilePath(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string ExtractFileExt(const std::string& path) {
    const size_t dot = ExtStart(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const size_t dot = ExtStart(path);
    // ext brings its own dot; an empty one strips the extension.
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

}  // namespace paths
