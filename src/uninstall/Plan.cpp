// Reading and checking the uninstall log, and the plan of what goes. A log that names anything
// outside the places one installation can have written to is refused as a whole: the program
// runs elevated and the log may be writable by others.
#include <algorithm>

#include "funcs/LogRules.h"
#include "funcs/SetFunc.h"
#include "funcs/UninstallLog.h"
#include "platform/Platform.h"
#include "script/IniList.h"
#include "text/AnsiText.h"
#include "text/HashTable.h"
#include "uninstall/Removal.h"
#include "uninstall/Texts.h"

namespace uninstall {

namespace names = uninstalllog::names;
using logrules::Fault;
using logrules::IsCleanKeyName;
using logrules::PlaceOf;

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           AnsiUpperCase(text.substr(text.size() - end.size())) == AnsiUpperCase(end);
}

bool SameNoCase(const std::string& a, const std::string& b) {
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

std::string WithBackslash(const std::string& path) {
    return !path.empty() && path.back() != '\\' ? path + "\\" : path;
}

// The folder above a path with backslash ("C:\A\b.txt" and "C:\A\B\" both give "C:\A\").
std::string Parent(const std::string& path) {
    std::string p = path;
    if (!p.empty() && p.back() == '\\') p.pop_back();
    const size_t cut = p.rfind('\\');
    return cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
}

// Pairs of key and value of a section in file order; each key once (the first wins, as reads do).
std::vector<std::pair<std::string, std::string>> Entries(TIniList& log,
                                                         const std::string& section) {
    std::vector<std::string> keys;
    log.ReadSection(section, &keys);
    std::vector<std::pair<std::string, std::string>> entries;
    text::NameSet seen;
    for (const std::string& key : keys) {
        if (key.empty() || !seen.Insert(AnsiUpperCase(key))) continue;
        entries.emplace_back(key, log.ReadString(section, key, ""));
    }
    return entries;
}

std::string Entry(const std::string& section, const std::string& key) {
    return "[" + section + "] " + key;
}

}  // namespace

Plan BuildPlan(uninstalllog::ReadLog& read, const std::string& logPath, const Folders& folders) {
    TIniList& log = read.whole;
    namespace texts = uninstall::texts;
    Plan plan;
    plan.logPath = logPath;
    auto refuse = [&](const std::string& entry, const char* reason) {
        plan.error =
            texts::LogStart + logPath + texts::RefusedMiddle + entry + reason + texts::RefusedEnd;
        plan.actions.clear();
        return plan;
    };
    auto refused = [&](const std::string& entry, Fault fault) {
        return refuse(entry, logrules::Reason(fault));
    };

    plan.trust = read.trust;
    plan.product = log.ReadString(names::Product, names::ProductName, "");
    if (plan.product.empty()) {
        plan.error = texts::LogStart + logPath + texts::LogNoProgram;
        return plan;
    }

    // The target folder: the first entry of [Ordner].
    const auto ordner = Entries(log, names::Folder);
    if (ordner.empty()) {
        plan.error = texts::LogStart + logPath + texts::LogNoFolder;
        return plan;
    }
    const std::string targetEntry = Entry(names::Folder, ordner.front().first);
    plan.targetDir = WithBackslash(ordner.front().first);
    const bool targetCreated = ordner.front().second == "0";
    if (const Fault fault = logrules::TargetFault(plan.targetDir, folders); fault != Fault::None)
        return refused(targetEntry, fault);
    // The log lies in the folder it names: anything else could make it name another's folder.
    if (!SameNoCase(Parent(logPath), plan.targetDir)) return refuse(targetEntry, texts::NotLogFolder);
    // Everything in the target folder is checked for links from the folder itself on.
    const std::string targetAnchor = Parent(plan.targetDir);
    // Entries outside the target folder count only where the record vouches for them, and for
    // the installation it names.
    const bool headVouched =
        read.IsVouched(names::Product, names::ProductName) &&
        read.IsVouched(names::Folder, ordner.front().first);
    auto outside = [&](Action action, const std::string& section, const std::string& key) {
        action.vouched = headVouched && read.IsVouched(section, key);
        return action;
    };

    // The program group: below a shell folder or the target folder, never a shell folder itself.
    std::vector<std::string> groups;
    for (const auto& [key, flag] : Entries(log, names::Group)) {
        const std::string group = WithBackslash(key);
        const std::string entry = Entry(names::Group, key);
        if (const Fault fault = logrules::GroupFault(group, plan.targetDir, folders); fault != Fault::None)
            return refused(entry, fault);
        groups.push_back(group);
        if (flag != "0") continue;
        if (IsBelow(group, plan.targetDir))
            plan.actions.push_back(
                {ActionKind::RemoveFolder, group, "", "", texts::WhyGroup, targetAnchor});
        else
            plan.actions.push_back(outside({ActionKind::RemoveFolder, group, "", "", texts::WhyGroup,
                                            PlaceOf(group, folders.shell)},
                                           names::Group, key));
    }

    std::vector<Action> shortcuts;
    for (const auto& [key, flag] : Entries(log, names::Shortcuts)) {
        const std::string entry = Entry(names::Shortcuts, key);
        if (flag != "0") continue;  // was there before: stays, whatever it names
        if (const Fault fault = logrules::ShortcutFault(key, plan.targetDir, groups, folders);
            fault != Fault::None)
            return refused(entry, fault);
        const Action action{ActionKind::RemoveShortcut, key, "", "", texts::WhyShortcut};
        if (IsBelow(key, plan.targetDir)) {
            shortcuts.push_back(action);
            shortcuts.back().anchor = targetAnchor;
        } else {
            shortcuts.push_back(outside(action, names::Shortcuts, key));
            shortcuts.back().anchor = PlaceOf(key, folders.shell);
        }
    }

    std::vector<Action> files;
    text::NameSet subfolders;  // upper-cased, for uniqueness
    std::vector<std::string> subfolderPaths;
    for (const auto& [key, flag] : Entries(log, names::Files)) {
        const std::string entry = Entry(names::Files, key);
        if (flag != "0") continue;  // replaced an existing file: stays
        bool shared = false;
        if (const Fault fault = logrules::FileFault(key, plan.targetDir, folders, &shared);
            fault != Fault::None)
            return refused(entry, fault);
        if (shared) {
            // Files the script put straight into the Windows or system folder may be shared
            // with other products: they stay, and the user is told so.
            files.push_back({ActionKind::KeepSharedFile, key, "", "", texts::WhySharedFile});
            continue;
        }
        files.push_back({ActionKind::RemoveFile, key, "", "", texts::WhyFile, targetAnchor});
        for (std::string dir = Parent(key); IsBelow(dir, plan.targetDir); dir = Parent(dir))
            if (subfolders.Insert(AnsiUpperCase(dir))) subfolderPaths.push_back(dir);
    }

    // Folders the installation created above the target folder (our own section): each must
    // lie above the target, so nothing beside it can be named.
    std::vector<Action> above;
    for (const auto& [key, flag] : Entries(log, names::Above)) {
        const std::string folder = WithBackslash(key);
        const std::string entry = Entry(names::Above, key);
        if (const Fault fault = logrules::AboveFault(folder, plan.targetDir, folders); fault != Fault::None)
            return refused(entry, fault);
        if (flag == "0") above.push_back(outside(
            {ActionKind::RemoveFolder, folder, "", "", texts::WhyAboveTarget, Parent(folder)},
            names::Above, key));
    }

    // Registry: names of one level each; the extension is restored or removed only while it
    // still points to our type, which Execute checks on the machine.
    std::vector<Action> registry;
    const std::string extension = log.ReadString(names::Registry, names::Extension, "");
    if (!extension.empty()) {
        const std::string typeName = log.ReadString(names::Registry, names::TypeName, "");
        const std::string oldType = log.ReadString(names::Registry, names::OldType, "");
        if (!IsCleanKeyName(extension))
            return refused(Entry(names::Registry, names::Extension), Fault::BadRegistryName);
        if (typeName.empty())
            return refuse(Entry(names::Registry, names::Extension), texts::MissingTypeName);
        if (!IsCleanKeyName(typeName))
            return refused(Entry(names::Registry, names::TypeName), Fault::BadRegistryName);
        if (!oldType.empty() && !IsCleanKeyName(oldType))
            return refused(Entry(names::Registry, names::OldType), Fault::BadRegistryName);
        if (log.ReadString(names::Registry, names::NewExtension, "") == "1")
            registry.push_back(
                {ActionKind::DeleteExtension, extension, typeName, "", texts::WhyExtensionNew});
        else
            registry.push_back({ActionKind::RestoreExtension, extension, oldType, typeName,
                                texts::WhyExtensionOld});
        if (SameNoCase(oldType, typeName))
            registry.push_back({ActionKind::RestoreType, typeName,
                                log.ReadString(names::Registry, names::OldDescription, ""),
                                log.ReadString(names::Registry, names::OldCommand, ""),
                                texts::WhyTypeOld});
        else
            registry.push_back({ActionKind::DeleteType, typeName, "", "", texts::WhyTypeNew});
        // The file type is the machine's: it changes only as the installer recorded it.
        bool vouched = headVouched;
        for (const char* key : {names::Extension, names::TypeName, names::OldType,
                                names::NewExtension, names::OldDescription, names::OldCommand})
            vouched = vouched && read.IsVouched(names::Registry, key);
        for (Action& action : registry) action.vouched = vouched;
    }
    const std::string softwareKey = log.ReadString(names::Registry, names::SoftwareKey, "");
    if (!softwareKey.empty()) {
        if (!IsCleanKeyName(softwareKey))
            return refused(Entry(names::Registry, names::SoftwareKey), Fault::BadRegistryName);
        registry.push_back(
            {ActionKind::DeleteRemovalEntry, softwareKey, "", "", texts::WhyRemovalEntry});
    }

    // Order: shortcuts before their group, files before their folders, the deepest folder first.
    std::vector<Action> actions = std::move(shortcuts);
    actions.insert(actions.end(), plan.actions.begin(), plan.actions.end());  // the groups
    actions.insert(actions.end(), files.begin(), files.end());
    actions.push_back({ActionKind::RemoveFile, logPath, "", "", texts::WhyLog, targetAnchor});
    // The uninstaller's copy beside the log shares its name; the installer places it but does
    // not list it, so without this the target folder could never become empty.
    if (EndsWithNoCase(logPath, ".ini")) {
        const std::string copy = logPath.substr(0, logPath.size() - 4) + ".exe";
        if (log.ReadString(names::Files, copy, "") != "1")
            actions.push_back(
                {ActionKind::RemoveFile, copy, "", "", texts::WhyUninstallerCopy, targetAnchor});
    }
    std::sort(subfolderPaths.begin(), subfolderPaths.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& dir : subfolderPaths)
        actions.push_back({ActionKind::RemoveFolder, dir, "", "", texts::WhySubfolder, targetAnchor});
    if (targetCreated)
        actions.push_back(
            {ActionKind::RemoveFolder, plan.targetDir, "", "", texts::WhyTarget, targetAnchor});
    std::sort(above.begin(), above.end(),
              [](const Action& a, const Action& b) { return a.path.size() > b.path.size(); });
    actions.insert(actions.end(), above.begin(), above.end());
    actions.insert(actions.end(), registry.begin(), registry.end());
    actions.push_back({ActionKind::DropLogRecord, logPath, "", "", texts::WhyRecord});
    plan.actions = std::move(actions);
    plan.ok = true;
    return plan;
}

Plan PlanFromFile(const std::string& logPath, const Folders& folders) {
    namespace texts = uninstall::texts;
    Plan plan;
    if (!IsCleanPath(logPath)) {
        plan.error = texts::LogStart + logPath + texts::LogNotAbsolute;
        return plan;
    }
    platform::IFiles& files = platform::Current().Files();
    if (!files.FileExists(logPath)) {
        plan.error = texts::LogStart + logPath + texts::LogMissing;
        return plan;
    }
    // An installation for one user is removed in that user's registry.
    ForCurrentUser = uninstalllog::RecordedForCurrentUser(logPath);
    uninstalllog::ReadLog log;
    try {
        log = uninstalllog::Read(logPath);
    } catch (const platform::PlatformError&) {
        plan.error = texts::LogStart + logPath + texts::LogUnreadable;
        return plan;
    }
    if (log.trust == uninstalllog::Trust::Mismatch) {
        plan.error = texts::LogStart + logPath + texts::LogChanged;
        return plan;
    }
    return BuildPlan(log, logPath, folders);
}

}  // namespace uninstall
