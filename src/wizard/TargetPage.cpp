// The target folder page: the folder browser and the creation of the target folder.
#include <string>
#include <vector>

#include "funcs/InstallRules.h"
#include "funcs/PathRules.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "install/ForceDirectories.h"
#include "wizard/PreviousInstallation.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

namespace {

// The shell's virtual folder of the computer's drives.
constexpr int CSIDL_DRIVES = 17;

}  // namespace

void TSetMainForm::BtnSuchenClick() {
    const std::string path = BrowseForFolder(CSIDL_DRIVES, wizard::texts::BrowseTitle);
    if (!path.empty()) EditInstallDir.Text = AddBackslash(path);
}

std::string TSetMainForm::BrowseForFolder(int rootId, const std::string& title) {
    // The browser opens with the current target folder selected.
    return ui::App().GetBackend().BrowseForFolder(rootId, title, EditInstallDir.Text);
}

bool TSetMainForm::CreateInstallDir() {
    if (TestMode) return true;
    const std::string& dir = EditInstallDir.Text;
    platform::IFiles& files = platform::Current().Files();
    // A normal user may be able to write below the folder above the target (C:\ is such a
    // one): from there on nothing is written through a link, even one put there meanwhile.
    files.Guard(pathrules::FolderAbove(dir));
    // A folder that cannot be made shows in the check below; the levels made on the way go again.
    std::vector<std::string> created;
    CreatedAboveTarget.clear();
    if (!files.DirectoryExists(dir)) install::ForceDirectories(dir, &created);
    if (files.DirectoryExists(dir)) {
        // The last one made is the target itself, which [Ordner] records.
        for (size_t i = 0; i + 1 < created.size(); ++i)
            CreatedAboveTarget.push_back(AddBackslash(created[i]));
        return true;
    }
    install::RemoveCreatedFolders(created);
    ui::MessageDlg(wizard::texts::InstallDirFailedStart + dir + wizard::texts::InstallDirFailedEnd,
                   ui::MsgKind::Error, ui::mbOK);
    return false;
}

std::string TSetMainForm::TargetFolderRefusal(const std::string& folder) {
    namespace texts = wizard::texts;
    const char* reason = nullptr;
    switch (pathrules::CheckTargetFolder(folder, pathrules::MachineFolders())) {
    case pathrules::TargetFault::None: {
        // Its log would be taken for this product's, and its removal would take the other along.
        const std::string other = wizard::OtherProductIn(
            folder, UninstallerSource.empty() ? "" : rules::UninstallLogPath(folder, UninstallerSource),
            LblProgName.Caption);
        if (other.empty()) return std::string();
        return texts::TargetRefusedStart + folder + texts::TargetOtherProductStart + other +
               texts::TargetOtherProductEnd;
    }
    case pathrules::TargetFault::NotCleanPath: reason = texts::TargetNotCleanPath; break;
    case pathrules::TargetFault::Protected: reason = texts::TargetProtected; break;
    case pathrules::TargetFault::Link: reason = texts::TargetIsLink; break;
    }
    return texts::TargetRefusedStart + folder + reason;
}
