// Removal of one installation: the uninstall log read and checked, a plan of what goes and why,
// and the plan carried out on the current machine. Portable; no window and no question here.
#pragma once

#include <string>
#include <vector>

#include "funcs/PathRules.h"
#include "funcs/UninstallLog.h"
#include "text/FunctionRef.h"

namespace uninstall {

using pathrules::Folders;
using pathrules::IsBelow;
using pathrules::IsCleanPath;
using pathrules::MachineFolders;

enum class ActionKind {
    RemoveFile,          // path
    RemoveShortcut,      // path
    RemoveFolder,        // path, only when empty
    KeepSharedFile,      // path in a shared folder of Windows: left in place and named
    DeleteExtension,     // key; only while it still points to the type in value
    RestoreExtension,    // key; default value back to value, while it still points to other
    DeleteType,          // key; only when no extension points to it
    RestoreType,         // key; description value, open command other
    DeleteRemovalEntry,  // key below the uninstall key; only when it names this log
    DropLogRecord,       // path: the log, whose record goes once the log is gone
};

struct Action {
    ActionKind kind;
    std::string path;  // file or folder, or registry key name
    std::string value;
    std::string other;
    std::string reason;
    // Files and folders: no folder below this one on the way to path (nor path itself, for a
    // folder) may be a link, or the entry stays: a user may have put one there.
    std::string anchor;
    // False for an entry outside the log's own folder that nothing but the log names: it stays.
    bool vouched = true;
};

struct Plan {
    bool ok = false;
    std::string error;      // German, for the user, when refused
    std::string product;    // [Programm] Name
    std::string targetDir;  // [Ordner], with backslash
    std::string logPath;    // where the log was read from
    uninstalllog::Trust trust = uninstalllog::Trust::None;
    std::vector<Action> actions;
};

// Checks the log and builds the plan. logPath is where the log was read from: its folder must be
// the target folder. What lies outside it (the program group, shortcuts, folders above it, the
// file type) is removed only where the log's record vouches for it. Touches nothing.
Plan BuildPlan(uninstalllog::ReadLog& log, const std::string& logPath, const Folders& folders);

// Loads the log at path from the current machine and builds its plan; a missing, unreadable or
// changed log gives a refused plan.
Plan PlanFromFile(const std::string& logPath, const Folders& folders);

enum class Outcome {
    Done,       // removed or restored
    Gone,       // already not there
    Kept,       // a folder not empty, or a registry entry that someone else has changed since
    AtRestart,  // a file in use: the system removes it at the next restart
    Failed,     // could not be removed
    UnderLink,  // on the way to it, or the folder itself, is a link: left alone
    NotVouched, // outside the log's folder and not vouched for: left alone
};

struct Result {
    std::vector<Outcome> outcomes;  // one per action of the plan
    int failed = 0;
    int atRestart = 0;
};

// Carries out a plan that was built ok, on platform::Current(); before each action, step (when
// given) is told of it.
Result Execute(const Plan& plan, text::FunctionRef<void(const Action&)> step = {});

}  // namespace uninstall
