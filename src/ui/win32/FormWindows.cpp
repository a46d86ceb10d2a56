// Creating the windows of a form's controls, the container (form and panel) window procedure
// and the painting of containers with their windowless children.
#include "ui/win32/FormWindows.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "platform/win32/Win32Text.h"
#include "platform/win32/SystemLibrary.h"
#include "ui/win32/Accessible.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/GdiObjects.h"
#include "platform/Transcript.h"
#include "platform/win32/SystemLibrary.h"
#include "text/TextLines.h"

namespace ui::win32 {

namespace {

constexpr const wchar_t* kControlProp = L"SetupUiControl";
constexpr const wchar_t* kFormClass = L"SetupUiForm";
constexpr const wchar_t* kPanelClass = L"SetupUiPanel";
// While the form is not active: whether the activation went to no window at all.
constexpr UINT_PTR kForegroundCheck = 1;

std::vector<FormPeer*> liveForms;
// While windows are torn down their notifications must not reach half-destroyed objects.
int destroying = 0;

Form* FormOfWindow(HWND hwnd) {
    Control* control = ControlOf(GetAncestor(hwnd, GA_ROOT));
    return As<Form>(control);
}

// The topmost windowless child under pt (in parent coordinates offset by ox, oy), searching
// the children's children first.
Control* HitChild(Control& parent, int ox, int oy, POINT pt, bool clickable) {
    const auto& children = parent.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Control* child = *it;
        if (child->Windowed() || !child->Visible) continue;
        const int left = ox + child->Left, top = oy + child->Top;
        if (pt.x < left || pt.y < top || pt.x >= left + child->Width || pt.y >= top + child->Height)
            continue;
        if (Control* inner = HitChild(*child, left, top, pt, clickable)) return inner;
        if (!clickable || (child->OnClick && EnabledChain(*child))) return child;
    }
    return nullptr;
}

// The topmost visible windowless control under a point of a container's window; with
// clickable, the topmost enabled one with a click handler (the window's own control when none is
// hit and it has one).
Control* HitTest(Control& container, POINT pt, bool clickable) {
    if (Control* found = HitChild(container, 0, 0, pt, clickable)) return found;
    return clickable && container.OnClick ? &container : nullptr;
}
// Points come in device pixels; the controls are placed in design pixels.
POINT DesignPoint(POINT pt) {
    const int dpi = CurrentDpi();
    return POINT{pt.x * kDesignDpi / dpi, pt.y * kDesignDpi / dpi};
}
Control* HitClickable(Control& container, POINT pt) { return HitTest(container, DesignPoint(pt), true); }
Control* HitWindowless(Control& container, POINT pt) { return HitTest(container, DesignPoint(pt), false); }

LRESULT ControlColors(HDC dc, HWND child) {
    Control* control = ControlOf(child);
    ControlPeer* peer = control ? PeerOf(*control) : nullptr;
    if (!peer) return 0;
    const COLORREF back = ResolveBack(control->BackColor);
    if (!peer->backBrush || peer->backBrushColor != back) {
        if (peer->backBrush) DeleteObject(peer->backBrush);
        peer->backBrush = CreateSolidBrush(back);
        peer->backBrushColor = back;
    }
    const bool enabled = EnabledChain(*control);
    SetTextColor(dc,
                 enabled ? ResolveFore(control->ControlFont.FontColor) : GetSysColor(COLOR_GRAYTEXT));
    SetBkColor(dc, back);
    return reinterpret_cast<LRESULT>(peer->backBrush);
}

// Tells the windowless controls of a container when the pointer enters and leaves them.
void UpdateHover(HWND hwnd, Control& container, Control* now) {
    ControlPeer* peer = PeerOf(container);
    Form* owner = container.OwnerForm();
    if (!peer || !owner || peer->hovered == now) return;
    Control* before = std::exchange(peer->hovered, now);
    if (now) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
    }
    RunEvent(*owner, [owner, before, now] {
        if (before && StillInForm(*owner, before)) Dispatch([before] { before->MouseLeave(); });
        if (now) Dispatch([now] { now->MouseEnter(); });
    });
}

// Form and panel windows: they paint themselves and their windowless children and receive the
// notifications of their child windows.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Control* self = ControlOf(hwnd);
    if (!self || destroying) return DefWindowProcW(hwnd, msg, wParam, lParam);
    auto* form = As<Form>(self);
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_GETOBJECT:
            if (form) return AnswerGetObject(hwnd, wParam, lParam, FormAccessItems);
            break;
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
            if (ControlPeer* peer = PeerOf(*control)) peer->Command(*control, HIWORD(wParam));
            return 0;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            Control* control = ControlOf(item->hwndItem);
            ControlPeer* peer = control ? PeerOf(*control) : nullptr;
            if (peer && peer->DrawItem(*control, *item)) return TRUE;
            break;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
            if (LRESULT brush =
                    ControlColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
                return brush;
            break;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd) {
                if (ApplyAppCursor()) return TRUE;
                POINT pt;
                GetCursorPos(&pt);
                ScreenToClient(hwnd, &pt);
                Control* under = HitWindowless(*self, pt);
                if (HCURSOR cursor = under ? ScreenCursorHandle(under->ScreenCursor()) : nullptr) {
                    ::SetCursor(cursor);
                    return TRUE;
                }
            } else if (LOWORD(lParam) == HTCLIENT && ApplyAppCursor()) {
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            UpdateHover(hwnd, *self, HitWindowless(*self, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
            return 0;
        case WM_MOUSELEAVE:
            UpdateHover(hwnd, *self, nullptr);
            return 0;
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
        case WM_DPICHANGED_:
            if (form) {
                const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
                SetCurrentDpi(HIWORD(wParam));
                SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                             suggested->right - suggested->left, suggested->bottom - suggested->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                RelayoutForms();
                return 0;
            }
            break;
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
            // High contrast may have come or gone: every colour is resolved again.
            if (form) {
                ForgetHighContrast();
                RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            }
            break;
        case WM_SETUP_FOCUSCHECK:
            if (form) {
                if (FormPeer* peer = FormPeerOf(*form)) peer->focusCheckPosted = false;
                NoteFocusChange(*form);
            }
            return 0;
        case WM_CLOSE:
            if (form) {
                // Our own buttons close through Close(): this one came from outside.
                platform::Note("Schließen angefordert: Systemmenü, Alt+F4 oder ein anderes Programm");
                RunEvent(*form, [form] { form->Close(); });
                return 0;
            }
            break;
        case WM_TIMER:
            if (form && wParam == kForegroundCheck) {
                // Windows activates the next window when the foreground window goes; Wine without
                // a window manager leaves none active (a console program started from the closing
                // page ended), and every key is lost. Nothing is taken from another window.
                if (GetActiveWindow() == hwnd)
                    KillTimer(hwnd, kForegroundCheck);
                else if (!GetForegroundWindow() && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) &&
                         !IsIconic(hwnd))
                    SetForegroundWindow(hwnd);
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
                    SetTimer(hwnd, kForegroundCheck, 250, nullptr);
                } else if (!HIWORD(wParam)) {
                    // Back to the control that had the focus, or to the one the objects ask for.
                    Control* want = form->ActiveControl;
                    if (want && Focusable(*want) && want != peer->appliedFocus) {
                        FocusControl(*form, want, false);
                    } else if (peer->lastFocus && IsWindow(peer->lastFocus) &&
                               IsChild(hwnd, peer->lastFocus) && IsWindowVisible(peer->lastFocus) &&
                               IsWindowEnabled(peer->lastFocus)) {
                        SetFocus(peer->lastFocus);
                    } else if (Control* target = FocusTargetOf(*form)) {
                        FocusControl(*form, target, false);
                    } else {
                        SetFocus(hwnd);
                    }
                }
                return 0;
            }
            break;
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

// ---------------------------------------------------------------- peers and lookups

void PostFocusCheck(HWND anyWindowOfForm) {
    if (destroying) return;
    Form* form = FormOfWindow(anyWindowOfForm);
    FormPeer* peer = form ? FormPeerOf(*form) : nullptr;
    if (!peer || peer->focusCheckPosted) return;
    peer->focusCheckPosted = true;
    PostMessageW(peer->hwnd, WM_SETUP_FOCUSCHECK, 0, 0);
}

bool TearingDown() { return destroying > 0; }

void RelayoutForms() {
    // Forgetting what was written makes the next push write every place, size and font anew.
    for (FormPeer* peer : LiveForms()) {
        peer->clientSize = SIZE{};
        for (Control* control : peer->form->AllControls())
            if (ControlPeer* controlPeer = PeerOf(*control)) {
                controlPeer->bounds = RECT{};
                controlPeer->font = nullptr;
            }
        PushState(*peer->form);
        RedrawWindow(peer->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

bool StillInForm(Form& form, Control* control) {
    if (!control) return false;
    if (control == &form) return true;
    const auto all = form.AllControls();
    return std::find(all.begin(), all.end(), control) != all.end();
}

HWND CreateChildWindow(Control& control, const wchar_t* windowClass, DWORD style, DWORD exStyle, HWND parent) {
    static int nextId = 100;
    HWND hwnd = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                                parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)),
                                GetModuleHandleW(nullptr), nullptr);
    if (hwnd) SetPropW(hwnd, kControlProp, &control);
    return hwnd;
}

HWND ControlPeer::CreateFor(Control& control, HWND parent) {
    return CreateChildWindow(control, kPanelClass, WS_CLIPCHILDREN, 0, parent);
}

ControlPeer::~ControlPeer() {
    if (tipAdded && IsWindow(tipWindow)) {
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = tipOwner;
        tool.uId = tipId;
        SendMessageW(tipWindow, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    if (!hwnd && visible && paintedOn && IsWindow(paintedOn)) InvalidateRect(paintedOn, &bounds, FALSE);
    if (hwnd && IsWindow(hwnd) && GetPropW(hwnd, kControlProp)) {
        ++destroying;
        RemovePropW(hwnd, kControlProp);
        DestroyWindow(hwnd);
        --destroying;
    }
    if (backBrush) DeleteObject(backBrush);
}

FormPeer::FormPeer(Form& owner) : form(&owner) {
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

// A program links one backend, so every peer here is one of ours, and a form's is a FormPeer.
ControlPeer* PeerOf(const Control& control) {
    return static_cast<ControlPeer*>(control.peer.get());
}

FormPeer* FormPeerOf(const Control& control) {
    Form* form = const_cast<Control&>(control).OwnerForm();
    return form ? static_cast<FormPeer*>(form->peer.get()) : nullptr;
}

Control* ControlOf(HWND hwnd) {
    return hwnd ? static_cast<Control*>(GetPropW(hwnd, kControlProp)) : nullptr;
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

    // The libraries that the system's own take later by name for the windows' visual styles
    // (comctl32 and user32 load uxtheme, uxtheme loads dwmapi and msimg32), bound first from the
    // system folder: such a load searches the program's folder first under Wine, whose delay
    // loads pass over the search restriction, and on a Windows 7 that lacks the restriction.
    for (const char* library : {"uxtheme.dll", "dwmapi.dll", "msimg32.dll"})
        platform::win32::SystemLibrary(library);
    // The common controls are loaded with the first window, not imported: an unattended run
    // shows none, and their start (version 6, with the visual styles) costs Wine some 45 ms.
    // By name, so that the manifest's version 6 is loaded (its redirection comes first).
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    INITCOMMONCONTROLSEX common{sizeof common, ICC_WIN95_CLASSES};
    if (auto init = platform::win32::SystemFunction<InitFn>("comctl32.dll", "InitCommonControlsEx"))
        init(&common);

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = instance;
    wc.hCursor = SystemCursor(IDC_ARROW);

    wc.lpfnWndProc = ContainerProc;
    wc.lpszClassName = kFormClass;
    // The application's icon is resource 1 of the program; a program without one gets the
    // system's default.
    wc.hIcon =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    wc.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    RegisterClassExW(&wc);

    wc.hIcon = wc.hIconSm = nullptr;
    wc.lpszClassName = kPanelClass;
    RegisterClassExW(&wc);

}

FormPeer& CreateFormWindows(Form& form) {
    RegisterWindowClasses();
    auto owned = std::make_unique<FormPeer>(form);
    FormPeer& peer = *owned;
    form.peer = std::move(owned);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    peer.hwnd = CreateWindowExW(0, kFormClass, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!peer.hwnd) {
        // The program ends without a window: the transcript says why.
        platform::Note("Fenster nicht erstellt: Systemfehler " + text::DecimalText(static_cast<long long>(GetLastError())));
        return peer;
    }
    SetPropW(peer.hwnd, kControlProp, &form);
    // Per monitor: the density of the monitor the window opens on (Windows 10 1607 and later).
    using DpiForWindowFn = UINT(WINAPI*)(HWND);
    static platform::win32::LateFunction<DpiForWindowFn> late{"user32.dll", "GetDpiForWindow"};
    const auto dpiForWindow = late.Get();
    if (dpiForWindow) SetCurrentDpi(static_cast<int>(dpiForWindow(peer.hwnd)));
    peer.tooltip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, peer.hwnd, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    CreateMissingPeers(form);
    SendMessageW(peer.hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
    return peer;
}

bool CreateMissingPeers(Form& form) {
    bool created = false;
    for (Control* control : form.AllControls()) {
        if (control->peer) continue;
        std::unique_ptr<ControlPeer> peer = MakePeer(*control);
        if (control->Windowed()) {
            Control* parent = WindowedParent(*control, nullptr);
            ControlPeer* parentPeer = parent ? PeerOf(*parent) : nullptr;
            if (parentPeer && parentPeer->hwnd) peer->hwnd = peer->CreateFor(*control, parentPeer->hwnd);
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
            IntersectClipRect(canvas.Dc(), 0, 0, Px(child->Width), Px(child->Height));
            canvas.ResetState(child->ControlFont);
            try {
                child->Paint(canvas);
            } catch (...) {
                // A control that cannot paint leaves its box as it is; nothing leaves WM_PAINT.
                platform::NoteCaughtError("Zeichnen");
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
        FillSolid(mem, client, ResolveBack(container.BackColor));
        {
            GdiCanvas canvas(mem);
            PaintWindowlessChildren(container, canvas, 0, 0);
        }
        // The frame lies over the children, so a background stretched over the whole panel
        // still shows it.
        if (auto* panel = As<Panel>(&container)) {
            RECT r = client;
            DrawBevel(mem, r, panel->BevelOuter);
            InflateRect(&r, -Px(panel->BorderWidth), -Px(panel->BorderWidth));
            DrawBevel(mem, r, panel->BevelInner);
            if (!panel->Caption.empty()) {
                ScopedSelect font(mem, FontFor(panel->ControlFont));
                SetBkMode(mem, TRANSPARENT);
                SetTextColor(mem, ResolveFore(panel->ControlFont.FontColor));
                DrawTextW(mem, platform::win32::Utf8ToWide(panel->Caption).data(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

}  // namespace ui::win32
