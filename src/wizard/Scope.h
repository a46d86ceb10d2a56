// The installation's scope: for all users of the machine or for the user who runs Setup, as the
// script allows, the switches ask and the user's rights permit.
#pragma once

#include <string>

#include "funcs/ScopeKeys.h"
#include "platform/Platform.h"
#include "wizard/Switches.h"

namespace wizard {

using scopekeys::ReadScopeSetting;
using scopekeys::ScopeSetting;

struct ScopeDecision {
    bool currentUser = false;  // the scope taken, or the one the choice page proposes
    bool ask = false;          // the choice page comes before the target page
    bool noRights = false;     // for all users, and no administrator rights to be had
    bool wrongSwitch = false;  // /ALLUSERS or /CURRENTUSER where the script fixes the scope
    bool open = false;  // neither the script, a switch nor the rights fix it: an earlier
                        // installation's scope may be taken
};

// A user who can never have the rights is offered no choice: where the script allows it, the
// installation is theirs alone.
ScopeDecision DecideScope(ScopeSetting setting, const Switches& switches,
                          platform::Elevation elevation);

}  // namespace wizard
