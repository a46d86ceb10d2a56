// The first-paint work and the step machine behind the forward button.
#include <exception>
#include <vector>

#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

namespace {

// The uninstaller always lands in the Windows folder under this name.
const char* const UninstallerFileName = "QUIBUninstall.exe";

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

    if (UpdateCheck) {
        UpdateCase = 0;
        FindPreviousInstallation();
        if (!InstalledFolder.empty() && UpdateCase >= 0 && UpdateCase <= 5)
            AskAboutPreviousInstallation();
    } else {
        UpdateCase = 6;
    }

    if (InfoPageWanted()) {
        NotePageOfStep(-1);
        ShowInfoFile(InfoFile, InfoOK, InfoJa, InfoNein, InfoAbbruch);
        WizardStep = -1;
    } else {
        WizardStep = 0;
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

    if (WizardStep == 0) LeaveTargetPage();

    if (WizardStep > 0 || (WizardStep == 0 && InstallOK)) {
        ++WizardStep;
        if (WizardStep == 1 && !WithModuleSelection) ++WizardStep;
    }
    ShowPageOfStep();
    ui::App().ProcessMessages();

    if (WizardStep == -1) {
        MemoInfos.Visible = false;
        PanelVerzWahl.Visible = true;
        BtnOK.Visible = false;
        BtnYes.Visible = false;
        BtnNo.Visible = false;
        BtnWeiter.Visible = true;
        BtnCancel.Visible = true;
        WizardStep = 0;
        NotePageOfStep(WizardStep);
        return;
    }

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
    const bool targetExisted =
        !EditInstallDir.Text.empty() &&
        platform::Current().Files().DirectoryExists(EditInstallDir.Text);
    InstallOK = CreateInstallDir();
    if (InstallOK && WithUninstall) StartUninstallLog(targetExisted);
}

void TSetMainForm::StartUninstallLog(bool targetExisted) {
    const std::string target = AddBackslash(EditInstallDir.Text);
    UninstallLogPath = target + paths::ChangeFileExt(paths::ExtractFileName(UninstallerSource), ".ini");
    UninstallerPath = GetWindowsDir() + UninstallerFileName;
    if (TestMode) return;

    std::vector<std::string> sections;
    UninstallLog->ReadSections(&sections);
    for (const std::string& section : sections) UninstallLog->EraseSection(section);
    UninstallLog->WriteString("Programm", "Name", LblProgName.Caption);
    UninstallLog->WriteBool("Ordner", EditInstallDir.Text, targetExisted);
}

void TSetMainForm::ShowPageOfStep() {
    NotePageOfStep(WizardStep);
    BtnWeiter.Visible = WizardStep < 4;
    BtnCancel.Enabled = WizardStep < 4;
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
    if (WizardStep == 2) {
        if (!CopyFiles()) InstallOK = false;
    }
    if (WizardStep == 3) {
        if (!CreateShortcuts()) InstallOK = false;
        if (!TestMode) RegisterEntries();
    }
    if (WizardStep == 4) {
        if (!TestMode) {
            if (WithUninstall) LogCreatedAboveTarget();
            // Save writes nothing without a file name, that is with uninstall support off.
            UninstallLog->FileName = UninstallLogPath;
            UninstallLog->Save();
        }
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
