// The application object over its backend, the message dialog and the keys of a box.
#include "ui/Application.h"

#include "ui/Texts.h"

#include <stdexcept>

namespace ui {

namespace {
Application* current = nullptr;
}

Application::Application(Backend& backend) : backend_(backend), previous_(current) {
    current = this;
}

Application::~Application() { current = previous_; }

void Application::SetTitle(const std::string& title) {
    title_ = title;
    backend_.SetTitle(title);
}

void Application::ProcessMessages() { backend_.ProcessMessages(); }

void Application::Terminate() {
    terminated_ = true;
    backend_.Terminate();
}

void RegisterScreenCursor(int number, int resourceId) {
    if (HasApp()) App().GetBackend().RegisterCursor(number, resourceId);
}

void Application::SetCursor(Cursor cursor) {
    cursor_ = cursor;
    backend_.SetCursor(cursor);
}

void Application::Run(Form& form) {
    // Told to end before the loop started (a failed start): the form is not shown at all.
    if (terminated_ || form.Closed()) return;
    backend_.ShowForm(form);
    if (terminated_ || form.Closed()) return;
    backend_.Run(form);
}

Application& App() {
    if (!current) throw std::logic_error("no application installed");
    return *current;
}

bool HasApp() { return current != nullptr; }

MsgButton MessageDlg(const std::string& text, MsgKind kind, unsigned buttons) {
    return App().GetBackend().ShowMessage(kind, text, buttons);
}

MsgButton EnterButton(unsigned buttons) {
    if (buttons & mbOK) return mbOK;
    if (buttons & mbYes) return mbYes;
    return MsgButton(0);
}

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
    return "";
}

}  // namespace ui
