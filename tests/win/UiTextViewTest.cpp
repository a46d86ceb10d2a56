// A read-only memo shows its lines in our own text window: wrapped at the window's width,
// scrolled by the page keys, replaced when the lines change; an editable memo stays an edit.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/win32/TextView.h"
#include "ui/win32/Win32Backend.h"

namespace {

using ui::win32::WindowOf;

struct MemoForm : ui::Form {
    MemoForm() : ui::Form("MemoForm") {
        Caption = "Memo";
        ClientWidth = 400;
        ClientHeight = 200;
        shown.Left = 10;
        shown.Top = 10;
        shown.Width = 200;
        shown.Height = 150;
        typed.Left = 220;
        typed.Top = 10;
        typed.Width = 150;
        typed.Height = 150;
        typed.ReadOnly = false;
    }
    ui::Memo shown{this, "Shown"};
    ui::Memo typed{this, "Typed"};
};

using UiTextView = uitest::WindowTest<MemoForm>;

TEST_F(UiTextView, ReadOnlyMemoWrapsAndScrollsItsLines) {
    MemoForm& f = *form_;
    for (int i = 0; i < 200; ++i) f.shown.Lines.push_back("Zeile " + std::to_string(i));
    f.shown.Lines[199] = std::string(60, 'x') + " " + std::string(60, 'y') + " C:\\Programme\\" +
                       std::string(80, 'z');
    backend_->ShowForm(f);
    Pump();
    HWND view = WindowOf(f.shown);
    ASSERT_TRUE(ui::win32::IsTextView(view));
    EXPECT_FALSE(ui::win32::IsTextView(WindowOf(f.typed)));
    const int rows = ui::win32::TextViewRowCount(view);
    EXPECT_GE(rows, 203);  // the long line takes several rows
    EXPECT_TRUE(GetWindowLongA(view, GWL_STYLE) & WS_VSCROLL);

    // Page keys move through the text and back.
    SetFocus(view);
    uitest::PostKey(view, VK_NEXT);
    Pump();
    const int afterPage = ui::win32::TextViewTopLine(view);
    EXPECT_GT(afterPage, 5);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), afterPage);  // one row a line up there
    uitest::PostKey(view, VK_PRIOR);
    Pump();
    EXPECT_EQ(ui::win32::TextViewTopLine(view), 0);

    // A narrower window wraps into more rows; new lines replace the old ones.
    f.shown.Width = 100;
    Pump();
    EXPECT_GT(ui::win32::TextViewRowCount(view), rows);
    f.shown.Lines = {"eine Zeile"};
    Pump();
    EXPECT_EQ(ui::win32::TextViewRowCount(view), 1);
}

}  // namespace
