// The registry through the ANSI registry functions, with the open rules of the installer.
#include <windows.h>

#include <vector>

#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"

namespace platform::win32 {

namespace {

// Reads and changes the registry by UTF-8 names, converting them to UTF-16 for the wide registry
// functions. OpenKey chooses the access rights and returns a key object, or null on failure; that
// object then works on values and lists names through its one handle. Failed writes throw, while
// failed deletions and existence checks return false. A root value outside the enumeration falls
// back to HKEY_CURRENT_USER.
HKEY RootHandle(RootKey root) {
    switch (root) {
        case RootKey::ClassesRoot: return HKEY_CLASSES_ROOT;
        case RootKey::CurrentUser: return HKEY_CURRENT_USER;
        case RootKey::LocalMachine: return HKEY_LOCAL_MACHINE;
    }
    return HKEY_CURRENT_USER;
}

// Drops one leading backslash, since subkey paths are relative to the root: "\Software\A" becomes
// "Software\A", and "\" becomes empty, which means the root itself.
std::string RelativePath(const std::string& path) {
    return !path.empty() && path[0] == '\\' ? path.substr(1) : path;
}

// A stored REG_NONE value ends up as Other too; RegType::None is left for ValueType to report a
// failed query.
RegType TypeOf(DWORD type) {
    switch (type) {
        case REG_SZ: return RegType::String;
        case REG_EXPAND_SZ: return RegType::ExpandString;
        case REG_DWORD: return RegType::DWord;
        case REG_BINARY: return RegType::Binary;
        case REG_MULTI_SZ: return RegType::MultiString;
        default: return RegType::Other;
    }
}

class Win32RegKey : public IRegKey {
public:
    // A handle equal to the root (an empty path may give the predefined handle itself) is not
    // closed: closing a predefined key would drop the process's cached root handle.
    Win32RegKey(HKEY key, bool owned) : key_(owned ? key : nullptr), raw_(key) {}

    RegType ValueType(const std::string& name) override {
        DWORD type = REG_NONE;
        LONG rc = RegQueryValueExW(raw_, Utf8ToWide(name).data(), nullptr, &type, nullptr, nullptr);
        return rc == ERROR_SUCCESS ? TypeOf(type) : RegType::None;
    }

    // A missing value reads as an empty string; any other failure or a type that is not a string
    // throws.
    std::string ReadString(const std::string& name) override {
        DWORD type = REG_NONE;
        DWORD size = 0;
        LONG rc = RegQueryValueExW(raw_, Utf8ToWide(name).data(), nullptr, &type, nullptr, &size);
        WideText data;
        // The value may grow between the two calls; ask again with the new size.
        while (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
            // The extra element stays zero and ends text stored without its terminator: 6 bytes of
            // data get 4 elements, of which the call fills 3.
            data.assign(size / sizeof(wchar_t) + 1, L'\0');
            DWORD got = size;
            rc = RegQueryValueExW(raw_, Utf8ToWide(name).data(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &got);
            if (rc == ERROR_SUCCESS) break;
            if (rc != ERROR_MORE_DATA) break;
            // On ERROR_MORE_DATA the call has put the size now needed into got.
            size = got;
        }
        if (rc == ERROR_FILE_NOT_FOUND) return {};
        if (rc != ERROR_SUCCESS) ThrowSystemError(rc);
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            throw PlatformError("Invalid data type for '" + name + "'");
        return WideToUtf8(data.data());  // up to the first zero
    }

    void WriteString(const std::string& name, const std::string& value) override {
        const WideText wide = Utf8ToWide(value);
        // Utf8ToWide's result includes the closing zero, so "ab" is stored as 3 elements, 6 bytes.
        // An existing value of another type, such as REG_EXPAND_SZ, becomes REG_SZ.
        LONG rc = RegSetValueExW(raw_, Utf8ToWide(name).data(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(wide.data()),
                                 static_cast<DWORD>(wide.size() * sizeof(wchar_t)));
        if (rc != ERROR_SUCCESS) throw PlatformError("Failed to set data for '" + name + "'", rc);
    }

    void WriteDWord(const std::string& name, uint32_t value) override {
        DWORD data = value;
        LONG rc = RegSetValueExW(raw_, Utf8ToWide(name).data(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&data), sizeof data);
        if (rc != ERROR_SUCCESS) throw PlatformError("Failed to set data for '" + name + "'", rc);
    }

    bool DeleteValue(const std::string& name) override {
        return RegDeleteValueW(raw_, Utf8ToWide(name).data()) == ERROR_SUCCESS;
    }

    // Collects the names before returning, so a caller can delete subkeys while walking the list
    // without shifting the enumeration index.
    std::vector<std::string> SubKeyNames() override {
        std::vector<std::string> names;
        wchar_t name[256];  // key names are at most 255 characters
        for (DWORD index = 0;; ++index) {
            // Set anew on each pass: the call takes the buffer size with the terminator and
            // overwrites it with the name's length without it.
            DWORD length = 256;
            LONG rc = RegEnumKeyExW(raw_, index, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (rc != ERROR_SUCCESS) break;
            names.push_back(WideToUtf8(name, length));
        }
        return names;
    }

    std::vector<std::string> ValueNames() override {
        std::vector<std::string> names;
        DWORD maxLength = 0;
        if (RegQueryInfoKeyW(raw_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &maxLength, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return names;
        // The reported maximum leaves out the terminator: a longest name of 10 characters needs 11
        // elements.
        WideText name(maxLength + 1);
        for (DWORD index = 0;; ++index) {
            DWORD length = static_cast<DWORD>(name.size());
            LONG rc = RegEnumValueW(raw_, index, name.data(), &length, nullptr, nullptr, nullptr,
                                    nullptr);
            if (rc != ERROR_SUCCESS) break;
            names.push_back(WideToUtf8(name.data(), length));
        }
        return names;
    }

private:
    UniqueKey key_;
    // Used for every call. It equals key_ when the handle is owned; otherwise key_ is null and
    // closes nothing.
    HKEY raw_;
};

class Win32Registry : public IRegistry {
public:
    std::unique_ptr<IRegKey> OpenKey(RootKey root, const std::string& path, KeyOpen how) override {
        HKEY rootHandle = RootHandle(root);
        std::string subKey = RelativePath(path);
        HKEY key = nullptr;
        LONG rc;
        switch (how) {
            case KeyOpen::Existing:
                rc = RegOpenKeyExW(rootHandle, Utf8ToWide(subKey).data(), 0, KEY_ALL_ACCESS, &key);
                // Without full access the key may still open for reading; then WriteString on it
                // throws and DeleteValue returns false.
                if (rc != ERROR_SUCCESS)
                    rc = RegOpenKeyExW(rootHandle, Utf8ToWide(subKey).data(), 0, KEY_READ, &key);
                break;
            case KeyOpen::ReadOnly:
                rc = RegOpenKeyExW(rootHandle, Utf8ToWide(subKey).data(), 0, KEY_READ, &key);
                break;
            case KeyOpen::CreateIfMissing:
            default: {
                DWORD disposition = 0;
                // Opens the key if it exists already, and otherwise creates it along with any
                // missing parents.
                rc = RegCreateKeyExW(rootHandle, Utf8ToWide(subKey).data(), 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                     &disposition);
                break;
            }
        }
        if (rc != ERROR_SUCCESS || !key) return nullptr;
        return std::make_unique<Win32RegKey>(key, key != rootHandle);
    }

    // True only if the key can be opened for reading, so one that denies this counts as absent.
    bool KeyExists(RootKey root, const std::string& path) override {
        HKEY rootHandle = RootHandle(root);
        HKEY key = nullptr;
        if (RegOpenKeyExW(rootHandle, Utf8ToWide(RelativePath(path)).data(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return false;
        if (key != rootHandle) RegCloseKey(key);
        return true;
    }

    bool DeleteKey(RootKey root, const std::string& path) override {
        std::string subKey = RelativePath(path);
        if (subKey.empty()) return false;  // never the root itself
        // RegDeleteKeyW refuses a key that still has subkeys, so a tree must be removed from the
        // deepest key upwards.
        return RegDeleteKeyW(RootHandle(root), Utf8ToWide(subKey).data()) == ERROR_SUCCESS;
    }
};

}  // namespace

std::unique_ptr<IRegistry> CreateRegistry() { return std::make_unique<Win32Registry>(); }

}  // namespace platform::win32
