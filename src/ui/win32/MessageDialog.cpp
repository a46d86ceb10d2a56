// The message box window: icon, text wrapped to fit the screen (scrolling when it is too long),
// German buttons sized to their captions, its own modal loop with the box rules for Enter, Esc,
// access letters and the close box.
#include "ui/win32/MessageDialog.h"
#include "platform/win32/Win32Text.h"
#include "text/TextLines.h"

#include <algorithm>

#include "ui/MessageLayout.h"
#include "ui/Texts.h"
#include "ui/win32/Accessible.h"
#include "ui/win32/FormWindows.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/GdiObjects.h"

namespace ui::win32 {

namespace {

constexpr const wchar_t* kDialogClass = L"SetupUiMessageBox";
constexpr const wchar_t* kTextClass = L"SetupUiMessageText";
// This and the two button sizes below are unscaled; they go through Px() wherever they are used.
constexpr int kIconSize = 32;
constexpr int kButtonMinWidth = 75;
constexpr int kButtonPadding = 12;  // each side of a caption
// A button's control id is this plus its index in slots, so WM_COMMAND finds the slot by
// subtracting: id 102 is slots[2].
constexpr int kFirstButtonId = 100;
// Measuring and drawing share these flags, so that a line wrapped to a width also takes that width
// when painted.
constexpr UINT kTextFlags = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;

struct ButtonSlot {
    MsgButton id;
    const char* caption;
    HWND hwnd = nullptr;
};

// Lives on the stack of RunMessageDialog. Both window procedures reach it through the pointer kept
// in their window's user data, so the windows must be gone before that function returns.
struct DialogState {
    unsigned buttons = 0;
    MsgKind kind = MsgKind::Information;
    std::string text;
    // Set from the layout before the windows are created; painting and the scroll range both count
    // in these lines.
    std::vector<std::string> lines;  // wrapped as drawn
    int lineHeight = 1;
    int topLine = 0;  // the first line in view of a text that scrolls
    HWND textWindow = nullptr;
    HICON icon = nullptr;
    POINT iconAt{};
    HFONT font = nullptr;
    std::vector<ButtonSlot> slots;
    HWND dialog = nullptr;
    // The button last given the default style, remembered so that the styles are sent only when it
    // changes.
    HWND defaultLook = nullptr;
    // Zero stands for no answer yet.
    MsgButton result = MsgButton(0);
    bool done = false;
};

// Records the answer and leaves closing to the modal loop, which sees done after the current
// message. The first answer stays, and a zero button is ignored, so a key or close request without
// an answer keeps the box open.
void Finish(DialogState& state, MsgButton button) {
    if (state.done || !button) return;
    state.result = button;
    state.done = true;
}

// Mnemonics are ASCII letters; a byte of a UTF-8 sequence is none.
char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

// Gives zero when the focus is on no button, which lets the Enter key fall back to EnterButton.
MsgButton FocusedButton(const DialogState& state) {
    HWND focus = GetFocus();
    for (const ButtonSlot& slot : state.slots)
        if (slot.hwnd == focus) return slot.id;
    return MsgButton(0);
}

// The focused button looks like the default one, as Enter presses it; otherwise the Enter one.
void UpdateDefaultLook(DialogState& state) {
    HWND want = nullptr;
    HWND focus = GetFocus();
    const MsgButton enter = EnterButton(state.buttons);
    for (const ButtonSlot& slot : state.slots)
        if (slot.hwnd == focus) want = focus;
    if (!want)
        for (const ButtonSlot& slot : state.slots)
            if (slot.id == enter) want = slot.hwnd;
    // The modal loop calls this after each message while the box is open, so an unchanged choice
    // must cost no style messages or repaints.
    if (want == state.defaultLook) return;
    // Each button is sent its style, so the one that had the default look loses it in the same
    // pass.
    for (const ButtonSlot& slot : state.slots)
        SendMessageW(slot.hwnd, BM_SETSTYLE, slot.hwnd == want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    state.defaultLook = want;
}

// Moves the focus around the buttons in a ring. Adding count keeps the remainder from going
// negative: with three buttons, from index 0 by -1, (0 - 1 + 3) % 3 gives 2. When no button has
// the focus, the first one takes it, whatever the direction.
void MoveFocus(DialogState& state, int step) {
    if (state.slots.empty()) return;
    const int count = static_cast<int>(state.slots.size());
    int at = -1;
    HWND focus = GetFocus();
    for (int i = 0; i < count; ++i)
        if (state.slots[i].hwnd == focus) at = i;
    const int next = at < 0 ? 0 : (at + step + count) % count;
    SetFocus(state.slots[next].hwnd);
}

// Counts whole lines only: a client height of 100 with lines of 16 gives 6. At least 1 is
// returned, also without a text window, so that a page step always has a size.
int VisibleLines(const DialogState& state) {
    RECT client{};
    if (state.textWindow) GetClientRect(state.textWindow, &client);
    return std::max(1, static_cast<int>(client.bottom) / state.lineHeight);
}

void ScrollTextTo(DialogState& state, int line) {
    const int last = std::max(0, static_cast<int>(state.lines.size()) - VisibleLines(state));
    line = std::max(0, std::min(line, last));
    if (line == state.topLine || !state.textWindow) return;
    state.topLine = line;
    SetScrollPos(state.textWindow, SB_VERT, line, TRUE);
    // No erase is asked for, as painting fills the whole client area anyway.
    InvalidateRect(state.textWindow, nullptr, FALSE);
}

// A text too long for the screen scrolls: by its bar, the wheel and the page keys.
void ScrollText(DialogState& state, WORD request) {
    const int page = VisibleLines(state);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // The thumb position is asked from the scroll bar because the message itself carries only 16
    // bits of it.
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(state.textWindow, SB_VERT, &info);
    switch (request) {
        case SB_LINEUP: ScrollTextTo(state, state.topLine - 1); break;
        case SB_LINEDOWN: ScrollTextTo(state, state.topLine + 1); break;
        case SB_PAGEUP: ScrollTextTo(state, state.topLine - page); break;
        case SB_PAGEDOWN: ScrollTextTo(state, state.topLine + page); break;
        case SB_TOP: ScrollTextTo(state, 0); break;
        // The line count lies past the last valid top line; ScrollTextTo brings it back into
        // range.
        case SB_BOTTOM: ScrollTextTo(state, static_cast<int>(state.lines.size())); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTextTo(state, info.nTrackPos); break;
        default: break;
    }
}

LRESULT CALLBACK TextProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* state = CreationState<DialogState>(hwnd, msg, lParam);
    // Messages that come before WM_NCCREATE find no state yet and get the default handling.
    if (!state) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        // Claims the background as erased: WM_PAINT covers it from the buffer, and a separate
        // erase would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            return PaintClientBuffered(hwnd, [&](HDC mem, const RECT& client) {
                FillRect(mem, &client, GetSysColorBrush(COLOR_BTNFACE));
                ScopedSelect font(mem, state->font);
                SetBkMode(mem, TRANSPARENT);
                SetTextColor(mem, GetSysColor(COLOR_WINDOWTEXT));
                // Only the lines in view are drawn, however long the text.
                const int count = static_cast<int>(state->lines.size());
                // Starts at the top line and stops at the lower edge, so a line cut off there is
                // still drawn: a height of 100 with lines of 16 draws 7, though VisibleLines
                // counts 6.
                for (int i = state->topLine, y = 0; i < count && y < client.bottom;
                     ++i, y += state->lineHeight) {
                    RECT line{0, y, client.right, y + state->lineHeight};
                    DrawTextW(mem, platform::win32::Utf8ToWide(state->lines[i]).data(), -1, &line, kTextFlags);
                }
            });
        }
        case WM_VSCROLL: ScrollText(*state, LOWORD(wParam)); return 0;
        case WM_MOUSEWHEEL:
            // One wheel notch is WHEEL_DELTA, which moves three lines. Turning away from the user
            // is positive and must lower the top line, hence the minus. The message ends here, as
            // DefWindowProcW would hand it to the parent, and DialogProc sends it back to this
            // window.
            ScrollTextTo(*state, state->topLine - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
            return 0;
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The keys of the box; true when the message is used up.
bool DialogKey(DialogState& state, const MSG& msg) {
    // The loop fetches messages for the whole thread; those of other windows are left to normal
    // dispatch.
    if (msg.hwnd != state.dialog && !IsChild(state.dialog, msg.hwnd)) return false;
    switch (msg.message) {
        case WM_KEYDOWN:
            switch (msg.wParam) {
                case VK_RETURN: {
                    MsgButton focused = FocusedButton(state);
                    // A focused button comes before the Enter button, matching what
                    // UpdateDefaultLook shows.
                    Finish(state, focused ? focused : EnterButton(state.buttons));
                    return true;
                }
                // With no Esc answer Finish does nothing, but the key is used up all the same.
                case VK_ESCAPE: Finish(state, EscapeButton(state.buttons)); return true;
                case VK_TAB: MoveFocus(state, GetKeyState(VK_SHIFT) < 0 ? -1 : 1); return true;
                case VK_LEFT:
                case VK_UP: MoveFocus(state, -1); return true;
                case VK_RIGHT:
                case VK_DOWN: MoveFocus(state, 1); return true;
                // The page keys act as scroll bar requests, so they share its limits and leave the
                // focus on the buttons.
                case VK_PRIOR: ScrollText(state, SB_PAGEUP); return true;
                case VK_NEXT: ScrollText(state, SB_PAGEDOWN); return true;
                case VK_HOME: ScrollText(state, SB_TOP); return true;
                case VK_END: ScrollText(state, SB_BOTTOM); return true;
                default: return false;
            }
        case WM_CHAR:
        case WM_SYSCHAR: {
            const char letter = static_cast<char>(msg.wParam);
            // Space and control characters are no access letters. Space still presses the focused
            // button, since its key-down and key-up are not taken here. The unsigned comparison
            // keeps bytes above 127 from counting as negative.
            if (static_cast<unsigned char>(letter) > ' ') {
                for (const ButtonSlot& slot : state.slots) {
                    const char access = text::AccessLetter(slot.caption);
                    // Both sides are raised to capitals, so case does not matter; if two captions
                    // share a letter, the earlier slot answers.
                    if (access && UpperLetter(access) == UpperLetter(letter)) {
                        Finish(state, slot.id);
                        return true;
                    }
                }
            }
            // Buttons want no typed characters; Alt with other keys still reaches the system menu.
            return msg.message == WM_CHAR;
        }
        default: return false;
    }
}

const char* IconMeaning(MsgKind kind) {
    switch (kind) {
        case MsgKind::Warning: return texts::IconWarning;
        case MsgKind::Error: return texts::IconError;
        case MsgKind::Information: return texts::IconInformation;
        case MsgKind::Confirmation: return texts::IconQuestion;
    }
    return "";
}

// A window that is missing gives an empty rectangle instead of failing.
RECT ScreenRect(HWND hwnd) {
    RECT r{};
    if (hwnd) GetWindowRect(hwnd, &r);
    return r;
}

// What a reader reads of the box: its icon's meaning, its text, its buttons.
std::vector<AccessibleItem> DialogAccessItems(HWND hwnd) {
    // Called back through AnswerGetObject while the box exists. The order is icon, text, then the
    // buttons in slot order; a window without state yields an empty list.
    std::vector<AccessibleItem> items;
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!state) return items;
    AccessibleItem icon;
    icon.role = AccessRole::Picture;
    icon.name = IconMeaning(state->kind);
    POINT at = state->iconAt;
    // The layout keeps the icon in client coordinates, while the bounds reported here are on the
    // screen, as those from GetWindowRect are.
    ClientToScreen(hwnd, &at);
    icon.bounds = RECT{at.x, at.y, at.x + Px(kIconSize), at.y + Px(kIconSize)};
    items.push_back(icon);
    AccessibleItem body;
    body.role = AccessRole::Text;
    body.name = state->text;
    body.state = STATE_SYSTEM_READONLY;
    body.bounds = ScreenRect(state->textWindow);
    items.push_back(body);
    HWND focus = GetFocus();
    for (const ButtonSlot& slot : state->slots) {
        AccessibleItem button;
        button.role = AccessRole::Button;
        button.name = SpokenCaption(slot.caption);
        button.accessKey = text::AccessLetter(slot.caption);
        // The default flag follows defaultLook, so a reader hears the same button as default that
        // the screen shows.
        button.state = STATE_SYSTEM_FOCUSABLE | (slot.hwnd == focus ? STATE_SYSTEM_FOCUSED : 0) |
                       (slot.hwnd == state->defaultLook ? STATE_SYSTEM_DEFAULT : 0);
        button.bounds = ScreenRect(slot.hwnd);
        items.push_back(button);
    }
    return items;
}

// Turns clicks and close requests into an answer through Finish, but never destroys the window
// itself: RunMessageDialog does that after it has enabled the other windows again.
LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* state = CreationState<DialogState>(hwnd, msg, lParam);
    if (!state) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            return PaintClientBuffered(hwnd, [&](HDC mem, const RECT& client) {
                FillRect(mem, &client, GetSysColorBrush(COLOR_BTNFACE));
                if (state->icon)
                    DrawIconEx(mem, state->iconAt.x, state->iconAt.y, state->icon, Px(kIconSize), Px(kIconSize),
                               0, nullptr, DI_NORMAL);
            });
        }
        case WM_GETOBJECT: return AnswerGetObject(hwnd, wParam, lParam, DialogAccessItems);
        case WM_MOUSEWHEEL:  // from a button under the pointer: the text scrolls
            if (state->textWindow) SendMessageW(state->textWindow, msg, wParam, lParam);
            return 0;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                const int index = LOWORD(wParam) - kFirstButtonId;
                // Commands with ids outside the slots, such as those not sent by our buttons, are
                // dropped.
                if (index >= 0 && index < static_cast<int>(state->slots.size()))
                    Finish(*state, state->slots[index].id);
            }
            return 0;
        case WM_CLOSE:
            // The close box answers as Esc does; a box without an Esc answer cannot be closed.
            Finish(*state, EscapeButton(state->buttons));
            // Returning without DefWindowProcW matters, because the default handling of WM_CLOSE
            // would destroy the window at once.
            return 0;
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void RegisterDialogClass() {
    // Both classes last for the whole process, and registering a name a second time would fail, so
    // later boxes skip this.
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterWindowClass(kDialogClass, DialogProc);
    RegisterWindowClass(kTextClass, TextProc);
}

// The system's icon in the size the screen's density wants, not a small one stretched.
HICON SystemIcon(LPCSTR id) {
    // The id (IDI_*) is a number, the same to both forms of the call.
    return static_cast<HICON>(LoadImageW(nullptr, reinterpret_cast<LPCWSTR>(id), IMAGE_ICON, Px(kIconSize), Px(kIconSize), LR_SHARED));
}

// The icons are loaded with LR_SHARED and belong to the system, so the box does not destroy them.
// An unknown kind gives nullptr, and the box then paints no icon.
HICON KindIcon(MsgKind kind) {
    switch (kind) {
        case MsgKind::Warning: return SystemIcon(IDI_WARNING);
        case MsgKind::Error: return SystemIcon(IDI_ERROR);
        case MsgKind::Information: return SystemIcon(IDI_INFORMATION);
        case MsgKind::Confirmation: return SystemIcon(IDI_QUESTION);
    }
    return nullptr;
}

RECT WorkAreaOf(HWND owner) {
    // Without an owner, the primary monitor is used.
    HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
    // The full screen size is only the starting value; it stays if the work area cannot be read
    // either.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// The answer when nobody chose one: the program quits, the window could not be made or it
// vanished. Esc's button comes first, then Enter's, then the lowest flag set: a mask of 6 with
// neither gives 2. The result is therefore never zero.
MsgButton QuitAnswer(unsigned buttons) {
    if (MsgButton esc = EscapeButton(buttons)) return esc;
    if (MsgButton enter = EnterButton(buttons)) return enter;
    for (unsigned bit = 1; bit <= mbAll; bit <<= 1)
        if (buttons & bit) return MsgButton(bit);
    return mbOK;
}

// Holds only the windows that this box disabled itself. One that was disabled before, as by an
// outer box, is not listed and so stays disabled when this box ends.
struct ThreadWindows {
    HWND except;
    std::vector<HWND> disabled;
};

BOOL CALLBACK DisableOne(HWND hwnd, LPARAM data) {
    auto* windows = reinterpret_cast<ThreadWindows*>(data);
    if (hwnd != windows->except && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
        EnableWindow(hwnd, FALSE);
        windows->disabled.push_back(hwnd);
    }
    // TRUE keeps the enumeration going to the next window.
    return TRUE;
}

}  // namespace

std::vector<std::string> MessageLines(const std::string& text) {
    std::vector<std::string> lines = text::SplitLines(text, false, true);
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    // One line stays even for an empty text, so that the layout has something to place. Trailing
    // blank lines are dropped above: "Hi", "", "" becomes "Hi".
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// Measures the text and captions, lays out the box, creates its windows, disables the others and
// then runs its own message loop until there is an answer. The call returns only after the box is
// gone, and messages of the program's other windows are still dispatched meanwhile.
MsgButton RunMessageDialog(HWND owner, MsgKind kind, const std::string& text, unsigned buttons) {
    // A box may come before any form (a missing script): its buttons want the common controls.
    RegisterWindowClasses();
    RegisterDialogClass();
    // A mask without a known button would leave a box that nobody can answer, so it gets OK.
    if ((buttons & (mbYes | mbNo | mbOK | mbCancel | mbAll)) == 0) buttons = mbOK;

    DialogState state;
    state.buttons = buttons;
    state.kind = kind;
    state.text = text;
    state.icon = KindIcon(kind);
    state.font = FontFor(Font{});
    // This order fixes the slots, and with them the control ids, the ring for Tab and the index
    // into layout.buttons.
    const std::pair<MsgButton, const char*> order[] = {{mbYes, texts::ButtonYes},
                                                       {mbNo, texts::ButtonNo},
                                                       {mbOK, texts::ButtonOK},
                                                       {mbCancel, texts::ButtonCancel},
                                                       {mbAll, texts::ButtonAll}};
    for (const auto& [id, caption] : order)
        if (buttons & id) state.slots.push_back(ButtonSlot{id, caption});

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    const RECT work = WorkAreaOf(owner);
    // An empty rectangle grown by the frame leaves the border alone: if it becomes -3,-26,3,3, the
    // frame takes 6 across and 29 down.
    RECT frame{0, 0, 0, 0};
    AdjustFrame(frame, style, exStyle);
    MessageMetrics metrics;
    metrics.workWidth = work.right - work.left;
    metrics.workHeight = work.bottom - work.top;
    metrics.frameWidth = frame.right - frame.left;
    metrics.frameHeight = frame.bottom - frame.top;
    metrics.scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    metrics.dpi = CurrentDpi();
    MessageLayout layout;
    {
        HDC screen = GetDC(nullptr);
        {
            // The inner scope puts the old font back before the screen DC is released.
            ScopedSelect font(screen, state.font);
            TEXTMETRICW tm{};
            GetTextMetricsW(screen, &tm);
            // At least 1, because VisibleLines divides by it and the paint loop steps by it; zero
            // would never reach the lower edge.
            metrics.lineHeight = state.lineHeight = std::max(1, static_cast<int>(tm.tmHeight));
            auto width = [screen](const std::string& text) {
                RECT r{0, 0, 0, 0};
                const platform::win32::WideText wide = platform::win32::Utf8ToWide(text);
                // DT_CALCRECT only measures and draws nothing on the screen. The length is one
                // short of size() to leave out the terminating zero.
                DrawTextW(screen, wide.data(), static_cast<int>(wide.size() - 1), &r, DT_CALCRECT | kTextFlags);
                return static_cast<int>(r.right);
            };
            // Widths are added in slot order, so that layout.buttons[i] belongs to slots[i].
            // Without scaling, a caption of 60 gives 60 + 24 = 84, while one of 30 gives 54 and is
            // raised to 75.
            for (const ButtonSlot& slot : state.slots)
                metrics.buttonWidths.push_back(
                    std::max(Px(kButtonMinWidth), width(slot.caption) + 2 * Px(kButtonPadding)));
            layout = LayoutMessage(MessageLines(text), metrics, width);
        }
        ReleaseDC(nullptr, screen);
    }
    state.lines = std::move(layout.lines);
    state.iconAt = POINT{layout.icon.Left, layout.icon.Top};

    // The layout gives the client area, but CreateWindowExW wants the outer size.
    RECT outer{0, 0, layout.clientWidth, layout.clientHeight};
    AdjustFrame(outer, style, exStyle);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // Centres the box: 400 wide in a work area of 1920 starts 760 from its left. A box larger than
    // the area starts at its edge, so the caption stays reachable.
    const int x = work.left + std::max(0L, (work.right - work.left - width) / 2);
    const int y = work.top + std::max(0L, (work.bottom - work.top - height) / 2);

    // The state pointer goes in as the creation argument, which CreationState stores at
    // WM_NCCREATE. The box is created hidden and shown once its children exist.
    state.dialog = CreateWindowExW(exStyle, kDialogClass, platform::win32::Utf8ToWide(KindTitle(kind)).data(), style, x, y, width, height,
                                   owner, nullptr, GetModuleHandleW(nullptr), &state);
    // No window has been disabled yet, so there is nothing to undo here.
    if (!state.dialog) return QuitAnswer(buttons);
    if (!EscapeButton(buttons))
        EnableMenuItem(GetSystemMenu(state.dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);

    state.textWindow = CreateWindowExW(
        0, kTextClass, L"", WS_CHILD | WS_VISIBLE | (layout.scrolls ? WS_VSCROLL : 0), layout.text.Left,
        layout.text.Top, layout.text.Width(), layout.text.Height(), state.dialog, nullptr,
        GetModuleHandleW(nullptr), &state);
    // The scroll range needs the text window's real height, which VisibleLines reads, so it is set
    // only once that window exists.
    if (layout.scrolls && state.textWindow) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        // The maximum is inclusive. For 40 lines and a page of 6, the bar stops at 39 - 6 + 1 =
        // 34, the same last top line as in ScrollTextTo.
        info.nMax = static_cast<int>(state.lines.size()) - 1;
        info.nPage = static_cast<UINT>(VisibleLines(state));
        SetScrollInfo(state.textWindow, SB_VERT, &info, TRUE);
    }

    const MsgButton enter = EnterButton(buttons);
    HWND initialFocus = nullptr;
    for (size_t i = 0; i < state.slots.size(); ++i) {
        ButtonSlot& slot = state.slots[i];
        const Rect& at = layout.buttons[i];
        const DWORD buttonStyle =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (slot.id == enter ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        slot.hwnd = CreateWindowExW(0, L"BUTTON", platform::win32::Utf8ToWide(slot.caption).data(), buttonStyle, at.Left, at.Top, at.Width(),
                                    at.Height(), state.dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButtonId + i)),
                                    GetModuleHandleW(nullptr), nullptr);
        SendMessageW(slot.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        // The Enter button takes the first focus wherever it stands; without one, the first slot
        // keeps it.
        if (slot.id == enter || !initialFocus) initialFocus = slot.hwnd;
    }

    // Focus rectangle and access letters always show, whatever the keyboard-cue setting.
    SendMessageW(state.dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS),
                 0);

    // Modal: every other window of the program waits while the box is open.
    ThreadWindows others{state.dialog, {}};
    // The box itself is passed as the exception, otherwise it could be disabled along with the
    // rest.
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&others));
    ShowWindow(state.dialog, SW_SHOW);
    SetForegroundWindow(state.dialog);
    SetFocus(initialFocus);
    UpdateDefaultLook(state);

    while (!state.done && IsWindow(state.dialog)) {
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // GetMessageW has taken WM_QUIT out of the queue, so it is posted again with its exit
            // code for the outer loop to end too. A failed call also ends the program's loops,
            // with code 0.
            PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
            state.result = QuitAnswer(buttons);
            break;
        }
        // The keys are checked before TranslateMessage, so that a used Enter or Tab neither
        // produces a character nor reaches the button.
        if (!DialogKey(state, msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // A key or a click may have moved the focus, and the default look has to follow it.
        if (!state.done && IsWindow(state.dialog)) UpdateDefaultLook(state);
    }
    // Reached without an answer when the box was destroyed from elsewhere during the loop.
    if (!state.result) state.result = QuitAnswer(buttons);

    // The owner is enabled before the box goes, so that it becomes the active window again.
    for (auto it = others.disabled.rbegin(); it != others.disabled.rend(); ++it)
        if (IsWindow(*it)) EnableWindow(*it, TRUE);
    // The text window and the buttons are children and go with the box, while state is still alive
    // for their last messages.
    if (IsWindow(state.dialog)) DestroyWindow(state.dialog);
    return state.result;
}

}  // namespace ui::win32
