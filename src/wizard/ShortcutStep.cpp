// The program group step: the group folder, the script's shortcuts and the uninstall shortcut.
#include <vector>

#include "funcs/InstallRules.h"
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "install/Executor.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "wizard/PreviousInstallation.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"
#include "text/TextLines.h"

// Returns false only when the executor reports that the script's shortcuts failed, which
// RunStepWork turns into InstallOK = false. The uninstall shortcut is handled apart from the
// user's answer, and its outcome does not change the result.
bool TSetMainForm::CreateShortcuts() {
    namespace texts = wizard::texts;
    platform::Machine& machine = platform::Current();
    platform::IFiles& files = machine.Files();
    const bool logging = LogWriter != nullptr;
    const std::string product = LblProgName.Caption;
    const std::string targetDir = EditInstallDir.Text;

    // ProcessMessages lets input through during the step, so the button stays off until the result
    // is on the page.
    BtnWeiter.Enabled = false;
    // Stays true when the user answers no: declining the shortcuts is not a failed installation.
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

        install::ShortcutPlan plan = install::PlanShortcuts(*Script, ProgramGroupDir, targetDir);
        // The names are settled before the executor gets the plan, so it works with the final link
        // files.
        for (rules::Shortcut& link : plan.links) link.linkFile = NumberedLink(link.linkFile);
        result = Installer().CreateShortcuts(plan, groupCreated);
        ui::App().SetCursor(ui::Cursor::Default);
    }

    if (WithUninstall && !UninstallerMissing) {
        // After a no, groupCreated is still false and the uninstall shortcut goes into the target
        // folder, even if a group folder is set.
        const std::string folder = groupCreated ? ProgramGroupDir : targetDir;
        const std::string linkFile = NumberedLink(rules::UninstallLinkFile(folder, product));
        // Asked before CreateLink, because afterwards the file would be there either way and the
        // log could not tell a replaced link from a new one.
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
        // The pause leaves the group name readable before the result replaces it; an unattended
        // run does not wait.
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

// Gives linkFile back unchanged for installation numbers up to 1 and for links below the target or
// group folder. Any other link, such as one outside both folders with InstallationNumber 2, gets
// the number. The path must end in a four-character extension, since the last four characters are
// cut off without a look at them.
std::string TSetMainForm::NumberedLink(const std::string& linkFile) const {
    // In its own folders no other installation has one of that name.
    if (InstallationNumber <= 1 || pathrules::IsBelow(linkFile, EditInstallDir.Text) ||
        (!ProgramGroupDir.empty() && pathrules::IsBelow(linkFile, ProgramGroupDir)))
        return linkFile;
    // The number before the ".lnk".
    return wizard::WithNumber(linkFile.substr(0, linkFile.size() - 4), InstallationNumber) + ".lnk";
}

bool TSetMainForm::CreateFolder(const std::string& path) { return Installer().CreateFolder(path); }

bool TSetMainForm::CreateLink(const std::string& target, const std::string& linkFile,
                              const std::string& description, const std::string& arguments,
                              const std::string& workingDir) {
    return Installer().CreateLink(target, linkFile, description, arguments, workingDir);
}
