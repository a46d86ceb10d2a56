// Path pieces as the wizard takes Windows paths apart: a backslash or a drive colon ends a folder.
#pragma once

#include <string>

namespace paths {

// The text after the last "\" or ":"; the whole text when it holds neither.
std::string ExtractFileName(const std::string& path);
// The text up to and including the last "\" or ":"; empty when it holds neither.
std::string ExtractFilePath(const std::string& path);
// From the last "." of the file name on; empty when the file name has no dot.
std::string ExtractFileExt(const std::string& path);
// The path with its extension replaced by ext (ext appended when it has none).
std::string ChangeFileExt(const std::string& path, const std::string& ext);

}  // namespace paths
