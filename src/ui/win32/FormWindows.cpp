// Creating the windows of a form's controls and the window procedures of forms, panels, speed
// buttons and the owner-drawn push buttons.
#include "ui/win32/FormWindows.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "ui/win32/ButtonPainter.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/GdiObjects.h"
#include "ui/win32/TextView.h"

namespace ui::win32 {

namespace {

constexpr const char* kControlProp = "SetupUiControl";
constexpr const char* kFormClass = "SetupUiForm";
constexpr const char* kPanelClass = "SetupUiPanel";
constexpr const char* kSpeedButtonClass = "SetupUiSpeedButton";

std::vector<FormPeer*> liveForms;
// While windows are torn down their notifications must not reach half-destroyed objects.
int destroying = 0;
WNDPROC buttonProc = nullptr;  // the system's BUTTON procedure under our subclass

Form* FormOfWindow(HWND hwnd) {
    Control* control = ControlOf(GetAncestor(hwnd, GA_ROOT));
    return dynamic_cast<Form*>(control);
}

void PostFocusCheck(HWND anyWindowOfForm) {
    if (destroying) return;
    Form* form = FormOfWindow(anyWindowOfForm);
    FormPeer* peer = form ? FormPeerOf(*form) : nullptr;
    if (!peer || peer->focusCheckPosted) return;
    peer->focusCheckPosted = true;
    PostMessageA(peer->hwnd, WM_SETUP_FOCUSCHECK, 0, 0);
}

// The topmost visible, enabled windowless control with a click handler under a point of a
// window (the window's own control when none is hit and it has a handler).
Control* HitClickable(Control& container, POINT pt) {
    std::function<Control*(Control&, int, int)> hit = [&](Control& parent, int ox, int oy) -> Control* {
        const auto& children = parent.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Control* child = *it;
            if (child->Windowed() || !child->Visible) continue;
            const int left = ox + child->Left, top = oy + child->Top;
            if (pt.x < left || pt.y < top || pt.x >= left + child->Width || pt.y >= top + child->Height)
                continue;
            if (Control* inner = hit(*child, left, top)) return inner;
            if (child->OnClick && EnabledChain(*child)) return child;
        }
        return nullptr;
    };
    if (Control* found = hit(container, 0, 0)) return found;
    return container.OnClick ? &container : nullptr;
}

bool StillInForm(Form& form, Control* control) {
    if (!control) return false;
    if (control == &form) return true;
    const auto all = form.AllControls();
    return std::find(all.begin(), all.end(), control) != all.end();
}

void DrawOwnerButton(const DRAWITEMSTRUCT& item) {
    auto* button = dynamic_cast<Button*>(ControlOf(item.hwndItem));
    if (!button) return;
    ButtonFace face;
    face.caption = button->Caption;
    face.glyph = &button->Glyph;
    face.layout = button->Layout;
    face.font = button->ControlFont;
    face.enabled = EnabledChain(*button) && !(item.itemState & ODS_DISABLED);
    face.pressed = (item.itemState & ODS_SELECTED) != 0;
    // Focus and access letters always show, whatever the system's keyboard-cue setting.
    face.focused = (item.itemState & ODS_FOCUS) != 0;
    face.isDefault = LooksDefault(*button);
    if (ControlPeer* peer = PeerOf(*button)) peer->drawnDefault = face.isDefault;
    BufferedPaint buffer(item.hDC, item.rcItem);
    PaintButton(buffer.Dc(), item.rcItem, face);
}

LRESULT ControlColors(HDC dc, HWND child) {
    Control* control = ControlOf(child);
    ControlPeer* peer = control ? PeerOf(*control) : nullptr;
    if (!peer) return 0;
    const COLORREF back = ResolveColor(control->BackColor);
    if (!peer->backBrush || peer->backBrushColor != back) {
        if (peer->backBrush) DeleteObject(peer->backBrush);
        peer->backBrush = CreateSolidBrush(back);
        peer->backBrushColor = back;
    }
    const bool enabled = EnabledChain(*control);
    SetTextColor(dc,
                 enabled ? ResolveColor(control->ControlFont.FontColor) : GetSysColor(COLOR_GRAYTEXT));
    SetBkColor(dc, back);
    return reinterpret_cast<LRESULT>(peer->backBrush);
}

// Form and panel windows: they paint themselves and their windowless children and receive the
// notifications of their child windows.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Control* self = ControlOf(hwnd);
    if (!self || destroying) return DefWindowProcA(hwnd, msg, wParam, lParam);
    auto* form = dynamic_cast<Form*>(self);
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            PaintContainer(hwnd, *self);
            if (form && form->OnPaint) {
                // The children are drawn before the handler, which may open boxes over the form.
                RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                RunEvent(*form, [form] { Dispatch(form->OnPaint); });
            }
            return 0;
        case WM_COMMAND: {
            HWND child = reinterpret_cast<HWND>(lParam);
            Control* control = child ? ControlOf(child) : nullptr;
            if (!control) break;
            const WORD code = HIWORD(wParam);
            const PeerKind kind = KindOf(*control);
            Form* owner = control->OwnerForm();
            if (kind == PeerKind::Button && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
                if (owner) RunEvent(*owner, [control] { Click(*control); });
            } else if (code == EN_SETFOCUS || code == EN_KILLFOCUS ||
                       (kind == PeerKind::ListBox && (code == LBN_SETFOCUS || code == LBN_KILLFOCUS))) {
                PostFocusCheck(hwnd);
            }
            return 0;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlType != ODT_BUTTON) break;
            DrawOwnerButton(*item);
            return TRUE;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
            if (LRESULT brush =
                    ControlColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
                return brush;
            break;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && ApplyAppCursor()) return TRUE;
            break;
        case WM_LBUTTONDOWN: {
            Form* owner = self->OwnerForm();
            FormPeer* peer = owner ? FormPeerOf(*owner) : nullptr;
            if (!peer) break;
            peer->mouseDown = HitClickable(*self, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (peer->mouseDown) SetCapture(hwnd);
            return 0;
        }
        case WM_LBUTTONUP: {
            Form* owner = self->OwnerForm();
            FormPeer* peer = owner ? FormPeerOf(*owner) : nullptr;
            if (!peer || !peer->mouseDown) break;
            Control* pressed = std::exchange(peer->mouseDown, nullptr);
            if (GetCapture() == hwnd) ReleaseCapture();
            const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (StillInForm(*owner, pressed) && HitClickable(*self, pt) == pressed)
                RunEvent(*owner, [pressed] { Click(*pressed); });
            return 0;
        }
        case WM_SETUP_FOCUSCHECK:
            if (form) {
                if (FormPeer* peer = FormPeerOf(*form)) peer->focusCheckPosted = false;
                NoteFocusChange(*form);
            }
            return 0;
        case WM_CLOSE:
            if (form) {
                RunEvent(*form, [form] { form->Close(); });
                return 0;
            }
            break;
        case WM_ACTIVATE:
            if (form) {
                FormPeer* peer = FormPeerOf(*form);
                if (!peer) break;
                if (LOWORD(wParam) == WA_INACTIVE) {
                    HWND focus = GetFocus();
                    if (focus && IsChild(hwnd, focus)) peer->lastFocus = focus;
                } else if (!HIWORD(wParam)) {
                    // Back to the control that had the focus, or to the one the objects ask for.
                    Control* want = form->ActiveControl;
                    if (want && Focusable(*want) && want != peer->appliedFocus) {
                        FocusControl(*form, want, false);
                    } else if (peer->lastFocus && IsWindow(peer->lastFocus) &&
                               IsChild(hwnd, peer->lastFocus) && IsWindowVisible(peer->lastFocus) &&
                               IsWindowEnabled(peer->lastFocus)) {
                        SetFocus(peer->lastFocus);
                    } else if (want && Focusable(*want)) {
                        FocusControl(*form, want, false);
                    } else {
                        SetFocus(hwnd);
                    }
                }
                return 0;
            }
            break;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

ButtonFace SpeedButtonFace(SpeedButton& button, const ControlPeer& peer) {
    ButtonFace face;
    face.caption = button.Caption;
    face.glyph = &button.Glyph;
    face.disabledGlyph = &button.GlyphDisabled;
    face.layout = button.Layout;
    face.font = button.ControlFont;
    face.enabled = EnabledChain(button);
    face.pressed = peer.pressed;
    return face;
}

// Speed buttons take no focus, so they are drawn and pressed here rather than by BUTTON.
LRESULT CALLBACK SpeedButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* button = dynamic_cast<SpeedButton*>(ControlOf(hwnd));
    ControlPeer* peer = button ? PeerOf(*button) : nullptr;
    if (!peer || destroying) return DefWindowProcA(hwnd, msg, wParam, lParam);
    auto setPressed = [&](bool pressed) {
        if (peer->pressed == pressed) return;
        peer->pressed = pressed;
        InvalidateRect(hwnd, nullptr, FALSE);
    };
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            {
                BufferedPaint buffer(dc, client);
                PaintButton(buffer.Dc(), client, SpeedButtonFace(*button, *peer));
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (EnabledChain(*button)) {
                SetCapture(hwnd);
                setPressed(true);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd) {
                RECT client;
                GetClientRect(hwnd, &client);
                setPressed(PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
            }
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) {
                const bool click = peer->pressed;
                ReleaseCapture();
                setPressed(false);
                if (click) {
                    if (Form* form = button->OwnerForm()) RunEvent(*form, [button] { Click(*button); });
                }
            }
            return 0;
        case WM_CAPTURECHANGED: setPressed(false); return 0;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && ApplyAppCursor()) return TRUE;
            break;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Push buttons stay system buttons (focus, space key, pressed state) drawn by us; a quick second
// click counts as a click of its own rather than a double click.
LRESULT CALLBACK ButtonSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDBLCLK: msg = WM_LBUTTONDOWN; break;
        case WM_ERASEBKGND: return 1;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            LRESULT result = CallWindowProcA(buttonProc, hwnd, msg, wParam, lParam);
            PostFocusCheck(hwnd);
            return result;
        }
        default: break;
    }
    return CallWindowProcA(buttonProc, hwnd, msg, wParam, lParam);
}

HWND CreateControlWindow(Control& control, PeerKind kind, HWND parent) {
    static int nextId = 100;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    const char* windowClass = kPanelClass;
    switch (kind) {
        case PeerKind::Button:
            windowClass = "BUTTON";
            style |= BS_OWNERDRAW | WS_TABSTOP;
            break;
        case PeerKind::SpeedButton: windowClass = kSpeedButtonClass; break;
        case PeerKind::Edit:
            windowClass = "EDIT";
            style |= ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case PeerKind::Memo: {
            const auto& memo = static_cast<const Memo&>(control);
            // A memo that only shows text may be handed megabytes: our own view takes them in
            // linear time. Which window a memo gets is settled here, by its ReadOnly.
            windowClass = memo.ReadOnly ? TextViewClass() : "EDIT";
            style |= WS_TABSTOP | (memo.ReadOnly ? 0 : ES_MULTILINE | ES_AUTOVSCROLL);
            if (memo.VerticalScrollBar) style |= WS_VSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        }
        case PeerKind::ListBox: {
            const auto& list = static_cast<const ListBox&>(control);
            windowClass = "LISTBOX";
            // The object model keeps the order; the window shows the items as they come.
            style |= LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
            if (list.MultiSelect) style |= LBS_EXTENDEDSEL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        }
        default: style |= WS_CLIPCHILDREN; break;
    }
    HWND hwnd = CreateWindowExA(exStyle, windowClass, "", style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)),
                                GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return nullptr;
    SetPropA(hwnd, kControlProp, &control);
    if (kind == PeerKind::Button) {
        WNDPROC previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonSubclassProc)));
        if (!buttonProc) buttonProc = previous;
    }
    return hwnd;
}

}  // namespace

// ---------------------------------------------------------------- peers and lookups

ControlPeer::~ControlPeer() {
    if (tipAdded && IsWindow(tipWindow)) {
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = tipOwner;
        tool.uId = tipId;
        SendMessageA(tipWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    if (!hwnd && visible && paintedOn && IsWindow(paintedOn)) InvalidateRect(paintedOn, &bounds, FALSE);
    if (hwnd && IsWindow(hwnd) && GetPropA(hwnd, kControlProp)) {
        ++destroying;
        RemovePropA(hwnd, kControlProp);
        DestroyWindow(hwnd);
        --destroying;
    }
    if (backBrush) DeleteObject(backBrush);
}

FormPeer::FormPeer(Form& owner) : ControlPeer(PeerKind::Form), form(&owner) {
    liveForms.push_back(this);
    measureDc = CreateCompatibleDC(nullptr);
}

FormPeer::~FormPeer() {
    liveForms.erase(std::remove(liveForms.begin(), liveForms.end(), this), liveForms.end());
    if (tooltip) DestroyWindow(tooltip);
    if (measureDc) DeleteDC(measureDc);
}

const std::vector<FormPeer*>& LiveForms() {
    return liveForms;
}

ControlPeer* PeerOf(const Control& control) {
    return dynamic_cast<ControlPeer*>(control.peer.get());
}

FormPeer* FormPeerOf(const Control& control) {
    Form* form = const_cast<Control&>(control).OwnerForm();
    return form ? dynamic_cast<FormPeer*>(form->peer.get()) : nullptr;
}

Control* ControlOf(HWND hwnd) {
    return hwnd ? static_cast<Control*>(GetPropA(hwnd, kControlProp)) : nullptr;
}

PeerKind KindOf(const Control& control) {
    if (dynamic_cast<const Form*>(&control)) return PeerKind::Form;
    if (!control.Windowed()) return PeerKind::Windowless;
    if (dynamic_cast<const Panel*>(&control)) return PeerKind::Panel;
    if (dynamic_cast<const SpeedButton*>(&control)) return PeerKind::SpeedButton;
    if (dynamic_cast<const Button*>(&control)) return PeerKind::Button;
    if (dynamic_cast<const Edit*>(&control)) return PeerKind::Edit;
    if (dynamic_cast<const Memo*>(&control)) return PeerKind::Memo;
    if (dynamic_cast<const ListBox*>(&control)) return PeerKind::ListBox;
    return PeerKind::Other;
}

Control* WindowedParent(const Control& control, POINT* offset) {
    POINT at{0, 0};
    Control* parent = control.Parent();
    while (parent && !parent->Windowed()) {
        at.x += parent->Left;
        at.y += parent->Top;
        parent = parent->Parent();
    }
    if (offset) *offset = at;
    return parent;
}

bool EnabledChain(const Control& control) {
    for (const Control* c = &control; c; c = c->Parent())
        if (!c->Enabled) return false;
    return true;
}

// ---------------------------------------------------------------- creation

void RegisterWindowClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    INITCOMMONCONTROLSEX common{sizeof common, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);

    wc.lpfnWndProc = ContainerProc;
    wc.lpszClassName = kFormClass;
    // The application's icon is resource 1 of the program; a program without one gets the
    // system's default.
    wc.hIcon =
        static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    wc.hIconSm =
        static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    RegisterClassExA(&wc);

    wc.hIcon = wc.hIconSm = nullptr;
    wc.lpszClassName = kPanelClass;
    RegisterClassExA(&wc);

    wc.lpfnWndProc = SpeedButtonProc;
    wc.lpszClassName = kSpeedButtonClass;
    RegisterClassExA(&wc);
}

FormPeer& CreateFormWindows(Form& form) {
    RegisterWindowClasses();
    auto owned = std::make_unique<FormPeer>(form);
    FormPeer& peer = *owned;
    form.peer = std::move(owned);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    peer.hwnd = CreateWindowExA(0, kFormClass, "", style, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!peer.hwnd) return peer;
    SetPropA(peer.hwnd, kControlProp, &form);
    peer.tooltip =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, peer.hwnd, nullptr,
                        GetModuleHandleA(nullptr), nullptr);
    CreateMissingPeers(form);
    SendMessageA(peer.hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
    return peer;
}

bool CreateMissingPeers(Form& form) {
    bool created = false;
    for (Control* control : form.AllControls()) {
        if (control->peer) continue;
        const PeerKind kind = KindOf(*control);
        auto peer = std::make_unique<ControlPeer>(kind);
        if (kind != PeerKind::Windowless) {
            Control* parent = WindowedParent(*control, nullptr);
            ControlPeer* parentPeer = parent ? PeerOf(*parent) : nullptr;
            if (parentPeer && parentPeer->hwnd)
                peer->hwnd = CreateControlWindow(*control, kind, parentPeer->hwnd);
        }
        control->peer = std::move(peer);
        created = true;
    }
    return created;
}

// ---------------------------------------------------------------- painting

namespace {

void PaintWindowlessChildren(Control& parent, GdiCanvas& canvas, int ox, int oy) {
    for (Control* child : parent.Children()) {
        if (child->Windowed() || !child->Visible) continue;
        const int left = ox + child->Left, top = oy + child->Top;
        {
            ScopedSaveDc saved(canvas.Dc());
            canvas.SetOrigin(left, top);
            IntersectClipRect(canvas.Dc(), 0, 0, child->Width, child->Height);
            canvas.ResetState(child->ControlFont);
            try {
                child->Paint(canvas);
            } catch (...) {
                // A control that cannot paint leaves its box as it is; nothing leaves WM_PAINT.
            }
            PaintWindowlessChildren(*child, canvas, left, top);
        }
    }
    canvas.SetOrigin(ox, oy);
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    UniqueBrush brush(CreateSolidBrush(color));
    FillRect(dc, &r, brush.Get());
}

// One pixel of frame: top and left in one colour, right and bottom in the other.
void DrawBevel(HDC dc, RECT& r, Bevel bevel) {
    if (bevel == Bevel::None) return;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF topLeft = bevel == Bevel::Lowered ? dark : light;
    const COLORREF bottomRight = bevel == Bevel::Lowered ? light : dark;
    FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    InflateRect(&r, -1, -1);
}

}  // namespace

void PaintContainer(HWND hwnd, Control& container) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    if (!IsRectEmpty(&ps.rcPaint)) {
        BufferedPaint buffer(dc, ps.rcPaint);
        HDC mem = buffer.Dc();
        FillSolid(mem, client, ResolveColor(container.BackColor));
        {
            GdiCanvas canvas(mem);
            PaintWindowlessChildren(container, canvas, 0, 0);
        }
        // The frame lies over the children, so a background stretched over the whole panel
        // still shows it.
        if (auto* panel = dynamic_cast<Panel*>(&container)) {
            RECT r = client;
            DrawBevel(mem, r, panel->BevelOuter);
            InflateRect(&r, -panel->BorderWidth, -panel->BorderWidth);
            DrawBevel(mem, r, panel->BevelInner);
            if (!panel->Caption.empty()) {
                ScopedSelect font(mem, FontFor(panel->ControlFont));
                SetBkMode(mem, TRANSPARENT);
                SetTextColor(mem, ResolveColor(panel->ControlFont.FontColor));
                DrawTextA(mem, panel->Caption.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

}  // namespace ui::win32
