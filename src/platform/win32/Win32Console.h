// The console of a Windows program: for the wizard's help and refusals, and the tools' reports.
#pragma once

#include <string>

namespace platform::win32 {

// Text of the code page for a caller at a console: into a redirected output as UTF-8, else onto
// the console of the parent process. A program started from the desktop has neither, and the
// text goes nowhere. A line end follows the text.
void WriteToConsole(const std::string& text);

// The console shows UTF-8 output as such (the tools write their reports in UTF-8).
void UseUtf8Console();

}  // namespace platform::win32
