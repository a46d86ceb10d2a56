// The copy step: walks the script's file entries, installs the wanted ones, records them in
// the uninstall log and places the uninstaller.
#include <set>
#include <vector>

#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "funcs/Unpack.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"
#include "wizard/ForceDirectories.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

namespace {

// The error box for a negative install result, by the entry's file part.
std::string InstallErrorText(int result, const std::string& file) {
    namespace texts = wizard::texts;
    switch (result) {
    case -1: return texts::FileStart + file + texts::NotFoundEnd;
    case -2: return texts::FileStart + file + texts::NotCopiedEnd;
    default: return texts::UnpackFailedStart + file + texts::UnpackFailedEnd;
    }
}

// Result codes as InstallFile gives them: -3 .. 2.
void NoteFile(const std::string& source, const std::string& target, int result) {
    platform::Note(wizard::texts::NoteFile + source + " -> " + target + ": " +
                   text::DecimalText(result));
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

        for (const std::string& entry : entries) {
            if (lastAnswer == ui::mbCancel) break;
            const std::string module = EntryModule(entry);
            const std::string file = EntryFileName(entry);
            const bool packed = IsPackedEntry(entry);
            const std::string source = sourceDir + file;

            while (!machine.Files().FileExists(source) && lastAnswer != ui::mbCancel)
                // Nobody can insert a disk in an unattended run.
                lastAnswer = ui::MessageDlg(texts::MediaStart + file + texts::MediaEnd,
                                            ui::MsgKind::Error, ui::mbOK | ui::mbCancel,
                                            ui::mbCancel);
            if (lastAnswer == ui::mbCancel) {
                copyComplete = false;
                break;
            }
            if (!IsFileSelected(module)) continue;

            const std::string installDir = EditInstallDir.Text;
            std::string targetDir = AddBackslash(ExpandPlaceholders(
                Script->ReadString("Dateien", entry, installDir), installDir));
            if (targetDir.empty()) targetDir = AddBackslash(installDir);
            if (!TestMode && !machine.Files().DirectoryExists(targetDir)) {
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

            const int result = packed ? InstallPackedFile(source, targetDir, lastAnswer)
                                      : InstallPlainFile(source, targetDir, lastAnswer);
            NoteFile(source, result < 0 ? targetDir : LblZielDatei.Caption, result);
            if (result < 0) {
                copyOK = false;
                lastAnswer = ui::MessageDlg(InstallErrorText(result, file), ui::MsgKind::Error,
                                            ui::mbOK | ui::mbCancel);
            }
            if (result == 2) copyComplete = false;
            if (result >= 0 && !TestMode && WithUninstall)
                UninstallLog->WriteBool("Dateien", LblZielDatei.Caption, result == 1);
        }

        if (WithUninstall) PlaceUninstaller(lastAnswer);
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

void TSetMainForm::PlaceUninstaller(ui::MsgButton& lastAnswer) {
    const std::string targetDir = AddBackslash(EditInstallDir.Text);
    const std::string name = paths::ExtractFileName(UninstallerSource);
    const bool packed = AnsiUpperCase(paths::ExtractFileExt(UninstallerSource)) == ".ZIP" ||
                        (!UninstallerSource.empty() && UninstallerSource.back() == '_');
    std::string installed = name;
    int result;
    if (packed) {
        installed = paths::ChangeFileExt(name, ".exe");
        result = InstallPackedFile(UninstallerSource, targetDir, lastAnswer, installed);
    } else {
        result = InstallPlainFile(UninstallerSource, targetDir, lastAnswer);
    }
    NoteFile(UninstallerSource, targetDir + installed, result);
    if (TestMode) return;
    const uint32_t copied = CopyFileSafely(targetDir + installed, UninstallerPath);
    if (copied != 0)
        platform::Note(wizard::texts::NoteUninstallerCopyFailed + UninstallerPath +
                       wizard::texts::NoteSystemError + text::DecimalText(copied));
}

int TSetMainForm::CollectDisketteFiles(std::vector<std::string>& entries) {
    const int disks = Script->ReadInteger("Disketten", "Anzahl", 1);
    std::set<std::string> seen;
    for (const std::string& entry : entries) seen.insert(AnsiUpperCase(entry));
    for (int k = 1; k <= disks; ++k) {
        std::vector<std::string> keys;
        Script->ReadSection("Diskette" + std::to_string(k), &keys);
        for (const std::string& key : keys) {
            if (seen.insert(AnsiUpperCase(key)).second) entries.push_back(key);
        }
    }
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
