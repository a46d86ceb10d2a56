// ForceDirectories: a folder and its missing parents, created level by level.
#include "wizard/ForceDirectories.h"

#include "platform/Platform.h"
#include "wizard/Texts.h"

namespace wizard {

void ForceDirectories(const std::string& dir, std::vector<std::string>* created) {
    if (dir.empty()) throw platform::PlatformError(texts::DirCannotBeCreated);
    std::string folder = dir;
    if (folder.back() == '\\') folder.pop_back();
    platform::IFiles& files = platform::Current().Files();
    // Two characters or less is a drive ("C:") or a root: nothing to create.
    if (folder.size() < 3 || files.DirectoryExists(folder)) return;
    const size_t slash = folder.rfind('\\');
    ForceDirectories(slash == std::string::npos ? std::string() : folder.substr(0, slash + 1), created);
    if (files.CreateFolder(folder) == 0 && created) created->push_back(folder);
}

void RemoveCreatedFolders(const std::vector<std::string>& created) {
    platform::IFiles& files = platform::Current().Files();
    for (auto folder = created.rbegin(); folder != created.rend(); ++folder) files.RemoveFolder(*folder);
}

}  // namespace wizard
