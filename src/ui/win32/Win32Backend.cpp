// The Windows backend: shows forms as windows, runs the message loop, the cursor, the message
// box and the folder browser.
#include "ui/win32/Win32Backend.h"

#include <utility>
#include <vector>

#include "platform/Transcript.h"
#include "text/TextLines.h"
#include "ui/win32/FormWindows.h"
#include "ui/win32/GdiObjects.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/MessageDialog.h"

namespace ui::win32 {

namespace {

Cursor appCursor = Cursor::Default;
// Loaded from the program's resources, shared; a handful, so a list (a map would cost the program
// its tree code).
std::vector<std::pair<int, HCURSOR>> screenCursors;

HCURSOR CursorHandle(Cursor cursor) {
    switch (cursor) {
        case Cursor::HourGlass: return SystemCursor(IDC_WAIT);
        case Cursor::HandPoint: return SystemCursor(IDC_HAND);
        case Cursor::Default: break;
    }
    return SystemCursor(IDC_ARROW);
}

bool OverOurWindow() {
    POINT at;
    if (!GetCursorPos(&at)) return false;
    HWND under = WindowFromPoint(at);
    return under && GetWindowThreadProcessId(under, nullptr) == GetCurrentThreadId();
}

void DispatchOne(MSG& msg) {
    if (PreTranslateFormMessage(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

class Win32Backend : public Backend {
public:
    Win32Backend(FolderBrowser browseForFolder, PictureLoader loadPicture)
        : browseForFolder_(browseForFolder), loadPicture_(loadPicture) {}

    void ShowForm(Form& form) override {
        FormPeer* peer = FormPeerOf(form);
        if (!peer) peer = &CreateFormWindows(form);
        if (!peer->hwnd) return;
        PushState(form);
        peer->shown = true;
        ShowWindow(peer->hwnd, SW_SHOWNORMAL);
        // The form's own paint (and its first-paint handler) comes even when child windows
        // cover all of its client area.
        InvalidateRect(peer->hwnd, nullptr, FALSE);
        SetForegroundWindow(peer->hwnd);
        // The first control takes the focus when the form names none.
        Control* first = FocusTargetOf(form);
        if (GetActiveWindow() == peer->hwnd) {
            if (first)
                FocusControl(form, first, true);
            else
                SetFocus(peer->hwnd);
        } else if (first) {
            form.ActiveControl = first;
        }
    }

    void Run(Form& form) override {
        if (!FormPeerOf(form)) ShowForm(form);
        while (!form.Closed()) {
            if (quit_) {
                // The quit request ends this loop and must not outlive it.
                MSG quit;
                PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
                break;
            }
            FormPeer* peer = FormPeerOf(form);
            if (!peer || !peer->hwnd || !IsWindow(peer->hwnd)) {
                platform::Note("Fenster ohne Schließen zerstört");
                break;
            }
            MSG msg;
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got <= 0) {
                // Only Terminate asks the loop to end; anything else here is a stranger's.
                platform::Note(got < 0 ? "Nachrichtenschleife: Systemfehler " +
                                             text::DecimalText(static_cast<long long>(GetLastError()))
                                       : std::string("Nachrichtenschleife: Ende von außen angefordert"));
                quit_ = true;
                break;
            }
            DispatchOne(msg);
        }
    }

    void ProcessMessages() override {
        PushAllForms();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Left for the loop that owns it; nothing more runs here.
                quit_ = true;
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            DispatchOne(msg);
        }
    }

    void ProcessMessagesNowAndThen() override {
        // The tick moves every 10 to 16 ms: some 60 looks a second at most.
        const DWORD now = GetTickCount();
        if (looked_ && now == lastLook_) return;
        looked_ = true;
        lastLook_ = now;
        ProcessMessages();
    }

    void SetCursor(Cursor cursor) override { SetAppCursor(cursor); }
    // A cursor missing from the resources falls back to the system's pointing hand.
    void RegisterCursor(int number, int resourceId) override {
        HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
        if (!cursor) cursor = SystemCursor(IDC_HAND);
        for (auto& known : screenCursors)
            if (known.first == number) return void(known.second = cursor);
        screenCursors.emplace_back(number, cursor);
    }
    bool LoadPicture(int resourceId, Bitmap& bitmap) override {
        return loadPicture_ && loadPicture_(resourceId, bitmap);
    }
    // Gradients end in the real button face, so pages match the window around them.
    Color SystemColor(unsigned index) override { return GetSysColor(static_cast<int>(index)); }

    // A memory DC compatible with the screen measures as the windows will draw.
    Canvas* Screen() override {
        if (!screen_) {
            screenDc_ = CreateCompatibleDC(nullptr);
            screen_ = std::make_unique<GdiCanvas>(screenDc_);
        }
        return screen_.get();
    }

    ~Win32Backend() override {
        screen_.reset();
        if (screenDc_) DeleteDC(screenDc_);
    }

    // The task bar shows the form's caption, which the wizard sets to the title.
    void SetTitle(const std::string& title) override { title_ = title; }

    MsgButton ShowMessage(MsgKind kind, const std::string& text, unsigned buttons) override {
        PushAllForms();
        return RunMessageDialog(OwnerWindow(), kind, text, buttons);
    }

    std::string BrowseForFolder(int rootCsidl, const std::string& title,
                                const std::string& initial) override {
        if (!browseForFolder_) return std::string();
        PushAllForms();
        return browseForFolder_(rootCsidl, title, initial);
    }

    void Terminate() override {
        quit_ = true;
        PostQuitMessage(0);
    }

    void CloseForm(Form& form) override {
        FormPeer* peer = FormPeerOf(form);
        if (peer && peer->hwnd) ShowWindow(peer->hwnd, SW_HIDE);
    }

private:
    // The active window, or a shown form, so that a box never hides behind the wizard.
    static HWND OwnerWindow() {
        if (HWND active = GetActiveWindow()) return active;
        for (FormPeer* peer : LiveForms())
            if (peer->hwnd && IsWindowVisible(peer->hwnd)) return peer->hwnd;
        return nullptr;
    }

    FolderBrowser browseForFolder_;
    PictureLoader loadPicture_;
    bool quit_ = false;
    bool looked_ = false;
    DWORD lastLook_ = 0;
    std::string title_;
    HDC screenDc_ = nullptr;
    std::unique_ptr<GdiCanvas> screen_;
};

}  // namespace

void SetAppCursor(Cursor cursor) {
    appCursor = cursor;
    if (OverOurWindow()) ::SetCursor(CursorHandle(cursor));
}

bool ApplyAppCursor() {
    if (appCursor == Cursor::Default) return false;
    ::SetCursor(CursorHandle(appCursor));
    return true;
}

HCURSOR ScreenCursorHandle(int number) {
    if (number == 0) return nullptr;
    for (const auto& known : screenCursors)
        if (known.first == number) return known.second;
    return nullptr;
}

// The window classes are registered with the first window: an unattended run needs none.
std::unique_ptr<Backend> CreateBackend(Toolkit toolkit) {
    UsePeers(std::move(toolkit.peers));
    return std::make_unique<Win32Backend>(toolkit.browseForFolder, toolkit.loadPicture);
}

HWND WindowOf(const Control& control) {
    ControlPeer* peer = PeerOf(control);
    return peer ? peer->hwnd : nullptr;
}

}  // namespace ui::win32
