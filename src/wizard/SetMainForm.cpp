// The wizard form's life: creation, the closing rules and destruction.
#include "wizard/SetMainForm.h"

#include "funcs/AnsiText.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "wizard/Texts.h"

namespace {

// The path with its extension (the text after the last dot of the file name) replaced.
std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const size_t slash = path.find_last_of("\\:");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\:");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

TSetMainForm::TSetMainForm() : ui::Form("SetMainForm") {
    BuildLayout();
    ConnectEvents();
    FormCreate();
}

TSetMainForm::~TSetMainForm() { FormDestroy(); }

void TSetMainForm::ConnectEvents() {
    OnPaint = [this] { FormPaint(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    BtnYes.OnClick = [this] { BtnWeiterClick(); };
    BtnOK.OnClick = [this] { BtnWeiterClick(); };
    BtnWeiter.OnClick = [this] { BtnWeiterClick(); };
    BtnStarten.OnClick = [this] { BtnStartenClick(); };
    BtnNo.OnClick = [this] { BtnNoClick(); };
    BtnBeenden.OnClick = [this] { BtnBeendenClick(); };
    BtnCancel.OnClick = [this] { BtnCancelClick(); };
    BtnSuchen.OnClick = [this] { BtnSuchenClick(); };
    SBRechts.OnClick = [this] { SBRechtsClick(); };
    SBLinks.OnClick = [this] { SBLinksClick(); };
    SBAlleLinks.OnClick = [this] { SBAlleLinksClick(); };
    SBAllesRechts.OnClick = [this] { SBAllesRechtsClick(); };
}

void TSetMainForm::FormCreate() {
    platform::Machine& machine = platform::Current();
    const std::string exePath = machine.System().ExecutablePath();
    ExeDir = AddBackslash(FolderOf(exePath));

    Script = std::make_unique<TIniList>();
    Script->FileName = ChangeFileExt(exePath, ".ini");
    ScriptLoaded = false;
    ScriptReadError.clear();
    if (machine.Files().FileExists(Script->FileName)) {
        // A script that cannot be read is reported over the visible form, like a missing one.
        try {
            ScriptLoaded = Script->Load();
        } catch (const platform::PlatformError& error) {
            Script = std::make_unique<TIniList>();
            Script->FileName = ChangeFileExt(exePath, ".ini");
            ScriptReadError = error.what();
        }
    }

    UninstallLog = std::make_unique<TIniList>();

    const std::vector<std::string> args = machine.System().CommandLineArgs();
    TestMode = !args.empty() && AnsiUpperCase(args[0]) == "/TEST";

    ParseCommandLine();
    LoadScriptSettings();

    Finished = false;
    FirstPaint = true;
    ConfirmClose = true;
}

void TSetMainForm::FormDestroy() {
    Script.reset();
    UninstallLog.reset();
}

void TSetMainForm::FormCloseQuery(bool& CanClose) {
    if (Finished || !ConfirmClose) {
        CanClose = true;
        return;
    }
    CanClose = ui::MessageDlg(wizard::texts::CloseQuestion, ui::MsgKind::Confirmation,
                              ui::mbYes | ui::mbNo) == ui::mbYes;
}

void TSetMainForm::BtnBeendenClick() {
    Finished = true;
    Close();
}

void TSetMainForm::BtnNoClick() {
    ConfirmClose = false;
    Close();
}

void TSetMainForm::BtnCancelClick() { Close(); }
