// The first-paint work and the step machine behind the forward button.
#include <exception>
#include <vector>

#include "funcs/InstallRules.h"
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "install/PlanCheck.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "text/AnsiText.h"
#include "wizard/PreviousInstallation.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

namespace {

// Sets a flag for the lifetime of one handler call, also when the handler throws.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

// The transcript's line for the page of a step, -1 (information) to 4 (closing page).
void NotePageOfStep(int step) {
    if (step >= -1 && step <= 4)
        platform::Note(wizard::texts::NotePage + std::string(wizard::texts::NotePages[step + 1]));
}

}  // namespace

void TSetMainForm::FormPaint() {
    if (!FirstPaint) return;
    FirstPaint = false;

    if (!ScriptLoaded) ShowScriptFailure();
    // Before anything is looked at or made.
    if (ScriptLoaded && RefusedForRights()) return;

    if (UpdateCheck) {
        UpdateCase = 0;
        FindPreviousInstallation();
        if (!InstalledFolder.empty() && UpdateCase >= 0 && UpdateCase <= 5)
            AskAboutPreviousInstallation();
    } else {
        UpdateCase = 6;
    }
    // The folder given on the command line wins over the earlier installation's, with the
    // window too: the target page shows it.
    if (Options.hasDir) EditInstallDir.Text = Options.dir;

    if (InfoPageWanted()) {
        NotePageOfStep(-1);
        ShowInfoFile(InfoFile, InfoOK, InfoJa, InfoNein, InfoAbbruch);
        WizardStep = -1;
    } else {
        WizardStep = 0;
        if (ScopeChoice)
            ShowScopePage();
        else
            NotePageOfStep(WizardStep);
    }
}

void TSetMainForm::ShowScriptFailure() {
    std::string text = wizard::texts::ScriptNotLoaded;
    if (!ScriptReadError.empty()) {
        text = std::string(wizard::texts::ScriptUnreadableStart) + Script->FileName +
               wizard::texts::ScriptUnreadableMiddle + ScriptReadError +
               wizard::texts::ScriptUnreadableEnd;
    }
    ui::MessageDlg(text, ui::MsgKind::Error, ui::mbOK);
    ui::App().Terminate();
}

void TSetMainForm::BtnWeiterClick() {
    // The work of a step lets messages run; a press that arrives meanwhile starts nothing.
    if (Busy) return;
    // The closing page is the last one.
    if (WizardStep >= 4) return;
    BusyScope busy(Busy);

    if (WizardStep == -1) {
        // The information page leads to the target page, which is noted once, as it comes.
        WizardStep = 0;
        ShowPageOfStep();
        MemoInfos.Visible = false;
        BtnOK.Visible = false;
        BtnYes.Visible = false;
        BtnNo.Visible = false;
        BtnCancel.Visible = true;
        ui::App().ProcessMessages();
        return;
    }
    if (WizardStep == 0 && ScopeChoice) {
        LeaveScopePage();
        return;
    }
    if (WizardStep == 0) LeaveTargetPage();
    if (Closed()) return;

    if (WizardStep > 0 || (WizardStep == 0 && InstallOK)) {
        ++WizardStep;
        if (WizardStep == 1 && !WithModuleSelection) ++WizardStep;
    }
    ShowPageOfStep();
    ui::App().ProcessMessages();

    try {
        RunStepWork();
    } catch (const std::exception& error) {
        StepFailed(error.what());
    }
}

void TSetMainForm::LeaveTargetPage() {
    BtnOK.Visible = false;
    BtnYes.Visible = false;
    BtnNo.Visible = false;
    BtnWeiter.Visible = true;
    EditInstallDir.Text = AddBackslash(EditInstallDir.Text);
    if (!TargetFolderAccepted() || !PlanAccepted()) {
        InstallOK = false;
        return;
    }
    const bool targetExisted =
        !EditInstallDir.Text.empty() &&
        platform::Current().Files().DirectoryExists(EditInstallDir.Text);
    InstallOK = CreateInstallDir();
    if (InstallOK) NumberInstallation();
    if (InstallOK && WithUninstall) StartUninstallLog(targetExisted);
}

bool TSetMainForm::TargetFolderAccepted() {
    namespace texts = wizard::texts;
    const std::string& target = EditInstallDir.Text;
    // An empty text keeps its own error, which the folder creation reports.
    if (target.empty()) return true;
    std::string refusal = TargetFolderRefusal(target);
    const std::string logPath = rules::UninstallLogPath(target, UninstallerSource);
    if (refusal.empty() && WithUninstall && !Options.logFile.empty() &&
        AnsiUpperCase(Options.logFile) == AnsiUpperCase(logPath)) {
        // The transcript would take the uninstall log's place, and nothing could remove the
        // product: the switch is wrong.
        refusal = texts::TargetRefusedStart + target + texts::TargetIsTranscript;
        WrongSwitch = true;
    }
    if (refusal.empty() && !TestMode) {
        // One install of the product into a folder at a time; held until the wizard ends.
        InstallLock = platform::Current().System().TakeMachineLock(
            wizard::InstallLockName(LblProgName.Caption, target));
        if (!InstallLock)
            refusal = texts::InstallRunningStart + LblProgName.Caption +
                      texts::InstallRunningMiddle + target + texts::InstallRunningEnd;
    }
    if (refusal.empty()) return true;
    ui::MessageDlg(refusal, ui::MsgKind::Error, ui::mbOK);
    return false;
}

bool TSetMainForm::PlanAccepted() {
    namespace texts = wizard::texts;
    // Without a log nothing is refused; an empty folder keeps its own error.
    if (!WithUninstall || EditInstallDir.Text.empty()) return true;
    install::PlanPlaces places;
    places.targetDir = EditInstallDir.Text;
    places.groupDir = ProgramGroupDir;
    places.product = LblProgName.Caption;
    places.logPath = rules::UninstallLogPath(places.targetDir, UninstallerSource);
    places.folders = pathrules::MachineFolders();
    const install::PlanFault fault = install::CheckPlan(*Script, places);
    if (!fault) return true;
    using Kind = install::PlanFault::Kind;
    std::string text = texts::PlanRefusedStart + Script->FileName + texts::PlanRefusedMiddle + "[" +
                       fault.section + "] " + fault.key;
    if (!fault.path.empty()) text += " (\"" + fault.path + "\")";
    text += fault.kind == Kind::NoProduct ? texts::PlanNoProduct
            : fault.kind == Kind::LogPath ? texts::PlanLogPath
                                          : logrules::Reason(fault.rule);
    // A fault of the script, not of the folder: nothing the user chooses mends it.
    ScriptRefused = true;
    ui::MessageDlg(text + texts::PlanRefusedEnd, ui::MsgKind::Error, ui::mbOK);
    ConfirmClose = false;
    Close();
    return false;
}

void TSetMainForm::StartUninstallLog(bool targetExisted) {
    const std::string target = AddBackslash(EditInstallDir.Text);
    UninstallLogPath = rules::UninstallLogPath(target, UninstallerSource);
    // For one user, nothing goes into the Windows folder: the target folder's copy is the one.
    UninstallerPath = ForCurrentUser ? target + rules::InstalledUninstallerName(UninstallerSource)
                                     : GetWindowsDir() + rules::UninstallerFileName;
    if (TestMode) return;

    LogWriter = std::make_unique<uninstalllog::Writer>(*UninstallLog);
    LogWriter->Begin(UninstallLogPath, LblProgName.Caption, EditInstallDir.Text, targetExisted,
                     wizard::RegisteredUninstallLog(Script->ReadString("Registry", "SoftwareKey", "")));
    LogWriter->AboveTarget(CreatedAboveTarget);
}

void TSetMainForm::SaveUninstallLog(bool journal, bool final) {
    if (!LogWriter || !LogWriter->Begun()) return;
    try {
        if (journal)
            LogWriter->StartJournal();
        else
            LogWriter->Save(final);
        platform::Note(wizard::texts::NoteLogSaved + UninstallLogPath);
    } catch (const platform::PlatformError& error) {
        platform::NoteCaughtError("Deinstallationsprotokoll");
        // Once is enough: a full disk fails every later save too.
        if (InstallOK)
            ui::MessageDlg(wizard::texts::LogSaveFailedStart + UninstallLogPath +
                               wizard::texts::LogSaveFailedEnd + error.what(),
                           ui::MsgKind::Error, ui::mbOK);
        InstallOK = false;
    }
}

void TSetMainForm::ShowPageOfStep() {
    BtnWeiter.Visible = WizardStep < 4;
    BtnCancel.Enabled = WizardStep < 4;
    if (WizardStep == 0 && ScopeChoice) {
        ShowScopePage();
        return;
    }
    NotePageOfStep(WizardStep);
    PanelInstArt.Visible = false;
    PanelVerzWahl.Visible = WizardStep == 0;
    PanelAuswahl.Visible = WizardStep == 1;
    PanelKopieren.Visible = WizardStep == 2;
    PanelPrgGruppe.Visible = WizardStep == 3;
}

void TSetMainForm::RunStepWork() {
    if (WizardStep == 1 && !FillModuleLists()) {
        WizardStep = 2;
        PanelAuswahl.Visible = false;
        PanelKopieren.Visible = true;
    }
    // The log is kept on disk from the first file on: a run that is killed or cancelled later
    // can still be removed.
    if (WizardStep == 2) {
        SaveUninstallLog(true, false);
        if (!CopyFiles()) InstallOK = false;
        SaveUninstallLog(false, false);
    }
    if (WizardStep == 3) {
        if (!CreateShortcuts()) InstallOK = false;
        if (!TestMode) RegisterEntries();
        SaveUninstallLog(false, false);
    }
    if (WizardStep == 4) {
        SaveUninstallLog(false, true);
        ShowFinishPage();
    }
}

void TSetMainForm::StepFailed(const std::string& message) {
    ui::MessageDlg(message, ui::MsgKind::Error, ui::mbOK);
    InstallOK = false;
    if (WizardStep < 4) {
        WizardStep = 4;
        ShowPageOfStep();
    }
    if (!finishPageStarted_) {
        try {
            ShowFinishPage();
            return;
        } catch (const std::exception& error) {
            ui::MessageDlg(error.what(), ui::MsgKind::Error, ui::mbOK);
        }
    }
    // The closing page was cut short: make sure the failure shows and a button ends the wizard.
    Erfolgsmeldung.Visible = false;
    if (!BtnStarten.Visible) BtnBeenden.Visible = true;
}
