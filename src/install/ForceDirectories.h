// Creating a folder together with its missing parents, as the target page and the copy step do.
#pragma once

#include <string>
#include <vector>

namespace install {

// Creates the folder after its missing parents, one level at a time; the single creations
// report nothing. Throws platform::PlatformError for an empty text, which a name without any
// folder part (a relative one) also reaches as its parent.
// created, when given, receives each folder this call made, parents first.
void ForceDirectories(const std::string& dir, std::vector<std::string>* created = nullptr);
// Takes back what a failed attempt made: deepest first, and only folders that are still empty.
void RemoveCreatedFolders(const std::vector<std::string>& created);

}  // namespace install
