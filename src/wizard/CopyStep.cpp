// The copy step: plans the script's file entries, has the executor install the wanted ones
// (recording them in the uninstall log) and places the uninstaller.
#include <vector>

#include "funcs/InstallRules.h"
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "funcs/Unpack.h"
#include "install/Executor.h"
#include "medium/BundleMachine.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

bool TSetMainForm::CopyFiles() {
    namespace texts = wizard::texts;
    platform::Machine& machine = platform::Current();
    BtnWeiter.Enabled = false;
    bool copyOK = true;
    bool copyComplete = true;
    MsgKopierenErfolg.Visible = false;
    MsgKopierenFehler.Visible = false;
    MsgKopierenAbbruch.Visible = false;

    std::vector<std::string> entries;
    Script->ReadSection("Dateien", &entries);
    if (entries.empty()) CollectDisketteFiles(entries);

    if (entries.empty()) {
        ui::MessageDlg(texts::NoFiles, ui::MsgKind::Warning, ui::mbOK);
        copyOK = false;
    } else {
        LblKopieren1.Visible = true;
        LblQuellDatei.Visible = true;
        LblKopieren2.Visible = true;
        LblZielDatei.Visible = true;
        ui::App().SetCursor(ui::Cursor::HourGlass);
        const install::FilePlan plan = install::PlanFiles(
            *Script, entries, SourceDir(), EditInstallDir.Text, medium::Active() != nullptr,
            [this](const std::string& module) { return IsFileSelected(module); });
        const install::CopyOutcome outcome = Installer().CopyFiles(plan);
        copyOK = outcome.ok;
        copyComplete = outcome.complete;
        // "Alle" at an overwrite question holds for the uninstaller too.
        ui::MsgButton lastAnswer = outcome.last == install::Answer::All ? ui::mbAll : ui::mbOK;
        if (WithUninstall && !PlaceUninstaller(lastAnswer)) copyOK = false;
        ui::App().SetCursor(ui::Cursor::Default);
    }

    LblKopieren1.Visible = false;
    LblQuellDatei.Visible = false;
    LblKopieren2.Visible = false;
    LblZielDatei.Visible = false;
    ui::App().ProcessMessages();
    // The pause lets the user see the last file; nobody watches an unattended run.
    if (!ui::App().Unattended()) machine.System().Sleep(1000);
    MsgKopierenErfolg.Visible = copyOK && copyComplete;
    MsgKopierenAbbruch.Visible = copyOK && !copyComplete;
    MsgKopierenFehler.Visible = !copyOK;
    BtnWeiter.Enabled = true;
    ActiveControl = &BtnWeiter;
    return copyOK;
}

bool TSetMainForm::PlaceUninstaller(ui::MsgButton& lastAnswer) {
    const std::string targetDir = AddBackslash(EditInstallDir.Text);
    const std::string name = paths::ExtractFileName(UninstallerSource);
    const bool packed = rules::IsPackedUninstaller(UninstallerSource);
    const std::string installed = rules::InstalledUninstallerName(UninstallerSource);
    if (LogWriter) LogWriter->NewFileComing(targetDir + installed);
    int result;
    if (packed) {
        result = InstallPackedFile(UninstallerSource, targetDir, lastAnswer, installed);
    } else {
        result = InstallPlainFile(UninstallerSource, targetDir, lastAnswer);
    }
    install::NoteFile(UninstallerSource, targetDir + installed, result, InstallFailure);
    if (TestMode) return true;
    // The removal entry and the uninstall shortcut must never point to a missing program.
    if (result < 0) {
        UninstallerMissing = true;
        ui::MessageDlg(InstallErrorText(result, name, InstallFailure) + wizard::texts::ReasonStart +
                           wizard::texts::UninstallerMissing,
                       ui::MsgKind::Error, ui::mbOK);
        return false;
    }
    // For one user the target folder's copy is the one: it runs with that user's rights only.
    if (ForCurrentUser) return true;
    NewFileInfo info;
    const uint32_t copied = CopyFileSafely(targetDir + installed, UninstallerPath, &info);
    if (info.atRestart) ReplacedAtRestart(UninstallerPath);
    if (copied == 0) return true;
    const std::string reason = platform::Current().System().ErrorText(copied);
    platform::Note(wizard::texts::NoteUninstallerCopyFailed + UninstallerPath +
                   wizard::texts::NoteSystemError + text::DecimalText(copied) + " (" + reason + ")");
    // The copy in the target folder does not stand in: the removal entry and the shortcut start
    // it elevated, and normal users may be able to change the target folder.
    UninstallerMissing = true;
    ui::MessageDlg(InstallErrorText(-2, UninstallerPath, reason) + wizard::texts::ReasonStart +
                       wizard::texts::UninstallerNotInWindows,
                   ui::MsgKind::Error, ui::mbOK);
    return false;
}

int TSetMainForm::CollectDisketteFiles(std::vector<std::string>& entries) {
    rules::CollectDisketteEntries(*Script, entries);
    return static_cast<int>(entries.size());
}

bool TSetMainForm::IsFileSelected(const std::string& module) {
    if (module.empty()) return true;
    const std::string wanted = AnsiUpperCase(module);
    for (int i = 0; i < ListeInstall.Count(); ++i)
        if (AnsiUpperCase(ListeInstall.Item(i)) == wanted) return true;
    const int platformCode = GetModulePlatform(module);
    return IsWindowsNT() ? platformCode == 2 : platformCode == 1;
}

int TSetMainForm::GetModulePlatform(const std::string& module) {
    return ModuleFilePlatform(Script->ReadString("Auswahl", module, ""));
}
