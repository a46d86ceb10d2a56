// A form shown through the Windows backend: keys reach the right buttons, object state is mirrored
// into the windows and user edits back into the objects, windowless controls paint and click,
// the first paint and the close box run their handlers.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "UiTestSupport.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/Win32Backend.h"

namespace {

using ui::win32::WindowOf;

// A windowless control that fills its box with one colour.
class Swatch : public ui::GraphicControl {
public:
    using ui::GraphicControl::GraphicControl;
    ui::Color Fill = ui::clRed;
    void Paint(ui::Canvas& canvas) override {
        canvas.BrushColor = Fill;
        canvas.FillRect(ui::Rect{0, 0, Width, Height});
    }
};

void Place(ui::Control& c, int left, int top, int width, int height) {
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
}

struct TestForm : ui::Form {
    TestForm() : ui::Form("TestForm") {
        Caption = "Test";
        ClientWidth = 300;
        ClientHeight = 200;
        Place(panel, 0, 0, 300, 160);
        panel.BevelInner = ui::Bevel::Lowered;
        Place(swatch, 10, 10, 40, 30);
        Place(label, 60, 10, 80, 16);
        label.Caption = "&Text";
        Place(edit, 10, 50, 150, 21);
        edit.Text = "C:\\Programme\\";
        edit.TabOrder = 1;
        Place(list, 170, 10, 120, 80);
        list.TabOrder = 0;
        list.Hint = "Programmteile";
        Place(speed, 10, 100, 25, 25);
        Place(bottom, 0, 160, 300, 40);
        Place(ok, 120, 8, 85, 26);
        ok.Caption = "&Weiter..";
        ok.Default = true;
        Place(cancel, 210, 8, 85, 26);
        cancel.Caption = "&Abbruch";
        cancel.Cancel = true;
        ok.OnClick = [this] {
            ++okClicks;
            textAtClick = edit.Text;
            if (onOk) onOk();
        };
        cancel.OnClick = [this] { ++cancelClicks; };
        speed.OnClick = [this] { ++speedClicks; };
        OnPaint = [this] {
            ++paints;
            if (paints == 1 && onFirstPaint) onFirstPaint();
        };
        ActiveControl = &edit;
    }
    ui::Panel panel{this, "Panel"};
    Swatch swatch{&panel, "Swatch"};
    ui::Label label{&panel, "Label"};
    ui::Edit edit{&panel, "Edit"};
    ui::ListBox list{&panel, "List"};
    ui::SpeedButton speed{&panel, "Speed"};
    ui::Panel bottom{this, "Bottom"};
    ui::Button ok{&bottom, "Ok"};
    ui::Button cancel{&bottom, "Cancel"};

    int okClicks = 0, cancelClicks = 0, speedClicks = 0, paints = 0;
    std::string textAtClick;
    std::function<void()> onOk, onFirstPaint;
};

std::string Text(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

class UiForm : public uitest::WindowTest<TestForm> {
protected:
    HWND FormWindow() { return WindowOf(*form_); }
    // Where a key typed now goes.
    HWND KeyTarget() {
        HWND focus = GetFocus();
        return focus ? focus : FormWindow();
    }
    void Key(WPARAM key) {
        uitest::PostKey(KeyTarget(), key);
        Pump();
    }
    void Click(HWND hwnd, int x, int y) {
        PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Pump();
    }
    TestForm& F() { return *form_; }
};

TEST_F(UiForm, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    Show();
    ASSERT_EQ(GetFocus(), WindowOf(F().edit));
    Key(VK_RETURN);
    EXPECT_EQ(F().okClicks, 1);
    Key(VK_ESCAPE);
    EXPECT_EQ(F().cancelClicks, 1);
    // A hidden default button is not pressed.
    F().ok.Visible = false;
    Pump();
    Key(VK_RETURN);
    EXPECT_EQ(F().okClicks, 1);
}

TEST_F(UiForm, EnterPressesTheFocusedButton) {
    Show();
    SetFocus(WindowOf(F().cancel));
    Pump();
    Key(VK_RETURN);
    EXPECT_EQ(F().cancelClicks, 1);
    EXPECT_EQ(F().okClicks, 0);
    EXPECT_EQ(F().ActiveControl, &F().cancel);
}

TEST_F(UiForm, AccessLettersPressButtons) {
    Show();
    uitest::PostChar(KeyTarget(), 'a', true);  // Alt+A
    Pump();
    EXPECT_EQ(F().cancelClicks, 1);
    // A plain letter in an edit is typed, not pressed.
    SendMessageA(WindowOf(F().edit), EM_SETSEL, 0, -1);
    uitest::PostChar(KeyTarget(), 'w', false);
    Pump();
    EXPECT_EQ(F().okClicks, 0);
    Key(VK_RETURN);
    EXPECT_EQ(F().textAtClick, "w");
    // On a button it presses the button with that letter.
    SetFocus(WindowOf(F().cancel));
    uitest::PostChar(KeyTarget(), 'W', false);
    Pump();
    EXPECT_EQ(F().okClicks, 2);
}

TEST_F(UiForm, ObjectStateIsMirroredIntoTheWindows) {
    Show();
    EXPECT_EQ(Text(FormWindow()), "Test");
    EXPECT_TRUE(IsWindowVisible(FormWindow()));
    RECT client;
    GetClientRect(FormWindow(), &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);

    F().Caption = "Installation";
    F().ok.Caption = "&Los";
    F().cancel.Visible = false;
    F().speed.Enabled = false;
    F().ok.Left = 20;
    Pump();
    EXPECT_EQ(Text(FormWindow()), "Installation");
    EXPECT_EQ(Text(WindowOf(F().ok)), "&Los");
    EXPECT_FALSE(IsWindowVisible(WindowOf(F().cancel)));
    EXPECT_FALSE(IsWindowEnabled(WindowOf(F().speed)));
    RECT r;
    GetWindowRect(WindowOf(F().ok), &r);
    MapWindowPoints(nullptr, WindowOf(F().bottom), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right - r.left, 85);

    F().cancel.Visible = true;
    F().panel.Visible = false;
    Pump();
    EXPECT_TRUE(IsWindowVisible(WindowOf(F().cancel)));
    EXPECT_FALSE(IsWindowVisible(WindowOf(F().edit)));
}

TEST_F(UiForm, EditTextGoesBothWays) {
    Show();
    EXPECT_EQ(Text(WindowOf(F().edit)), "C:\\Programme\\");
    // The user's typing reaches the object before the next event runs.
    SetWindowTextA(WindowOf(F().edit), "D:\\Daten");
    Key(VK_RETURN);
    EXPECT_EQ(F().textAtClick, "D:\\Daten");
    EXPECT_EQ(F().edit.Text, "D:\\Daten");
    // A change made by code and not yet written out is not undone by reading the window.
    F().edit.Text = "E:\\Neu\\";
    Key(VK_RETURN);
    EXPECT_EQ(F().textAtClick, "E:\\Neu\\");
    EXPECT_EQ(Text(WindowOf(F().edit)), "E:\\Neu\\");
}

TEST_F(UiForm, ListBoxItemsAndSelectionGoBothWays) {
    for (const char* item : {"Vorlagen", "beispiele", "Hilfe"}) F().list.Add(item);
    F().list.SetSelected(2, true);
    Show();
    HWND list = WindowOf(F().list);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    char item[32];
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "beispiele");
    SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "Vorlagen");
    EXPECT_GT(SendMessageA(list, LB_GETSEL, 2, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETSEL, 0, 0), 0);

    // The user selects the first item too; the next event sees both.
    SendMessageA(list, LB_SETSEL, TRUE, 0);
    Key(VK_RETURN);
    EXPECT_TRUE(F().list.Selected(0));
    EXPECT_TRUE(F().list.Selected(2));

    F().onOk = [this] {
        F().list.Delete(0);
        F().list.Add("Anhang");
    };
    Key(VK_RETURN);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "Anhang");
    EXPECT_EQ(SendMessageA(list, LB_GETSEL, 0, 0), 0);
    EXPECT_GT(SendMessageA(list, LB_GETSEL, 2, 0), 0);  // Vorlagen kept its selection
}

// Selection changes reach the window in runs (select all, deselect all, mixed patterns, single
// items at the edges) and the window ends up as the objects say.
TEST_F(UiForm, ListBoxSelectionRunsReachTheWindow) {
    std::vector<std::string> items;
    for (int i = 0; i < 40; ++i) items.push_back("Modul" + std::to_string(100 + i));
    F().list.AddMany(items);
    Show();
    HWND list = WindowOf(F().list);
    const char* patterns[] = {
        "1111111111111111111111111111111111111111",
        "0111111111111111111111111111111111111110",
        "1010000111100000000001111111111000000011",
        "0000000000000000000000000000000000000000",
        "0000000000000000000100000000000000000001",
    };
    for (const char* pattern : patterns) {
        for (int i = 0; i < 40; ++i) F().list.SetSelected(i, pattern[i] == '1');
        Pump();
        std::string shown;
        for (int i = 0; i < 40; ++i) shown += SendMessageA(list, LB_GETSEL, i, 0) > 0 ? '1' : '0';
        EXPECT_EQ(shown, pattern);
    }
}

TEST_F(UiForm, TabFollowsTheTabOrder) {
    Show();
    F().ActiveControl = &F().list;
    Pump();
    ASSERT_EQ(GetFocus(), WindowOf(F().list));
    Key(VK_TAB);  // list (0) -> edit (1), selecting its text
    EXPECT_EQ(GetFocus(), WindowOf(F().edit));
    EXPECT_EQ(F().ActiveControl, &F().edit);
    DWORD from = 1, to = 0;
    SendMessageA(WindowOf(F().edit), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, F().edit.Text.size());
    Key(VK_TAB);  // the speed button takes no focus: on to the bottom panel's buttons
    EXPECT_EQ(GetFocus(), WindowOf(F().ok));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), WindowOf(F().cancel));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), WindowOf(F().list));
}

TEST_F(UiForm, HidingTheFocusedControlLeavesEnterToTheDefaultButton) {
    Show();
    F().onOk = [this] { F().panel.Visible = false; };
    Key(VK_RETURN);
    EXPECT_EQ(F().okClicks, 1);
    // The page has no input left: the focus goes to the default button, not nowhere.
    EXPECT_EQ(GetFocus(), WindowOf(F().ok));
    F().onOk = nullptr;
    Key(VK_RETURN);
    EXPECT_EQ(F().okClicks, 2);
}

TEST_F(UiForm, ActivatedAgainTheFormFocusesThePagesFirstInput) {
    // Another window took the activation, and meanwhile the focused edit was disabled.
    Show();
    HWND other = CreateWindowExA(0, "STATIC", "andere", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    SetActiveWindow(other);
    Pump();
    F().edit.Enabled = false;
    Pump();
    SetActiveWindow(FormWindow());
    Pump();
    EXPECT_EQ(GetFocus(), WindowOf(F().list));
    Key(VK_RETURN);
    EXPECT_EQ(F().okClicks, 1);
    DestroyWindow(other);
}

// With no window focused the system gives the active form its keys as system keys, Alt held or
// not; as on a dialog, Enter, Esc, Tab and the access letters still work.
TEST_F(UiForm, WithNoControlFocusedKeysStillWork) {
    Show();
    const LPARAM altHeld = 1 << 29;
    auto systemKey = [this](WPARAM key, LPARAM lParam) {
        PostMessageA(FormWindow(), WM_SYSKEYDOWN, key, lParam);
        Pump();
    };
    SetFocus(nullptr);
    Pump();
    ASSERT_EQ(GetFocus(), nullptr);
    systemKey(VK_RETURN, 0);
    EXPECT_EQ(F().okClicks, 1);
    systemKey(VK_ESCAPE, 0);
    EXPECT_EQ(F().cancelClicks, 1);
    systemKey(VK_RETURN, altHeld);  // Alt+Enter is no Enter
    EXPECT_EQ(F().okClicks, 1);
    uitest::PostChar(FormWindow(), 'w', true);  // Alt+W
    Pump();
    EXPECT_EQ(F().okClicks, 2);
    PostMessageA(FormWindow(), WM_SYSCHAR, 'a', 0);  // a letter alone comes as one too
    Pump();
    EXPECT_EQ(F().cancelClicks, 2);
    systemKey(VK_TAB, 0);
    EXPECT_EQ(GetFocus(), WindowOf(F().list));
}

// Another program's window that had the activation went away and left it with no window (under
// Wine without a window manager, a console program started from the closing page): the form
// takes it back, with the focus where its rule puts it, so that the next key reaches it.
TEST_F(UiForm, ActivationLeftWithNoWindowComesBack) {
    Show();
    ASSERT_EQ(GetActiveWindow(), FormWindow());
    // A window of another thread takes the activation, and its thread ends with it open.
    std::thread other([] {
        HWND window = CreateWindowExA(0, "STATIC", "Konsole", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(window);
        MSG msg;
        for (int i = 0; i < 20 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&msg);
    });
    other.join();
    // Told of it by a message, the form is inactive first.
    auto pumpUntil = [this](const std::function<bool()>& done) {
        for (const DWORD end = GetTickCount() + 5000; !done() && GetTickCount() < end; Sleep(20)) Pump();
        return done();
    };
    ASSERT_TRUE(pumpUntil([this] { return GetActiveWindow() != FormWindow(); }));
    ASSERT_EQ(GetForegroundWindow(), nullptr);
    ASSERT_TRUE(pumpUntil([this] { return GetActiveWindow() == FormWindow(); }))
        << "the form stayed without the activation";
    Pump();
    EXPECT_EQ(GetFocus(), WindowOf(F().edit));
    Key(VK_RETURN);
    EXPECT_EQ(F().okClicks, 1);
}

TEST_F(UiForm, FirstPaintRunsOverTheVisibleFormAndMayOpenABox) {
    bool visibleAtPaint = false;
    ui::MsgButton answer = ui::MsgButton(0);
    F().onFirstPaint = [&] {
        visibleAtPaint = IsWindowVisible(FormWindow()) != FALSE;
        uitest::LoopAction enter([] { uitest::PostKey(GetFocus(), VK_RETURN); });
        answer = ui::MessageDlg("Weiter?", ui::MsgKind::Confirmation, ui::mbYes | ui::mbNo);
    };
    Show();
    EXPECT_TRUE(visibleAtPaint);
    EXPECT_EQ(answer, ui::mbYes);
    EXPECT_GE(F().paints, 1);
    // Repaints while the box was open did not start the work again.
    const int paints = F().paints;
    InvalidateRect(FormWindow(), nullptr, FALSE);
    Pump();
    EXPECT_EQ(F().paints, paints + 1);
}

TEST_F(UiForm, CloseBoxAsksTheCloseQuery) {
    bool allow = false;
    int asked = 0;
    F().OnCloseQuery = [&](bool& canClose) {
        ++asked;
        canClose = allow;
    };
    Show();
    PostMessageA(FormWindow(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(F().Closed());
    EXPECT_TRUE(IsWindowVisible(FormWindow()));
    allow = true;
    PostMessageA(FormWindow(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(F().Closed());
    EXPECT_FALSE(IsWindowVisible(FormWindow()));
}

TEST_F(UiForm, WindowlessControlsAreDrawnAndRedrawnWhenTheyChange) {
    Show();
    HWND panel = WindowOf(F().panel);
    auto pixel = [&](int x, int y) {
        UpdateWindow(panel);
        HDC dc = GetDC(panel);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(panel, dc);
        return c;
    };
    EXPECT_EQ(pixel(20, 20), RGB(255, 0, 0));
    F().swatch.Fill = ui::Rgb(0, 0, 255);
    Pump();
    EXPECT_EQ(pixel(20, 20), RGB(0, 0, 255));
    F().swatch.Visible = false;
    Pump();
    EXPECT_EQ(pixel(20, 20), GetSysColor(COLOR_BTNFACE));
    // The panel's lowered bevel: shadow at the top left corner.
    EXPECT_EQ(pixel(0, 0), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(UiForm, ClicksReachWindowlessControlsAndSpeedButtons) {
    int labelClicks = 0;
    F().label.OnClick = [&] { ++labelClicks; };
    Show();
    Click(WindowOf(F().panel), 70, 15);  // on the label
    EXPECT_EQ(labelClicks, 1);
    Click(WindowOf(F().panel), 20, 20);  // on the swatch, which has no handler
    EXPECT_EQ(labelClicks, 1);
    Click(WindowOf(F().speed), 5, 5);
    EXPECT_EQ(F().speedClicks, 1);
    F().speed.Enabled = false;
    Pump();
    Click(WindowOf(F().speed), 5, 5);
    EXPECT_EQ(F().speedClicks, 1);
}

struct TooltipSearch {
    HWND owner;
    HWND found = nullptr;
};

BOOL CALLBACK FindTooltipIn(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<TooltipSearch*>(data);
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0 || GetWindow(hwnd, GW_OWNER) != search->owner) return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND TooltipOf(HWND form) {
    TooltipSearch search{form};
    EnumThreadWindows(GetCurrentThreadId(), FindTooltipIn, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(UiForm, HintsBecomeTooltips) {
    Show();
    HWND tip = TooltipOf(FormWindow());
    ASSERT_TRUE(tip);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    F().edit.Hint = "Zielordner";
    F().list.Hint.clear();
    Pump();
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    F().edit.Hint.clear();
    Pump();
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(UiForm, TerminateEndsTheMessageLoop) {
    F().onFirstPaint = [this] { app_->Terminate(); };
    bool rescued = false;
    uitest::LoopAction rescue(
        [&] {  // a loop that does not end would be closed here
            rescued = true;
            F().OnCloseQuery = nullptr;
            F().Close();
        },
        3000);
    app_->Run(F());
    EXPECT_FALSE(rescued);
    EXPECT_TRUE(app_->Terminated());
}

TEST_F(UiForm, ASingleSelectListBoxTakesASelectionMovedByCode) {
    F().list.MultiSelect = false;
    for (const char* item : {"a", "b", "c"}) F().list.Add(item);
    F().list.SetSelected(2, true);
    Show();
    HWND list = WindowOf(F().list);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    // Selected before the old one is cleared: clearing must not take the new selection away.
    F().list.SetSelected(0, true);
    F().list.SetSelected(2, false);
    Pump();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    Key(VK_RETURN);
    EXPECT_TRUE(F().list.Selected(0));
    F().list.SetSelected(0, false);
    F().list.SetSelected(1, true);
    Pump();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(UiForm, ADestroyedControlTakesItsHintAndPixelsAlong) {
    auto extra = std::make_unique<Swatch>(&F().panel, "Extra");
    Place(*extra, 200, 100, 30, 30);
    extra->Hint = "weg";
    auto button = std::make_unique<ui::Button>(&F().panel, "Knopf");
    Place(*button, 240, 100, 30, 30);
    button->Hint = "auch weg";
    Show();
    HWND tip = TooltipOf(FormWindow());
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    HWND panel = WindowOf(F().panel);
    auto pixel = [&](int x, int y) {
        UpdateWindow(panel);
        HDC dc = GetDC(panel);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(panel, dc);
        return c;
    };
    ASSERT_EQ(pixel(210, 110), RGB(255, 0, 0));
    extra.reset();
    button.reset();
    Pump();
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(pixel(210, 110), GetSysColor(COLOR_BTNFACE));
}

}  // namespace

// A move to a monitor of twice the density: the form's controls twice their designed sizes, fonts twice their height, windowless controls paint
// and take clicks at their new places; back at 96 dpi everything is as designed again.
TEST_F(UiForm, ADensityChangeLaysTheFormOutAgain) {
    Show();
    struct DpiBack {
        ~DpiBack() { ui::win32::SetCurrentDpi(ui::kDesignDpi); }
    } back;
    const auto moveTo = [&](int dpi) {
        RECT suggested{0, 0, 0, 0};
        GetWindowRect(FormWindow(), &suggested);
        suggested.right = suggested.left + 300 * dpi / 96 + 40;
        suggested.bottom = suggested.top + 200 * dpi / 96 + 60;
        SendMessageA(FormWindow(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        Pump();
    };
    const auto size = [](HWND hwnd) {
        RECT r{};
        GetClientRect(hwnd, &r);
        return std::to_string(r.right) + "x" + std::to_string(r.bottom);
    };
    const auto fontHeight = [](HWND hwnd) {
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
        return static_cast<int>(font.lfHeight);
    };
    HWND panel = WindowOf(F().panel);
    const auto pixel = [&](int x, int y) {
        UpdateWindow(panel);
        HDC dc = GetDC(panel);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(panel, dc);
        return c;
    };

    moveTo(192);
    // The frame is the one of the new density, which this process (not per-monitor aware)
    // does not draw: only the client width is exact here.
    RECT client{};
    GetClientRect(FormWindow(), &client);
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(size(WindowOf(F().bottom)), "600x80");
    EXPECT_EQ(size(WindowOf(F().ok)), "170x52");
    RECT edit{};
    GetWindowRect(WindowOf(F().edit), &edit);
    MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&edit), 2);
    EXPECT_EQ(edit.left, 20);
    EXPECT_EQ(edit.top, 100);
    EXPECT_EQ(fontHeight(WindowOf(F().edit)), -22);
    // The swatch (10,10 40x30) now covers 20..100 x 20..80.
    EXPECT_EQ(pixel(90, 70), RGB(255, 0, 0));
    EXPECT_NE(pixel(105, 85), RGB(255, 0, 0));
    Click(WindowOf(F().speed), 40, 40);
    EXPECT_EQ(F().speedClicks, 1);

    moveTo(96);
    EXPECT_EQ(size(FormWindow()), "300x200");
    EXPECT_EQ(size(WindowOf(F().bottom)), "300x40");
    EXPECT_EQ(size(WindowOf(F().ok)), "85x26");
    EXPECT_EQ(fontHeight(WindowOf(F().edit)), -11);
    EXPECT_NE(pixel(90, 70), RGB(255, 0, 0));
}

// High contrast on: a fixed colour paints as the system's window colour. Wine cannot switch the
// mode on, so there the test says so and stops; on Windows it runs.
TEST_F(UiForm, HighContrastPaintsFixedColoursInTheSystemsColours) {
    HIGHCONTRASTA before{sizeof before};
    SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof before, &before, 0);
    HIGHCONTRASTA on = before;
    on.dwFlags |= HCF_HIGHCONTRASTON;
    SystemParametersInfoA(SPI_SETHIGHCONTRAST, sizeof on, &on, 0);
    struct Restore {
        HIGHCONTRASTA state;
        ~Restore() {
            SystemParametersInfoA(SPI_SETHIGHCONTRAST, sizeof state, &state, 0);
            ui::win32::ForgetHighContrast();
        }
    } restore{before};
    ui::win32::ForgetHighContrast();
    if (!ui::win32::HighContrastOn()) GTEST_SKIP() << "this system cannot switch high contrast on";
    Show();
    HWND panel = WindowOf(F().panel);
    UpdateWindow(panel);
    HDC dc = GetDC(panel);
    const COLORREF swatch = GetPixel(dc, 20, 20);
    ReleaseDC(panel, dc);
    EXPECT_EQ(swatch, GetSysColor(COLOR_WINDOW));
}
