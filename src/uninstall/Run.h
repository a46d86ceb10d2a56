// The uninstaller's run: command line, question, removal and closing message; its exit code.
#pragma once

#include <string>
#include <vector>

namespace uninstall {

enum ExitCode {
    ExitRemoved = 0,
    ExitRemovedSomeLeft = 1,  // a restart is needed for files in use, or some could not be removed
    ExitCancelled = 2,
    ExitLogRefused = 3,  // missing, unreadable or refused
    ExitBadCommandLine = 4,
};

// The log path of a command line (without the program name): the quoted path of the removal
// entry arrives as one argument, the unquoted one of the shortcut split at its blanks, so the
// arguments are joined again. "/SILENT" (any case) sets silent. False for no path or an
// unknown switch.
bool ParseCommandLine(const std::vector<std::string>& args, std::string& logPath, bool& silent);

// Runs on platform::Current() with the installed ui application; boxes only when not silent.
int Run(const std::vector<std::string>& args);

}  // namespace uninstall
