// The form's keyboard: Tab and Shift+Tab through the tab order, Enter and Esc for the default
// and cancel buttons, access letters of button captions.
#include "ui/win32/FormWindows.h"
#include "text/TextLines.h"

#include <algorithm>

namespace ui::win32 {

namespace {

// Mnemonics are ASCII letters; a byte of a UTF-8 sequence is none.
char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

bool ShiftDown() {
    return GetKeyState(VK_SHIFT) < 0;
}
bool CtrlOrAltDown() {
    return GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

void MoveFocus(Form& form, bool backwards) {
    const std::vector<Control*> order = TabOrderList(form);
    if (order.empty()) return;
    Control* current = ControlOf(GetFocus());
    auto at = std::find(order.begin(), order.end(), current);
    Control* next = nullptr;
    if (at == order.end()) {
        next = backwards ? order.back() : order.front();
    } else if (backwards) {
        next = at == order.begin() ? order.back() : *(at - 1);
    } else {
        next = (at + 1) == order.end() ? order.front() : *(at + 1);
    }
    FocusControl(form, next, true);
}

}  // namespace

bool Focusable(const Control& control) {
    if (!control.CanTakeFocus()) return false;
    const ControlPeer* peer = PeerOf(control);
    return peer && peer->hwnd;
}

std::vector<Control*> TabOrderList(Form& form) {
    std::vector<Control*> order = form.TabOrderList();
    order.erase(std::remove_if(order.begin(), order.end(), [](Control* c) { return !Focusable(*c); }),
                order.end());
    return order;
}

Control* FocusTargetOf(Form& form) {
    Control* target = form.FocusTarget();
    return target && Focusable(*target) ? target : nullptr;
}

void FocusControl(Form& form, Control* control, bool selectAll) {
    FormPeer* formPeer = FormPeerOf(form);
    ControlPeer* peer = control ? PeerOf(*control) : nullptr;
    if (!formPeer || !peer || !peer->hwnd) return;
    SetFocus(peer->hwnd);
    if (selectAll) peer->SelectAllText();
    // A reader speaks the control that took the focus: its place among the form's items.
    const std::vector<Form::AccessItem> items = form.AccessItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].control == control && items[i].item < 0)
            NotifyWinEvent(EVENT_OBJECT_FOCUS, formPeer->hwnd, OBJID_CLIENT, static_cast<LONG>(i + 1));
    form.ActiveControl = control;
    formPeer->appliedFocus = control;
}

Button* AccessKeyButton(Form& form, char letter) {
    if (!letter) return nullptr;
    const char wanted = UpperLetter(letter);
    for (Control* control : form.AllControls()) {
        auto* button = As<Button>(control);
        if (!button || !button->Showing() || !EnabledChain(*button)) continue;
        const char access = text::AccessLetter(button->Caption);
        if (access && UpperLetter(access) == wanted) return button;
    }
    return nullptr;
}

bool PreTranslateFormMessage(MSG& msg) {
    // With no window focused the system gives the active window every key as a system key, Alt
    // held or not; as on a dialog, Enter, Esc and Tab keep working then.
    const bool keyDown = msg.message == WM_KEYDOWN ||
                         (msg.message == WM_SYSKEYDOWN && !GetFocus() && !(msg.lParam & (KF_ALTDOWN << 16)));
    if (!keyDown && msg.message != WM_SYSCHAR && msg.message != WM_CHAR) return false;
    if (!msg.hwnd) return false;
    auto* form = As<Form>(ControlOf(GetAncestor(msg.hwnd, GA_ROOT)));
    if (!form || !FormPeerOf(*form) || !IsWindowEnabled(FormPeerOf(*form)->hwnd)) return false;
    Control* focused = ControlOf(msg.hwnd);
    const ControlPeer* focusedPeer = focused ? PeerOf(*focused) : nullptr;
    const bool onPushButton = focusedPeer && focusedPeer->IsPushButton();

    if (keyDown) {
        switch (msg.wParam) {
            case VK_TAB:
                if (CtrlOrAltDown()) return false;
                MoveFocus(*form, ShiftDown());
                return true;
            case VK_RETURN: {
                if (CtrlOrAltDown()) return false;
                // An editable memo takes its own line breaks.
                if (focusedPeer && focusedPeer->KeepsEnter(*focused)) return false;
                if (onPushButton) {
                    // The focused push button is the one Enter presses, as on every dialog.
                    RunEvent(*form, [focused] { Click(*focused); });
                } else {
                    RunEvent(*form, [form] { form->PressDefault(); });
                }
                return true;
            }
            case VK_ESCAPE: RunEvent(*form, [form] { form->PressCancel(); }); return true;
            default: return false;
        }
    }

    const char letter = static_cast<char>(msg.wParam);
    // Plain letters press buttons only while no control wants typed characters.
    if (msg.message == WM_CHAR && !onPushButton && focused != form) return false;
    if (static_cast<unsigned char>(letter) <= ' ') return false;
    Button* button = AccessKeyButton(*form, letter);
    if (!button) {
        // A label's access letter moves the focus to the control it names.
        bool used = false;
        RunEvent(*form, [form, letter, &used] {
            for (Control* control : form->AllControls())
                if (control->Showing() && control->DialogChar(letter)) {
                    used = true;
                    break;
                }
        });
        return used;
    }
    RunEvent(*form, [button] { Click(*button); });
    return true;
}

}  // namespace ui::win32
