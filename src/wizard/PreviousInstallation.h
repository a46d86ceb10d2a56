// Helpers of the existing-installation check that tests reach directly.
#pragma once

#include <string>

namespace wizard {

// The uninstall log's path in a removal entry's UninstallString: the last double-quoted part
// ("uninstaller" "log" gives the log), or the whole value when it holds no quoted part.
std::string UninstallLogFromCommand(const std::string& command);

}  // namespace wizard
