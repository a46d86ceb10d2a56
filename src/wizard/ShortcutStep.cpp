// The program group step: the group folder, the script's shortcuts and the uninstall shortcut.
#include <vector>

#include "funcs/InstallRules.h"
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "funcs/ShellLink.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"
#include "text/TextLines.h"

bool TSetMainForm::CreateShortcuts() {
    namespace texts = wizard::texts;
    platform::Machine& machine = platform::Current();
    platform::IFiles& files = machine.Files();
    const bool logging = LogWriter != nullptr;
    const std::string product = LblProgName.Caption;
    const std::string targetDir = EditInstallDir.Text;

    BtnWeiter.Enabled = false;
    bool result = true;
    bool groupCreated = false;

    const std::string question =
        (ProgramGroupDir.empty() ? texts::ShortcutsQuestion : texts::ShortcutsQuestionGroup) +
        product + texts::ShortcutsQuestionEnd;
    const bool yes = ui::MessageDlg(question, ui::MsgKind::Confirmation, ui::mbYes | ui::mbNo) ==
                     ui::mbYes;

    if (yes) {
        ui::App().SetCursor(ui::Cursor::HourGlass);
        LblPrgGruppe.Caption = ProgramGroupDir.empty() ? std::string() : LastFolderName(ProgramGroupDir);
        LabelPrgGruppe.Visible = true;
        LblPrgGruppe.Visible = true;
        ui::App().ProcessMessages();

        if (!ProgramGroupDir.empty()) {
            const bool existed = files.DirectoryExists(ProgramGroupDir);
            if (CreateFolder(ProgramGroupDir)) {
                groupCreated = true;
                if (logging) LogWriter->ProgramGroup(ProgramGroupDir, existed);
            } else {
                result = false;
                ui::MessageDlg(texts::GroupFailedStart + ProgramGroupDir + texts::FailedEnd,
                               ui::MsgKind::Error, ui::mbOK);
            }
        }

        std::vector<std::string> keys;
        Script->ReadSection("ShortCuts", &keys);
        for (const std::string& key : keys) {
            const std::string value = Script->ReadString("ShortCuts", key, "");
            const rules::Shortcut link = rules::ReadShortcut(key, value, targetDir);
            if (!files.FileExists(link.program)) continue;
            const bool existed = files.FileExists(link.linkFile);
            if (!CreateLink(link.program, link.linkFile, link.description, "", link.workingDir)) {
                result = false;
                ui::MessageDlg(texts::ShortcutFailedStart + link.linkPath + texts::FailedEnd,
                               ui::MsgKind::Error, ui::mbOK);
            } else if (logging) {
                LogWriter->Shortcut(link.linkFile, existed);
            }
        }
        ui::App().SetCursor(ui::Cursor::Default);
    }

    if (WithUninstall && !UninstallerMissing) {
        const std::string folder = groupCreated ? ProgramGroupDir : targetDir;
        const std::string linkFile = rules::UninstallLinkFile(folder, product);
        const bool existed = files.FileExists(linkFile);
        // A missing uninstall shortcut is no failure of the step: the removal entry remains.
        CreateLink(UninstallerPath, linkFile, product + texts::UninstallLinkDescriptionEnd,
                   UninstallLogPath, "");
        if (logging) LogWriter->Shortcut(linkFile, existed);
    }
    ui::App().ProcessMessages();

    if (!yes) {
        MsgPrgGruppeCancel.Visible = true;
    } else {
        if (!ui::App().Unattended()) machine.System().Sleep(1000);
        LabelPrgGruppe.Visible = false;
        LblPrgGruppe.Visible = false;
        MsgPrgGruppeCancel.Visible = false;
        MsgPrgGruppeErfolg.Visible = result;
        MsgPrgGruppeFehler.Visible = !result;
    }
    BtnWeiter.Enabled = true;
    ActiveControl = &BtnWeiter;
    return result;
}

bool TSetMainForm::CreateFolder(const std::string& path) {
    if (TestMode) return true;
    const uint32_t code = platform::Current().Files().CreateFolder(path);
    if (code == 0) {
        platform::Note(wizard::texts::NoteFolderMade + path);
    } else if (code != platform::ERR_ALREADY_EXISTS) {
        platform::Note(wizard::texts::NoteFolderFailed + path + wizard::texts::NoteSystemError +
                       text::DecimalText(code));
    }
    return code == 0 || code == platform::ERR_ALREADY_EXISTS;
}

bool TSetMainForm::CreateLink(const std::string& target, const std::string& linkFile,
                              const std::string& description, const std::string& arguments,
                              const std::string& workingDir) {
    if (TestMode) return true;
    TShellLink link;
    link.SetDescription(description);
    link.SetPath(target);
    link.SetArguments(arguments);
    link.SetWorkingDirectory(workingDir);
    const bool saved = link.SaveToFile(linkFile);
    platform::Note(wizard::texts::NoteLink + linkFile + " -> " + target + " " + arguments +
                   (saved ? ": 0" : ": -1"));
    return saved;
}
