// The single file installer: one plain or packed file into its target folder, with the
// overwrite question and a small result code.
#include "funcs/PathRules.h"
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "funcs/Unpack.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

namespace {

// The file's time as the overwrite question shows it: to the two seconds of a DOS time stamp.
std::string TimeStampText(const std::string& path) {
    platform::Machine& machine = platform::Current();
    platform::LocalTime time;
    if (!machine.Files().LastWriteTime(path, time)) return std::string();
    time.second &= ~1;
    return machine.System().DateTimeText(time);
}

}  // namespace

int TSetMainForm::InstallPlainFile(const std::string& source, const std::string& targetDir,
                                   ui::MsgButton& LastAnswer) {
    return InstallFile(source, targetDir + paths::ExtractFileName(source), false, LastAnswer);
}

int TSetMainForm::InstallPackedFile(const std::string& source, const std::string& targetDir,
                                    ui::MsgButton& LastAnswer, const std::string& targetName) {
    const std::string name =
        targetName.empty() ? StripChar('_', paths::ExtractFileName(source)) : targetName;
    return InstallFile(source, targetDir + name, true, LastAnswer);
}

int TSetMainForm::InstallFile(const std::string& source, const std::string& target, bool packed,
                              ui::MsgButton& lastAnswer) {
    platform::Machine& machine = platform::Current();
    InstallFailure.clear();
    if (!machine.Files().FileExists(source)) return -1;

    LblQuellDatei.Caption = source;
    LblZielDatei.Caption = target;
    if (OnInstallFile) OnInstallFile(target);
    ui::App().ProcessMessages();
    // The routines work on the paths the labels hold.
    const std::string sourcePath = LblQuellDatei.Caption;
    const std::string targetPath = LblZielDatei.Caption;

    // A link put into the target folder would carry the file to another place.
    const std::string link = TargetLink(targetPath);
    if (!link.empty()) {
        InstallFailure = wizard::texts::UnderLinkReason + link;
        return -2;
    }

    const bool existed = machine.Files().FileExists(targetPath);
    if (lastAnswer != ui::mbAll)
        lastAnswer = existed ? AskOverwrite(targetPath, sourcePath) : ui::mbYes;
    if (lastAnswer != ui::mbYes && lastAnswer != ui::mbAll) return 2;

    if (TestMode) {
        machine.System().Sleep(1000);
        return existed ? 1 : 0;
    }
    NewFileInfo info;
    int failed = 0;
    if (packed) {
        if (UnpackZlibFile(sourcePath, targetPath, &info) != UnpackStatus::Ok) failed = -3;
    } else if (CopyFileSafely(sourcePath, targetPath, &info) != 0) {
        failed = -2;
    }
    if (failed) {
        if (info.systemCode) InstallFailure = machine.System().ErrorText(info.systemCode);
        return failed;
    }
    if (info.atRestart) ReplacedAtRestart(targetPath);
    return existed ? 1 : 0;
}

void TSetMainForm::ReplacedAtRestart(const std::string& path) {
    namespace texts = wizard::texts;
    std::string users;
    for (const std::string& program : platform::Current().System().ProgramsUsing(path))
        users += (users.empty() ? "" : ", ") + program;
    platform::Note(texts::NoteRestart + path + (users.empty() ? "" : " (" + users + ")"));
    // Once is enough: the closing page says it again.
    if (!RestartNeeded)
        ui::MessageDlg(texts::InUseStart + path +
                           (users.empty() ? texts::InUseEnd : texts::InUseBy + users + texts::InUseByEnd),
                       ui::MsgKind::Information, ui::mbOK);
    RestartNeeded = true;
}

std::string TSetMainForm::TargetLink(const std::string& path) {
    if (TestMode) return std::string();
    std::string above = EditInstallDir.Text;
    if (!above.empty() && above.back() == '\\') above.pop_back();
    above = above.substr(0, above.rfind('\\') + 1);
    return pathrules::FirstLinkBelow(above, path, &linkFreeFolders_);
}

ui::MsgButton TSetMainForm::AskOverwrite(const std::string& target, const std::string& source) {
    namespace texts = wizard::texts;
    std::string shownSource = source;
    if (!shownSource.empty() && shownSource.back() == '_') shownSource.pop_back();
    const std::string text = std::string(texts::OverwriteStart) + target + texts::OverwriteFrom +
                             TimeStampText(target) + texts::OverwriteLineEnd +
                             texts::OverwriteWith + shownSource + texts::OverwriteFrom +
                             TimeStampText(source) + texts::OverwriteLineEnd + texts::OverwriteEnd;
    return ui::MessageDlg(text, ui::MsgKind::Confirmation,
                          ui::mbYes | ui::mbNo | ui::mbCancel | ui::mbAll);
}

bool TSetMainForm::UnpackFile(const std::string& source, const std::string& target) {
    return UnpackZlibFile(source, target) == UnpackStatus::Ok;
}
