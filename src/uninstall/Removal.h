// Removal of one installation: the uninstall log read and checked, a plan of what goes and why,
// and the plan carried out on the current machine. Portable; no window and no question here.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TIniList;

namespace uninstall {

// The machine's folders that a log may never name as a folder to remove, and the shell folders
// (user and all users) in which its shortcuts and program group may lie. Each ends in a
// backslash; empty ones are ignored.
struct Folders {
    std::vector<std::string> system;  // Windows, system, program files, common files
    std::vector<std::string> shell;
    // Windows and system folder: the wizard installs shared files there, which stay.
    std::vector<std::string> shared;
};

// The folders of the machine installed with platform::Current().
Folders MachineFolders();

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
};

struct Action {
    ActionKind kind;
    std::string path;  // file or folder, or registry key name
    std::string value;
    std::string other;
    std::string reason;
};

struct Plan {
    bool ok = false;
    std::string error;      // German, for the user, when refused
    std::string product;    // [Programm] Name
    std::string targetDir;  // [Ordner], with backslash
    std::string logPath;    // where the log was read from
    std::vector<Action> actions;
};

// Checks the log and builds the plan. logPath is where the log was read from (it is removed
// itself when it lies in the target folder). Touches nothing.
Plan BuildPlan(TIniList& log, const std::string& logPath, const Folders& folders);

// Loads the log at path from the current machine and builds its plan; a missing or unreadable
// log gives a refused plan.
Plan PlanFromFile(const std::string& logPath, const Folders& folders);

enum class Outcome {
    Done,       // removed or restored
    Gone,       // already not there
    Kept,       // a folder not empty, or a registry entry that someone else has changed since
    AtRestart,  // a file in use: the system removes it at the next restart
    Failed,     // could not be removed
};

struct Result {
    std::vector<Outcome> outcomes;  // one per action of the plan
    int failed = 0;
    int atRestart = 0;
};

// Carries out a plan that was built ok, on platform::Current(); before each action, step (when
// given) is told of it.
Result Execute(const Plan& plan, const std::function<void(const Action&)>& step = {});

// Path rules, exposed for the tests and the program: a full path "X:\..." with no empty, ".",
// ".." or dot-ended part, no "/" and no characters Windows refuses in names.
bool IsCleanPath(const std::string& path);
// True when path lies strictly below folder (folder ends in a backslash), ignoring case.
bool IsBelow(const std::string& path, const std::string& folder);

}  // namespace uninstall
