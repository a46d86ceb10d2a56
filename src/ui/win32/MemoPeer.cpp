// Memos: multi-line edits; the lines go in joined, and an editable memo's text comes back split.
// A read-only memo shows its lines in our own text view instead.
#include "ui/win32/Peers.h"

#include "platform/win32/Win32Text.h"
#include "text/TextLines.h"
#include "ui/win32/TextView.h"

namespace ui::win32 {

namespace {

struct MemoPeer : ControlPeer {
    std::string text;  // last written into the window or read from it
    bool readOnly = false;
    bool textView = false;

    HWND CreateFor(Control& control, HWND parent) override {
        const auto& memo = static_cast<Memo&>(control);
        // A memo that only shows text may be handed megabytes: our own view takes them in
        // linear time. Which window a memo gets is settled here, by its ReadOnly.
        textView = memo.ReadOnly;
        DWORD style = WS_TABSTOP | (textView ? 0 : ES_MULTILINE | ES_AUTOVSCROLL);
        if (memo.VerticalScrollBar) style |= WS_VSCROLL;
        return CreateChildWindow(control, textView ? TextViewClass() : L"EDIT", style,
                                 WS_EX_CLIENTEDGE, parent);
    }
    void Push(Control& control) override {
        auto& memo = static_cast<Memo&>(control);
        if (textView) {
            SetTextViewLines(hwnd, memo.Lines);
            return;
        }
        std::string joined = text::JoinLines(memo.Lines);
        if (joined != text) {
            SetWindowTextW(hwnd, platform::win32::Utf8ToWide(joined).data());
            text = std::move(joined);
        }
        if (memo.ReadOnly != readOnly) {
            SendMessageW(hwnd, EM_SETREADONLY, memo.ReadOnly, 0);
            readOnly = memo.ReadOnly;
        }
    }
    void Pull(Control& control) override {
        auto& memo = static_cast<Memo&>(control);
        if (memo.ReadOnly || textView) return;
        std::string typed = WindowText(hwnd);
        if (typed == text) return;
        memo.Lines = text::SplitLines(typed);
        text = std::move(typed);
    }
    void Command(Control&, WORD code) override {
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS) PostFocusCheck(hwnd);
    }
    // An editable memo takes its own line breaks.
    bool KeepsEnter(const Control& control) const override { return !static_cast<const Memo&>(control).ReadOnly; }
};

}  // namespace

std::unique_ptr<ControlPeer> MemoPeerFor(Control& control) {
    if (!As<Memo>(&control)) return nullptr;
    return std::make_unique<MemoPeer>();
}

}  // namespace ui::win32
