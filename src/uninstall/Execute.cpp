// Carrying out a removal plan on the machine. Whatever is already gone is passed over; a folder
// goes only when empty; a registry entry goes or returns only while it is still ours.
#include <memory>

#include "platform/Platform.h"
#include "text/AnsiText.h"
#include "uninstall/Removal.h"

namespace uninstall {

namespace {

using platform::KeyOpen;
using platform::RootKey;

const char* const OpenCommand = "\\shell\\open\\command";

bool SameNoCase(const std::string& a, const std::string& b) {
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

// The default value of a key, empty when it does not open or holds no text.
std::string DefaultOf(platform::IRegistry& reg, const std::string& path) {
    std::unique_ptr<platform::IRegKey> key =
        reg.OpenKey(RootKey::ClassesRoot, path, KeyOpen::ReadOnly);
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

// Sets (or, for an empty text, deletes) the default value of an existing key.
Outcome SetDefault(platform::IRegistry& reg, const std::string& path, const std::string& value) {
    std::unique_ptr<platform::IRegKey> key =
        reg.OpenKey(RootKey::ClassesRoot, path, KeyOpen::Existing);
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

// Whether any extension key of HKEY_CLASSES_ROOT points to the type.
bool AnyExtensionPointsTo(platform::IRegistry& reg, const std::string& typeName) {
    std::unique_ptr<platform::IRegKey> root =
        reg.OpenKey(RootKey::ClassesRoot, "", KeyOpen::ReadOnly);
    if (!root) return true;  // cannot tell: keep the type
    for (const std::string& name : root->SubKeyNames())
        if (!name.empty() && name[0] == '.' && SameNoCase(DefaultOf(reg, name), typeName))
            return true;
    return false;
}

Outcome RemovePath(platform::IFiles& files, const std::string& path) {
    if (!files.FileExists(path)) return Outcome::Gone;
    if (files.RemoveFile(path)) return Outcome::Done;
    // Files copied from a CD keep its read-only attribute.
    if (files.ClearReadOnly(path) && files.RemoveFile(path)) return Outcome::Done;
    // In use (a running program, a loaded library): the system takes it away at the restart.
    return files.RemoveFileAtRestart(path) ? Outcome::AtRestart : Outcome::Failed;
}

Outcome Run(const Action& action, const std::string& logPath) {
    platform::Machine& machine = platform::Current();
    platform::IFiles& files = machine.Files();
    platform::IRegistry& reg = machine.Registry();
    if (!action.vouched) return Outcome::NotVouched;
    if (!action.anchor.empty() && !pathrules::FirstLinkBelow(action.anchor, action.path).empty())
        return Outcome::UnderLink;
    switch (action.kind) {
    case ActionKind::RemoveFile:
    case ActionKind::RemoveShortcut: return RemovePath(files, action.path);
    case ActionKind::KeepSharedFile:
        return files.FileExists(action.path) ? Outcome::Kept : Outcome::Gone;
    case ActionKind::RemoveFolder:
        if (!files.DirectoryExists(action.path)) return Outcome::Gone;
        return files.RemoveFolder(action.path) ? Outcome::Done : Outcome::Kept;
    case ActionKind::DeleteExtension:
        if (!reg.KeyExists(RootKey::ClassesRoot, action.path)) return Outcome::Gone;
        if (!SameNoCase(DefaultOf(reg, action.path), action.value)) return Outcome::Kept;
        return DeleteTree(reg, RootKey::ClassesRoot, action.path) ? Outcome::Done : Outcome::Failed;
    case ActionKind::RestoreExtension:
        if (!reg.KeyExists(RootKey::ClassesRoot, action.path)) return Outcome::Gone;
        if (!SameNoCase(DefaultOf(reg, action.path), action.other)) return Outcome::Kept;
        return SetDefault(reg, action.path, action.value);
    case ActionKind::DeleteType:
        if (!reg.KeyExists(RootKey::ClassesRoot, action.path)) return Outcome::Gone;
        if (AnyExtensionPointsTo(reg, action.path)) return Outcome::Kept;
        return DeleteTree(reg, RootKey::ClassesRoot, action.path) ? Outcome::Done : Outcome::Failed;
    case ActionKind::RestoreType: {
        if (!reg.KeyExists(RootKey::ClassesRoot, action.path)) return Outcome::Gone;
        const Outcome description = SetDefault(reg, action.path, action.value);
        if (description == Outcome::Failed) return description;
        if (!action.other.empty() &&
            !reg.OpenKey(RootKey::ClassesRoot, action.path + OpenCommand, KeyOpen::CreateIfMissing))
            return Outcome::Failed;
        const Outcome command = SetDefault(reg, action.path + OpenCommand, action.other);
        return command == Outcome::Failed ? command : Outcome::Done;
    }
    case ActionKind::DeleteRemovalEntry: {
        // Only the entry that starts this very log: another product's entry of the same name
        // is not ours to take away.
        const std::string path = std::string(uninstalllog::removal::ParentKey) + action.path;
        std::unique_ptr<platform::IRegKey> key =
            reg.OpenKey(RootKey::LocalMachine, path, KeyOpen::ReadOnly);
        if (!key) return Outcome::Gone;
        std::string command;
        try {
            command = key->ReadString(uninstalllog::removal::UninstallString);
        } catch (const platform::PlatformError&) {
        }
        key.reset();
        if (AnsiUpperCase(command).find(AnsiUpperCase(logPath)) == std::string::npos)
            return Outcome::Kept;
        return DeleteTree(reg, RootKey::LocalMachine, path) ? Outcome::Done : Outcome::Failed;
    }
    case ActionKind::DropLogRecord:
        // While the log stays, so does what vouches for it.
        if (files.FileExists(action.path)) return Outcome::Kept;
        uninstalllog::DropRecord(action.path);
        return Outcome::Done;
    }
    return Outcome::Failed;
}

}  // namespace

Result Execute(const Plan& plan, text::FunctionRef<void(const Action&)> step) {
    Result result;
    if (!plan.ok) return result;
    for (const Action& action : plan.actions) {
        if (step) step(action);
        Outcome outcome;
        try {
            outcome = Run(action, plan.logPath);
        } catch (const platform::PlatformError&) {
            outcome = Outcome::Failed;
        }
        if (outcome == Outcome::Failed || outcome == Outcome::UnderLink ||
            outcome == Outcome::NotVouched)
            ++result.failed;
        if (outcome == Outcome::AtRestart) ++result.atRestart;
        result.outcomes.push_back(outcome);
    }
    return result;
}

}  // namespace uninstall
