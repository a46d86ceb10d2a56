// The read-only text window: lines wrapped into rows by character widths taken once from the
// font, a vertical scroll bar by rows, the keys and wheel of a read-only edit.
#include "ui/win32/TextView.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/win32/Win32Text.h"
#include "ui/MessageLayout.h"
#include "ui/win32/GdiObjects.h"

namespace ui::win32 {

namespace {

// Keeps a window's text as lines, the rows they wrap into and the first row in view, and paints
// from that row down. The state hangs on the window's user data from WM_NCCREATE to WM_NCDESTROY,
// and the window procedure and the exported functions both reach it there. New lines, a new font
// or a new width lead to Wrap, which rebuilds the rows and then sets the scroll bar. Wrapping uses
// the byte widths and row height from MeasureFont, so measuring has to come first. Scrolling by
// bar, key or wheel ends in ScrollTo, which keeps the first row within range.
constexpr const wchar_t* kClass = L"SetupUiTextView";
constexpr int kMargin = 2;  // left and right of the text, as an edit keeps it
constexpr int kTabColumns = 8;

// Rows refer to lines by index and byte offset, so they fit only the text they were wrapped from:
// whoever changes the text must wrap again before the next paint.
struct ViewState {
    std::vector<std::string> lines;     // as given, to notice a change
    std::vector<std::string> expanded;  // tabs as blanks, only when a line holds a tab
    std::vector<TextRow> rows;
    HFONT font = nullptr;
    int charWidth[256] = {};
    int lineHeight = 1;
    int top = 0;  // first row in view
    // The text width of the last wrap; -1 before the first, which no wrap stores, since Wrap uses
    // at least 1.
    int wrappedAt = -1;

    const std::vector<std::string>& Shown() const { return expanded.empty() ? lines : expanded; }
};

ViewState* StateOf(HWND hwnd) { return reinterpret_cast<ViewState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// Fills up to the next multiple of 8: "ab" and a tab gets six blanks.
std::string ExpandTabs(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c != '\t') {
            out += c;
            continue;
        }
        // At least one blank is added even on a tab stop, so a tab after 8 columns leads to 16.
        do out += ' ';
        while (out.size() % kTabColumns != 0);
    }
    return out;
}

void MeasureFont(HWND hwnd, ViewState& state) {
    // The inner block ends the font's selection before the DC is released.
    HDC dc = GetDC(hwnd);
    {
        ScopedSelect font(dc, state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        // At least 1, because VisibleRows divides by it.
        state.lineHeight = std::max(1, static_cast<int>(tm.tmHeight));
        // The widths of UTF-8 bytes: ASCII exactly; beyond it a lead byte stands for its
        // character, a wide letter's width for two bytes, twice the average (as CJK takes) for
        // longer ones, and the bytes that follow add nothing.
        if (!GetCharWidth32W(dc, 0, 127, state.charWidth))
            std::fill(std::begin(state.charWidth), std::end(state.charWidth), tm.tmAveCharWidth);
        std::fill(state.charWidth + 0x80, state.charWidth + 0xC0, 0);
        // If 'W' is 11 wide and the average 6, a two-byte character counts 11 + 0 and a three-byte
        // one 12 + 0 + 0.
        std::fill(state.charWidth + 0xC0, state.charWidth + 0xE0, state.charWidth[static_cast<int>('W')]);
        std::fill(state.charWidth + 0xE0, state.charWidth + 0x100, 2 * tm.tmAveCharWidth);
    }
    ReleaseDC(hwnd, dc);
}

// Counts whole rows only, but at least one, so that paging moves on even in a very low window.
int VisibleRows(HWND hwnd, const ViewState& state) {
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, static_cast<int>(client.bottom) / state.lineHeight);
}

void UpdateScrollBar(HWND hwnd, ViewState& state) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range is inclusive and the bar stops a page short of its end: 10 rows with 4 visible
    // give a maximum of 9 and a last position of 9 - 4 + 1 = 6, the same limit as in ScrollTo.
    info.nMax = std::max(0, static_cast<int>(state.rows.size()) - 1);
    info.nPage = static_cast<UINT>(VisibleRows(hwnd, state));
    info.nPos = state.top;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// Takes any row number and limits it, so callers may pass one before the start or past the end.
// Text shorter than the window stays at row 0.
void ScrollTo(HWND hwnd, ViewState& state, int row) {
    const int last = std::max(0, static_cast<int>(state.rows.size()) - VisibleRows(hwnd, state));
    row = std::max(0, std::min(row, last));
    if (row == state.top) return;
    state.top = row;
    SetScrollPos(hwnd, SB_VERT, row, TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// One pass over the text; the source line in view stays in view.
void Wrap(HWND hwnd, ViewState& state) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = std::max(1, static_cast<int>(client.right) - 2 * kMargin);
    const uint32_t topLine = state.top < static_cast<int>(state.rows.size()) ? state.rows[state.top].line : 0;
    state.rows = WrapRows(state.Shown(), width, state.charWidth);
    state.top = 0;
    // The first row of the line that was in view.
    const auto at = std::lower_bound(state.rows.begin(), state.rows.end(), topLine,
                                     [](const TextRow& row, uint32_t line) { return row.line < line; });
    if (at != state.rows.end()) state.top = static_cast<int>(at - state.rows.begin());
    // Wider rows are fewer, so the found row may lie past the last full page; the line then shows
    // further down.
    state.top = std::min(state.top, std::max(0, static_cast<int>(state.rows.size()) - VisibleRows(hwnd, state)));
    // Set before the scroll bar is updated: showing or hiding the bar changes the client width and
    // can bring a nested WM_SIZE, which compares with this value.
    state.wrappedAt = width;
    UpdateScrollBar(hwnd, state);
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT Paint(HWND hwnd, ViewState& state) {
    return PaintClientBuffered(hwnd, [&](HDC mem, const RECT& client) {
        // The parent gives the colours, as it does for a read-only edit.
        SetTextColor(mem, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        SetBkColor(mem, GetSysColor(COLOR_WINDOW));
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(mem),
                                                           reinterpret_cast<LPARAM>(hwnd)));
        FillRect(mem, &client, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
        // Set after the parent's answer, so text is drawn over the brush without a box in the
        // background colour.
        SetBkMode(mem, TRANSPARENT);
        ScopedSelect font(mem, state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT));
        const std::vector<std::string>& shown = state.Shown();
        // The limit is the client's lower edge, so a row cut off at the bottom is drawn too,
        // although VisibleRows doesn't count it.
        for (int r = state.top, y = 0; r < static_cast<int>(state.rows.size()) && y < client.bottom;
             ++r, y += state.lineHeight) {
            const TextRow& row = state.rows[r];
            const platform::win32::WideText wide =
                platform::win32::Utf8ToWide(shown[row.line].data() + row.start, row.length);
            TextOutW(mem, kMargin, y, wide.data(), static_cast<int>(wide.size() - 1));
        }
        if (GetFocus() == hwnd) DrawFocusRect(mem, &client);
    });
}

LRESULT CALLBACK TextViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before this one find no state and get the default handling.
    if (msg == WM_NCCREATE) {
        auto state = std::make_unique<ViewState>();
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
    }
    ViewState* state = StateOf(hwnd);
    if (!state) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCDESTROY:
            // Cleared before the delete, so a later lookup finds null instead of a freed state.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            delete state;
            break;
        case WM_CREATE: MeasureFont(hwnd, *state); return 0;
        case WM_SETFONT:
            // The handle is only borrowed: the sender keeps ownership, and the font must outlive
            // its use here.
            state->font = reinterpret_cast<HFONT>(wParam);
            MeasureFont(hwnd, *state);
            Wrap(hwnd, *state);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
        case WM_SIZE:
            // A change of height alone leaves the rows as they are, but alters the bar's page
            // size.
            if (LOWORD(lParam) - 2 * kMargin != state->wrappedAt) Wrap(hwnd, *state);
            else UpdateScrollBar(hwnd, *state);
            return 0;
        // Paint fills the whole client area itself; erasing first would only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return Paint(hwnd, *state);
        case WM_ENABLE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
        case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
        // Without this, a dialog's key handling would take the arrow keys to move the focus.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_MOUSEWHEEL:
            // Multiplied before dividing: a full notch of 120 moves three rows, and a finer step
            // of 40 still moves one.
            ScrollTo(hwnd, *state, state->top - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
            return 0;
        case WM_VSCROLL: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            // The thumb position in wParam has only 16 bits; this one also reaches rows beyond
            // 65535.
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(hwnd, SB_VERT, &info);
            const int page = VisibleRows(hwnd, *state);
            switch (LOWORD(wParam)) {
                case SB_LINEUP: ScrollTo(hwnd, *state, state->top - 1); break;
                case SB_LINEDOWN: ScrollTo(hwnd, *state, state->top + 1); break;
                case SB_PAGEUP: ScrollTo(hwnd, *state, state->top - page); break;
                case SB_PAGEDOWN: ScrollTo(hwnd, *state, state->top + page); break;
                case SB_TOP: ScrollTo(hwnd, *state, 0); break;
                case SB_BOTTOM: ScrollTo(hwnd, *state, static_cast<int>(state->rows.size())); break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: ScrollTo(hwnd, *state, info.nTrackPos); break;
                default: break;
            }
            return 0;
        }
        case WM_KEYDOWN: {
            const bool control = GetKeyState(VK_CONTROL) < 0;
            // 0xFFFF means no scroll request; Home and End without Control keep it and go to the
            // default handling.
            WORD request = 0xFFFF;
            switch (wParam) {
                case VK_UP: request = SB_LINEUP; break;
                case VK_DOWN: request = SB_LINEDOWN; break;
                case VK_PRIOR: request = SB_PAGEUP; break;
                case VK_NEXT: request = SB_PAGEDOWN; break;
                case VK_HOME: request = control ? SB_TOP : 0xFFFF; break;
                case VK_END: request = control ? SB_BOTTOM : 0xFFFF; break;
                default: break;
            }
            if (request == 0xFFFF) break;
            // Keys take the same way as the scroll bar, so both share the page size and limits.
            SendMessageW(hwnd, WM_VSCROLL, request, 0);
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

const wchar_t* TextViewClass() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterWindowClass(kClass, TextViewProc);
    }
    return kClass;
}

// Guards the cast in StateOf: another class's window may keep something else in its user data.
bool IsTextView(HWND hwnd) {
    wchar_t name[32] = {};
    return hwnd && GetClassNameW(hwnd, name, 32) && lstrcmpiW(name, kClass) == 0;
}

void SetTextViewLines(HWND view, const std::vector<std::string>& lines) {
    ViewState* state = IsTextView(view) ? StateOf(view) : nullptr;
    if (!state || state->lines == lines) return;
    state->lines = lines;
    state->expanded.clear();
    if (std::any_of(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find('\t') != std::string::npos; })) {
        state->expanded.reserve(lines.size());
        // Lines without tabs are copied as well, so that a row's line index fits both lists.
        for (const std::string& line : lines) state->expanded.push_back(ExpandTabs(line));
    }
    // Reset while the old rows still stand, so Wrap doesn't carry a line number of the old text
    // into the new.
    state->top = 0;
    Wrap(view, *state);
}

int TextViewTopLine(HWND view) {
    ViewState* state = IsTextView(view) ? StateOf(view) : nullptr;
    if (!state || state->rows.empty()) return 0;
    return static_cast<int>(state->rows[state->top].line);
}

int TextViewRowCount(HWND view) {
    ViewState* state = IsTextView(view) ? StateOf(view) : nullptr;
    return state ? static_cast<int>(state->rows.size()) : 0;
}

}  // namespace ui::win32
