// Our own MSAA object for a window whose contents are no child windows of the system's (the form's
// labels are painted, its text view and message box are ours): a flat list of items, read afresh
// from the owner at every call, so it always tells the page now showing.
#include "ui/win32/Accessible.h"

#include <oleacc.h>

#include "platform/win32/Win32Text.h"
#include "platform/win32/SystemLibrary.h"
#include "ui/win32/FormWindows.h"

namespace ui::win32 {

namespace {

// Spelled here so that no program needs the system's uuid library.
constexpr IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// oleacc and oleaut32 are loaded when a reader first asks, so a run without one loads neither.
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using SysAllocStringFn = BSTR(WINAPI*)(const OLECHAR*);
platform::win32::LateFunction<LresultFromObjectFn> lresultFromObject{"oleacc.dll", "LresultFromObject"};
platform::win32::LateFunction<SysAllocStringFn> sysAllocString{"oleaut32.dll", "SysAllocString"};

BSTR MakeBstr(const std::string& text) {
    const auto alloc = sysAllocString.Get();
    if (!alloc) return nullptr;
    return alloc(platform::win32::Utf8ToWide(text).data());
}

HRESULT Text(BSTR* out, const std::string& text) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = MakeBstr(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// A reader's call must not let an exception cross into COM: a failure (an allocation, the
// owner's list) is the call's failure.
template <typename F>
HRESULT Guarded(F&& call) noexcept {
    try {
        return call();
    } catch (...) {
        return E_FAIL;
    }
}

long RoleOf(AccessRole role) {
    switch (role) {
        case AccessRole::Text: return ROLE_SYSTEM_STATICTEXT;
        case AccessRole::Button: return ROLE_SYSTEM_PUSHBUTTON;
        case AccessRole::Edit: return ROLE_SYSTEM_TEXT;
        case AccessRole::List: return ROLE_SYSTEM_LIST;
        case AccessRole::ListItem: return ROLE_SYSTEM_LISTITEM;
        case AccessRole::Picture: return ROLE_SYSTEM_GRAPHIC;
        case AccessRole::None: break;
    }
    return ROLE_SYSTEM_CLIENT;
}

class Accessible final : public IAccessible {
public:
    Accessible(HWND hwnd, AccessSource source) : hwnd_(hwnd), source_(source) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, kIidDispatch) || IsEqualIID(iid, kIidAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (!left) delete this;
        return left;
    }

    // IDispatch: readers use the interface itself.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible: every call that reads the owner or allocates goes through Guarded.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_INVALIDARG;
        *parent = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_INVALIDARG;
        return Guarded([&] {
            *count = static_cast<long>(Items().size());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
        if (!child) return E_INVALIDARG;
        *child = nullptr;
        return S_FALSE;  // every child is a simple element of this object
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        return Guarded([&] { return Field(id, name, &AccessibleItem::name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
        return Guarded([&] { return Field(id, value, &AccessibleItem::value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override {
        return Guarded([&] { return Text(text, {}); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        return Guarded([&] {
            AccessibleItem item;
            if (!role || !Find(id, item)) return E_INVALIDARG;
            role->vt = VT_I4;
            role->lVal = RoleOf(item.role);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        return Guarded([&] {
            AccessibleItem item;
            if (!state || !Find(id, item)) return E_INVALIDARG;
            state->vt = VT_I4;
            state->lVal = static_cast<long>(item.state);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        return Guarded([&] { return Text(help, {}); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (topic) *topic = 0;
        return Guarded([&] { return Text(file, {}); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* keys) override {
        return Guarded([&] {
            AccessibleItem item;
            if (!Find(id, item)) return E_INVALIDARG;
            const char shortcut[] = {'A', 'l', 't', '+', item.accessKey, '\0'};
            return Text(keys, item.accessKey ? shortcut : "");
        });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_INVALIDARG;
        return Guarded([&] {
            const std::vector<AccessibleItem> items = Items();
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].state & STATE_SYSTEM_FOCUSED) {
                    focus->vt = VT_I4;
                    focus->lVal = static_cast<long>(i + 1);
                    return S_OK;
                }
            focus->vt = VT_EMPTY;
            return S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection) selection->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
        return Guarded([&] { return Text(action, {}); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT id) override {
        return Guarded([&] {
            AccessibleItem item;
            if (!left || !top || !width || !height || !Find(id, item)) return E_INVALIDARG;
            *left = item.bounds.left;
            *top = item.bounds.top;
            *width = item.bounds.right - item.bounds.left;
            *height = item.bounds.bottom - item.bounds.top;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
        if (end) end->vt = VT_EMPTY;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_INVALIDARG;
        return Guarded([&] {
            const std::vector<AccessibleItem> items = Items();
            const POINT at{x, y};
            // The last item drawn over a point is the one seen there.
            for (size_t i = items.size(); i-- > 0;)
                if (PtInRect(&items[i].bounds, at)) {
                    hit->vt = VT_I4;
                    hit->lVal = static_cast<long>(i + 1);
                    return S_OK;
                }
            hit->vt = VT_I4;
            hit->lVal = CHILDID_SELF;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    HRESULT Field(const VARIANT& id, BSTR* out, std::string AccessibleItem::*field) const {
        AccessibleItem item;
        if (!Find(id, item)) return E_INVALIDARG;
        return Text(out, item.*field);
    }
    std::vector<AccessibleItem> Items() const {
        return IsWindow(hwnd_) ? source_(hwnd_) : std::vector<AccessibleItem>();
    }
    // CHILDID_SELF is the window itself: its caption, the client role.
    bool Find(const VARIANT& id, AccessibleItem& item) const {
        if (id.vt != VT_I4 || !IsWindow(hwnd_)) return false;
        if (id.lVal == CHILDID_SELF) {
            item = AccessibleItem{};
            item.name = WindowText(hwnd_);
            GetWindowRect(hwnd_, &item.bounds);
            return true;
        }
        const std::vector<AccessibleItem> items = Items();
        if (id.lVal < 1 || id.lVal > static_cast<long>(items.size())) return false;
        item = items[static_cast<size_t>(id.lVal - 1)];
        return true;
    }

    HWND hwnd_;
    AccessSource source_;
    ULONG refs_ = 1;
};

}  // namespace

namespace {
// Set once a reader asked for one of our objects: only then is announcing worth its cost (the
// form's items, a long module list's among them, are read at every change).
bool readerAsked = false;
bool inApartment = false;
}  // namespace

LRESULT AnswerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam, AccessSource source) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return DefWindowProcW(hwnd, WM_GETOBJECT, wParam, lParam);
    readerAsked = true;
    const auto lresult = lresultFromObject.Get();
    if (!lresult) return 0;
    // The object is handed out through COM's marshalling, so the thread stays in an apartment
    // for as long as a reader may call it: to the end of the program. It must be a single-
    // threaded one: in the multithreaded apartment readers' calls would come on COM's threads,
    // which the one record of exceptions in flight does not serve. Then there is no object.
    if (!inApartment) {
        if (FAILED(CoInitialize(nullptr))) return 0;  // RPC_E_CHANGED_MODE: already multithreaded
        inApartment = true;
    }
    auto* object = new Accessible(hwnd, source);
    const LRESULT result = lresult(kIidAccessible, wParam, object);
    object->Release();
    return result;
}

void NotifyAccessEvent(DWORD event, HWND hwnd, long child) {
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, child);
}

void AnnounceChanges(Form& form, FormPeer& peer) {
    if (!readerAsked) return;
    // Each control's name and child id (its place among all items, list items counted).
    std::vector<AnnouncedItem> now;
    const std::vector<Form::AccessItem> items = form.AccessItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].item < 0) now.push_back(AnnouncedItem{items[i].control, items[i].info.name, static_cast<long>(i + 1)});
    const std::vector<AnnouncedItem>& before = peer.announced;
    auto find = [](const std::vector<AnnouncedItem>& list, Control* control) -> const AnnouncedItem* {
        for (const AnnouncedItem& item : list)
            if (item.control == control) return &item;
        return nullptr;
    };
    bool reordered = now.size() != before.size();
    for (const AnnouncedItem& old : before)
        if (!find(now, old.control)) {
            NotifyAccessEvent(EVENT_OBJECT_HIDE, peer.hwnd, old.id);
            reordered = true;
        }
    for (const AnnouncedItem& item : now) {
        const AnnouncedItem* old = find(before, item.control);
        if (!old) {
            NotifyAccessEvent(EVENT_OBJECT_SHOW, peer.hwnd, item.id);
            reordered = true;
        } else {
            if (old->name != item.name) NotifyAccessEvent(EVENT_OBJECT_NAMECHANGE, peer.hwnd, item.id);
            reordered = reordered || old->id != item.id;  // a list's items came or went before it
        }
    }
    if (reordered) NotifyAccessEvent(EVENT_OBJECT_REORDER, peer.hwnd, CHILDID_SELF);
    peer.announced = std::move(now);
}

std::vector<AccessibleItem> FormAccessItems(HWND hwnd) {
    std::vector<AccessibleItem> out;
    auto* form = As<Form>(ControlOf(hwnd));
    if (!form) return out;
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    Control* focused = ControlOf(GetFocus());
    for (const Form::AccessItem& entry : form->AccessItems()) {
        AccessibleItem item;
        item.role = entry.info.role;
        item.name = entry.info.name;
        item.value = entry.info.value;
        item.accessKey = entry.info.accessKey;
        Control& control = *entry.control;
        item.bounds = DeviceBounds(control, POINT{control.ClientLeft() - control.Left,
                                                  control.ClientTop() - control.Top});
        OffsetRect(&item.bounds, origin.x, origin.y);
        if (entry.item >= 0) {
            auto& list = static_cast<ListBox&>(control);
            item.state = STATE_SYSTEM_SELECTABLE | (list.Selected(entry.item) ? STATE_SYSTEM_SELECTED : 0);
            item.accessKey = 0;
        } else {
            if (!EnabledChain(control)) item.state |= STATE_SYSTEM_UNAVAILABLE;
            if (control.CanFocus()) item.state |= STATE_SYSTEM_FOCUSABLE;
            if (focused == &control) item.state |= STATE_SYSTEM_FOCUSED;
            if (entry.info.readOnly) item.state |= STATE_SYSTEM_READONLY;
            if (auto* button = As<Button>(&control); button && LooksDefault(*button))
                item.state |= STATE_SYSTEM_DEFAULT;
        }
        out.push_back(item);
    }
    return out;
}

}  // namespace ui::win32
