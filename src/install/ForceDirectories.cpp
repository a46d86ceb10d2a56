// ForceDirectories: a folder and its missing parents, created level by level.
#include "install/ForceDirectories.h"

#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "install/InstallTexts.h"
#include "text/TextLines.h"

namespace install {

void ForceDirectories(const std::string& dir, std::vector<std::string>* created) {
    if (dir.empty()) throw platform::PlatformError(texts::DirCannotBeCreated);
    std::string folder = dir;
    if (folder.back() == '\\') folder.pop_back();
    platform::IFiles& files = platform::Current().Files();
    // Two characters or less is a drive ("C:") or a root: nothing to create.
    if (folder.size() < 3 || files.DirectoryExists(folder)) return;
    const size_t slash = folder.rfind('\\');
    ForceDirectories(slash == std::string::npos ? std::string() : folder.substr(0, slash + 1), created);
    const uint32_t error = files.CreateFolder(folder);
    if (error == 0) {
        platform::Note(texts::NoteFolderMade + folder);
        if (created) created->push_back(folder);
    } else {
        platform::Note(texts::NoteFolderFailed + folder + texts::NoteSystemError +
                       text::DecimalText(error));
    }
}

void RemoveCreatedFolders(const std::vector<std::string>& created) {
    platform::IFiles& files = platform::Current().Files();
    for (auto folder = created.rbegin(); folder != created.rend(); ++folder) files.RemoveFolder(*folder);
}

}  // namespace install
