// The form's side of the executor: it shows each file on the copy page, asks the overwrite
// question and shows the boxes, and hands the work to install::Executor.
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"
#include "funcs/Unpack.h"
#include "install/Executor.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

namespace {

// The file's time as the overwrite question shows it: to the two seconds of a DOS time stamp.
std::string TimeStampText(const std::string& path) {
    // The two calls from AskOverwrite pass full paths. If the time cannot be read the text is
    // empty, so the question still appears, with nothing after its date wording.
    platform::Machine& machine = platform::Current();
    platform::LocalTime time;
    if (!machine.Files().LastWriteTime(path, time)) return std::string();
    // Clearing the lowest bit rounds down to an even second: 37 becomes 36, 36 stays.
    time.second &= ~1;
    return machine.System().DateTimeText(time);
}

// A button without a case of its own counts as Ok, as mbOK does. ButtonOf is the inverse for the
// five answers, so InstallFile can convert an answer forth and back.
install::Answer AnswerOf(ui::MsgButton button) {
    switch (button) {
    case ui::mbYes: return install::Answer::Yes;
    case ui::mbNo: return install::Answer::No;
    case ui::mbCancel: return install::Answer::Cancel;
    case ui::mbAll: return install::Answer::All;
    default: return install::Answer::Ok;
    }
}

ui::MsgButton ButtonOf(install::Answer answer) {
    switch (answer) {
    case install::Answer::Yes: return ui::mbYes;
    case install::Answer::No: return ui::mbNo;
    case install::Answer::Cancel: return ui::mbCancel;
    case install::Answer::All: return ui::mbAll;
    default: return ui::mbOK;
    }
}

}  // namespace

// The result code picks the sentence; a code other than SourceMissing and CopyFailed gets the
// unpacking text. An empty reason leaves the sentence without its second part. CopyReporter calls
// this without a form object, so it has to stay static and takes the reason as a parameter instead
// of reading InstallFailure.
std::string TSetMainForm::InstallErrorText(int result, const std::string& file,
                                           const std::string& reason) {
    namespace texts = wizard::texts;
    std::string text;
    switch (result) {
    case install::SourceMissing: text = texts::FileStart + file + texts::NotFoundEnd; break;
    case install::CopyFailed: text = texts::FileStart + file + texts::NotCopiedEnd; break;
    default: text = texts::UnpackFailedStart + file + texts::UnpackFailedEnd; break;
    }
    return reason.empty() ? text : text + texts::ReasonStart + reason;
}

// The copy page and the boxes answer for the executor.
class TSetMainForm::CopyReporter : public install::Reporter {
public:
    explicit CopyReporter(TSetMainForm& form) : form_(form) {}

    // The captions are set before messages are processed, so that the page can repaint with the
    // new paths while the copying keeps the thread busy. OnInstallFile is optional and gets the
    // target path only.
    void Installing(const std::string& source, const std::string& target) override {
        form_.LblQuellDatei.Caption = source;
        form_.LblZielDatei.Caption = target;
        if (form_.OnInstallFile) form_.OnInstallFile(target);
        ui::App().ProcessMessagesNowAndThen();
    }
    // Target comes first, then source. Both are strings, so a swapped pair would still compile and
    // the question would name the wrong file as the existing one.
    install::Answer AskOverwrite(const std::string& target, const std::string& source) override {
        return AnswerOf(form_.AskOverwrite(target, source));
    }
    void ReplacedAtRestart(const std::string& path) override { form_.ReplacedAtRestart(path); }
    install::Answer AskForMedium(const std::string& file) override {
        namespace texts = wizard::texts;
        // Nobody can insert a disk in an unattended run.
        return AnswerOf(ui::MessageDlg(texts::MediaStart + file + texts::MediaEnd,
                                       ui::MsgKind::Error, ui::mbOK | ui::mbCancel, ui::mbCancel));
    }
    install::Answer FileFailed(int result, const std::string& file, const std::string& reason,
                               bool notInBundle) override {
        // Unattended, a file the bundle lacks ends the run as a missing medium does.
        return AnswerOf(ui::MessageDlg(InstallErrorText(result, file, reason), ui::MsgKind::Error,
                                       ui::mbOK | ui::mbCancel,
                                       notInBundle ? ui::mbCancel : ui::MsgButton(0)));
    }

    // Nothing goes back to the executor: the box has only an OK button, unlike FileFailed, whose
    // Cancel is passed on as an answer.
    void GroupFailed(const std::string& folder) override {
        ui::MessageDlg(wizard::texts::GroupFailedStart + folder + wizard::texts::FailedEnd,
                       ui::MsgKind::Error, ui::mbOK);
    }
    void ShortcutFailed(const std::string& linkPath) override {
        ui::MessageDlg(wizard::texts::ShortcutFailedStart + linkPath + wizard::texts::FailedEnd,
                       ui::MsgKind::Error, ui::mbOK);
    }

private:
    TSetMainForm& form_;
};

// The order of the members matters. They are built as declared, and the executor is constructed
// from the reporter, so the reporter has to exist first; it is also destroyed last.
struct TSetMainForm::InstallParts {
    explicit InstallParts(TSetMainForm& form) : reporter(form), executor(reporter) {}
    CopyReporter reporter;
    install::Executor executor;
};

// The delete stands here because InstallParts is a complete type only in this file. Where it is
// merely declared, a delete could not run the destructors.
void TSetMainForm::InstallPartsDeleter::operator()(InstallParts* parts) const { delete parts; }

// The parts are made on first use and then kept, so state held in the executor lasts from one call
// to the next. Log and target folder are set again on each call, because LogWriter and the text of
// EditInstallDir can change in between. Without a LogWriter the executor gets a null pointer.
install::Executor& TSetMainForm::Installer() {
    if (!installParts_) installParts_.reset(new InstallParts(*this));
    install::Executor& executor = installParts_->executor;
    executor.SetLog(LogWriter.get());
    executor.SetInstallDir(EditInstallDir.Text);
    return executor;
}

// The folder and the name are simply joined, so targetDir must end with a backslash;
// PlaceUninstaller ensures that with AddBackslash.
int TSetMainForm::InstallPlainFile(const std::string& source, const std::string& targetDir,
                                   ui::MsgButton& LastAnswer) {
    return InstallFile(source, targetDir + paths::ExtractFileName(source), false, LastAnswer);
}

int TSetMainForm::InstallPackedFile(const std::string& source, const std::string& targetDir,
                                    ui::MsgButton& LastAnswer, const std::string& targetName) {
    // A given name is used unchanged. PlaceUninstaller passes the one it has already announced to
    // the log, so that log and disk agree; only an empty name is derived from the source.
    const std::string name =
        targetName.empty() ? StripChar('_', paths::ExtractFileName(source)) : targetName;
    return InstallFile(source, targetDir + name, true, LastAnswer);
}

int TSetMainForm::InstallFile(const std::string& source, const std::string& target, bool packed,
                              ui::MsgButton& lastAnswer) {
    install::Executor& installer = Installer();
    // lastAnswer goes in and comes out, so a choice can hold for later files. If it enters as mbOK
    // and the executor returns All, the caller gets mbAll back.
    install::Answer answer = AnswerOf(lastAnswer);
    const int result = installer.InstallFile(source, target, packed, answer);
    // An answer the executor did not change stays as it was (a box's OK is no overwrite answer).
    if (answer != AnswerOf(lastAnswer)) lastAnswer = ButtonOf(answer);
    // Taken over right after the call, before the next file can replace it. PlaceUninstaller reads
    // it for the log and for its error box.
    InstallFailure = installer.Failure();
    return result;
}

void TSetMainForm::ReplacedAtRestart(const std::string& path) {
    namespace texts = wizard::texts;
    // The programs are joined with commas: two of them give "a.exe, b.exe". With none found, the
    // note has no brackets and the box uses its shorter ending.
    std::string users;
    for (const std::string& program : platform::Current().System().ProgramsUsing(path))
        users += (users.empty() ? "" : ", ") + program;
    platform::Note(texts::NoteRestart + path + (users.empty() ? "" : " (" + users + ")"));
    // Once is enough: the closing page says it again.
    if (!RestartNeeded)
        ui::MessageDlg(texts::InUseStart + path +
                           (users.empty() ? texts::InUseEnd : texts::InUseBy + users + texts::InUseByEnd),
                       ui::MsgKind::Information, ui::mbOK);
    // Set only after the test above, otherwise the first box would never appear. ShowFinishPage
    // reads it to add the restart sentence.
    RestartNeeded = true;
}

// Going through Installer() first hands the executor the current target folder.
std::string TSetMainForm::TargetLink(const std::string& path) { return Installer().TargetLink(path); }

ui::MsgButton TSetMainForm::AskOverwrite(const std::string& target, const std::string& source) {
    namespace texts = wizard::texts;
    // One trailing underscore is dropped for display only, so "tool.exe_" is shown as "tool.exe".
    // The time below is still read from the real source path.
    std::string shownSource = source;
    if (!shownSource.empty() && shownSource.back() == '_') shownSource.pop_back();
    const std::string text = std::string(texts::OverwriteStart) + target + texts::OverwriteFrom +
                             TimeStampText(target) + texts::OverwriteLineEnd +
                             texts::OverwriteWith + shownSource + texts::OverwriteFrom +
                             TimeStampText(source) + texts::OverwriteLineEnd + texts::OverwriteEnd;
    return ui::MessageDlg(text, ui::MsgKind::Confirmation,
                          ui::mbYes | ui::mbNo | ui::mbCancel | ui::mbAll);
}

// Unpacks directly, past the executor: no overwrite question is asked and InstallFailure is not
// touched. A status other than Ok becomes false, and the caller cannot tell which it was.
bool TSetMainForm::UnpackFile(const std::string& source, const std::string& target) {
    return UnpackZlibFile(source, target) == UnpackStatus::Ok;
}
