// The wizard form's life: creation, the closing rules and destruction.
#include "wizard/SetMainForm.h"

#include "text/AnsiText.h"
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "script/IniText.h"
#include "script/ScriptLimits.h"
#include "wizard/Texts.h"

TSetMainForm::TSetMainForm() : ui::Form("SetMainForm") {
    BuildLayout();
    ConnectEvents();
    FormCreate();
}

TSetMainForm::~TSetMainForm() { FormDestroy(); }

namespace {

// The form's events without an argument are all this one kind of callable, so their
// std::function needs one manager for all of them, where a lambda each brought its own.
struct FormEvent {
    TSetMainForm* form;
    void (*handler)(TSetMainForm&);
    void operator()() const { handler(*form); }
};

}  // namespace

void TSetMainForm::ConnectEvents() {
    using F = TSetMainForm;
    OnPaint = FormEvent{this, [](F& f) { f.FormPaint(); }};
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    BtnYes.OnClick = FormEvent{this, [](F& f) { f.BtnWeiterClick(); }};
    BtnOK.OnClick = BtnYes.OnClick;
    BtnWeiter.OnClick = BtnYes.OnClick;
    BtnStarten.OnClick = FormEvent{this, [](F& f) { f.BtnStartenClick(); }};
    BtnNo.OnClick = FormEvent{this, [](F& f) { f.BtnNoClick(); }};
    BtnBeenden.OnClick = FormEvent{this, [](F& f) { f.BtnBeendenClick(); }};
    BtnCancel.OnClick = FormEvent{this, [](F& f) { f.BtnCancelClick(); }};
    BtnSuchen.OnClick = FormEvent{this, [](F& f) { f.BtnSuchenClick(); }};
    SBRechts.OnClick = FormEvent{this, [](F& f) { f.SBRechtsClick(); }};
    SBLinks.OnClick = FormEvent{this, [](F& f) { f.SBLinksClick(); }};
    SBAlleLinks.OnClick = FormEvent{this, [](F& f) { f.SBAlleLinksClick(); }};
    SBAllesRechts.OnClick = FormEvent{this, [](F& f) { f.SBAllesRechtsClick(); }};
}

void TSetMainForm::FormCreate() {
    platform::Machine& machine = platform::Current();
    const std::string exePath = machine.System().ExecutablePath();
    ExeDir = AddBackslash(paths::ExtractFilePath(exePath));

    Script = std::make_unique<TIniList>();
    Script->FileName = paths::ChangeFileExt(exePath, ".ini");
    ScriptLoaded = false;
    ScriptReadError.clear();
    if (machine.Files().FileExists(Script->FileName)) {
        // A script that cannot be read is reported over the visible form, like a missing one.
        ScriptReadError = LoadScript();
        if (!ScriptReadError.empty()) {
            Script = std::make_unique<TIniList>();
            Script->FileName = paths::ChangeFileExt(exePath, ".ini");
        }
        ScriptLoaded = ScriptReadError.empty();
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

std::string TSetMainForm::LoadScript() {
    platform::IFiles& files = platform::Current().Files();
    try {
        if (files.Open(Script->FileName, platform::OpenMode::Read)->Size() > MaxScriptBytes)
            return wizard::texts::ScriptTooLarge;
        std::string data = platform::ReadWholeFile(files, Script->FileName);
        // Counted as the document will hold them: after a byte-order mark's conversion.
        MarkedTextToUtf8(data);
        if (ini::CountLines(data.data(), data.size()) > MaxScriptLines)
            return wizard::texts::ScriptTooManyLines;
        Script->SetText(data);
    } catch (const platform::PlatformError& error) {
        return error.what();
    }
    // Nothing of an empty or binary file would be read; it must not install an empty product.
    std::vector<std::string> sections;
    Script->ReadSections(&sections);
    return sections.empty() ? wizard::texts::ScriptNoSection : std::string();
}

void TSetMainForm::FormDestroy() {
    Script.reset();
    UninstallLog.reset();
    // The folders held for the run are let go with it.
    if (platform::HasCurrent()) platform::Current().Files().ReleaseGuards();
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
