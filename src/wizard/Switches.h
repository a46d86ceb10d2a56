// The switches of an unattended run (/SILENT, /DIR=, /MODULES=, /LOG=, /FORCE, /ALLUSERS,
// /CURRENTUSER, /?) and the exit codes that every run ends with.
#pragma once

#include <string>
#include <vector>

#include "text/FunctionRef.h"

namespace ui {
class Application;
}

namespace wizard {

enum ExitCode : int {
    ExitInstalled = 0,
    ExitInstalledWithFailures = 1,
    ExitCancelled = 2,
    ExitNoScript = 3,
    ExitWrongSwitch = 4,
    ExitRestartNeeded = 5,  // installed without failure; files in use are replaced at the restart
    ExitNoRights = 6,       // for all users, and no administrator rights to be had: nothing made
};

struct Switches {
    bool silent = false;
    bool progress = false;  // with silent: a small window shows the copying
    bool force = false;
    bool help = false;
    bool hasDir = false;
    std::string dir;
    bool hasModules = false;
    std::vector<std::string> modules;
    std::string logFile;
    // /ALLUSERS, /CURRENTUSER: the scope, where the script lets the user choose it.
    bool allUsers = false;
    bool currentUser = false;
    // Why the command line is wrong (German); empty when it is right.
    std::string error;
};

// Reads the arguments (without the program name). Switches take "/" or "-" in any case; "/TEST"
// and "N" keep their own rules and are accepted here. Arguments that are not switches are left
// alone unless one of the unattended switches is used: then they are an error, since they
// mostly come from a folder with blanks that was not quoted.
Switches ParseSwitches(const std::vector<std::string>& args);

// The help text of /?: the switches and the exit codes.
const char* HelpText();

// The whole run over the installed machine and application: the switches, the transcript, the
// wizard with its window or unattended, and the exit code. `console` gets the help and the
// errors of the command line for a caller at a console.
int RunSetup(ui::Application& app, text::FunctionRef<void(const std::string&)> console);

}  // namespace wizard
