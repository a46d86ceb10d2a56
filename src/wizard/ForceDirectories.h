// Creating a folder together with its missing parents, as the target page and the copy step do.
#pragma once

#include <string>

namespace wizard {

// Creates the folder after its missing parents, one level at a time; the single creations
// report nothing. Throws platform::PlatformError for an empty text, which a name without any
// folder part (a relative one) also reaches as its parent.
void ForceDirectories(const std::string& dir);

}  // namespace wizard
