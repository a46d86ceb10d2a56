// A screen reader's view of a window of another process: finds the top-level window whose title
// is the first argument, asks it for its accessible object and prints the object and each child,
// one line each: role, name, value, state flags, keyboard shortcut, separated by tabs, in UTF-8.
// Exit code 1 when the window or its object is not there.
// With --events before the title it listens instead: every show, hide, reorder, focus and name
// change event the window's process sends, one line each (event, child id, the item's name then),
// until the window is gone or the seconds given after the title have passed.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// oleacc's import library names IID_IAccessible as an imported function, not as the identifier.
constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

std::string Utf8(BSTR text) {
    if (!text) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    out.resize(out.size() - 1);
    SysFreeString(text);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

const char* RoleName(long role) {
    switch (role) {
        case ROLE_SYSTEM_STATICTEXT: return "text";
        case ROLE_SYSTEM_PUSHBUTTON: return "button";
        case ROLE_SYSTEM_TEXT: return "edit";
        case ROLE_SYSTEM_LIST: return "list";
        case ROLE_SYSTEM_LISTITEM: return "listitem";
        case ROLE_SYSTEM_GRAPHIC: return "graphic";
        case ROLE_SYSTEM_CLIENT: return "client";
        default: return "other";
    }
}

void PrintItem(IAccessible* object, long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    BSTR name = nullptr, value = nullptr, keys = nullptr, description = nullptr;
    object->get_accRole(child, &role);
    object->get_accState(child, &state);
    object->get_accName(child, &name);
    object->get_accValue(child, &value);
    object->get_accKeyboardShortcut(child, &keys);
    object->get_accDescription(child, &description);
    long left = 0, top = 0, width = 0, height = 0;
    object->accLocation(&left, &top, &width, &height, child);
    std::printf("%s\t%s\t%s\t%lx\t%s\t%s\t%ld,%ld,%ld,%ld\n", role.vt == VT_I4 ? RoleName(role.lVal) : "?",
                Utf8(name).c_str(), Utf8(value).c_str(), state.vt == VT_I4 ? state.lVal : 0L,
                Utf8(keys).c_str(), Utf8(description).c_str(), left, top, width, height);
}

const char* EventName(DWORD event) {
    switch (event) {
        case EVENT_OBJECT_SHOW: return "show";
        case EVENT_OBJECT_HIDE: return "hide";
        case EVENT_OBJECT_REORDER: return "reorder";
        case EVENT_OBJECT_FOCUS: return "focus";
        case EVENT_OBJECT_NAMECHANGE: return "namechange";
        default: return nullptr;
    }
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    const char* name = EventName(event);
    if (!name || object != OBJID_CLIENT) return;
    std::string itemName;
    IAccessible* accessible = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (event != EVENT_OBJECT_HIDE &&
        SUCCEEDED(AccessibleObjectFromEvent(hwnd, object, child, &accessible, &id)) && accessible) {
        BSTR text = nullptr;
        accessible->get_accName(id, &text);
        itemName = Utf8(text);
        accessible->Release();
    }
    std::printf("%s\t%ld\t%s\n", name, static_cast<long>(child), itemName.c_str());
    std::fflush(stdout);
}

int Listen(HWND window, int seconds) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_NAMECHANGE, nullptr, OnEvent,
                                         process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) {
        std::fprintf(stderr, "no event hook\n");
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    while (IsWindow(window) && static_cast<LONG>(end - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    UnhookWinEvent(hook);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool listen = argc > 1 && std::string(argv[1]) == "--events";
    if (listen) ++argv, --argc;
    if (argc < 2) return 2;
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window) {
        EnumWindows([](HWND hwnd, LPARAM) -> BOOL {
            char title[200] = {};
            GetWindowTextA(hwnd, title, sizeof title);
            if (title[0]) std::fprintf(stderr, "  window \"%s\"\n", title);
            return TRUE;
        }, 0);
        std::fprintf(stderr, "no window \"%s\"\n", argv[1]);
        return 1;
    }
    CoInitialize(nullptr);
    if (listen) return Listen(window, argc > 2 ? std::atoi(argv[2]) : 60);
    IAccessible* object = nullptr;
    const HRESULT hr = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                                  reinterpret_cast<void**>(&object));
    if (FAILED(hr) || !object) {
        std::fprintf(stderr, "no accessible object (0x%lx)\n", static_cast<unsigned long>(hr));
        return 1;
    }
    long count = 0;
    object->get_accChildCount(&count);
    PrintItem(object, CHILDID_SELF);
    for (long id = 1; id <= count; ++id) PrintItem(object, id);
    object->Release();
    CoUninitialize();
    return 0;
}
