// A backend without windows for tests: message boxes and folder browsers answered from a script,
// everything else recorded for assertions.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"

namespace ui::headless {

struct BoxCall {
    MsgKind kind = MsgKind::Information;
    std::string text;
    unsigned buttons = 0;
    MsgButton answer = mbOK;
};

struct BrowseCall {
    int rootCsidl = 0;
    std::string title, initial, result;
};

class HeadlessBackend : public Backend {
public:
    // The next box must be exactly this one (kind, text byte for byte, buttons); it is answered
    // with answer. A box that is not expected, or differs from the next expected one, is a
    // failure: it is answered as Esc would answer it and the expected box stays in the queue.
    void ExpectBox(MsgKind kind, std::string text, unsigned buttons, MsgButton answer);
    // The next folder browser returns result; an unexpected one is a failure and returns "".
    void ExpectBrowse(std::string result);

    // Every failure, readable: kind, buttons and the full text with CR and LF made visible,
    // converted to UTF-8 for the test output.
    const std::vector<std::string>& Failures() const { return failures_; }
    // Expected boxes and browsers that never came.
    std::vector<BoxCall> PendingBoxes() const { return {boxes_.begin(), boxes_.end()}; }
    std::vector<std::string> PendingBrowses() const { return {browses_.begin(), browses_.end()}; }
    // Every box shown, expected or not, with the answer given.
    const std::vector<BoxCall>& Shown() const { return shown_; }
    const std::vector<BrowseCall>& Browsed() const { return browsed_; }

    // A user action (a click, a key) that Run delivers; Run delivers them one by one, in order,
    // until the form closes, the application terminates or none is left.
    void PostAction(std::function<void()> action);
    // A paint message for the form now: its OnPaint through Dispatch.
    void Repaint(Form& form);

    void RegisterCursor(int number, int resourceId) override { ScreenCursors[number] = resourceId; }
    // The built-in pictures, read from the source tree's resources folder.
    bool LoadPicture(int resourceId, Bitmap& bitmap) override;

    // A box as one line: Warnung [&Ja|&Nein] "text\r\n".
    static std::string Describe(MsgKind kind, const std::string& text, unsigned buttons);

    // What happened.
    int ProcessMessagesCount = 0;
    int RunCount = 0;
    int TerminateCount = 0;
    std::vector<Cursor> Cursors;      // every cursor set, in order
    std::map<int, int> ScreenCursors;  // registered screen cursors: number to resource id
    std::vector<std::string> Titles;  // every title set, in order
    std::vector<Form*> ShownForms;
    std::vector<Form*> ClosedForms;
    // Called on every ProcessMessages: lets a test act while a handler lets messages run.
    std::function<void()> OnProcessMessages;
    // Called while a box is open (a modal box lets messages run too), after it was checked
    // against the script and before it returns its answer.
    std::function<void(const BoxCall&)> OnBoxShown;
    // A shown form gets its first paint (OnPaint through Dispatch) at the next Run or
    // ProcessMessages, as a window would; false leaves painting to the test.
    bool DeliverPaints = true;

    void ShowForm(Form& form) override;
    void Run(Form& form) override;
    void ProcessMessages() override;
    void SetCursor(Cursor cursor) override;
    void SetTitle(const std::string& title) override;
    MsgButton ShowMessage(MsgKind kind, const std::string& text, unsigned buttons) override;
    std::string BrowseForFolder(int rootCsidl, const std::string& title,
                                const std::string& initial) override;
    void Terminate() override;
    void CloseForm(Form& form) override;

private:
    void DeliverPendingPaints();

    std::deque<BoxCall> boxes_;
    std::deque<std::string> browses_;
    std::deque<std::function<void()>> actions_;
    std::vector<BoxCall> shown_;
    std::vector<BrowseCall> browsed_;
    std::vector<std::string> failures_;
    // Shared with the peers of shown forms, so a form destroyed before its paint drops out.
    std::shared_ptr<std::vector<Form*>> paintPending_ = std::make_shared<std::vector<Form*>>();
    bool terminated_ = false;
};

}  // namespace ui::headless
