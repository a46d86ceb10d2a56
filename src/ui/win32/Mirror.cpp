// Mirroring between the control objects and their windows, and the event pipeline around it:
// user edits are read in before an event, the objects' new state is written out after it.
#include "ui/win32/FormWindows.h"

#include <commctrl.h>

#include "platform/win32/Win32Text.h"
#include "ui/win32/Accessible.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/PaintSignature.h"
#include "platform/Transcript.h"

namespace ui::win32 {

namespace {

// The name goes in by its characters, since the raw bytes of a std::string hold a pointer and
// would differ between two equal names.
uint64_t HashFont(uint64_t hash, const Font& font) {
    hash = HashBytes(hash, font.Name.data(), font.Name.size());
    hash = HashValue(hash, font.Height);
    hash = HashValue(hash, font.Bold);
    return HashValue(hash, font.FontColor);
}

// Stacks the child windows of a container as the objects order them (last on top).
void PushZOrder(Control& container, ControlPeer& peer) {
    // Windowless children and controls whose window does not exist yet have no place in the window
    // order, so they are left out.
    std::vector<Control*> order;
    for (Control* child : container.Children())
        if (child->Windowed() && PeerOf(*child) && PeerOf(*child)->hwnd) order.push_back(child);
    // An unchanged order makes no window calls.
    if (order == peer.childOrder) return;
    // Each window is raised above the ones before it: with A, B, C the last call puts C on top, as
    // the objects want it.
    for (Control* child : order)
        SetWindowPos(PeerOf(*child)->hwnd, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    peer.childOrder = std::move(order);
}

bool FocusInside(const FormPeer& form) {
    HWND focus = GetFocus();
    return focus && (focus == form.hwnd || IsChild(form.hwnd, focus));
}

// Brings the window focus in line with form.ActiveControl. appliedFocus is the value both sides
// last agreed on: a difference means the program asked for a move, while the user's own moves are
// written to both by NoteFocusChange and so do not come back here as requests.
void PushFocus(Form& form, FormPeer& peer) {
    // SetFocus is used only on a form that is active and enabled; a form disabled behind a modal
    // box must not pull the focus away from it.
    const bool formActive = GetActiveWindow() == peer.hwnd && IsWindowEnabled(peer.hwnd);
    Control* want = form.ActiveControl;
    if (want != peer.appliedFocus) {
        if (want && Focusable(*want)) {
            if (formActive)
                FocusControl(form, want, false);
            else
                peer.lastFocus = PeerOf(*want)->hwnd;  // taken when the form is active again
            // Noted for the inactive form too, so the same request is not repeated at the next
            // push.
            peer.appliedFocus = want;
        } else {
            peer.appliedFocus = want;  // unfocusable or none: handled below
        }
    }
    // A control that can no longer hold the focus (hidden, disabled) gives it to the page's
    // first input or default button; with none, to the form, so that Enter and Esc keep working
    // through the form's default and cancel buttons.
    if (peer.appliedFocus && !Focusable(*peer.appliedFocus)) {
        if (form.ActiveControl == peer.appliedFocus) form.ActiveControl = nullptr;
        peer.appliedFocus = nullptr;
        // Forgotten as well, or a form becoming active again could be pointed at a window that
        // cannot take the focus.
        peer.lastFocus = nullptr;
    }
    if (!peer.appliedFocus && formActive) {
        HWND focus = GetFocus();
        // Hiding a focused window hands the focus to its parent, a panel that takes no keys.
        Control* holder = focus ? ControlOf(focus) : nullptr;
        // The focus counts as lost when nobody has it, when the form window itself has it, or when
        // it sits in a child window with no focusable control behind it. A focus in a window
        // outside this form is left alone.
        const bool lost = !focus || focus == peer.hwnd ||
                          (IsChild(peer.hwnd, focus) && (!holder || !Focusable(*holder)));
        if (!lost) return;
        if (Control* target = FocusTargetOf(form))
            FocusControl(form, target, false);
        else if (focus != peer.hwnd)
            SetFocus(peer.hwnd);
    }
}

}  // namespace

// The offset is in the same unscaled units as the control and is added before scaling. The edges
// are scaled, not the size: offset 10, Left 100 and Width 50 give the edges 110 and 160 to scale.
RECT DeviceBounds(const Control& control, POINT offset) {
    const Rect r = ScaleRect(Rect{offset.x + control.Left, offset.y + control.Top,
                                  offset.x + control.Left + control.Width,
                                  offset.y + control.Top + control.Height},
                             CurrentDpi());
    return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

// The buffer has one place more than the reported length, for the terminator. That length may be
// larger than the real text, so the count of characters actually copied decides; a failed or empty
// read gives an empty string.
std::string WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    return platform::win32::WideToUtf8(text.data(), static_cast<size_t>(copied > 0 ? copied : 0));
}

// Width and height go in first, so a 2 x 8 and a 4 x 4 picture with the same run of pixels get
// different hashes.
uint64_t HashPicture(uint64_t hash, const Bitmap& picture) {
    hash = HashValue(hash, picture.Width);
    hash = HashValue(hash, picture.Height);
    return HashBytes(hash, picture.Pixels.data(), picture.Pixels.size() * sizeof(Color));
}

// The start of the look of a windowed control. PushWindowed hands it to the peer's Look, which
// adds what its own kind shows.
uint64_t BaseLook(Control& control) {
    uint64_t hash = HashFont(kHashStart, control.ControlFont);
    hash = HashValue(hash, control.BackColor);
    return HashValue(hash, EnabledChain(control));
}

// Registers, updates or removes the control's hint. A control with a window is identified by that
// window; a windowless one is a rectangle in its parent's window, so peer.bounds must be current
// before the call.
void PushTooltip(FormPeer& form, Control& control, ControlPeer& peer, HWND parentWindow, bool showing) {
    if (!form.tooltip) return;
    // A hidden window gets no mouse messages, so its tool may stay registered. The rectangle of a
    // windowless control would still react to the mouse, so it is removed when the control is not
    // showing.
    const bool want = !control.Hint.empty() && (peer.hwnd || showing);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // accepted by every common controls version
    if (peer.hwnd) {
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = parentWindow;
        tool.uId = reinterpret_cast<UINT_PTR>(peer.hwnd);
    } else {
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = parentWindow;
        // The object's address tells the windowless tools of one parent window apart.
        tool.uId = reinterpret_cast<UINT_PTR>(&control);
        tool.rect = peer.bounds;
    }
    // The structure only points at this text, so the buffer has to last until the messages below
    // are sent.
    platform::win32::WideText hint = platform::win32::Utf8ToWide(control.Hint);
    tool.lpszText = hint.data();
    if (want && !peer.tipAdded) {
        // If adding fails, tipAdded stays false and the next push tries again.
        peer.tipAdded =
            SendMessageW(form.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
        peer.tip = control.Hint;
        // Window, owner and id together are the key under which the tool was registered.
        peer.tipWindow = form.tooltip;
        peer.tipOwner = tool.hwnd;
        peer.tipId = tool.uId;
    } else if (!want && peer.tipAdded) {
        SendMessageW(form.tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        peer.tipAdded = false;
    } else if (want) {
        if (peer.tip != control.Hint) {
            SendMessageW(form.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
            peer.tip = control.Hint;
        }
        // No record is kept of the rectangle last sent, so it is sent at each push; a tool bound
        // to a window needs none.
        if (!peer.hwnd) SendMessageW(form.tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Writes only the differences between the control and what its peer remembers, so a push without
// changes leaves the window untouched. Every write must update the matching peer field, or the
// next push repeats it.
void PushWindowed(FormPeer& form, Control& control, ControlPeer& peer) {
    POINT offset{};
    Control* parent = WindowedParent(control, &offset);
    ControlPeer* parentPeer = parent ? PeerOf(*parent) : nullptr;
    if (!parentPeer) return;

    // Hide before changing, show after: a window never shows an intermediate state.
    if (!control.Visible && peer.visible) {
        ShowWindow(peer.hwnd, SW_HIDE);
        peer.visible = false;
    }
    const RECT bounds = DeviceBounds(control, offset);
    if (!EqualRect(&bounds, &peer.bounds)) {
        // The stacking is left alone here; PushZOrder settles it once all controls have been
        // mirrored.
        SetWindowPos(peer.hwnd, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                     bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
        peer.bounds = bounds;
    }
    if (control.Enabled != peer.enabled) {
        EnableWindow(peer.hwnd, control.Enabled);
        peer.enabled = control.Enabled;
    }
    HFONT font = FontFor(control.ControlFont);
    if (font != peer.font) {
        SendMessageW(peer.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        peer.font = font;
    }

    // The peer writes what is special to its kind before the look is compared.
    peer.Push(control);

    const uint64_t look = peer.Look(control, BaseLook(control));
    if (look != peer.look) {
        peer.look = look;
        // The background is not erased first, which would show as flicker.
        InvalidateRect(peer.hwnd, nullptr, FALSE);
    }

    PushTooltip(form, control, peer, parentPeer->hwnd, control.Showing());

    if (control.Visible && !peer.visible) {
        // Shown without being activated; the focus is PushFocus's business.
        ShowWindow(peer.hwnd, SW_SHOWNA);
        peer.visible = true;
    }
}

void ControlPeer::Mirror(FormPeer& form, Control& control) {
    if (hwnd) PushWindowed(form, control, *this);
}

// At most one button of a form should look like the one Enter presses. With OK as default and the
// focus on Cancel, Cancel looks default and OK does not; with the focus in an edit field or in
// another form, OK does again.
bool LooksDefault(const Button& button) {
    Control* focused = ControlOf(GetFocus());
    const ControlPeer* focusedPeer = focused ? PeerOf(*focused) : nullptr;
    if (focused && focused->OwnerForm() == const_cast<Button&>(button).OwnerForm() && focusedPeer &&
        focusedPeer->IsPushButton())
        return focused == &button;  // a focused push button is the one Enter presses
    return button.Default;
}

// Reads the user's edits from the windows into the objects. Controls without a window hold nothing
// to read.
void PullState(Form& form) {
    FormPeer* formPeer = FormPeerOf(form);
    if (!formPeer || !formPeer->hwnd) return;
    for (Control* control : form.AllControls()) {
        ControlPeer* peer = PeerOf(*control);
        if (!peer || !peer->hwnd) continue;
        peer->Pull(*control);
    }
    NoteFocusChange(form);
}

void PushState(Form& form) {
    FormPeer* peer = FormPeerOf(form);
    if (!peer || !peer->hwnd || !IsWindow(peer->hwnd)) return;
    // A closed form is only hidden; its objects are no longer written out.
    if (form.Closed()) {
        ShowWindow(peer->hwnd, SW_HIDE);
        return;
    }
    // Comes first, so that the loops below find a window for new controls too.
    CreateMissingPeers(form);

    if (form.Caption != peer->caption) {
        SetWindowTextW(peer->hwnd, platform::win32::Utf8ToWide(form.Caption).data());
        peer->caption = form.Caption;
    }
    // A client size of zero or less means none was given, and the form's outer size is used for
    // the client area.
    const SIZE client{Px(form.ClientWidth > 0 ? form.ClientWidth : form.Width),
                      Px(form.ClientHeight > 0 ? form.ClientHeight : form.Height)};
    // A centred form is placed once; afterwards the user may move it.
    const bool sizeChanged = client.cx != peer->clientSize.cx || client.cy != peer->clientSize.cy;
    // Left and Top are compared with the values last pushed, not with the window's real place, so
    // a push does not undo a move made by the user.
    const bool moveWanted = form.CenterOnScreen
                                ? !peer->placed
                                : (form.Left != peer->bounds.left || form.Top != peer->bounds.top);
    if (sizeChanged || moveWanted) {
        RECT frame{0, 0, client.cx, client.cy};
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(peer->hwnd, GWL_STYLE));
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(peer->hwnd, GWL_EXSTYLE));
        // Turns the client size into the size of the whole window with the frame of its current
        // styles.
        AdjustFrame(frame, style, exStyle);
        const int width = frame.right - frame.left, height = frame.bottom - frame.top;
        int x = form.Left, y = form.Top;
        if (form.CenterOnScreen) {
            RECT area{};
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
            // The area's own origin is added because a taskbar at the left or top shifts it. In an
            // area from 0 to 1920 a window 500 wide starts at 710.
            x = area.left + (area.right - area.left - width) / 2;
            y = area.top + (area.bottom - area.top - height) / 2;
        }
        // A mere change of size keeps the window where it is.
        SetWindowPos(peer->hwnd, nullptr, x, y, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE | (moveWanted ? 0 : SWP_NOMOVE));
        peer->clientSize = client;
        if (moveWanted) peer->bounds = RECT{form.Left, form.Top, 0, 0};
        peer->placed = true;
    }
    const uint64_t look = HashValue(kHashStart, form.BackColor);
    if (look != peer->look) {
        peer->look = look;
        InvalidateRect(peer->hwnd, nullptr, FALSE);
    }

    const std::vector<Control*> all = form.AllControls();
    for (Control* control : all) {
        ControlPeer* controlPeer = PeerOf(*control);
        if (!controlPeer) continue;
        controlPeer->Mirror(*peer, *control);
    }
    // Stacking follows once every control is mirrored: first the form's direct children, then
    // those of each control with a window.
    PushZOrder(form, *peer);
    for (Control* control : all)
        if (ControlPeer* controlPeer = PeerOf(*control); controlPeer && controlPeer->hwnd)
            PushZOrder(*control, *controlPeer);

    // Until the form has been shown for the first time, a push does not make it visible.
    if (peer->shown) {
        const bool visible = form.Visible && IsWindowVisible(peer->hwnd);
        if (form.Visible && !visible) ShowWindow(peer->hwnd, SW_SHOW);
        if (!form.Visible && IsWindowVisible(peer->hwnd)) ShowWindow(peer->hwnd, SW_HIDE);
    }
    // Late on purpose: a window must be visible and enabled before it can take the focus.
    PushFocus(form, *peer);
    if (peer->shown && form.Visible) AnnounceChanges(form, *peer);
}

// All forms are pushed, since a handler of one form may change the controls of another.
void PushAllForms() {
    // A copy: pushing may create or drop nothing, but stays safe if it ever does.
    const std::vector<FormPeer*> forms = LiveForms();
    for (FormPeer* peer : forms) PushState(*peer->form);
}

void RunEvent(Form& form, text::FunctionRef<void()> event) {
    // The dispatcher shows what an event handler throws; what is left here (no application
    // installed, a failing pull or push) must still not cross a window procedure.
    try {
        // Pulled first so the handler sees what the user has just entered; otherwise the push
        // afterwards could overwrite it with the old state.
        PullState(form);
        event();
        // Works from the list of live forms and does not touch the form passed in, which the event
        // may have changed.
        PushAllForms();
    } catch (...) {
        platform::NoteCaughtError("Ereignis");
    }
}

// Takes over focus moves made by the user or by Windows. When the focus is outside this form,
// ActiveControl and appliedFocus keep their values, so the form remembers its place.
void NoteFocusChange(Form& form) {
    FormPeer* peer = FormPeerOf(form);
    if (!peer || !peer->hwnd) return;
    HWND focus = GetFocus();
    if (focus && (focus == peer->hwnd || IsChild(peer->hwnd, focus))) {
        Control* now = focus == peer->hwnd ? nullptr : ControlOf(focus);
        if (now && now->OwnerForm() != &form) now = nullptr;
        // A change the objects have not yet pushed keeps its place; the user's move is noted.
        if (form.ActiveControl == peer->appliedFocus) form.ActiveControl = now;
        // If a handler asked for B while A was applied and the user went to C, ActiveControl stays
        // B and this becomes C; the next PushFocus sees the difference and moves to B.
        peer->appliedFocus = now;
    }
    for (Control* control : form.AllControls())
        if (ControlPeer* controlPeer = PeerOf(*control); controlPeer && controlPeer->hwnd)
            controlPeer->FocusMoved(*control);
}

}  // namespace ui::win32
