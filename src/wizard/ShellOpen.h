// Handing one file to the shell's "open" verb; belongs with the function library.
#pragma once

#include <string>

// Opens a program or document as the shell does; an error box names the path when it fails.
void ShellOpenFile(const std::string& path);
