// The message box window: icon, text, German buttons sized to their captions, its own modal loop
// with the box rules for Enter, Esc, access letters and the close box.
#include "ui/win32/MessageDialog.h"
#include "text/TextLines.h"

#include <algorithm>

#include "ui/Texts.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/GdiObjects.h"

namespace ui::win32 {

namespace {

constexpr const char* kDialogClass = "SetupUiMessageBox";
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonHeight = 23;
constexpr int kButtonMinWidth = 75;
constexpr int kButtonPadding = 12;  // each side of a caption
constexpr int kButtonSpacing = 6;
constexpr int kButtonGap = 14;  // between the text and the buttons
constexpr int kFirstButtonId = 100;

struct ButtonSlot {
    MsgButton id;
    const char* caption;
    HWND hwnd = nullptr;
};

struct DialogState {
    unsigned buttons = 0;
    std::string text;  // lines joined by CR LF
    HICON icon = nullptr;
    POINT iconAt{};
    RECT textRect{};
    HFONT font = nullptr;
    std::vector<ButtonSlot> slots;
    HWND dialog = nullptr;
    HWND defaultLook = nullptr;
    MsgButton result = MsgButton(0);
    bool done = false;
};

void Finish(DialogState& state, MsgButton button) {
    if (state.done || !button) return;
    state.result = button;
    state.done = true;
}

char UpperLetter(char c) {
    char buffer[1] = {c};
    CharUpperBuffA(buffer, 1);
    return buffer[0];
}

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
    if (want == state.defaultLook) return;
    for (const ButtonSlot& slot : state.slots)
        SendMessageA(slot.hwnd, BM_SETSTYLE, slot.hwnd == want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    state.defaultLook = want;
}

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

// The keys of the box; true when the message is used up.
bool DialogKey(DialogState& state, const MSG& msg) {
    if (msg.hwnd != state.dialog && !IsChild(state.dialog, msg.hwnd)) return false;
    switch (msg.message) {
        case WM_KEYDOWN:
            switch (msg.wParam) {
                case VK_RETURN: {
                    MsgButton focused = FocusedButton(state);
                    Finish(state, focused ? focused : EnterButton(state.buttons));
                    return true;
                }
                case VK_ESCAPE: Finish(state, EscapeButton(state.buttons)); return true;
                case VK_TAB: MoveFocus(state, GetKeyState(VK_SHIFT) < 0 ? -1 : 1); return true;
                case VK_LEFT:
                case VK_UP: MoveFocus(state, -1); return true;
                case VK_RIGHT:
                case VK_DOWN: MoveFocus(state, 1); return true;
                default: return false;
            }
        case WM_CHAR:
        case WM_SYSCHAR: {
            const char letter = static_cast<char>(msg.wParam);
            if (static_cast<unsigned char>(letter) > ' ') {
                for (const ButtonSlot& slot : state.slots) {
                    const char access = text::AccessLetter(slot.caption);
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

LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            {
                BufferedPaint buffer(dc, client);
                HDC mem = buffer.Dc();
                FillRect(mem, &client, GetSysColorBrush(COLOR_BTNFACE));
                if (state->icon)
                    DrawIconEx(mem, state->iconAt.x, state->iconAt.y, state->icon, kIconSize, kIconSize,
                               0, nullptr, DI_NORMAL);
                ScopedSelect font(mem, state->font);
                SetBkMode(mem, TRANSPARENT);
                SetTextColor(mem, GetSysColor(COLOR_WINDOWTEXT));
                RECT text = state->textRect;
                DrawTextA(mem, state->text.c_str(), -1, &text,
                          DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                const int index = LOWORD(wParam) - kFirstButtonId;
                if (index >= 0 && index < static_cast<int>(state->slots.size()))
                    Finish(*state, state->slots[index].id);
            }
            return 0;
        case WM_CLOSE:
            // The close box answers as Esc does; a box without an Esc answer cannot be closed.
            Finish(*state, EscapeButton(state->buttons));
            return 0;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterDialogClass() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DialogProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kDialogClass;
    RegisterClassExA(&wc);
}

HICON KindIcon(MsgKind kind) {
    switch (kind) {
        case MsgKind::Warning: return LoadIcon(nullptr, IDI_WARNING);
        case MsgKind::Error: return LoadIcon(nullptr, IDI_ERROR);
        case MsgKind::Information: return LoadIcon(nullptr, IDI_INFORMATION);
        case MsgKind::Confirmation: return LoadIcon(nullptr, IDI_QUESTION);
    }
    return nullptr;
}

RECT WorkAreaOf(HWND owner) {
    HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoA(monitor, &info)) return info.rcWork;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

MsgButton QuitAnswer(unsigned buttons) {
    if (MsgButton esc = EscapeButton(buttons)) return esc;
    if (MsgButton enter = EnterButton(buttons)) return enter;
    for (unsigned bit = 1; bit <= mbAll; bit <<= 1)
        if (buttons & bit) return MsgButton(bit);
    return mbOK;
}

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
    return TRUE;
}

}  // namespace

std::vector<std::string> MessageLines(const std::string& text) {
    std::vector<std::string> lines = text::SplitLines(text, false, true);
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    if (lines.empty()) lines.emplace_back();
    return lines;
}

MsgButton RunMessageDialog(HWND owner, MsgKind kind, const std::string& text, unsigned buttons) {
    RegisterDialogClass();
    if ((buttons & (mbYes | mbNo | mbOK | mbCancel | mbAll)) == 0) buttons = mbOK;

    DialogState state;
    state.buttons = buttons;
    const std::vector<std::string> lines = MessageLines(text);
    for (size_t i = 0; i < lines.size(); ++i) state.text += (i ? "\r\n" : "") + lines[i];
    state.icon = KindIcon(kind);
    state.font = FontFor(Font{});
    const std::pair<MsgButton, const char*> order[] = {{mbYes, texts::ButtonYes},
                                                       {mbNo, texts::ButtonNo},
                                                       {mbOK, texts::ButtonOK},
                                                       {mbCancel, texts::ButtonCancel},
                                                       {mbAll, texts::ButtonAll}};
    for (const auto& [id, caption] : order)
        if (buttons & id) state.slots.push_back(ButtonSlot{id, caption});

    // Layout: icon top left, text beside it, the buttons centred in one row below.
    const RECT work = WorkAreaOf(owner);
    HDC screen = GetDC(nullptr);
    std::vector<int> widths;
    RECT measured{0, 0, std::max(200L, (work.right - work.left) / 2), 0};
    {
        ScopedSelect font(screen, state.font);
        DrawTextA(screen, state.text.c_str(), -1, &measured,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        for (const ButtonSlot& slot : state.slots) {
            RECT r{0, 0, 0, 0};
            DrawTextA(screen, slot.caption, -1, &r, DT_CALCRECT | DT_SINGLELINE);
            widths.push_back(std::max(kButtonMinWidth, static_cast<int>(r.right) + 2 * kButtonPadding));
        }
    }
    ReleaseDC(nullptr, screen);
    const int textWidth = measured.right, textHeight = measured.bottom;
    state.iconAt = POINT{kMargin, kMargin};
    const int textLeft = kMargin + kIconSize + kIconGap;
    const int textTop = kMargin + std::max(0, (kIconSize - textHeight) / 2);
    state.textRect = RECT{textLeft, textTop, textLeft + textWidth, textTop + textHeight};
    int rowWidth = 0;
    for (int w : widths) rowWidth += w;
    rowWidth += kButtonSpacing * static_cast<int>(widths.size() - 1);
    const int clientWidth = std::max(textLeft + textWidth + kMargin, rowWidth + 2 * kMargin);
    const int buttonTop = std::max(kMargin + kIconSize, textTop + textHeight) + kButtonGap;
    const int clientHeight = buttonTop + kButtonHeight + kMargin;

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int x = work.left + std::max(0L, (work.right - work.left - width) / 2);
    const int y = work.top + std::max(0L, (work.bottom - work.top - height) / 2);

    state.dialog = CreateWindowExA(exStyle, kDialogClass, KindTitle(kind), style, x, y, width, height,
                                   owner, nullptr, GetModuleHandleA(nullptr), &state);
    if (!state.dialog) return QuitAnswer(buttons);
    if (!EscapeButton(buttons))
        EnableMenuItem(GetSystemMenu(state.dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);

    int left = (clientWidth - rowWidth) / 2;
    const MsgButton enter = EnterButton(buttons);
    HWND initialFocus = nullptr;
    for (size_t i = 0; i < state.slots.size(); ++i) {
        ButtonSlot& slot = state.slots[i];
        const DWORD buttonStyle =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (slot.id == enter ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        slot.hwnd = CreateWindowExA(0, "BUTTON", slot.caption, buttonStyle, left, buttonTop, widths[i],
                                    kButtonHeight, state.dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButtonId + i)),
                                    GetModuleHandleA(nullptr), nullptr);
        SendMessageA(slot.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        if (slot.id == enter || !initialFocus) initialFocus = slot.hwnd;
        left += widths[i] + kButtonSpacing;
    }

    // Focus rectangle and access letters always show, whatever the keyboard-cue setting.
    SendMessageA(state.dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS),
                 0);

    // Modal: every other window of the program waits while the box is open.
    ThreadWindows others{state.dialog, {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&others));
    ShowWindow(state.dialog, SW_SHOW);
    SetForegroundWindow(state.dialog);
    SetFocus(initialFocus);
    UpdateDefaultLook(state);

    while (!state.done && IsWindow(state.dialog)) {
        MSG msg;
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
            state.result = QuitAnswer(buttons);
            break;
        }
        if (!DialogKey(state, msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!state.done && IsWindow(state.dialog)) UpdateDefaultLook(state);
    }
    if (!state.result) state.result = QuitAnswer(buttons);

    // The owner is enabled before the box goes, so that it becomes the active window again.
    for (auto it = others.disabled.rbegin(); it != others.disabled.rend(); ++it)
        if (IsWindow(*it)) EnableWindow(*it, TRUE);
    if (IsWindow(state.dialog)) DestroyWindow(state.dialog);
    return state.result;
}

}  // namespace ui::win32
