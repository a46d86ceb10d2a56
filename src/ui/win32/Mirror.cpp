// Mirroring between the control objects and their windows, and the event pipeline around it:
// user edits are read in before an event, the objects' new state is written out after it.
#include "ui/win32/FormWindows.h"
#include "text/TextLines.h"

#include <commctrl.h>

#include "ui/win32/GdiCanvas.h"
#include "ui/win32/PaintSignature.h"
#include "ui/win32/TextView.h"

namespace ui::win32 {

namespace {

std::string WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

uint64_t HashFont(uint64_t hash, const Font& font) {
    hash = HashBytes(hash, font.Name.data(), font.Name.size());
    hash = HashValue(hash, font.Height);
    hash = HashValue(hash, font.Bold);
    return HashValue(hash, font.FontColor);
}

uint64_t HashPicture(uint64_t hash, const Bitmap& picture) {
    hash = HashValue(hash, picture.Width);
    hash = HashValue(hash, picture.Height);
    return HashBytes(hash, picture.Pixels.data(), picture.Pixels.size() * sizeof(Color));
}

// Everything an owner-drawn or self-drawn window shows beyond its text and size.
uint64_t WindowLook(Control& control, PeerKind kind) {
    uint64_t hash = HashFont(kHashStart, control.ControlFont);
    hash = HashValue(hash, control.BackColor);
    hash = HashValue(hash, EnabledChain(control));
    if (auto* button = dynamic_cast<Button*>(&control)) {
        hash = HashBytes(hash, button->Caption.data(), button->Caption.size());
        hash = HashPicture(hash, button->Glyph);
        hash = HashValue(hash, button->Layout);
        if (kind == PeerKind::Button) hash = HashValue(hash, LooksDefault(*button));
        if (auto* speed = dynamic_cast<SpeedButton*>(button))
            hash = HashPicture(hash, speed->GlyphDisabled);
    }
    if (auto* panel = dynamic_cast<Panel*>(&control)) {
        hash = HashValue(hash, panel->BevelInner);
        hash = HashValue(hash, panel->BevelOuter);
        hash = HashValue(hash, panel->BorderWidth);
        hash = HashBytes(hash, panel->Caption.data(), panel->Caption.size());
    }
    return hash;
}

void PushTooltip(FormPeer& form, Control& control, ControlPeer& peer, HWND parentWindow, bool showing) {
    if (!form.tooltip) return;
    const bool want = !control.Hint.empty() && (peer.hwnd || showing);
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;  // accepted by every common controls version
    if (peer.hwnd) {
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = parentWindow;
        tool.uId = reinterpret_cast<UINT_PTR>(peer.hwnd);
    } else {
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = parentWindow;
        tool.uId = reinterpret_cast<UINT_PTR>(&control);
        tool.rect = peer.bounds;
    }
    tool.lpszText = const_cast<char*>(control.Hint.c_str());
    if (want && !peer.tipAdded) {
        peer.tipAdded =
            SendMessageA(form.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
        peer.tip = control.Hint;
        peer.tipWindow = form.tooltip;
        peer.tipOwner = tool.hwnd;
        peer.tipId = tool.uId;
    } else if (!want && peer.tipAdded) {
        SendMessageA(form.tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        peer.tipAdded = false;
    } else if (want) {
        if (peer.tip != control.Hint) {
            SendMessageA(form.tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
            peer.tip = control.Hint;
        }
        if (!peer.hwnd) SendMessageA(form.tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void PushListBox(ListBox& list, ControlPeer& peer) {
    std::vector<std::string> items = list.Items();
    if (items != peer.items) {
        SendMessageA(peer.hwnd, WM_SETREDRAW, FALSE, 0);
        const LRESULT top = SendMessageA(peer.hwnd, LB_GETTOPINDEX, 0, 0);
        SendMessageA(peer.hwnd, LB_RESETCONTENT, 0, 0);
        for (const std::string& item : items)
            SendMessageA(peer.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        if (top > 0 && top < static_cast<LRESULT>(items.size()))
            SendMessageA(peer.hwnd, LB_SETTOPINDEX, top, 0);
        SendMessageA(peer.hwnd, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(peer.hwnd, nullptr, TRUE);
        peer.items = std::move(items);
        peer.selection.assign(peer.items.size(), false);
    }
    // Each selection message costs a repaint of its item (milliseconds under Wine): a run of
    // changed items, as "Alles wählen" makes, is sent as one range, without drawing, and shown
    // in one repaint.
    bool redrawOff = false;
    const int count = list.Count();
    for (int i = 0; i < count;) {
        const bool selected = list.Selected(i);
        if (selected == peer.selection[i]) {
            ++i;
            continue;
        }
        if (!redrawOff) {
            SendMessageA(peer.hwnd, WM_SETREDRAW, FALSE, 0);
            redrawOff = true;
        }
        int last = i;
        if (list.MultiSelect) {
            while (last + 1 < count && list.Selected(last + 1) == selected &&
                   peer.selection[last + 1] != selected)
                ++last;
            // A range from high to low deselects; one item goes by itself either way.
            if (last == i)
                SendMessageA(peer.hwnd, LB_SETSEL, selected, i);
            else if (selected)
                SendMessageA(peer.hwnd, LB_SELITEMRANGEEX, i, last);
            else
                SendMessageA(peer.hwnd, LB_SELITEMRANGEEX, last, i);
        } else if (selected) {
            SendMessageA(peer.hwnd, LB_SETCURSEL, i, 0);
        } else if (SendMessageA(peer.hwnd, LB_GETCURSEL, 0, 0) == i) {  // another may have taken it
            SendMessageA(peer.hwnd, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        }
        for (int k = i; k <= last; ++k) peer.selection[k] = selected;
        i = last + 1;
    }
    if (redrawOff) {
        SendMessageA(peer.hwnd, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(peer.hwnd, nullptr, TRUE);
    }
}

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
    const RECT bounds{offset.x + control.Left, offset.y + control.Top,
                      offset.x + control.Left + control.Width, offset.y + control.Top + control.Height};
    if (!EqualRect(&bounds, &peer.bounds)) {
        SetWindowPos(peer.hwnd, nullptr, bounds.left, bounds.top, control.Width, control.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        peer.bounds = bounds;
    }
    if (control.Enabled != peer.enabled) {
        EnableWindow(peer.hwnd, control.Enabled);
        peer.enabled = control.Enabled;
    }
    HFONT font = FontFor(control.ControlFont);
    if (font != peer.font) {
        SendMessageA(peer.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        peer.font = font;
    }

    switch (peer.kind) {
        case PeerKind::Button:
        case PeerKind::SpeedButton: {
            // The window text serves the access letter and accessibility; the face is drawn by us.
            const std::string& caption = static_cast<Button&>(control).Caption;
            if (caption != peer.text) {
                SetWindowTextA(peer.hwnd, caption.c_str());
                peer.text = caption;
            }
            break;
        }
        case PeerKind::Edit: {
            const std::string& text = static_cast<Edit&>(control).Text;
            if (text != peer.text) {
                SetWindowTextA(peer.hwnd, text.c_str());
                peer.text = text;
            }
            break;
        }
        case PeerKind::Memo: {
            auto& memo = static_cast<Memo&>(control);
            if (IsTextView(peer.hwnd)) {
                SetTextViewLines(peer.hwnd, memo.Lines);
                break;
            }
            std::string text = text::JoinLines(memo.Lines);
            if (text != peer.text) {
                SetWindowTextA(peer.hwnd, text.c_str());
                peer.text = std::move(text);
            }
            if (memo.ReadOnly != peer.readOnly) {
                SendMessageA(peer.hwnd, EM_SETREADONLY, memo.ReadOnly, 0);
                peer.readOnly = memo.ReadOnly;
            }
            break;
        }
        case PeerKind::ListBox: PushListBox(static_cast<ListBox&>(control), peer); break;
        default: break;
    }

    const uint64_t look = WindowLook(control, peer.kind);
    if (look != peer.look) {
        peer.look = look;
        InvalidateRect(peer.hwnd, nullptr, FALSE);
    }
    if (peer.kind == PeerKind::Button) peer.drawnDefault = LooksDefault(static_cast<Button&>(control));

    PushTooltip(form, control, peer, parentPeer->hwnd, control.Showing());

    if (control.Visible && !peer.visible) {
        ShowWindow(peer.hwnd, SW_SHOWNA);
        peer.visible = true;
    }
}

void PushWindowless(FormPeer& form, Control& control, ControlPeer& peer) {
    POINT offset{};
    Control* parent = WindowedParent(control, &offset);
    ControlPeer* parentPeer = parent ? PeerOf(*parent) : nullptr;
    if (!parentPeer || !parentPeer->hwnd) return;
    // Whatever changes inside a hidden window is painted in full when it shows.
    if (!parent->Showing()) return;
    bool visible = true;
    for (const Control* c = &control; c && c != parent; c = c->Parent()) visible = visible && c->Visible;
    const RECT bounds{offset.x + control.Left, offset.y + control.Top,
                      offset.x + control.Left + control.Width, offset.y + control.Top + control.Height};
    uint64_t look = 0;
    if (visible) {
        try {
            look = PaintSignature(control, form.measureDc);
        } catch (...) {
            look = 1;  // a paint that fails is drawn (and fails) again only when something else changes
        }
    }
    if (visible != peer.visible || !EqualRect(&bounds, &peer.bounds) || look != peer.look) {
        if (peer.visible) InvalidateRect(parentPeer->hwnd, &peer.bounds, FALSE);
        if (visible) InvalidateRect(parentPeer->hwnd, &bounds, FALSE);
        peer.paintedOn = parentPeer->hwnd;
        peer.visible = visible;
        peer.bounds = bounds;
        peer.look = look;
    }
    PushTooltip(form, control, peer, parentPeer->hwnd, visible);
}

// Stacks the child windows of a container as the objects order them (last on top).
void PushZOrder(Control& container, ControlPeer& peer) {
    std::vector<Control*> order;
    for (Control* child : container.Children())
        if (child->Windowed() && PeerOf(*child) && PeerOf(*child)->hwnd) order.push_back(child);
    if (order == peer.childOrder) return;
    for (Control* child : order)
        SetWindowPos(PeerOf(*child)->hwnd, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    peer.childOrder = std::move(order);
}

bool FocusInside(const FormPeer& form) {
    HWND focus = GetFocus();
    return focus && (focus == form.hwnd || IsChild(form.hwnd, focus));
}

void PushFocus(Form& form, FormPeer& peer) {
    const bool formActive = GetActiveWindow() == peer.hwnd && IsWindowEnabled(peer.hwnd);
    Control* want = form.ActiveControl;
    if (want != peer.appliedFocus) {
        if (want && Focusable(*want)) {
            if (formActive)
                FocusControl(form, want, false);
            else
                peer.lastFocus = PeerOf(*want)->hwnd;  // taken when the form is active again
            peer.appliedFocus = want;
        } else {
            peer.appliedFocus = want;  // unfocusable or none: handled below
        }
    }
    // A control that can no longer hold the focus (hidden, disabled) gives it to the form, so
    // Enter and Esc keep working through the form's default and cancel buttons.
    if (peer.appliedFocus && !Focusable(*peer.appliedFocus)) {
        if (form.ActiveControl == peer.appliedFocus) form.ActiveControl = nullptr;
        peer.appliedFocus = nullptr;
        peer.lastFocus = nullptr;
        if (formActive && FocusInside(peer)) SetFocus(peer.hwnd);
    } else if (!peer.appliedFocus && formActive && FocusInside(peer)) {
        HWND focus = GetFocus();
        if (focus != peer.hwnd && (!IsWindowVisible(focus) || !IsWindowEnabled(focus)))
            SetFocus(peer.hwnd);
    }
}

}  // namespace

bool LooksDefault(const Button& button) {
    Control* focused = ControlOf(GetFocus());
    if (focused && focused->OwnerForm() == const_cast<Button&>(button).OwnerForm() &&
        KindOf(*focused) == PeerKind::Button)
        return focused == &button;  // a focused push button is the one Enter presses
    return button.Default;
}

void PullState(Form& form) {
    FormPeer* formPeer = FormPeerOf(form);
    if (!formPeer || !formPeer->hwnd) return;
    for (Control* control : form.AllControls()) {
        ControlPeer* peer = PeerOf(*control);
        if (!peer || !peer->hwnd) continue;
        switch (peer->kind) {
            case PeerKind::Edit: {
                std::string text = WindowText(peer->hwnd);
                if (text != peer->text) {
                    static_cast<Edit*>(control)->Text = text;
                    peer->text = std::move(text);
                }
                break;
            }
            case PeerKind::Memo: {
                auto* memo = static_cast<Memo*>(control);
                if (memo->ReadOnly || IsTextView(peer->hwnd)) break;
                std::string text = WindowText(peer->hwnd);
                if (text != peer->text) {
                    memo->Lines = text::SplitLines(text);
                    peer->text = std::move(text);
                }
                break;
            }
            case PeerKind::ListBox: {
                auto* list = static_cast<ListBox*>(control);
                // Selections are read by index, so only while the window shows the object's items.
                if (list->Items() != peer->items) break;
                const LRESULT count = SendMessageA(peer->hwnd, LB_GETCOUNT, 0, 0);
                if (count != list->Count()) break;
                for (int i = 0; i < list->Count(); ++i) {
                    const bool selected = SendMessageA(peer->hwnd, LB_GETSEL, i, 0) > 0;
                    if (selected == peer->selection[i]) continue;
                    peer->selection[i] = selected;
                    list->SetSelected(i, selected);
                }
                break;
            }
            default: break;
        }
    }
    NoteFocusChange(form);
}

void PushState(Form& form) {
    FormPeer* peer = FormPeerOf(form);
    if (!peer || !peer->hwnd || !IsWindow(peer->hwnd)) return;
    if (form.Closed()) {
        ShowWindow(peer->hwnd, SW_HIDE);
        return;
    }
    CreateMissingPeers(form);

    if (form.Caption != peer->caption) {
        SetWindowTextA(peer->hwnd, form.Caption.c_str());
        peer->caption = form.Caption;
    }
    const SIZE client{form.ClientWidth > 0 ? form.ClientWidth : form.Width,
                      form.ClientHeight > 0 ? form.ClientHeight : form.Height};
    // A centred form is placed once; afterwards the user may move it.
    const bool sizeChanged = client.cx != peer->clientSize.cx || client.cy != peer->clientSize.cy;
    const bool moveWanted = form.CenterOnScreen
                                ? !peer->placed
                                : (form.Left != peer->bounds.left || form.Top != peer->bounds.top);
    if (sizeChanged || moveWanted) {
        RECT frame{0, 0, client.cx, client.cy};
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(peer->hwnd, GWL_STYLE));
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(peer->hwnd, GWL_EXSTYLE));
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        const int width = frame.right - frame.left, height = frame.bottom - frame.top;
        int x = form.Left, y = form.Top;
        if (form.CenterOnScreen) {
            RECT area{};
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
            x = area.left + (area.right - area.left - width) / 2;
            y = area.top + (area.bottom - area.top - height) / 2;
        }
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
        if (controlPeer->kind == PeerKind::Windowless)
            PushWindowless(*peer, *control, *controlPeer);
        else if (controlPeer->hwnd)
            PushWindowed(*peer, *control, *controlPeer);
    }
    PushZOrder(form, *peer);
    for (Control* control : all)
        if (ControlPeer* controlPeer = PeerOf(*control); controlPeer && controlPeer->hwnd)
            PushZOrder(*control, *controlPeer);

    if (peer->shown) {
        const bool visible = form.Visible && IsWindowVisible(peer->hwnd);
        if (form.Visible && !visible) ShowWindow(peer->hwnd, SW_SHOW);
        if (!form.Visible && IsWindowVisible(peer->hwnd)) ShowWindow(peer->hwnd, SW_HIDE);
    }
    PushFocus(form, *peer);
}

void PushAllForms() {
    // A copy: pushing may create or drop nothing, but stays safe if it ever does.
    const std::vector<FormPeer*> forms = LiveForms();
    for (FormPeer* peer : forms) PushState(*peer->form);
}

void RunEvent(Form& form, const std::function<void()>& event) {
    // The dispatcher shows what an event handler throws; what is left here (no application
    // installed, a failing pull or push) must still not cross a window procedure.
    try {
        PullState(form);
        event();
        PushAllForms();
    } catch (...) {
    }
}

void NoteFocusChange(Form& form) {
    FormPeer* peer = FormPeerOf(form);
    if (!peer || !peer->hwnd) return;
    HWND focus = GetFocus();
    if (focus && (focus == peer->hwnd || IsChild(peer->hwnd, focus))) {
        Control* now = focus == peer->hwnd ? nullptr : ControlOf(focus);
        if (now && now->OwnerForm() != &form) now = nullptr;
        // A change the objects have not yet pushed keeps its place; the user's move is noted.
        if (form.ActiveControl == peer->appliedFocus) form.ActiveControl = now;
        peer->appliedFocus = now;
    }
    for (Control* control : form.AllControls()) {
        ControlPeer* controlPeer = PeerOf(*control);
        if (!controlPeer || controlPeer->kind != PeerKind::Button || !controlPeer->hwnd) continue;
        const bool looksDefault = LooksDefault(static_cast<Button&>(*control));
        if (looksDefault != controlPeer->drawnDefault) {
            controlPeer->drawnDefault = looksDefault;
            InvalidateRect(controlPeer->hwnd, nullptr, FALSE);
        }
    }
}

}  // namespace ui::win32
