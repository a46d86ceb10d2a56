// setup-check's reading of one script: the findings and what the wizard will do with it.
#pragma once

#include <iosfwd>
#include <string>

namespace check {

// Findings: only the text report's findings and its result line (for tools that check before
// they act).
enum class Format { Text, Json, Findings };

// Reads the script at scriptPath (a path of this system, in UTF-8) and the product's files beside
// it, expanding folders on platform::Current(), and writes the report to out: what the wizard will
// do and every line it will not read, in English or German. Returns the exit code: 0 everything
// will be read, 1 something will not or will go wrong, 2 the script cannot be read (not a regular
// file, or larger than the wizard reads).
int CheckScript(const std::string& scriptPath, bool english, Format format, std::ostream& out);

}  // namespace check
