// The install plan checked by the uninstaller's rules for its log, before anything is made: no
// script may leave an installation that its own uninstaller refuses. The wizard refuses such a
// script; setup-check names each entry.
#pragma once

#include <string>

#include "funcs/LogRules.h"
#include "text/FunctionRef.h"

class TIniList;

namespace install {

struct PlanFault {
    enum class Kind {
        None,
        Rule,       // what the entry makes breaks one of the log's rules (rule)
        NoProduct,  // no product name: the log would name no program
        LogPath,    // a file at the uninstall log's own place, which the log reserves
    };
    Kind kind = Kind::None;
    logrules::Fault rule = logrules::Fault::None;
    std::string section, key;  // the script's entry that makes it
    std::string path;          // what it would make: a file, folder, shortcut or key name
    explicit operator bool() const { return kind != Kind::None; }
};

// What the uninstaller needs of a plan: the target folder and the program group (with
// backslash; "" for none), the product's name and the log's path.
struct PlanPlaces {
    std::string targetDir, groupDir, product, logPath;
    pathrules::Folders folders;
};

// Told of each fault; false stops the check.
using FaultSink = text::FunctionRef<bool(const PlanFault& fault)>;

// One file entry's target. shared: it goes straight into the Windows or system folder, where
// removal leaves it.
PlanFault CheckFileTarget(const std::string& entry, const std::string& target,
                          const PlanPlaces& places, bool* shared = nullptr);
// Everything but the files: the product's name, the program group, the shortcuts (the
// uninstall shortcut among them, wherever it goes) and the names the registry step writes.
// False when the sink stopped it.
bool CheckSettings(TIniList& script, const PlanPlaces& places, FaultSink each);
// The first fault of the whole plan: every file entry counts ([Dateien], else the diskettes'),
// whichever modules are chosen.
PlanFault CheckPlan(TIniList& script, const PlanPlaces& places);

}  // namespace install
