// The install plan against the uninstaller's rules for its log.
#include "install/PlanCheck.h"

#include <vector>

#include "funcs/InstallRules.h"
#include "script/IniList.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"

namespace install {

namespace {

using Kind = PlanFault::Kind;

// Tells the sink of a fault, when there is one; false when the sink stops the check.
bool Tell(FaultSink each, Kind kind, logrules::Fault rule, const char* section,
          const std::string& key, const std::string& path) {
    // What the log's rules take, the wizard still does not make under a device's name.
    if (kind == Kind::Rule && rule == logrules::Fault::None) {
        // A path that passes both checks returns true without reaching the sink, so callers can
        // hand over every rule result, None included.
        if (pathrules::IsMakeablePath(path)) return true;
        rule = logrules::Fault::BadParts;
    }
    PlanFault fault;
    fault.kind = kind;
    fault.rule = rule;
    fault.section = section;
    fault.key = key;
    fault.path = path;
    // The sink's answer becomes the result: a caller carries on after a reported fault when the
    // sink returns true.
    return each(fault);
}

}  // namespace

PlanFault CheckFileTarget(const std::string& entry, const std::string& target,
                          const PlanPlaces& places, bool* shared) {
    PlanFault fault;
    fault.section = "Dateien";
    fault.key = entry;
    fault.path = target;
    // Compared in upper case, so a different spelling of the log's path is caught too. An empty
    // logPath switches this test off.
    if (!places.logPath.empty() && AnsiUpperCase(target) == AnsiUpperCase(places.logPath)) {
        fault.kind = Kind::LogPath;
    } else {
        fault.rule = logrules::FileFault(target, places.targetDir, places.folders, shared);
        if (fault.rule == logrules::Fault::None && !pathrules::IsMakeablePath(target))
            fault.rule = logrules::Fault::BadParts;
        if (fault.rule != logrules::Fault::None) fault.kind = Kind::Rule;
    }
    // FileFault is not called for the log's own path, and a target it accepted may still fail
    // IsMakeablePath. Clearing shared here keeps a faulty entry from counting as shared in either
    // case.
    if (fault && shared) *shared = false;
    return fault;
}

bool CheckSettings(TIniList& script, const PlanPlaces& places, FaultSink each) {
    const std::string& target = places.targetDir;
    if (places.product.empty() && !Tell(each, Kind::NoProduct, {}, "ProgInfos", "Name", ""))
        return false;
    std::vector<std::string> groups;
    if (!places.groupDir.empty()) {
        // The group joins the list before its own check, so when the sink goes on after a bad
        // group, the shortcuts are still judged with that group as a permitted place.
        groups.push_back(places.groupDir);
        if (!Tell(each, Kind::Rule, logrules::GroupFault(places.groupDir, target, places.folders),
                  "ProgGruppe", "Name", places.groupDir))
            return false;
    }
    std::vector<std::string> keys;
    script.ReadSection("ShortCuts", &keys);
    for (const std::string& key : keys) {
        const std::string link =
            rules::ReadShortcut(key, script.ReadString("ShortCuts", key, ""), target).linkFile;
        if (!Tell(each, Kind::Rule, logrules::ShortcutFault(link, target, groups, places.folders),
                  "ShortCuts", key, link))
            return false;
    }
    // In the program group when it is made, else in the target folder.
    for (const std::string* folder : {&places.groupDir, &target}) {
        // Without a product name the link has no file name to check; that fault was already told
        // at the top.
        if (folder->empty() || places.product.empty()) continue;
        const std::string link = rules::UninstallLinkFile(*folder, places.product);
        if (!Tell(each, Kind::Rule, logrules::ShortcutFault(link, target, groups, places.folders),
                  "ProgInfos", "Name", link))
            return false;
    }
    // The file type is registered only when all four values are given.
    bool fileType = true;
    for (const char* key : {"DateiErweiterung", "Dateityp", "Beschreibung", "Programm"})
        fileType = fileType && !script.ReadString("Registry", key, "").empty();
    for (const char* key : {"DateiErweiterung", "Dateityp", "SoftwareKey"}) {
        const std::string name = script.ReadString("Registry", key, "");
        // The 'S' picks out SoftwareKey, which is checked even when no file type is registered.
        // With Programm empty, for example, fileType is false: a bad DateiErweiterung or Dateityp
        // passes unreported, a bad SoftwareKey does not.
        if ((fileType || key[0] == 'S') && !name.empty() && !logrules::IsCleanKeyName(name) &&
            !Tell(each, Kind::Rule, logrules::Fault::BadRegistryName, "Registry", key, name))
            return false;
    }
    return true;
}

PlanFault CheckPlan(TIniList& script, const PlanPlaces& places) {
    PlanFault first;
    // The sink stores the fault and returns false, which ends CheckSettings at once, so first
    // holds the earliest fault. The bool result is not needed: first itself tells.
    CheckSettings(script, places, [&](const PlanFault& fault) {
        first = fault;
        return false;
    });
    if (first) return first;
    // The copy step's entries: [Dateien], else each diskette's in turn.
    std::vector<std::string> keys;
    // True when an entry of the section is at fault, which first then holds. keys stays filled
    // after the call, so the caller can tell an empty section from one without faults.
    auto faultIn = [&](const std::string& section) {
        keys.clear();
        script.ReadSection(section, &keys);
        for (const std::string& entry : keys) {
            first = CheckFileTarget(entry,
                                    rules::FileTargetFolder(script, entry, places.targetDir) +
                                        rules::InstalledFileName(entry),
                                    places);
            if (first) {
                // CheckFileTarget always names "Dateien"; an entry from a diskette section needs
                // its real section here.
                first.section = section;
                return true;
            }
        }
        return false;
    };
    // A [Dateien] with entries settles the result, faulty or not. Only an empty or absent one
    // leads on to the diskettes.
    if (faultIn("Dateien") || !keys.empty()) return first;
    for (int k : rules::DisketteNumbers(script))
        if (faultIn("Diskette" + text::DecimalText(k))) break;
    return first;
}

}  // namespace install
