// The windows behind a form's controls: the peer of each control (its kind's window handling and
// what was last written into the window), creation, mirroring between objects and windows, the
// event pipeline and the keyboard.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Controls.h"

namespace ui::win32 {

struct FormPeer;

// Per-control state of the backend, and what the control's kind does with its window. The base
// is a container (panel) window; each other kind of control has its peer in a file of its own
// and one line in the table of PeerRegistry.cpp. The window (if any) is destroyed with the
// peer, so a control that goes away takes its window along.
struct ControlPeer : Control::Peer {
    ControlPeer() = default;
    ~ControlPeer() override;

    HWND hwnd = nullptr;  // none for windowless controls

    // What was last written into the window (or, windowless, painted into the parent).
    bool visible = false;
    bool enabled = true;
    RECT bounds{};  // in the parent window's client coordinates
    HFONT font = nullptr;
    uint64_t look = 0;  // fingerprint of what the window or windowless control paints
    std::string tip;    // hint text registered with the tooltip
    bool tipAdded = false;
    // Where the hint and the pixels went, so that a control destroyed while shown takes both along.
    HWND tipWindow = nullptr;
    HWND tipOwner = nullptr;
    UINT_PTR tipId = 0;
    HWND paintedOn = nullptr;  // windowless: the window it was last painted into
    std::vector<Control*> childOrder;  // windowed children in the z-order last applied
    // Containers: the windowless control under the pointer (told when it enters and leaves).
    Control* hovered = nullptr;

    // Brush for the background colour of edits, memos and list boxes.
    HBRUSH backBrush = nullptr;
    COLORREF backBrushColor = 0;

    // ---- what the kind does
    // Creates the control's window in parent; the base makes a container window.
    virtual HWND CreateFor(Control& control, HWND parent);
    // Writes the object's state into the window (or its parent, windowless), touching only what
    // changed since the last push.
    virtual void Mirror(FormPeer& form, Control& control);
    // The kind's own state (after place, enabled and font).
    virtual void Push(Control& control) { (void)control; }
    // Reads what the user changed in the window into the object.
    virtual void Pull(Control& control) { (void)control; }
    // A WM_COMMAND notification from the window.
    virtual void Command(Control& control, WORD code) { (void)control, (void)code; }
    // An owner-drawn item of the window; false when the kind draws none.
    virtual bool DrawItem(Control& control, const DRAWITEMSTRUCT& item) {
        (void)control, (void)item;
        return false;
    }
    // What the window paints beyond its text, size, font, colour and enabled state.
    virtual uint64_t Look(Control& control, uint64_t hash) { (void)control; return hash; }
    // The keyboard focus moved somewhere in the form.
    virtual void FocusMoved(Control& control) { (void)control; }
    // Keyboard: a push button (Enter presses it while focused, typed letters press buttons);
    // a control that keeps Enter for itself; selecting all text when tabbed into.
    virtual bool IsPushButton() const { return false; }
    virtual bool KeepsEnter(const Control& control) const { (void)control; return false; }
    virtual void SelectAllText() {}
};

// A control as screen readers were last told of it: its name and its child id then.
struct AnnouncedItem {
    Control* control;
    std::string name;
    long id;
};

struct FormPeer : ControlPeer {
    explicit FormPeer(Form& form);
    ~FormPeer() override;

    Form* form;
    HWND tooltip = nullptr;
    Control* appliedFocus = nullptr;  // ActiveControl last given the focus
    HWND lastFocus = nullptr;         // restored when the form is activated again
    Control* mouseDown = nullptr;     // windowless control under a pressed mouse button
    std::string caption;
    SIZE clientSize{};
    bool placed = false;  // the window has its place on the screen (bounds: the form's Left, Top)
    bool shown = false;
    bool focusCheckPosted = false;
    HDC measureDc = nullptr;  // text measuring for paint signatures
    // What screen readers were last told the form shows.
    std::vector<AnnouncedItem> announced;
};

// ---- lookups
ControlPeer* PeerOf(const Control& control);
FormPeer* FormPeerOf(const Control& control);  // the peer of the control's form
Control* ControlOf(HWND hwnd);                 // the control a window of ours belongs to
const std::vector<FormPeer*>& LiveForms();

// ---- creation (FormWindows.cpp)
void RegisterWindowClasses();
// The peer for a control, by the table of kinds the backend was given (PeerRegistry.cpp).
std::unique_ptr<ControlPeer> MakePeer(Control& control);
void UsePeers(std::vector<std::unique_ptr<ControlPeer> (*)(Control&)> makers);
// A child window of ours for a control: class, styles, the link from window to control.
HWND CreateChildWindow(Control& control, const wchar_t* windowClass, DWORD style, DWORD exStyle, HWND parent);
// Asks the form to check its focus and default frames once the current burst of messages ends.
void PostFocusCheck(HWND anyWindowOfForm);
// True while windows are being torn down: their notifications must not reach the objects.
bool TearingDown();
// Lays every form out again at the current density (after a move to a monitor of another).
void RelayoutForms();
// A live control of the form (or the form itself).
bool StillInForm(Form& form, Control* control);
// Creates the form's window (hidden) and the windows of all its controls.
FormPeer& CreateFormWindows(Form& form);
// Creates windows for controls added since; true when any was made.
bool CreateMissingPeers(Form& form);
// Where a control lies in its windowed parent, in device pixels, from its offset there in design
// pixels.
RECT DeviceBounds(const Control& control, POINT offset);
// The nearest ancestor that is a window, and the control's offset inside it.
Control* WindowedParent(const Control& control, POINT* offset);
// Enabled, and all parents enabled.
bool EnabledChain(const Control& control);

// ---- mirroring (Mirror.cpp)
// The part of a push shared by every windowed kind, and the tooltip of any control.
void PushWindowed(FormPeer& form, Control& control, ControlPeer& peer);
void PushTooltip(FormPeer& form, Control& control, ControlPeer& peer, HWND parentWindow, bool showing);
// The look every window shares: font, background colour, enabled state.
uint64_t BaseLook(Control& control);
uint64_t HashPicture(uint64_t hash, const Bitmap& picture);
std::string WindowText(HWND hwnd);
// Reads what the user changed in the windows (edit texts, list selections, focus) into the
// objects; only values that differ from what was last written count as changes.
void PullState(Form& form);
// Writes the objects' state into the windows, touching only what changed.
void PushState(Form& form);
void PushAllForms();
// Runs an event of the object model between a pull and a push.
void RunEvent(Form& form, text::FunctionRef<void()> event);
// Notes where the focus went (after any focus change) and redraws default frames.
void NoteFocusChange(Form& form);
// Whether a button is drawn with the default frame now.
bool LooksDefault(const Button& button);
// Paints a form or panel window: background, windowless children, bevels.
void PaintContainer(HWND hwnd, Control& container);

// ---- keyboard (Keyboard.cpp)
// Focusable controls in tab order (parents' order first, TabOrder within a parent).
std::vector<Control*> TabOrderList(Form& form);
bool Focusable(const Control& control);
// Where the form's focus belongs now (the toolkit's rule), when that control has a window.
Control* FocusTargetOf(Form& form);
// Gives the keyboard focus to a control (selecting an edit's text when asked) and notes it.
void FocusControl(Form& form, Control* control, bool selectAll);
// Handles the form's keys before the message is dispatched; true when the message is used up.
bool PreTranslateFormMessage(MSG& msg);
// The button whose caption has "&" before this letter (compared ignoring case), else null.
Button* AccessKeyButton(Form& form, char letter);

// ---- application state shared by the window procedures
void SetAppCursor(Cursor cursor);
// Sets the application cursor if it is not the default one; false leaves the window's own.
bool ApplyAppCursor();
// A registered screen cursor; null for 0 and for numbers never registered.
HCURSOR ScreenCursorHandle(int number);

// A private message: the focus moved, check the default frames (posted so that it runs once
// after a burst of focus notifications).
constexpr UINT WM_SETUP_FOCUSCHECK = WM_APP + 1;
// The window moved to a monitor of another density (Windows 8.1 and later).
constexpr UINT WM_DPICHANGED_ = 0x02E0;

}  // namespace ui::win32
