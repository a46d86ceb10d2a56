// Our message box: line breaks, the German title and buttons in their order, Enter, Esc, access
// letters and the close box by the box rules, modality towards the owner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/Application.h"
#include "platform/win32/Win32Text.h"
#include "ui/win32/MessageDialog.h"

namespace {

using ui::MsgButton;
using ui::MsgKind;

// Checks the message box in two ways: its line splitting is called directly with strings, while
// everything else runs real boxes on the screen. RunMessageDialog returns only once its box is
// gone, so a LoopAction set up beforehand works on the open box. One helper posts input that way
// and returns the resulting button; the other copies the box's looks into a BoxView and destroys
// it. Both find the box by window class among the current thread's windows.
TEST(UiMessageDialog, LineBreaksOfTheBoxTexts) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},  // CR CR LF: a paragraph gap
        {"a\n\r\rb", {"a", "", "b"}},  // LF CR CR: the same
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r\rb\n\r\r", {"a", "", "b"}},  // breaks at the end add nothing
        {"\r\na", {"", "a"}},
        {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::win32::MessageLines(c.text), c.lines) << c.text;
}

// ---------------------------------------------------------------- boxes answered by posted keys

BOOL CALLBACK FindBoxIn(HWND hwnd, LPARAM found) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if (std::string(name) != "SetupUiMessageBox") return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    // FALSE ends the enumeration, so the first match stays in found.
    return FALSE;
}

HWND FindBox() {
    // Stays null if this thread has no box open.
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBoxIn, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Destroys a box that the test failed to answer, so that a fault fails the test instead of
// hanging it.
class Watchdog {
public:
    // Without a window, SetTimer ignores the given id and returns a new one, which KillTimer needs
    // later. The callback runs when a message loop on this thread dispatches WM_TIMER, so the
    // box's own loop delivers it after 5 seconds.
    Watchdog() { timer_ = SetTimer(nullptr, 0, 5000, &Watchdog::Fire); }
    ~Watchdog() { KillTimer(nullptr, timer_); }
    // Static because the timer callback receives no object pointer. The flag outlives each
    // Watchdog, so Answer clears it before every box.
    static bool& Fired() {
        static bool fired = false;
        return fired;
    }

private:
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        // The timer would repeat every 5 seconds; stopping it here makes it fire once.
        KillTimer(nullptr, id);
        Fired() = true;
        if (HWND box = FindBox()) DestroyWindow(box);
    }
    UINT_PTR timer_;
};

// value holds a virtual key code for Key and a character for Char and AltChar; Close ignores it.
struct Step {
    enum Kind { Key, Char, AltChar, Close } kind;
    WPARAM value;
};

MsgButton Answer(MsgKind kind, unsigned buttons, const std::vector<Step>& steps, HWND owner = nullptr) {
    Watchdog::Fired() = false;
    Watchdog watchdog;
    // Must exist before RunMessageDialog is entered, as nothing after that call runs until the box
    // has closed.
    uitest::LoopAction answer([steps] {
        HWND box = FindBox();
        for (const Step& step : steps) {
            // Falls back to the box when no window of this thread has the focus, so that the input
            // still has a target.
            HWND focus = GetFocus() ? GetFocus() : box;
            switch (step.kind) {
                case Step::Key: uitest::PostKey(focus, step.value); break;
                case Step::Char: uitest::PostChar(focus, static_cast<char>(step.value), false); break;
                case Step::AltChar: uitest::PostChar(focus, static_cast<char>(step.value), true); break;
                case Step::Close: PostMessageA(box, WM_CLOSE, 0, 0); break;
            }
        }
    });
    const MsgButton pressed = ui::win32::RunMessageDialog(owner, kind, "Frage?", buttons);
    // The dialog call also returns after the watchdog has destroyed the box, so the button alone
    // would not show that the steps failed.
    EXPECT_FALSE(Watchdog::Fired()) << "the box was not answered";
    return pressed;
}

TEST(UiMessageDialog, KeysAnswerByTheBoxRules) {
    UI_REQUIRE_DISPLAY();
    using ui::mbAll;
    using ui::mbCancel;
    using ui::mbNo;
    using ui::mbOK;
    using ui::mbYes;
    const Step enter{Step::Key, VK_RETURN}, esc{Step::Key, VK_ESCAPE}, tab{Step::Key, VK_TAB},
        close{Step::Close, 0};
    // Esc prefers Cancel over No: Yes, No and Cancel give Cancel, Yes and No give No, and a lone
    // OK gives OK. In the row with Yes and All, the final Enter yields Yes only if the box
    // survived both Esc and the close request.
    const struct {
        unsigned buttons;
        std::vector<Step> steps;
        MsgButton expected;
    } cases[] = {
        {mbOK, {enter}, mbOK},
        {mbOK, {esc}, mbOK},
        {mbYes | mbNo, {enter}, mbYes},
        {mbYes | mbNo, {esc}, mbNo},
        {mbOK | mbCancel, {enter}, mbOK},
        {mbOK | mbCancel, {esc}, mbCancel},
        {mbYes | mbNo | mbCancel, {esc}, mbCancel},
        {mbYes | mbNo | mbCancel, {close}, mbCancel},                   // the close box acts as Esc
        {mbYes | mbNo | mbCancel | mbAll, {{Step::Char, 'a'}}, mbAll},  // plain access letter
        {mbYes | mbNo | mbCancel | mbAll, {{Step::AltChar, 'N'}}, mbNo},
        {mbYes | mbNo, {tab, enter}, mbNo},           // Enter presses the focused button
        {mbYes | mbAll, {esc, close, enter}, mbYes},  // no Esc answer: Esc and close do nothing
        {0, {enter}, mbOK},                           // a box without buttons gets OK
    };
    for (const auto& c : cases)
        EXPECT_EQ(Answer(MsgKind::Confirmation, c.buttons, c.steps), c.expected)
            << "buttons " << c.buttons;
}

// A copy of what the box showed, since its windows no longer exist when a test reads it. captions
// and buttons run in parallel: the same index means the same button.
struct BoxView {
    std::string title;
    std::vector<std::string> captions;  // left to right
    std::vector<RECT> buttons;          // in the box's client coordinates
    RECT client{};
    RECT window{};  // on the screen
    RECT text{};    // the text's box, in client coordinates
    bool textScrolls = false;
    int scrolledTo = 0;  // the first line in view after a page down
    bool closeGreyed = false;
    bool ownerEnabled = true;
};

// A window's text as the program holds its texts: UTF-8.
std::string TextOf(HWND window) {
    // Holds 127 characters and the terminator; a longer text is cut. Reading it wide keeps umlauts
    // independent of the ANSI code page.
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return platform::win32::WideToUtf8(text);
}

BoxView LookAt(MsgKind kind, const std::string& text, unsigned buttons, HWND owner = nullptr) {
    BoxView view;
    uitest::LoopAction look([&view, owner] {
        HWND box = FindBox();
        if (!box) return;
        view.title = TextOf(box);
        GetClientRect(box, &view.client);
        GetWindowRect(box, &view.window);
        // Siblings come in Z order, which need not be their order on the screen, so the buttons
        // are sorted by position below.
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char kind[64] = {};
            GetClassNameA(child, kind, sizeof kind);
            // Every child that is not a button is taken as the text; with several, the last one
            // visited would count.
            if (lstrcmpiA(kind, "Button") != 0) {
                GetWindowRect(child, &view.text);
                // A RECT is passed as two points, its top-left and bottom-right corners; nullptr
                // means from screen coordinates.
                MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&view.text), 2);
                view.textScrolls = (GetWindowLongA(child, GWL_STYLE) & WS_VSCROLL) != 0;
                SendMessageA(child, WM_VSCROLL, SB_PAGEDOWN, 0);
                view.scrolledTo = GetScrollPos(child, SB_VERT);
                continue;
            }
            const std::string caption = TextOf(child);
            RECT r;
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
            // Finds the first button not left of the new one: with left edges 10 and 100 stored,
            // 50 goes in at index 1.
            auto at = view.buttons.begin();
            while (at != view.buttons.end() && at->left < r.left) ++at;
            // The captions go first because inserting into buttons invalidates the iterator from
            // which the index is computed.
            view.captions.insert(view.captions.begin() + (at - view.buttons.begin()), caption);
            view.buttons.insert(at, r);
        }
        // FALSE fetches the box's current menu; TRUE would reset it to the default and lose the
        // greyed state.
        view.closeGreyed =
            (GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0;
        // Read before the box is destroyed, as the owner is enabled again once the dialog has
        // returned.
        if (owner) view.ownerEnabled = IsWindowEnabled(owner) != FALSE;
        DestroyWindow(box);
    });
    ui::win32::RunMessageDialog(owner, kind, text, buttons);
    return view;
}

TEST(UiMessageDialog, TitlesFollowTheKind) {
    UI_REQUIRE_DISPLAY();
    EXPECT_EQ(LookAt(MsgKind::Warning, "x", ui::mbOK).title, "Warnung");
    EXPECT_EQ(LookAt(MsgKind::Error, "x", ui::mbOK).title, "Fehler");
    EXPECT_EQ(LookAt(MsgKind::Information, "x", ui::mbOK).title, "Information");
    EXPECT_EQ(LookAt(MsgKind::Confirmation, "x", ui::mbOK).title, "Bestätigen");
}

TEST(UiMessageDialog, ButtonsStandInOrderSizedAndCentred) {
    UI_REQUIRE_DISPLAY();
    // The flags are combined into one mask, so the order written here cannot influence the order
    // of the buttons.
    const BoxView view = LookAt(MsgKind::Confirmation, "Soll die Datei ersetzt werden?",
                                ui::mbAll | ui::mbCancel | ui::mbOK | ui::mbNo | ui::mbYes);
    ASSERT_EQ(view.captions, (std::vector<std::string>{"&Ja", "&Nein", "OK", "Abbrechen", "&Alles"}));
    for (const RECT& r : view.buttons) {
        EXPECT_GE(r.right - r.left, 75);
        EXPECT_EQ(r.top, view.buttons.front().top);
    }
    const int leftGap = view.buttons.front().left - view.client.left;
    const int rightGap = view.client.right - view.buttons.back().right;
    // An odd remainder cannot be split evenly: 101 pixels leave 50 and 51.
    EXPECT_LE(std::abs(leftGap - rightGap), 1);
    EXPECT_FALSE(view.closeGreyed);

    // Without an Esc answer the close box is greyed out.
    EXPECT_TRUE(LookAt(MsgKind::Confirmation, "x", ui::mbYes | ui::mbAll).closeGreyed);
}

TEST(UiMessageDialog, ParagraphGapsAddOneLine) {
    UI_REQUIRE_DISPLAY();
    const int plain = LookAt(MsgKind::Information, "1\r\n2\r\n3\r\n4", ui::mbOK).client.bottom;
    // The gap makes five lines out of four, the third one empty. The box must grow, but by less
    // than 20 pixels, so that the break does not count twice.
    const int gap = LookAt(MsgKind::Information, "1\r\n2\n\r\r3\r\n4", ui::mbOK).client.bottom;
    const int gapAtEnd =
        LookAt(MsgKind::Information, "1\r\n2\n\r\r3\r\n4\n\r\r", ui::mbOK).client.bottom;
    EXPECT_GT(gap, plain);
    EXPECT_LT(gap - plain, 20);
    EXPECT_EQ(gapAtEnd, gap);
}

// The primary monitor's area without the taskbar.
RECT WorkArea() {
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// The window inside the work area, the text above the buttons, the buttons inside the window.
void ExpectInView(const BoxView& view) {
    const RECT work = WorkArea();
    EXPECT_GE(view.window.left, work.left);
    EXPECT_GE(view.window.top, work.top);
    EXPECT_LE(view.window.right, work.right);
    EXPECT_LE(view.window.bottom, work.bottom);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_FALSE(view.buttons.empty());
    for (const RECT& r : view.buttons) {
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, view.client.right);
        EXPECT_LE(r.bottom, view.client.bottom);
        EXPECT_GE(r.top, view.text.bottom);
    }
    EXPECT_LE(view.text.right, view.client.right);
}

TEST(UiMessageDialog, ALongPathWrapsAndTheBoxGrowsInHeight) {
    UI_REQUIRE_DISPLAY();
    // Grows from 12 characters to 21 with "\Ordner12", then to 30 with "\Ordner21". The path
    // contains no space, so breaking at spaces alone could not wrap it.
    std::string path = "C:\\Programme";
    while (path.size() < 400) path += "\\Ordner" + std::to_string(path.size());
    const BoxView view = LookAt(MsgKind::Error, "Das Verzeichnis \"" + path + "\" konnte nicht angelegt werden.",
                                ui::mbOK);
    ExpectInView(view);
    EXPECT_FALSE(view.textScrolls);
    // On a work area 1920 pixels wide the limit is 1152.
    EXPECT_LE(view.window.right - view.window.left, (WorkArea().right - WorkArea().left) * 3 / 5);
    EXPECT_GT(view.text.bottom - view.text.top, 60);  // several lines
}

TEST(UiMessageDialog, AVeryLongTextScrollsWithTheButtonsInView) {
    UI_REQUIRE_DISPLAY();
    std::string text;
    for (int i = 0; i < 300; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
    const BoxView view = LookAt(MsgKind::Information, text, ui::mbYes | ui::mbNo);
    ExpectInView(view);
    EXPECT_TRUE(view.textScrolls);
    EXPECT_GT(view.scrolledTo, 10);  // a page down moved a page of lines
    EXPECT_GT(view.window.bottom - view.window.top, (WorkArea().bottom - WorkArea().top) * 3 / 4);
}

TEST(UiMessageDialog, OwnerIsDisabledWhileTheBoxIsOpen) {
    UI_REQUIRE_DISPLAY();
    HWND owner = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(owner);
    const BoxView view = LookAt(MsgKind::Warning, "x", ui::mbOK, owner);
    // ownerEnabled starts as true, so this also fails if the box was never found.
    EXPECT_FALSE(view.ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

}  // namespace
