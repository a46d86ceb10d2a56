// The headless backend: scripted boxes and browsers, recorded calls, no windows.
#include "ui/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "text/AnsiText.h"
#include "ui/Texts.h"

namespace ui::headless {

namespace {

// Keeps a box text on one line of a failure message: a line break becomes the two characters \n,
// and a byte such as 0x1B becomes \x1B.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                // Through unsigned char, as plain char may be signed: a byte like 0xE4 would then
                // be negative and count as a control character.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                    out += hex;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Removes the form from the pending paints when it is destroyed before being painted.
struct HeadlessPeer : Control::Peer {
    HeadlessPeer(std::weak_ptr<std::vector<Form*>> pending, Form* form)
        : pending(std::move(pending)), form(form) {}
    ~HeadlessPeer() override {
        // The list is held weakly, so a form that outlives it finds nothing to lock and leaves it
        // alone.
        if (auto list = pending.lock()) list->erase(std::remove(list->begin(), list->end(), form), list->end());
    }
    std::weak_ptr<std::vector<Form*>> pending;
    Form* form;
};

}  // namespace

std::string HeadlessBackend::Describe(MsgKind kind, const std::string& text, unsigned buttons) {
    static const std::pair<unsigned, const char*> names[] = {
        {mbYes, texts::ButtonYes},       {mbNo, texts::ButtonNo},   {mbOK, texts::ButtonOK},
        {mbCancel, texts::ButtonCancel}, {mbAll, texts::ButtonAll},
    };
    std::string list;
    // The names come in table order, whatever the bits' values: Yes and No give "&Ja|&Nein".
    for (const auto& [bit, name] : names) {
        if (!(buttons & bit)) continue;
        if (!list.empty()) list += "|";
        list += name;
    }
    return std::string(KindTitle(kind)) + " [" + list + "] " + Quoted(text);
}

void HeadlessBackend::ExpectBox(MsgKind kind, std::string text, unsigned buttons, MsgButton answer) {
    boxes_.push_back(BoxCall{kind, std::move(text), buttons, answer});
}

void HeadlessBackend::ExpectBrowse(std::string result) { browses_.push_back(std::move(result)); }

void HeadlessBackend::PostAction(std::function<void()> action) { actions_.push_back(std::move(action)); }

MsgButton HeadlessBackend::ShowMessage(MsgKind kind, const std::string& text, unsigned buttons) {
    BoxCall call{kind, text, buttons, mbOK};
    // Only the front of the queue is compared. A box that doesn't match leaves it there, so the
    // expected box can still come later and take its answer.
    if (!boxes_.empty() && boxes_.front().kind == kind && boxes_.front().text == text &&
        boxes_.front().buttons == buttons) {
        call.answer = boxes_.front().answer;
        boxes_.pop_front();
    } else {
        std::string failure = "unexpected box: " + Describe(kind, text, buttons);
        if (!boxes_.empty()) {
            const BoxCall& next = boxes_.front();
            failure += "\n  next expected: " + Describe(next.kind, next.text, next.buttons);
        }
        // Noted rather than thrown, so the run goes on with a fallback answer.
        failures_.push_back(failure);
        // Answered as the Esc key would; a box without any Esc button gets its first button.
        call.answer = EscapeButton(buttons);
        // Keeps the lowest set bit: for binary 0110, ~buttons + 1 ends in 1010, and the two share
        // 0010.
        if (call.answer == 0) call.answer = MsgButton(buttons & (~buttons + 1));
    }
    shown_.push_back(call);
    if (OnBoxShown) OnBoxShown(call);
    return call.answer;
}

std::string HeadlessBackend::BrowseForFolder(int rootCsidl, const std::string& title,
                                             const std::string& initial) {
    BrowseCall call{rootCsidl, title, initial, ""};
    if (browses_.empty()) {
        // The result stays empty here.
        failures_.push_back(("unexpected folder browser: root " + std::to_string(rootCsidl) +
                                       ", title " + Quoted(title) + ", initial " + Quoted(initial)));
    } else {
        call.result = browses_.front();
        browses_.pop_front();
    }
    browsed_.push_back(call);
    return call.result;
}

void HeadlessBackend::ShowForm(Form& form) {
    ShownForms.push_back(&form);
    if (!DeliverPaints) return;
    // Order matters when a form is shown again: replacing the peer destroys the old one, which
    // removes the form from the list. Added afterwards, the form is in it exactly once.
    form.peer = std::make_unique<HeadlessPeer>(paintPending_, &form);
    paintPending_->push_back(&form);
}

void HeadlessBackend::DeliverPendingPaints() {
    // Taken out first: a paint handler may show a box that lets messages run again.
    std::vector<Form*> forms;
    forms.swap(*paintPending_);
    for (Form* form : forms)
        if (!form->Closed()) Dispatch(form->OnPaint);
}

void HeadlessBackend::Repaint(Form& form) { Dispatch(form.OnPaint); }

// Nothing waits for input: the call returns once the actions run out, even with the form still
// open. Actions left when the form closes stay queued for a later Run.
void HeadlessBackend::Run(Form& form) {
    ++RunCount;
    auto ended = [&] { return form.Closed() || terminated_ || (HasApp() && App().Terminated()); };
    // Before the first action, as a form like ProgressForm works and closes itself in OnPaint.
    DeliverPendingPaints();
    while (!ended() && !actions_.empty()) {
        // Off the queue before it runs, so an action that calls Run again goes on with the next
        // one instead of repeating itself.
        auto action = std::move(actions_.front());
        actions_.pop_front();
        action();
        DeliverPendingPaints();
    }
}

void HeadlessBackend::ProcessMessages() {
    ++ProcessMessagesCount;
    DeliverPendingPaints();
    if (OnProcessMessages) OnProcessMessages();
}

void HeadlessBackend::SetCursor(Cursor cursor) { Cursors.push_back(cursor); }

void HeadlessBackend::SetTitle(const std::string& title) { Titles.push_back(title); }

void HeadlessBackend::Terminate() {
    ++TerminateCount;
    // Run looks at this between actions, so the current one still finishes.
    terminated_ = true;
}

void HeadlessBackend::CloseForm(Form& form) { ClosedForms.push_back(&form); }

}  // namespace ui::headless
