// The uninstaller's run: one question, the removal, one closing message.
#include "uninstall/Run.h"

#include "platform/Platform.h"
#include "text/AnsiText.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/ProgressForm.h"
#include "uninstall/Removal.h"
#include "uninstall/Texts.h"

namespace uninstall {

namespace {

// Whether the progress window names the action: not a file that stays, nor the record behind
// the log.
bool Shown(const Action& action) {
    return action.kind != ActionKind::KeepSharedFile && action.kind != ActionKind::DropLogRecord;
}

// Runs the plan with the progress window shown; the window cannot be closed meanwhile.
Result ExecuteShowingProgress(const Plan& plan) {
    ui::ProgressForm form(texts::AppTitle, texts::Removing);
    Result result;
    bool completed = false;
    form.Run([&] {
        result = Execute(plan, [&](const Action& action) {
            if (Shown(action)) form.ShowDetail(action.path);
        });
        completed = true;
    });
    // A removal broken off (its error shown already) cannot say what it took: every entry it
    // would have shown may be left.
    if (!completed) {
        result.outcomes.clear();
        for (const Action& action : plan.actions)
            result.outcomes.push_back(Shown(action) ? Outcome::Failed : Outcome::Kept);
    }
    return result;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, std::string& logPath, bool& silent) {
    logPath.clear();
    silent = false;
    for (std::string arg : args) {
        // A caller that hands the removal entry's line over as it stands keeps its quotes.
        if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"')
            arg = arg.substr(1, arg.size() - 2);
        if (AnsiUpperCase(arg) == "/SILENT") {
            silent = true;
        } else if (!arg.empty() && arg[0] == '/') {
            return false;
        } else if (!arg.empty()) {
            logPath += (logPath.empty() ? "" : " ") + arg;
        }
    }
    return !logPath.empty();
}

int Run(const std::vector<std::string>& args) {
    std::string logPath;
    bool silent = false;
    if (!ParseCommandLine(args, logPath, silent)) {
        if (!silent) ui::MessageDlg(texts::Usage, ui::MsgKind::Error, ui::mbOK);
        return ExitBadCommandLine;
    }
    const Plan plan = PlanFromFile(logPath, MachineFolders());
    if (!plan.ok) {
        if (!silent) ui::MessageDlg(plan.error, ui::MsgKind::Error, ui::mbOK);
        return ExitLogRefused;
    }
    if (!silent && ui::MessageDlg(texts::ConfirmStart + plan.product + texts::ConfirmEnd,
                                  ui::MsgKind::Confirmation, ui::mbYes | ui::mbNo) != ui::mbYes)
        return ExitCancelled;

    Result result;
    if (silent) {
        result = Execute(plan);
    } else {
        ui::App().SetCursor(ui::Cursor::HourGlass);
        result = ExecuteShowingProgress(plan);
        ui::App().SetCursor(ui::Cursor::Default);
    }

    std::string left, atRestart, shared, underLink, notVouched;
    for (size_t i = 0; i < result.outcomes.size(); ++i) {
        const Action& action = plan.actions[i];
        const bool keptShared =
            action.kind == ActionKind::KeepSharedFile && result.outcomes[i] == Outcome::Kept;
        std::string* list = nullptr;
        switch (result.outcomes[i]) {
        case Outcome::Failed: list = &left; break;
        case Outcome::AtRestart: list = &atRestart; break;
        case Outcome::UnderLink: list = &underLink; break;
        case Outcome::NotVouched: list = &notVouched; break;
        default: list = keptShared ? &shared : nullptr; break;
        }
        if (list) *list += (list->empty() ? "" : "\r\n") + action.path;
    }
    const bool clean = left.empty() && atRestart.empty() && underLink.empty() && notVouched.empty();
    if (!silent) {
        std::string text = texts::DoneStart + plan.product + texts::DoneEnd;
        if (!atRestart.empty()) text += texts::AtRestart + atRestart;
        if (!shared.empty()) text += texts::SharedKept + shared;
        if (!underLink.empty()) text += texts::UnderLinkLeft + underLink;
        if (!notVouched.empty()) text += texts::NotVouchedLeft + notVouched;
        if (!left.empty()) text += texts::SomeLeft + left;
        ui::MessageDlg(text, clean ? ui::MsgKind::Information : ui::MsgKind::Warning, ui::mbOK);
    }
    return clean ? ExitRemoved : ExitRemovedSomeLeft;
}

}  // namespace uninstall
