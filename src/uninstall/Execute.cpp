// Carrying out a removal plan on the machine. Whatever is already gone is passed over; a folder
// goes only when empty; a registry entry goes or returns only while it is still ours.
#include <memory>

#include "funcs/ScopeKeys.h"
#include "platform/Platform.h"
#include "text/AnsiText.h"
#include "text/HashTable.h"
#include "uninstall/Removal.h"

namespace uninstall {

namespace {

using platform::KeyOpen;
using platform::RootKey;

const char* const OpenCommand = "\\shell\\open\\command";
// How often, and how many milliseconds apart, a folder of the plan that is missing or a link is
// looked at again: half a second in all.
constexpr unsigned HoldTries = 100, HoldPauseMs = 5;

bool SameNoCase(const std::string& a, const std::string& b) {
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

// The file types of the installation's scope (see scopekeys::Classes).
std::unique_ptr<platform::IRegKey> OpenClass(platform::IRegistry& reg, const std::string& path,
                                             KeyOpen how) {
    const scopekeys::Place place = scopekeys::Classes(path);
    return reg.OpenKey(place.root, place.path, how);
}

bool ClassExists(platform::IRegistry& reg, const std::string& path) {
    const scopekeys::Place place = scopekeys::Classes(path);
    return reg.KeyExists(place.root, place.path);
}

// The default value of a key, empty when it does not open or holds no text.
std::string DefaultOf(platform::IRegistry& reg, const std::string& path) {
    std::unique_ptr<platform::IRegKey> key =
        OpenClass(reg, path, KeyOpen::ReadOnly);
    if (!key) return std::string();
    try {
        return key->ReadString("");
    } catch (const platform::PlatformError&) {
        return std::string();
    }
}

// Deletes a key with everything below it, deepest first.
bool DeleteTree(platform::IRegistry& reg, RootKey root, const std::string& path, int depth = 0) {
    if (depth > 64) return false;
    std::vector<std::string> children;
    if (std::unique_ptr<platform::IRegKey> key = reg.OpenKey(root, path, KeyOpen::Existing))
        children = key->SubKeyNames();
    for (const std::string& child : children)
        if (!DeleteTree(reg, root, path + "\\" + child, depth + 1)) return false;
    return reg.DeleteKey(root, path);
}

bool DeleteClass(platform::IRegistry& reg, const std::string& path) {
    const scopekeys::Place place = scopekeys::Classes(path);
    return DeleteTree(reg, place.root, place.path);
}

// Sets (or, for an empty text, deletes) the default value of an existing key.
Outcome SetDefault(platform::IRegistry& reg, const std::string& path, const std::string& value) {
    std::unique_ptr<platform::IRegKey> key =
        OpenClass(reg, path, KeyOpen::Existing);
    if (!key) return Outcome::Gone;
    try {
        if (value.empty()) {
            if (key->ValueType("") != platform::RegType::None) key->DeleteValue("");
        } else {
            key->WriteString("", value);
        }
    } catch (const platform::PlatformError&) {
        return Outcome::Failed;
    }
    return Outcome::Done;
}

// Whether any extension key of the scope's file types points to the type.
bool AnyExtensionPointsTo(platform::IRegistry& reg, const std::string& typeName) {
    std::unique_ptr<platform::IRegKey> root =
        OpenClass(reg, "", KeyOpen::ReadOnly);
    if (!root) return true;  // cannot tell: keep the type
    for (const std::string& name : root->SubKeyNames())
        if (!name.empty() && name[0] == '.' && SameNoCase(DefaultOf(reg, name), typeName))
            return true;
    return false;
}

// Removes a file (by handle below its place: see IFiles::Guard); one in use (a running program,
// a loaded library) the system takes away at the restart.
Outcome RemovePath(platform::IFiles& files, const std::string& path) {
    switch (const uint32_t code = files.Remove(path, false)) {
    case 0: return Outcome::Done;
    case platform::ERR_FILE_NOT_FOUND:
    case platform::ERR_PATH_NOT_FOUND: return Outcome::Gone;
    case platform::ERR_STOPPED_ON_SYMLINK: return Outcome::UnderLink;
    default:
        if (code != platform::ERR_ACCESS_DENIED && code != platform::ERR_SHARING_VIOLATION)
            return Outcome::Failed;
        return files.RemoveFileAtRestart(path) ? Outcome::AtRestart : Outcome::Failed;
    }
}

Outcome RemoveFolder(platform::IFiles& files, const std::string& path) {
    switch (files.Remove(path, true)) {
    case 0: return Outcome::Done;
    case platform::ERR_FILE_NOT_FOUND:
    case platform::ERR_PATH_NOT_FOUND: return Outcome::Gone;
    case platform::ERR_STOPPED_ON_SYMLINK: return Outcome::UnderLink;
    default: return Outcome::Kept;  // not empty, or in use
    }
}

Outcome Run(const Action& action, const std::string& logPath) {
    platform::Machine& machine = platform::Current();
    platform::IFiles& files = machine.Files();
    platform::IRegistry& reg = machine.Registry();
    if (!action.vouched) return Outcome::NotVouched;
    switch (action.kind) {
    case ActionKind::RemoveFile:
    case ActionKind::RemoveShortcut: return RemovePath(files, action.path);
    case ActionKind::KeepSharedFile:
        return files.FileExists(action.path) ? Outcome::Kept : Outcome::Gone;
    case ActionKind::RemoveFolder: return RemoveFolder(files, action.path);
    case ActionKind::DeleteExtension:
        if (!ClassExists(reg, action.path)) return Outcome::Gone;
        if (!SameNoCase(DefaultOf(reg, action.path), action.value)) return Outcome::Kept;
        return DeleteClass(reg, action.path) ? Outcome::Done : Outcome::Failed;
    case ActionKind::RestoreExtension:
        if (!ClassExists(reg, action.path)) return Outcome::Gone;
        if (!SameNoCase(DefaultOf(reg, action.path), action.other)) return Outcome::Kept;
        return SetDefault(reg, action.path, action.value);
    case ActionKind::DeleteType:
        if (!ClassExists(reg, action.path)) return Outcome::Gone;
        if (AnyExtensionPointsTo(reg, action.path)) return Outcome::Kept;
        return DeleteClass(reg, action.path) ? Outcome::Done : Outcome::Failed;
    case ActionKind::RestoreType: {
        if (!ClassExists(reg, action.path)) return Outcome::Gone;
        const Outcome description = SetDefault(reg, action.path, action.value);
        if (description == Outcome::Failed) return description;
        if (!action.other.empty() &&
            !OpenClass(reg, action.path + OpenCommand, KeyOpen::CreateIfMissing))
            return Outcome::Failed;
        const Outcome command = SetDefault(reg, action.path + OpenCommand, action.other);
        return command == Outcome::Failed ? command : Outcome::Done;
    }
    case ActionKind::DeleteRemovalEntry: {
        // Only the entry that starts this very log: another product's entry of the same name
        // is not ours to take away.
        const scopekeys::Place entry =
            scopekeys::Software(std::string(uninstalllog::removal::ParentKey) + action.path);
        std::unique_ptr<platform::IRegKey> key = reg.OpenKey(entry.root, entry.path, KeyOpen::ReadOnly);
        if (!key) return Outcome::Gone;
        std::string command;
        try {
            command = key->ReadString(uninstalllog::removal::UninstallString);
        } catch (const platform::PlatformError&) {
        }
        key.reset();
        if (AnsiUpperCase(command).find(AnsiUpperCase(logPath)) == std::string::npos)
            return Outcome::Kept;
        return DeleteTree(reg, entry.root, entry.path) ? Outcome::Done : Outcome::Failed;
    }
    case ActionKind::DropLogRecord:
        // While the log stays, so does what vouches for it.
        if (files.FileExists(action.path)) return Outcome::Kept;
        uninstalllog::DropRecord(action.path);
        return Outcome::Done;
    }
    return Outcome::Failed;
}

// What an update or an earlier removal queued for the restart on a file this removal takes away
// is withdrawn: a replacement would bring the file back, with no log and no removal entry, and
// a stale removal serves nothing. The new files of withdrawn replacements go too. What this run
// needs (a file in use) is queued again as it goes.
void WithdrawQueued(platform::IFiles& files, const Plan& plan) {
    std::vector<platform::RestartOperation> queue = files.PendingAtRestart();
    if (queue.empty()) return;
    text::NameSet removed;
    for (const Action& action : plan.actions)
        if (action.kind == ActionKind::RemoveFile && action.vouched)
            removed.Insert(AnsiUpperCase(action.path));
    std::vector<platform::RestartOperation> withdrawn;
    for (const platform::RestartOperation& op : queue) {
        const bool onto = !op.to.empty() && removed.Contains(AnsiUpperCase(op.to));
        if (onto || (op.to.empty() && removed.Contains(AnsiUpperCase(op.from))))
            withdrawn.push_back(op);
    }
    if (withdrawn.empty() || !files.WithdrawAtRestart(withdrawn)) return;
    // Only a new file within the installation is the update's own.
    for (const platform::RestartOperation& op : withdrawn)
        if (!op.to.empty() && IsBelow(op.from, plan.targetDir)) files.Remove(op.from, false);
}

// The plan's folders are held before anything goes, so that no one can move one away or put a
// link in its place while the removal runs. One that is not there, is a link or is being moved
// now may be in the middle of such a move: it is looked at again for a while before its entries
// count as gone or as behind a link.
void HoldFolders(platform::IFiles& files, const Plan& plan) {
    std::vector<std::string> folders;
    text::NameSet seen;
    for (const Action& action : plan.actions) {
        if (action.anchor.empty() || !action.vouched) continue;
        std::string folder = action.path;
        if (action.kind != ActionKind::RemoveFolder) folder = folder.substr(0, folder.rfind('\\') + 1);
        if (seen.Insert(AnsiUpperCase(folder))) folders.push_back(folder);
    }
    platform::ISystem& system = platform::Current().System();
    for (unsigned tries = 0;; ++tries) {
        std::vector<std::string> missing;
        for (const std::string& folder : folders)
            if (files.HoldFolder(folder) != 0) missing.push_back(folder);
        if (missing.empty() || tries >= HoldTries) return;
        folders = std::move(missing);
        system.Sleep(HoldPauseMs);
    }
}

// The places of the plan are guarded for its run: nothing below them goes through a link.
class GuardedPlaces {
public:
    GuardedPlaces(platform::IFiles& files, const Plan& plan) : files_(files) {
        for (const Action& action : plan.actions)
            if (!action.anchor.empty()) files_.Guard(action.anchor);
    }
    ~GuardedPlaces() { files_.ReleaseGuards(); }
    GuardedPlaces(const GuardedPlaces&) = delete;
    GuardedPlaces& operator=(const GuardedPlaces&) = delete;

private:
    platform::IFiles& files_;
};

}  // namespace

Result Execute(const Plan& plan, text::FunctionRef<void(const Action&)> step) {
    Result result;
    if (!plan.ok) return result;
    platform::IFiles& files = platform::Current().Files();
    GuardedPlaces guarded(files, plan);
    HoldFolders(files, plan);
    WithdrawQueued(files, plan);
    for (const Action& action : plan.actions) {
        if (step) step(action);
        try {
            result.outcomes.push_back(Run(action, plan.logPath));
        } catch (const platform::PlatformError&) {
            result.outcomes.push_back(Outcome::Failed);
        }
    }
    // A file not there when its turn came may have been moved away and back meanwhile (its folder
    // renamed by another user): what is there again is tried once more, and what stays counts.
    for (size_t i = 0; i < plan.actions.size(); ++i) {
        const Action& action = plan.actions[i];
        if (result.outcomes[i] == Outcome::Gone &&
            (action.kind == ActionKind::RemoveFile || action.kind == ActionKind::RemoveShortcut) &&
            files.FileExists(action.path))
            result.outcomes[i] = RemovePath(files, action.path);
    }
    for (const Outcome outcome : result.outcomes) {
        if (outcome == Outcome::Failed || outcome == Outcome::UnderLink ||
            outcome == Outcome::NotVouched)
            ++result.failed;
        if (outcome == Outcome::AtRestart) ++result.atRestart;
    }
    return result;
}

}  // namespace uninstall
