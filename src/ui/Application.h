// The application object and the one message dialog, over a backend: real windows on Windows,
// a headless one in tests.
#pragma once

#include <memory>
#include <string>

#include "ui/Controls.h"

namespace ui {

enum class MsgKind { Warning, Error, Information, Confirmation };

// Buttons, in the order in which they stand side by side.
enum MsgButton : unsigned {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAll = 16,
};

// What a backend provides. The Windows one drives real windows; the headless one records.
class Backend {
public:
    virtual ~Backend() = default;
    // Creates the windows of a form and shows it (nothing headless).
    virtual void ShowForm(Form& form) = 0;
    // Runs the message loop until the form closed or the application terminated.
    virtual void Run(Form& form) = 0;
    // Lets pending messages run once; mirrors control state into windows first.
    virtual void ProcessMessages() = 0;
    // The same for a loop of quick steps (a file copied in a millisecond), which would otherwise
    // spend its time asking for messages: the Windows backend lets them run at most every few
    // milliseconds, which still keeps its windows current and answering. The default: every call.
    virtual void ProcessMessagesNowAndThen() { ProcessMessages(); }
    virtual void SetCursor(Cursor cursor) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // A modal box; returns the button pressed (one of buttons).
    virtual MsgButton ShowMessage(MsgKind kind, const std::string& text, unsigned buttons) = 0;
    // The shell's folder browser rooted at a shell folder id, opened on initial; "" when cancelled.
    virtual std::string BrowseForFolder(int rootCsidl, const std::string& title,
                                        const std::string& initial) = 0;
    virtual void Terminate() = 0;
    // The form was closed (its close query allowed it); the message loop of Run ends.
    virtual void CloseForm(Form& form) { (void)form; }
    // A system colour (COLOR_* index) as 0x00BBGGRR.
    virtual Color SystemColor(unsigned index) { return ClassicSystemColor(index); }
    // Registers the cursor stored among the program's resources under resourceId as the screen
    // cursor number (a negative number, as the platform's own cursors are numbered).
    virtual void RegisterCursor(int number, int resourceId) { (void)number, (void)resourceId; }
    // A picture stored among the program's resources (ids of ResourceIds.h); false, and the
    // bitmap unchanged, when there is none.
    virtual bool LoadPicture(int resourceId, Bitmap& bitmap) {
        (void)resourceId, (void)bitmap;
        return false;
    }
    // A canvas on the screen for measuring text outside of painting; null: the text model.
    virtual Canvas* Screen() { return nullptr; }
};

class Application {
public:
    // Installs itself as App() for its lifetime and restores the previous one after.
    explicit Application(Backend& backend);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    std::string Title() const { return title_; }
    void SetTitle(const std::string& title);
    void ProcessMessages();
    void ProcessMessagesNowAndThen() { backend_.ProcessMessagesNowAndThen(); }
    void Terminate();
    bool Terminated() const { return terminated_; }
    void SetCursor(Cursor cursor);
    Cursor CurrentCursor() const { return cursor_; }
    void Run(Form& form);
    Backend& GetBackend() { return backend_; }
    // Unattended: nobody is there, so boxes are answered by rule and never shown.
    void SetUnattended(bool unattended) { unattended_ = unattended; }
    bool Unattended() const { return unattended_; }
    // Whether any box of the run was answered "Abbrechen".
    bool CancelAnswered() const { return cancelAnswered_; }
    void NoteAnswer(MsgButton answer) { cancelAnswered_ = cancelAnswered_ || answer == mbCancel; }

private:
    Backend& backend_;
    std::string title_;
    bool terminated_ = false;
    bool unattended_ = false;
    bool cancelAnswered_ = false;
    Cursor cursor_ = Cursor::Default;
    Application* previous_;
};

// The application installed at start (by the main block or a test fixture).
Application& App();
bool HasApp();

// Registers a screen cursor with the installed application's backend (nothing without one).
void RegisterScreenCursor(int number, int resourceId);
// Loads a built-in picture through the installed application's backend; false, and the bitmap
// unchanged, without one or when it has no picture of that id.
bool LoadResourcePicture(int id, Bitmap& bitmap);

// The German dialog of the system: kind, text, buttons in; the button pressed out. In an
// unattended run the box is not shown: it is answered with `unattended` where the caller gives
// one, else as Enter would answer it. Every box goes into the transcript with its answer.
MsgButton MessageDlg(const std::string& text, MsgKind kind, unsigned buttons,
                     MsgButton unattended = MsgButton(0));

// The keys of a box: Enter presses OK when the box has it, else Ja; Esc presses Abbrechen,
// else Nein, else OK. 0 when the box has no such button.
MsgButton EnterButton(unsigned buttons);
// The title of a box of that kind.
const char* KindTitle(MsgKind kind);
MsgButton EscapeButton(unsigned buttons);

}  // namespace ui
