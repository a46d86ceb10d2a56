// Unattended runs: the step machine driven without a window, and the exit code of every run.
#include <memory>
#include <vector>

#include "funcs/SetFunc.h"
#include "funcs/UninstallLog.h"
#include "medium/BundleMachine.h"
#include "ui/ProgressForm.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "text/AnsiText.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"
#include "text/TextLines.h"

std::string TSetMainForm::CheckChosenModules() {
    if (!Options.hasModules) return std::string();
    if (!WithModuleSelection) return wizard::texts::SwitchNoModules;
    // The names the module page offers: the items of both lists.
    FillModuleLists();
    for (const std::string& wanted : Options.modules) {
        bool known = false;
        for (ui::ListBox* list : {&ListeInstall, &ListeNotInstall})
            for (int i = 0; i < list->Count() && !known; ++i)
                known = AnsiUpperCase(list->Item(i)) == AnsiUpperCase(wanted);
        if (!known) return wizard::texts::SwitchUnknownModule + wanted;
    }
    return std::string();
}

int TSetMainForm::RunUnattended() {
    // The first paint's work: the script check, the earlier installation, the information page.
    FormPaint();
    if (!ScriptLoaded || Closed() || ui::App().Terminated()) return ExitCode();
    while (WizardStep < 4 && !Closed() && !ui::App().Terminated()) {
        const int before = WizardStep;
        BtnWeiterClick();
        // Still on the same page (the target folder could not be made): nobody can choose another.
        if (WizardStep == before) break;
    }
    return ExitCode();
}

int TSetMainForm::ExitCode() const {
    if (!ScriptLoaded || ScriptRefused) return wizard::ExitNoScript;
    if (Scope.noRights) return wizard::ExitNoRights;
    if (!finishPageStarted_ && WrongSwitch) return wizard::ExitWrongSwitch;
    if (!finishPageStarted_ || ui::App().CancelAnswered()) return wizard::ExitCancelled;
    if (!InstallOK || RegistryFailed) return wizard::ExitInstalledWithFailures;
    return RestartNeeded ? wizard::ExitRestartNeeded : wizard::ExitInstalled;
}

namespace wizard {

namespace {

// The run from the switches to its exit code, with the transcript (when asked for) open.
int RunWithSwitches(ui::Application& app, const std::vector<std::string>& args,
                    const Switches& switches,
                    text::FunctionRef<void(const std::string&)> console) {
    namespace t = texts;
    // Unattended, the box is only noted; with a window, the user sees it.
    auto refuse = [&](const std::string& text) {
        console(text);
        ui::MessageDlg(text, ui::MsgKind::Error, ui::mbOK);
        return ExitWrongSwitch;
    };
    // The transcript would take the uninstall log's place, and nothing could remove the
    // product: checked before the file is opened, which empties it.
    if (!switches.logFile.empty() && uninstalllog::IsUninstallLog(switches.logFile))
        return refuse(t::SwitchLogIsUninstallLog + switches.logFile);
    if (!switches.logFile.empty()) {
        try {
            platform::OpenTranscript(switches.logFile);
        } catch (const platform::PlatformError& error) {
            return refuse(t::SwitchLogFailed + switches.logFile + " (" + error.what() + ")");
        }
    }
    std::string line = t::NoteSwitches;
    for (const std::string& arg : args) line += " " + arg;
    platform::Note(line);

    if (!switches.error.empty()) return refuse(switches.error);
    if (switches.help) {
        console(HelpText());
        ui::MessageDlg(HelpText(), ui::MsgKind::Information, ui::mbOK);
        return ExitInstalled;
    }
    // A bundle: the archive behind the program is the medium, read in place and checked whole
    // before anything is made.
    std::unique_ptr<medium::BundleMachine> bundleMachine;
    std::unique_ptr<platform::ScopedMachine> bundleScope;
    {
        platform::Machine& real = platform::Current();
        const std::string exe = real.System().ExecutablePath();
        medium::BundleState state = medium::BundleState::None;
        std::string why;
        std::unique_ptr<medium::Bundle> bundle =
            exe.empty() ? nullptr : medium::Bundle::Open(real.Files(), exe, state, why);
        if (state == medium::BundleState::Damaged) {
            platform::Note(t::NoteBundleDamaged + exe + " (" + why + ")");
            const std::string text = t::BundleDamagedStart + exe + t::BundleDamagedEnd;
            console(text);
            ui::MessageDlg(text, ui::MsgKind::Error, ui::mbOK);
            return ExitNoScript;
        }
        if (bundle) {
            platform::Note(t::NoteBundle + exe + " (" + text::DecimalText(static_cast<long long>(
                                                              bundle->Entries().size())) +
                           t::NoteBundleChecked);
            bundleMachine = std::make_unique<medium::BundleMachine>(real, std::move(bundle));
            bundleScope = std::make_unique<platform::ScopedMachine>(*bundleMachine);
        }
    }
    // A failure while the form is created shows in the error box and ends the program.
    std::unique_ptr<TSetMainForm> form;
    ui::Dispatch([&] { form = std::make_unique<TSetMainForm>(); });
    if (!form) return ExitNoScript;
    if (form->ScriptLoaded) {
        // The script fixes the scope: a switch that asks for one is wrong.
        if (form->Scope.wrongSwitch)
            return refuse(t::SwitchScopeFixed +
                          std::string(switches.allUsers ? "/ALLUSERS" : "/CURRENTUSER"));
        const std::string modulesError = form->CheckChosenModules();
        if (!modulesError.empty()) return refuse(modulesError);
        // A folder given on the command line is checked before anything is made.
        if (switches.hasDir) {
            const std::string refusal = form->TargetFolderRefusal(AddBackslash(switches.dir));
            if (!refusal.empty()) return refuse(refusal);
        }
    }
    if (switches.silent && switches.progress) {
        // Nothing is asked, but a small window shows which file is being copied.
        ui::ProgressForm window(form->Caption, t::LblKopieren1);
        form->OnInstallFile = [&](const std::string& target) { window.ShowDetail(target); };
        window.Run([&] { ui::Dispatch([&] { form->RunUnattended(); }); });
        form->OnInstallFile = nullptr;
    } else if (switches.silent)
        ui::Dispatch([&] { form->RunUnattended(); });
    else
        app.Run(*form);
    return form->ExitCode();
}

}  // namespace

int RunSetup(ui::Application& app, text::FunctionRef<void(const std::string&)> console) {
    const std::vector<std::string> args = platform::Current().System().CommandLineArgs();
    const Switches switches = ParseSwitches(args);
    app.SetUnattended(switches.silent);
    const int code = RunWithSwitches(app, args, switches, console);
    platform::Note(texts::NoteOutcome + text::DecimalText(code) + " " + texts::NoteOutcomes[code]);
    platform::CloseTranscript();
    return code;
}

}  // namespace wizard
