// The uninstaller's run: one question, the removal, one closing message.
#include "uninstall/Run.h"

#include "text/AnsiText.h"
#include "ui/Application.h"
#include "uninstall/Removal.h"
#include "uninstall/Texts.h"

namespace uninstall {

bool ParseCommandLine(const std::vector<std::string>& args, std::string& logPath, bool& silent) {
    logPath.clear();
    silent = false;
    for (std::string arg : args) {
        // A caller that hands the removal entry's line over as it stands keeps its quotes.
        if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') arg = arg.substr(1, arg.size() - 2);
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

    if (!silent) ui::App().SetCursor(ui::Cursor::HourGlass);
    const Result result = Execute(plan);
    if (!silent) ui::App().SetCursor(ui::Cursor::Default);

    std::string left, atRestart;
    for (size_t i = 0; i < result.outcomes.size(); ++i) {
        std::string* list = result.outcomes[i] == Outcome::Failed      ? &left
                            : result.outcomes[i] == Outcome::AtRestart ? &atRestart
                                                                        : nullptr;
        if (list) *list += (list->empty() ? "" : "\r\n") + plan.actions[i].path;
    }
    if (!silent) {
        std::string text = texts::DoneStart + plan.product + texts::DoneEnd;
        if (!atRestart.empty()) text += texts::AtRestart + atRestart;
        if (!left.empty()) text += texts::SomeLeft + left;
        const bool clean = left.empty() && atRestart.empty();
        ui::MessageDlg(text, clean ? ui::MsgKind::Information : ui::MsgKind::Warning, ui::mbOK);
    }
    return left.empty() && atRestart.empty() ? ExitRemoved : ExitRemovedSomeLeft;
}

}  // namespace uninstall
