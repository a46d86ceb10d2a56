// A screen reader's view of a window of another process: finds the top-level window whose title
// is the first argument, asks it for its accessible object and prints the object and each child,
// one line each: role, name, value, state flags, keyboard shortcut, separated by tabs, in UTF-8.
// Exit code 1 when the window or its object is not there.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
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
