// The components in a shown form: the link label hovers, shows the registered hand cursor and
// is painted by its panel over the gradient.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "ResourceIds.h"
#include "UiTestSupport.h"
#include "components/QBGrad.h"
#include "components/QBLabel.h"
#include "ui/Application.h"
#include "ui/win32/FormWindows.h"
#include "ui/win32/Win32Backend.h"

namespace {

struct LinkForm : ui::Form {
    LinkForm() : ui::Form("LinkForm") {
        Caption = "Link";
        ClientWidth = 200;
        ClientHeight = 100;
        panel.Width = 200;
        panel.Height = 100;
        gradient.Width = 200;
        gradient.Height = 100;
        label.Left = 20;
        label.Top = 20;
        label.SetFont(ui::Font{"Arial", 16, false, ui::clBlack});
        label.SetStyle(TLabelStyle::lsLink);
        label.SetCaption("Web");
        label.OnMouseEnter = [this] { ++enters; };
        label.OnMouseExit = [this] { ++exits; };
    }
    ui::Panel panel{this, "Panel"};
    TQBGradient gradient{&panel, "Gradient"};
    TQBLabel label{&panel, "Label"};
    int enters = 0, exits = 0;
};

// The link form, shown.
class ComponentsWindow : public uitest::WindowTest<LinkForm> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        Show();
    }
};

TEST_F(ComponentsWindow, LinkHoversWithTheRegisteredHand) {
    // The cursor comes from the program's own resources.
    HCURSOR own = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINKHAND));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ui::win32::ScreenCursorHandle(crLinkHand), own);

    HWND panel = ui::win32::WindowOf(form_->panel);
    ASSERT_NE(panel, nullptr);
    SendMessageA(panel, WM_MOUSEMOVE, 0, MAKELPARAM(25, 25));  // over the label
    Pump();
    EXPECT_TRUE(form_->label.Hovering());
    EXPECT_EQ(form_->label.Cursor, crLinkHand);
    EXPECT_EQ(form_->enters, 1);
    SendMessageA(panel, WM_MOUSEMOVE, 0, MAKELPARAM(26, 26));  // still inside: nothing new
    EXPECT_EQ(form_->enters, 1);

    SendMessageA(panel, WM_MOUSEMOVE, 0, MAKELPARAM(150, 80));  // over the gradient only
    Pump();
    EXPECT_FALSE(form_->label.Hovering());
    EXPECT_EQ(form_->label.Cursor, crDefault);
    EXPECT_EQ(form_->exits, 1);

    SendMessageA(panel, WM_MOUSEMOVE, 0, MAKELPARAM(25, 25));
    SendMessageA(panel, WM_MOUSELEAVE, 0, 0);  // out of the window altogether
    Pump();
    EXPECT_FALSE(form_->label.Hovering());
    EXPECT_EQ(form_->exits, 2);
}

TEST_F(ComponentsWindow, PanelPaintsTheGradientBehindTheLabel) {
    HWND panel = ui::win32::WindowOf(form_->panel);
    RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(panel);
    // Bottom right of a gradient from blue to black: nearly black, as its table's last entry.
    const COLORREF corner = GetPixel(dc, 199, 99);
    ReleaseDC(panel, dc);
    const ui::Color last = form_->gradient.ColorTable()[255];
    EXPECT_EQ(corner, last);
    EXPECT_EQ(form_->gradient.BufferWidth(), 200);  // drawn through its buffer
}

}  // namespace
