/*
 * Turns the argument list into a Switches record and reports a wrong command line as text in its
 * error field instead of throwing. One pass reads the arguments in order, then the checks that
 * need the whole line follow. The first error found is kept, because every assignment first tests
 * that the field is empty. Reading goes on after an error, so later switches are still set in the
 * record.
 */
#include "wizard/Switches.h"

#include "text/AnsiText.h"
#include "wizard/Texts.h"

namespace wizard {

namespace {

// "a, b,,c" gives "a", "b", "c": blanks around names and empty items do not count.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    size_t start = 0;
    // With "<=", an empty list or a trailing comma gives one last empty item, which is dropped
    // below. For "a,b" start goes 0, 2, 4, and 4 is past the size of 3.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        const size_t first = item.find_first_not_of(' ');
        const size_t last = item.find_last_not_of(' ');
        if (first != std::string::npos) items.push_back(item.substr(first, last - first + 1));
        start = end + 1;
    }
    return items;
}

// A value may arrive still quoted when the caller's quoting did not reach the program whole.
std::string Unquoted(std::string value) {
    // The size test keeps a lone quote from counting as both ends; only one pair is removed.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

Switches ParseSwitches(const std::vector<std::string>& args) {
    namespace t = texts;
    Switches s;
    bool unattendedSwitch = false;
    // Kept back until the loop ends, since the switch that makes them an error may come later, as
    // in "notes /SILENT".
    std::string stray, lateTest;
    for (size_t index = 0; index < args.size(); ++index) {
        const std::string& arg = args[index];
        if (arg.empty() || (arg[0] != '/' && arg[0] != '-')) {
            // An empty argument is shown as a pair of quotes, so that the message has something to
            // name.
            if (stray.empty()) stray = arg.empty() ? std::string("\"\"") : arg;
            continue;
        }
        const std::string body = arg.substr(1);
        const size_t equals = body.find('=');
        // Without "=" the position is npos and the whole body is the name. Only the first "="
        // divides: "/dir=C:\a=b" gives DIR and "C:\a=b".
        const std::string name = AnsiUpperCase(body.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : Unquoted(body.substr(equals + 1));
        const bool hasValue = equals != std::string::npos;
        auto flag = [&](bool& target) {
            if (hasValue && s.error.empty()) s.error = t::SwitchNoValue + arg;
            target = true;
        };
        if (name == "TEST" || name == "N") {
            if (hasValue && s.error.empty()) s.error = t::SwitchNoValue + arg;
            // Test mode counts only as the first argument: elsewhere it would install for real.
            if (name == "TEST" && index > 0 && lateTest.empty()) lateTest = arg;
            // Leaves before unattendedSwitch is set, so these two alone do not turn stray
            // arguments into an error.
            continue;
        }
        unattendedSwitch = true;
        if (name == "SILENT") {
            flag(s.silent);
        } else if (name == "PROGRESS") {
            flag(s.progress);
        } else if (name == "FORCE") {
            flag(s.force);
        } else if (name == "ALLUSERS") {
            flag(s.allUsers);
        } else if (name == "CURRENTUSER") {
            flag(s.currentUser);
        } else if (name == "?" || name == "HELP") {
            flag(s.help);
        } else if (name == "DIR" && hasValue) {
            if (value.empty() && s.error.empty()) s.error = t::SwitchEmptyDir;
            s.hasDir = true;
            s.dir = value;
        } else if (name == "MODULES" && hasValue) {
            // "/MODULES=" is accepted and gives an empty list; hasModules tells that apart from
            // the switch not being given.
            s.hasModules = true;
            s.modules = SplitList(value);
        } else if (name == "LOG" && hasValue) {
            if (value.empty() && s.error.empty()) s.error = t::SwitchEmptyLog;
            s.logFile = value;
        } else if (s.error.empty()) {
            // DIR, MODULES and LOG without "=" end here too, so a bare "/DIR" is reported as
            // unknown.
            s.error = t::SwitchUnknown + arg;
        }
    }
    // These checks wait for the end of the loop so that order does not matter: "/PROGRESS /SILENT"
    // is as good as the reverse.
    if (unattendedSwitch && !stray.empty() && s.error.empty()) s.error = t::SwitchStray + stray;
    if (s.progress && !s.silent && s.error.empty()) s.error = t::SwitchProgressAlone;
    if (s.allUsers && s.currentUser && s.error.empty()) s.error = t::SwitchBothScopes;
    if (unattendedSwitch && !lateTest.empty() && s.error.empty())
        s.error = t::SwitchTestNotFirst + lateTest;
    return s;
}

const char* HelpText() { return texts::SwitchHelp; }

}  // namespace wizard
