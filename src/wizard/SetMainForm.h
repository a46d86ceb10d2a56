// TSetMainForm: the wizard's one window, its pages and the step machine that leads through them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "funcs/PathRules.h"
#include "funcs/UninstallLog.h"
#include "platform/Platform.h"
#include "script/IniList.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "components/QBGrad.h"
#include "components/QBLabel.h"
#include "wizard/Scope.h"
#include "wizard/Switches.h"

namespace install {
class Executor;
}

class TSetMainForm : public ui::Form {
public:
    // Builds the controls and runs FormCreate, as creating the form does.
    TSetMainForm();
    ~TSetMainForm() override;

    // ------------------------------------------------------------- controls, parents first
    ui::Panel PanelTop{this, "PanelTop"};
    TQBGradient GradTop{&PanelTop, "GradTop"};
    ui::Image Logo{&PanelTop, "Logo"};
    TQBLabel LblProgName{&PanelTop, "LblProgName"};

    ui::Panel PanelMain{this, "PanelMain"};
    ui::Label LblVersion{&PanelMain, "LblVersion"};
    ui::Label Fehlermeldung{&PanelMain, "Fehlermeldung"};
    ui::Label Erfolgsmeldung{&PanelMain, "Erfolgsmeldung"};
    ui::Memo MemoInfos{&PanelMain, "MemoInfos"};

    ui::Panel PanelPrgGruppe{&PanelMain, "PanelPrgGruppe"};
    TQBGradient GradPrgGruppe{&PanelPrgGruppe, "GradPrgGruppe"};
    ui::Image ImgPrgGruppe{&PanelPrgGruppe, "ImgPrgGruppe"};
    ui::Label LabelPrgGruppe{&PanelPrgGruppe, "LabelPrgGruppe"};
    ui::Label LblPrgGruppe{&PanelPrgGruppe, "LblPrgGruppe"};
    ui::Label MsgPrgGruppeErfolg{&PanelPrgGruppe, "MsgPrgGruppeErfolg"};
    ui::Label MsgPrgGruppeFehler{&PanelPrgGruppe, "MsgPrgGruppeFehler"};
    ui::Label MsgPrgGruppeCancel{&PanelPrgGruppe, "MsgPrgGruppeCancel"};

    ui::Panel PanelAuswahl{&PanelMain, "PanelAuswahl"};
    TQBGradient GradAuswahl{&PanelAuswahl, "GradAuswahl"};
    ui::Label Label1{&PanelAuswahl, "Label1"};
    ui::Label Label2{&PanelAuswahl, "Label2"};
    ui::ListBox ListeNotInstall{&PanelAuswahl, "ListeNotInstall"};
    ui::ListBox ListeInstall{&PanelAuswahl, "ListeInstall"};
    ui::SpeedButton SBRechts{&PanelAuswahl, "SBRechts"};
    ui::SpeedButton SBLinks{&PanelAuswahl, "SBLinks"};
    ui::SpeedButton SBAlleLinks{&PanelAuswahl, "SBAlleLinks"};
    ui::SpeedButton SBAllesRechts{&PanelAuswahl, "SBAllesRechts"};

    ui::Panel PanelVerzWahl{&PanelMain, "PanelVerzWahl"};
    TQBGradient GradVerzWahl{&PanelVerzWahl, "GradVerzWahl"};
    ui::Image ImgInstallDir{&PanelVerzWahl, "ImgInstallDir"};
    ui::Label LblVerzWahl{&PanelVerzWahl, "LblVerzWahl"};
    ui::Edit EditInstallDir{&PanelVerzWahl, "EditInstallDir"};
    ui::Button BtnSuchen{&PanelVerzWahl, "BtnSuchen"};

    // The scope's choice, before the target page where the script lets the user choose.
    ui::Panel PanelInstArt{&PanelMain, "PanelInstArt"};
    TQBGradient GradInstArt{&PanelInstArt, "GradInstArt"};
    ui::Image ImgInstArt{&PanelInstArt, "ImgInstArt"};
    ui::Label LblInstArt{&PanelInstArt, "LblInstArt"};
    ui::ListBox ListeInstArt{&PanelInstArt, "ListeInstArt"};

    ui::Panel PanelKopieren{&PanelMain, "PanelKopieren"};
    TQBGradient GradKopieren{&PanelKopieren, "GradKopieren"};
    ui::Image ImgKopieren{&PanelKopieren, "ImgKopieren"};
    ui::Label LblKopieren1{&PanelKopieren, "LblKopieren1"};
    TQBLabel LblQuellDatei{&PanelKopieren, "LblQuellDatei"};
    ui::Label LblKopieren2{&PanelKopieren, "LblKopieren2"};
    TQBLabel LblZielDatei{&PanelKopieren, "LblZielDatei"};
    ui::Label MsgKopierenErfolg{&PanelKopieren, "MsgKopierenErfolg"};
    ui::Label MsgKopierenFehler{&PanelKopieren, "MsgKopierenFehler"};
    ui::Label MsgKopierenAbbruch{&PanelKopieren, "MsgKopierenAbbruch"};

    ui::Panel PanelBottom{this, "PanelBottom"};
    TQBGradient GradBottom{&PanelBottom, "GradBottom"};
    ui::Button BtnYes{&PanelBottom, "BtnYes"};
    ui::Button BtnOK{&PanelBottom, "BtnOK"};
    ui::Button BtnStarten{&PanelBottom, "BtnStarten"};
    ui::Button BtnWeiter{&PanelBottom, "BtnWeiter"};
    ui::Button BtnNo{&PanelBottom, "BtnNo"};
    ui::Button BtnBeenden{&PanelBottom, "BtnBeenden"};
    ui::Button BtnCancel{&PanelBottom, "BtnCancel"};

    // ------------------------------------------------------------- state of the run
    std::unique_ptr<TIniList> Script;
    std::unique_ptr<TIniList> UninstallLog;
    // Keeps UninstallLog on disk as the run goes, vouched for; begun when the target page is left.
    std::unique_ptr<uninstalllog::Writer> LogWriter;
    // Held from the target page on, so that no second install of the product into the folder runs.
    std::unique_ptr<platform::IMachineLock> InstallLock;
    // Folders the target page created above the target folder, parents first, with backslash.
    std::vector<std::string> CreatedAboveTarget;
    bool ScriptLoaded = false;
    // The system's reason when the script exists but could not be read; empty otherwise.
    std::string ScriptReadError;
    bool FirstPaint = false;
    bool Finished = false;
    bool ConfirmClose = false;
    // Information page settings.
    int InfoMode = 0;
    bool InfoOK = true, InfoJa = false, InfoNein = false, InfoAbbruch = false;
    // Existing-installation check.
    bool UpdateCheck = false;
    int UpdateCase = 0;
    std::string InstalledFolder;
    std::string InstalledVersion;
    // True while a press of the forward button is being handled.
    bool Busy = false;
    // The switches of this run (unattended installs).
    wizard::Switches Options;
    // The registry step failed; the closing page does not show it, the exit code does.
    bool RegistryFailed = false;
    // A file in use is replaced at the next restart; the closing page and the exit code say so.
    bool RestartNeeded = false;
    // The uninstaller could not be placed into the target folder, or not copied into the Windows
    // folder: no removal entry and no uninstall shortcut.
    bool UninstallerMissing = false;
    // The product's installation this run makes, 1 for the first; a further one in another folder
    // has its own removal entry, program group and shortcuts, named with " (n)".
    int InstallationNumber = 1;
    // [ProgInfos] Installationsart, and what the switches and the user's rights make of it.
    wizard::ScopeSetting ScopeKind = wizard::ScopeSetting::AllUsers;
    wizard::ScopeDecision Scope;
    // The choice page is shown (at step 0, before the target page) and not yet left.
    bool ScopeChoice = false;
    // The target the script proposes for the scope; a folder chosen otherwise stays when the
    // scope changes.
    std::string ProposedDir;
    // The target folder was refused for the transcript given with /LOG=: a wrong switch.
    bool WrongSwitch = false;
    // The script would make an installation its uninstaller refuses: refused as a damaged one.
    bool ScriptRefused = false;
    // Why the last file install failed (the system's reason), for its box and the transcript.
    std::string InstallFailure;
    // Told of each file as it is installed (its target), for a progress window of its own.
    std::function<void(const std::string& target)> OnInstallFile;

    // ------------------------------------------------------------- form events
    void FormCreate();
    void FormPaint();
    void FormCloseQuery(bool& CanClose);
    void FormDestroy();

    // ------------------------------------------------------------- step machine and closing
    void BtnWeiterClick();
    void BtnBeendenClick();
    void BtnNoClick();
    void BtnCancelClick();

    // ------------------------------------------------------------- unattended runs
    // Runs from the first page to the closing page without a window, as if the forward button
    // were pressed each time; boxes are answered by the application's unattended rules.
    int RunUnattended();
    // The run's exit code so far (wizard::ExitCode), for either kind of run.
    int ExitCode() const;
    // Why the modules of /MODULES= cannot be chosen (German); empty when they can.
    std::string CheckChosenModules();

    // ------------------------------------------------------------- script and page set-up
    void ParseCommandLine();
    // Loads Script; the reason when it cannot be read or is no script, else empty.
    std::string LoadScript();
    void LoadScriptSettings();
    // Whether the information page comes first, from InfoMode, InfoFile and UpdateCase.
    bool InfoPageWanted() const;
    void ShowInfoFile(const std::string& fileName, bool ok, bool ja, bool nein, bool abbruch);
    // The folder the program files and the uninstaller are taken from.
    std::string SourceDir();

    // ------------------------------------------------------------- earlier installation
    void FindPreviousInstallation();
    // Sets InstallationNumber for the target folder, and the program group's folder with it.
    void NumberInstallation();
    void CheckPreviousVersion(const std::string& folder);
    // The box for UpdateCase 0 to 5 and what its answer does.
    void AskAboutPreviousInstallation();
    std::string PreviousInstallationText() const;

    // ------------------------------------------------------------- scope
    // Takes the scope: the shared flag, the proposed target and the program group's folder.
    void ApplyScope(bool currentUser);
    // For all users without the rights to it: the box; true when the run must end.
    bool RefusedForRights();
    void ShowScopePage();
    void LeaveScopePage();
    void NoteScope() const;

    // ------------------------------------------------------------- target folder page
    void BtnSuchenClick();
    std::string BrowseForFolder(int rootId, const std::string& title);
    bool CreateInstallDir();
    // Why the folder (with backslash) cannot be the target, as the box says it; empty when it can.
    std::string TargetFolderRefusal(const std::string& folder);

    // ------------------------------------------------------------- module page
    bool FillModuleLists();
    void SBRechtsClick();
    void SBLinksClick();
    void SBAlleLinksClick();
    void SBAllesRechtsClick();

    // ------------------------------------------------------------- copy step
    bool CopyFiles();
    int CollectDisketteFiles(std::vector<std::string>& entries);
    bool IsFileSelected(const std::string& module);
    int GetModulePlatform(const std::string& module);

    // ------------------------------------------------------------- single file installer
    // Results: -3 unpacking failed, -2 copying failed, -1 no source, 0 installed new,
    // 1 replaced an existing file, 2 declined at the overwrite question.
    int InstallPlainFile(const std::string& source, const std::string& targetDir,
                         ui::MsgButton& LastAnswer);
    int InstallPackedFile(const std::string& source, const std::string& targetDir,
                          ui::MsgButton& LastAnswer, const std::string& targetName = "");
    ui::MsgButton AskOverwrite(const std::string& target, const std::string& source);
    bool UnpackFile(const std::string& source, const std::string& target);

    // ------------------------------------------------------------- program group and registry
    bool CreateShortcuts();
    bool CreateFolder(const std::string& path);
    bool CreateLink(const std::string& target, const std::string& linkFile,
                    const std::string& description, const std::string& arguments,
                    const std::string& workingDir);
    void RegisterEntries();

    // ------------------------------------------------------------- closing page
    void ShowFinishPage();
    void StartProgram(bool ByButton);
    void BtnStartenClick();

private:
    void BuildLayout();
    void LoadPictures();
    void ConnectEvents();
    // Steps of BtnWeiterClick.
    void LeaveTargetPage();
    // The checks of the target folder before anything is made: the folder rules, the transcript,
    // one install at a time. False (the box shown) when the page must stay.
    bool TargetFolderAccepted();
    // The plan for that folder by the uninstaller's rules for its log; false (the box shown, the
    // wizard closing) when the script must be refused.
    bool PlanAccepted();
    void StartUninstallLog(bool targetExisted);
    // Saves the uninstall log (journal: keep appending the copy step's files); a log that
    // cannot be saved fails the run.
    void SaveUninstallLog(bool journal, bool final);
    void ShowPageOfStep();
    void RunStepWork();
    // An error escaped a step's work: report it and offer the closing page.
    void StepFailed(const std::string& message);
    void ShowScriptFailure();
    // A further installation's shortcut outside its target folder and program group carries its
    // number.
    std::string NumberedLink(const std::string& linkFile) const;
    // The copy step's tail: the uninstaller into the target and the Windows folder.
    bool PlaceUninstaller(ui::MsgButton& lastAnswer);
    // Shared by both install routines: labels, the overwrite question, the result.
    int InstallFile(const std::string& source, const std::string& target, bool packed,
                    ui::MsgButton& lastAnswer);
    // A file in use is replaced at the next restart: noted, and told once with who uses it.
    void ReplacedAtRestart(const std::string& path);
    // The first link on the way from the target folder (itself included) to path; empty when
    // there is none.
    std::string TargetLink(const std::string& path);
    // The box's text for a file that failed (a negative install result), with the reason.
    static std::string InstallErrorText(int result, const std::string& file,
                                        const std::string& reason);
    // The executor of the copy step, told the uninstall log and the target folder as they are now.
    install::Executor& Installer();

    bool finishPageStarted_ = false;
    // The executor and the copy page's answers to it, made at the first file.
    class CopyReporter;
    struct InstallParts;
    struct InstallPartsDeleter {
        void operator()(InstallParts* parts) const;
    };
    std::unique_ptr<InstallParts, InstallPartsDeleter> installParts_;
};
