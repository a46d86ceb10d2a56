// The installation's scope from the script's setting, the switches and the user's rights.
#include "wizard/Scope.h"

#include "text/AnsiText.h"

namespace wizard {

// Weighs the script's setting first, then the switches, then the user's rights, and only returns a
// decision; asking and refusing are left to the form. Where the script fixes the scope, a switch
// changes nothing and is merely flagged.
ScopeDecision DecideScope(ScopeSetting setting, const Switches& switches,
                          platform::Elevation elevation) {
    ScopeDecision decision;
    const bool switched = switches.allUsers || switches.currentUser;
    const bool noRights = elevation == platform::Elevation::None;
    switch (setting) {
        case ScopeSetting::AllUsers:
            decision.wrongSwitch = switched;
            decision.noRights = noRights;
            break;
        case ScopeSetting::CurrentUser:
            decision.wrongSwitch = switched;
            decision.currentUser = true;
            break;
        case ScopeSetting::Choice:
            if (switched) {
                decision.currentUser = switches.currentUser;
                decision.noRights = switches.allUsers && noRights;
            } else {
                // Without rights the choice falls to the current user unasked. With them all users
                // is proposed, and a silent run skips the page yet leaves the scope open.
                decision.currentUser = noRights;
                decision.ask = !noRights && !switches.silent;
                decision.open = !noRights;
            }
            break;
    }
    return decision;
}

}  // namespace wizard
