// Folders held by handle below the guarded folders.
#include "platform/win32/Win32Held.h"

#include "platform/PlatformError.h"
#include "text/AnsiText.h"

namespace platform::win32 {

namespace {

std::string WithoutBackslash(std::string path) {
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// Opens a folder to be held: no one else may move or remove it while the handle lives. Asks for
// the right to remove it too, which a folder that another program holds open without letting it
// go refuses: then it is held without that right. followLink: for a guarded folder, which may be
// a link itself.
UniqueFile OpenFolder(const std::string& folder, bool followLink, bool& canDelete) {
    const WideText name = FileName(folder);
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const DWORD access = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    UniqueFile handle(CreateFileW(name.data(), access | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, flags, nullptr));
    canDelete = handle.Valid();
    if (!handle && (GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_ACCESS_DENIED))
        handle.Reset(CreateFileW(name.data(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, flags, nullptr));
    return handle;
}

// Whether the folder at path (opened again, without following a link) is the one held. Wine
// resolves a name twice when it opens it (the file, then the path it reports for the handle), so
// a link changed in between can make a handle report another folder than it holds; Windows
// resolves once, and there the second look costs one open per folder.
bool SameFolderAt(HANDLE held, const std::string& path) {
    UniqueFile again(CreateFileW(FileName(path).data(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr));
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return again && GetFileInformationByHandle(held, &a) && GetFileInformationByHandle(again.Get(), &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// A name on the volume (FinalPathOf's second way) compares with a full path less its drive.
bool SamePath(const WideText& a, const WideText& b) {
    if (a.size() <= 2 || b.size() <= 2) return false;
    auto from = [](const WideText& p, const WideText& other) {
        const bool onVolume = other[0] == L'\\' && other[1] != L'\\';
        return p.data() + (onVolume && p[1] == L':' ? 2 : 0);
    };
    return CompareStringOrdinal(from(a, b), -1, from(b, a), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

WideText FinalPathOf(HANDLE handle) {
    WideText path(512);
    DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    }
    if (length == 0 && GetLastError() == ERROR_MORE_DATA) {
        // Wine gives no final name beyond MAX_PATH: then the name on the volume, without drive.
        std::vector<char> info(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
        auto name = reinterpret_cast<FILE_NAME_INFO*>(info.data());
        if (!GetFileInformationByHandleEx(handle, FileNameInfo, name, static_cast<DWORD>(info.size())))
            return {};
        path.assign(name->FileName, name->FileName + name->FileNameLength / sizeof(wchar_t));
    } else if (length == 0 || length >= path.size()) {
        return {};
    } else {
        path.resize(length);
    }
    auto starts = [&](const wchar_t* prefix, size_t count) {
        return path.size() >= count && std::equal(prefix, prefix + count, path.begin());
    };
    if (starts(L"\\\\?\\UNC\\", 8))
        path.erase(path.begin() + 1, path.begin() + 7);  // "\\?\UNC\server" -> "\\server"
    else if (starts(L"\\\\?\\", 4))
        path.erase(path.begin(), path.begin() + 4);
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    path.push_back(L'\0');
    return path;
}

void HeldFolders::Guard(const std::string& folder) {
    std::string upper = AnsiUpperCase(WithoutBackslash(folder)) + "\\";
    for (const Top& top : tops_)
        if (top.upper == upper) return;
    tops_.push_back({std::move(upper), {}});
}

void HeldFolders::Release() {
    // The deepest first: a folder marked for deletion goes once its last handle closes.
    while (!folders_.empty()) folders_.pop_back();
    tops_.clear();
    link_.clear();
}

int HeldFolders::TopOf(const std::string& path, bool resolvedOnly) const {
    const std::string upper = AnsiUpperCase(path);
    int found = -1;
    for (size_t i = 0; i < tops_.size(); ++i) {
        const std::string& top = tops_[i].upper;
        if (resolvedOnly && tops_[i].final.size() <= 1) continue;
        if (upper.size() > top.size() && upper.compare(0, top.size(), top) == 0 &&
            (found < 0 || top.size() > tops_[found].upper.size()))
            found = static_cast<int>(i);
    }
    return found;
}

int HeldFolders::FolderIndex(const std::string& upper) const {
    for (size_t i = folders_.size(); i-- > 0;)
        if (folders_[i].upper == upper) return static_cast<int>(i);
    return -1;
}

WideText HeldFolders::Expected(int top, const std::string& path) const {
    const WideText rest = Utf8ToWide(WithoutBackslash(path.substr(tops_[top].upper.size())));
    WideText expected(tops_[top].final.begin(), tops_[top].final.end() - 1);
    if (rest.size() > 1) {
        expected.push_back(L'\\');
        expected.insert(expected.end(), rest.begin(), rest.end() - 1);
    }
    expected.push_back(L'\0');
    return expected;
}

uint32_t HeldFolders::HoldTop(int top) {
    if (tops_[top].final.size() > 1) return 0;
    // The guarded folder itself may be a link: it is only resolved, not held.
    UniqueFile handle(CreateFileW(FileName(WithoutBackslash(tops_[top].upper)).data(),
                                  FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return GetLastError() == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : GetLastError();
    tops_[top].final = FinalPathOf(handle.Get());
    if (tops_[top].final.size() <= 1) return ERROR_PATH_NOT_FOUND;
    return 0;
}

uint32_t HeldFolders::HoldWay(const std::string& target, bool self) {
    const std::string path = WithoutBackslash(target);
    const std::string upper = AnsiUpperCase(path);
    const int top = TopOf(upper);
    if (top < 0) return 0;
    if (const uint32_t code = HoldTop(top)) return code;
    for (size_t cut = upper.find('\\', tops_[top].upper.size());; cut = upper.find('\\', cut + 1)) {
        if (cut == std::string::npos) {
            if (!self) return 0;
            cut = upper.size();
        }
        const std::string level = upper.substr(0, cut);
        if (FolderIndex(level) < 0) {
            bool canDelete = false;
            UniqueFile handle = OpenFolder(path.substr(0, cut), false, canDelete);
            if (!handle)
                return GetLastError() == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : GetLastError();
            if (!IsWhereItSays(handle.Get(), level, false) ||
                !SameFolderAt(handle.Get(), path.substr(0, cut))) {
                link_ = path.substr(0, cut) + "\\";
                return ERR_STOPPED_ON_SYMLINK;
            }
            FILE_BASIC_INFO basic{};
            if (!GetFileInformationByHandleEx(handle.Get(), FileBasicInfo, &basic, sizeof basic) ||
                !(basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                return ERROR_PATH_NOT_FOUND;  // a file in the way
            folders_.push_back({level, std::move(handle), canDelete});
        }
        if (cut == upper.size()) return 0;
    }
}

bool HeldFolders::IsWhereItSays(HANDLE handle, const std::string& path, bool linkAllowed) const {
    const int top = TopOf(path, true);
    if (top < 0) return !Guarded(path);
    if (!linkAllowed) {
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) ||
            (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return false;
    }
    return SamePath(FinalPathOf(handle), Expected(top, path));
}

HANDLE HeldFolders::Held(const std::string& folder, bool* canDelete) const {
    const int index = FolderIndex(AnsiUpperCase(WithoutBackslash(folder)));
    if (index < 0) return nullptr;
    if (canDelete) *canDelete = folders_[index].canDelete;
    return folders_[index].handle.Get();
}

void HeldFolders::Forget(const std::string& folder) {
    const int index = FolderIndex(AnsiUpperCase(WithoutBackslash(folder)));
    if (index >= 0) folders_.erase(folders_.begin() + index);
}

}  // namespace platform::win32
