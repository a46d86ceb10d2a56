// The copy step: walks the script's file entries, installs the wanted ones, records them in
// the uninstall log and places the uninstaller.
#include <vector>

#include "funcs/InstallRules.h"
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "funcs/Unpack.h"
#include "medium/BundleMachine.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"
#include "wizard/ForceDirectories.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

namespace {

// The error box for a negative install result, by the entry's file part, with the reason.
std::string InstallErrorText(int result, const std::string& file, const std::string& reason) {
    namespace texts = wizard::texts;
    std::string text;
    switch (result) {
    case -1: text = texts::FileStart + file + texts::NotFoundEnd; break;
    case -2: text = texts::FileStart + file + texts::NotCopiedEnd; break;
    default: text = texts::UnpackFailedStart + file + texts::UnpackFailedEnd; break;
    }
    return reason.empty() ? text : text + texts::ReasonStart + reason;
}

// Result codes as InstallFile gives them: -3 .. 2, and why a file failed.
void NoteFile(const std::string& source, const std::string& target, int result,
              const std::string& reason) {
    platform::Note(wizard::texts::NoteFile + source + " -> " + target + ": " +
                   text::DecimalText(result) + (reason.empty() ? "" : " (" + reason + ")"));
}

}  // namespace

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
        ui::MsgButton lastAnswer = ui::mbOK;
        const std::string sourceDir = SourceDir();
        const bool fromBundle = medium::Active() != nullptr;
        // What a killed earlier run left half-written goes first.
        if (LogWriter)
            for (const std::string& temp : LogWriter->EarlierTempFiles())
                if (machine.Files().FileExists(temp)) machine.Files().RemoveFile(temp);

        for (const std::string& entry : entries) {
            if (lastAnswer == ui::mbCancel) break;
            rules::PlannedFile planned = rules::ReadFileEntry(entry);
            const std::string& file = planned.source;
            const std::string source = sourceDir + file;

            // No disk to insert into a bundle: a file it lacks is that file's failure below.
            while (!fromBundle && !machine.Files().FileExists(source) && lastAnswer != ui::mbCancel)
                // Nobody can insert a disk in an unattended run.
                lastAnswer = ui::MessageDlg(texts::MediaStart + file + texts::MediaEnd,
                                            ui::MsgKind::Error, ui::mbOK | ui::mbCancel,
                                            ui::mbCancel);
            if (lastAnswer == ui::mbCancel) {
                copyComplete = false;
                break;
            }
            if (!IsFileSelected(planned.module)) continue;

            planned.targetDir = rules::FileTargetFolder(*Script, entry, EditInstallDir.Text);
            const std::string& targetDir = planned.targetDir;
            // No folder is made through a link: the file reports it below.
            if (!TestMode && !machine.Files().DirectoryExists(targetDir) &&
                TargetLink(targetDir).empty()) {
                // A folder that cannot be made shows as the file's failure below; the levels
                // made on the way go again.
                std::vector<std::string> created;
                try {
                    wizard::ForceDirectories(targetDir, &created);
                } catch (const platform::PlatformError&) {
                    platform::NoteCaughtError("Zielordner der Datei");
                }
                if (!machine.Files().DirectoryExists(targetDir)) wizard::RemoveCreatedFolders(created);
            }

            if (LogWriter) LogWriter->NewFileComing(planned.Target());
            const int result = planned.packed ? InstallPackedFile(source, targetDir, lastAnswer)
                                      : InstallPlainFile(source, targetDir, lastAnswer);
            NoteFile(source, planned.Target(), result, InstallFailure);
            if (result < 0) {
                copyOK = false;
                // Unattended, a file the bundle lacks ends the run as a missing medium does.
                lastAnswer = ui::MessageDlg(InstallErrorText(result, file, InstallFailure),
                                            ui::MsgKind::Error, ui::mbOK | ui::mbCancel,
                                            fromBundle && result == -1 ? ui::mbCancel
                                                                       : ui::MsgButton(0));
            }
            if (result == 2) copyComplete = false;
            // A file kept at the overwrite question existed before too: its removal would
            // take a file away that the installation never wrote.
            if (result >= 0 && LogWriter)
                LogWriter->File(LblZielDatei.Caption, result >= 1);
        }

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
    NoteFile(UninstallerSource, targetDir + installed, result, InstallFailure);
    if (TestMode) return true;
    // The removal entry and the uninstall shortcut must never point to a missing program.
    if (result < 0) {
        UninstallerMissing = true;
        ui::MessageDlg(InstallErrorText(result, name, InstallFailure) + wizard::texts::ReasonStart +
                           wizard::texts::UninstallerMissing,
                       ui::MsgKind::Error, ui::mbOK);
        return false;
    }
    NewFileInfo info;
    const uint32_t copied = CopyFileSafely(targetDir + installed, UninstallerPath, &info);
    if (info.atRestart) ReplacedAtRestart(UninstallerPath);
    if (copied == 0) return true;
    const std::string reason = platform::Current().System().ErrorText(copied);
    platform::Note(wizard::texts::NoteUninstallerCopyFailed + UninstallerPath +
                   wizard::texts::NoteSystemError + text::DecimalText(copied) + " (" + reason + ")");
    ui::MessageDlg(InstallErrorText(-2, UninstallerPath, reason), ui::MsgKind::Error, ui::mbOK);
    // The copy in the target folder takes its place.
    UninstallerPath = targetDir + installed;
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
