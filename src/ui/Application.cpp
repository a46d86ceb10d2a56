// The application object over its backend, the message dialog and the keys of a box.
#include "ui/Application.h"

#include "platform/PlatformError.h"
#include "platform/Transcript.h"
#include "ui/Texts.h"

namespace ui {

namespace {
// The innermost living Application, or null. It is not owned here.
Application* current = nullptr;
}

// previous_ takes the old pointer before the body replaces it, so applications nest like a stack.
Application::Application(Backend& backend) : backend_(backend), previous_(current) {
    current = this;
}

// Nested applications must go in the reverse order of their making, or current would be set to the
// wrong one.
Application::~Application() { current = previous_; }

void Application::SetTitle(const std::string& title) {
    title_ = title;
    backend_.SetTitle(title);
}

void Application::ProcessMessages() { backend_.ProcessMessages(); }

// The flag is set before the backend is told, so code the backend calls from there already sees
// Terminated().
void Application::Terminate() {
    terminated_ = true;
    backend_.Terminate();
}

void RegisterScreenCursor(int number, int resourceId) {
    if (HasApp()) App().GetBackend().RegisterCursor(number, resourceId);
}

bool LoadResourcePicture(int id, Bitmap& bitmap) {
    return HasApp() && App().GetBackend().LoadPicture(id, bitmap);
}

void Application::SetCursor(Cursor cursor) {
    cursor_ = cursor;
    backend_.SetCursor(cursor);
}

void Application::Run(Form& form) {
    // Told to end before the loop started (a failed start): the form is not shown at all.
    if (terminated_ || form.Closed()) return;
    backend_.ShowForm(form);
    // Asked again, because the form may have been closed or the application ended while it was
    // being shown; the loop is then not entered.
    if (terminated_ || form.Closed()) return;
    backend_.Run(form);
}

Application& App() {
    // Code that may run without an application asks HasApp() first, as LoadResourcePicture does;
    // MessageDlg does not and lets this error through.
    if (!current) throw platform::Error("no application installed");
    return *current;
}

bool HasApp() { return current != nullptr; }

namespace {

// Takes a mask, so it serves both the buttons of a box and the single answer. The table's order
// sets the order of the names.
std::string ButtonNames(unsigned buttons) {
    static const struct {
        MsgButton button;
        const char* name;
    } names[] = {{mbYes, texts::ButtonYes}, {mbNo, texts::ButtonNo},     {mbOK, texts::ButtonOK},
                 {mbCancel, texts::ButtonCancel}, {mbAll, texts::ButtonAll}};
    std::string list;
    for (const auto& entry : names) {
        if (!(buttons & entry.button)) continue;
        if (!list.empty()) list += "/";
        // The names carry "&" for the access letter; the transcript gets them without it.
        for (const char* c = entry.name; *c; ++c)
            if (*c != '&') list += *c;
    }
    // "-" stands for a mask without a known button, such as an answer of 0.
    return list.empty() ? std::string("-") : list;
}

}  // namespace

MsgButton MessageDlg(const std::string& text, MsgKind kind, unsigned buttons,
                     MsgButton unattended) {
    Application& app = App();
    MsgButton answer;
    const char* why;
    if (app.Unattended()) {
        // The caller's answer goes first, then Enter's, then Esc's. A box with only mbNo has no
        // Enter button and is answered mbNo; one with only mbAll ends with 0.
        answer = unattended ? unattended : EnterButton(buttons);
        if (!answer) answer = EscapeButton(buttons);
        why = unattended ? texts::NoteByRule : texts::NoteByDefault;
    } else {
        answer = app.GetBackend().ShowMessage(kind, text, buttons);
        why = texts::NoteByUser;
    }
    // Noted for shown and unattended boxes alike, so CancelAnswered() covers both.
    app.NoteAnswer(answer);
    // Appended in place: a chain of + would make a temporary of each step.
    std::string line = texts::NoteBox;
    line.append(KindTitle(kind)).append(" [").append(ButtonNames(buttons)).append("] \"").append(text);
    line.append("\" -> ").append(ButtonNames(answer)).append(" (").append(why).append(")");
    platform::Note(line);
    return answer;
}

// mbOK wins over mbYes whatever else the box has; 0 sends an unattended MessageDlg on to
// EscapeButton.
MsgButton EnterButton(unsigned buttons) {
    if (buttons & mbOK) return mbOK;
    if (buttons & mbYes) return mbYes;
    return MsgButton(0);
}

// For mbOK | mbCancel Esc gives mbCancel where Enter gives mbOK; a box with mbOK alone gives mbOK
// for both. mbYes alone gives 0.
MsgButton EscapeButton(unsigned buttons) {
    if (buttons & mbCancel) return mbCancel;
    if (buttons & mbNo) return mbNo;
    if (buttons & mbOK) return mbOK;
    return MsgButton(0);
}

const char* KindTitle(MsgKind kind) {
    switch (kind) {
        case MsgKind::Warning: return texts::TitleWarning;
        case MsgKind::Error: return texts::TitleError;
        case MsgKind::Information: return texts::TitleInformation;
        case MsgKind::Confirmation: return texts::TitleConfirmation;
    }
    // Reached only by a value outside the four kinds; the result is then still a valid string for
    // append.
    return "";
}

}  // namespace ui
