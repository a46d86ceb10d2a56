// Files and folders through the kernel's file functions; below a guarded folder by handle (see
// HeldFolders).
#include <windows.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Held.h"
#include "platform/win32/Win32Text.h"

namespace platform::win32 {

namespace {

// Drops trailing backslashes, except the one of a drive root ("C:\").
std::string WithoutTrailingBackslash(std::string path) {
    while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

// The folder part of a path (no trailing backslash), empty when there is none.
std::string ParentOf(const std::string& path) {
    size_t cut = path.find_last_of("\\/:");
    if (cut == std::string::npos) return {};
    return path.substr(0, path[cut] == ':' ? cut + 1 : cut);
}

// Marks an open file or folder (opened with DELETE) to go when its last handle closes.
bool Dispose(HANDLE handle) {
    FILE_DISPOSITION_INFO info{};
    info.DeleteFile = TRUE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &info, sizeof info) != 0;
}

// The attributes of an open file; INVALID_FILE_ATTRIBUTES when they cannot be read.
DWORD AttributesOf(HANDLE handle) {
    FILE_BASIC_INFO basic{};
    return GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)
               ? basic.FileAttributes
               : INVALID_FILE_ATTRIBUTES;
}

// Takes the read-only attribute off an open file (opened with FILE_WRITE_ATTRIBUTES).
bool ClearReadOnlyOf(HANDLE handle) {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) return false;
    if (!(basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) return true;
    basic.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    // Times of 0 stay as they are.
    basic.CreationTime.QuadPart = basic.LastAccessTime.QuadPart = 0;
    basic.LastWriteTime.QuadPart = basic.ChangeTime.QuadPart = 0;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

DWORD AttributesAt(const std::string& path) { return GetFileAttributesW(FileName(path).data()); }

// Whether an open file has no other name (no hard link elsewhere shares its data).
bool SingleLink(HANDLE handle) {
    FILE_STANDARD_INFO standard{};
    return GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) &&
           standard.NumberOfLinks == 1;
}

// Writes all bytes to a file handle or throws PlatformError.
void WriteAll(HANDLE file, const void* data, size_t count) {
    auto bytes = static_cast<const char*>(data);
    while (count > 0) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, nullptr)) ThrowSystemError(GetLastError());
        if (written == 0) ThrowSystemError(ERROR_WRITE_FAULT);
        bytes += written;
        count -= written;
    }
}

class FileStream : public IFileStream {
public:
    explicit FileStream(UniqueFile handle) : handle_(std::move(handle)) {}

    size_t Read(void* buffer, size_t count) override {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, std::numeric_limits<DWORD>::max()));
        DWORD got = 0;
        if (!ReadFile(handle_.Get(), buffer, chunk, &got, nullptr))
            ThrowSystemError(GetLastError());
        return got;
    }

    void Write(const void* data, size_t count) override { WriteAll(handle_.Get(), data, count); }

    void Seek(uint64_t offset) override {
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(handle_.Get(), to, nullptr, FILE_BEGIN)) ThrowSystemError(GetLastError());
    }

    uint64_t Size() override {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(handle_.Get(), &size))
            ThrowSystemError(GetLastError());
        return static_cast<uint64_t>(size.QuadPart);
    }

private:
    UniqueFile handle_;
};

class Win32Files;
uint32_t HoldFolderOf(Win32Files& files, const std::string& path);

// The new file stays open until it is placed: renamed through its own handle, it needs no
// second open by name (each open is a round trip to the Wine server).
class NewFile : public INewFile {
public:
    NewFile(Win32Files& files, UniqueFile handle, std::string path)
        : files_(files), handle_(std::move(handle)), path_(std::move(path)) {}

    void Write(const void* data, size_t count) override { WriteAll(handle_.Get(), data, count); }

    uint32_t Place(const std::string& target) override {
        if (target == path_) {
            handle_.Reset();
            return 0;
        }
        if (const uint32_t code = HoldFolderOf(files_, target)) {
            handle_.Reset();
            return code;
        }
        const WideText name = FileName(target);
        const size_t nameBytes = (name.size() - 1) * sizeof(wchar_t);
        std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
        auto info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        info->RootDirectory = nullptr;
        info->FileNameLength = static_cast<DWORD>(nameBytes);
        std::copy(name.begin(), name.end(), info->FileName);
        // A new target first, without looking: looking up a name that is not there costs Wine a
        // scan of the folder. Only an existing one is checked for the read-only attribute, which
        // Wine would replace and Windows refuses.
        info->ReplaceIfExists = FALSE;
        bool renamed = SetFileInformationByHandle(handle_.Get(), FileRenameInfo, info,
                                                  static_cast<DWORD>(buffer.size())) != 0;
        if (!renamed && GetLastError() == ERROR_ALREADY_EXISTS) {
            const DWORD attributes = AttributesAt(target);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
                handle_.Reset();
                return ERROR_ACCESS_DENIED;
            }
            info->ReplaceIfExists = TRUE;
            renamed = SetFileInformationByHandle(handle_.Get(), FileRenameInfo, info,
                                                 static_cast<DWORD>(buffer.size())) != 0;
        }
        handle_.Reset();
        if (renamed) return 0;
        // A file system that cannot rename an open file, or a target in use: by name, as before,
        // which gives the system's code for the caller to judge.
        return MoveFileExW(FileName(path_).data(), name.data(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : GetLastError();
    }

private:
    Win32Files& files_;
    UniqueFile handle_;
    std::string path_;
};

const wchar_t* const SessionManager = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const wchar_t* const PendingRenames = L"PendingFileRenameOperations";

// The restart queue's strings (pairs of "\??\from" and "", "\??\to" or "!\??\to"), each
// with its zero; false when there is no queue or it cannot be read.
bool ReadPendingRenames(HKEY key, std::vector<WideText>& strings) {
    strings.clear();
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(key, PendingRenames, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ)
        return false;
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 2, L'\0');
    if (RegQueryValueExW(key, PendingRenames, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &bytes) != ERROR_SUCCESS)
        return false;
    const size_t count = bytes / sizeof(wchar_t);
    // Pairs, the second of a pair may be empty: only the end of the data ends the list.
    for (size_t at = 0; at < count;) {
        size_t end = at;
        while (end < count && data[end] != L'\0') ++end;
        strings.emplace_back(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(end));
        strings.back().push_back(L'\0');
        at = end + 1;
    }
    // The list's own end: an empty string after the last pair.
    while (strings.size() % 2 != 0 && strings.back().size() == 1) strings.pop_back();
    return true;
}

// A queued path as the program writes paths: without "\??\" and the "!" of a replacement.
std::string QueuedPath(const WideText& text) {
    const wchar_t* p = text.data();
    if (*p == L'!') ++p;
    if (p[0] == L'\\' && p[1] == L'?' && p[2] == L'?' && p[3] == L'\\') p += 4;
    return WideToUtf8(p);
}

bool SameQueuedPath(const WideText& queued, const std::string& path) {
    const std::string ours = QueuedPath(queued);
    return CompareStringOrdinal(Utf8ToWide(ours).data(), -1, Utf8ToWide(path).data(), -1, TRUE) ==
           CSTR_EQUAL;
}

class Win32Files : public IFiles {
public:
    bool FileExists(const std::string& path) override {
        const DWORD attributes = AttributesAt(path);
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool DirectoryExists(const std::string& path) override {
        if (path.empty()) return false;
        const DWORD attributes = AttributesAt(WithoutTrailingBackslash(path));
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    uint32_t CreateFolder(const std::string& path) override {
        if (const uint32_t code = HoldWayTo(path)) return code;
        if (!CreateDirectoryW(FileName(path).data(), nullptr)) return GetLastError();
        // The new folder is held and checked at once: the way to it could have changed.
        return held_.HoldWay(path, true);
    }

    bool CreateFolderTree(const std::string& path) override {
        std::string folder = WithoutTrailingBackslash(path);
        if (folder.empty()) return false;
        if (DirectoryExists(folder)) return true;
        std::string parent = ParentOf(folder);
        // Stop at the root ("C:", "\\server\share" or a bare name): it cannot be created.
        if (!parent.empty() && parent != folder && parent.size() < folder.size())
            CreateFolderTree(parent);
        CreateFolder(folder);
        return DirectoryExists(folder);
    }

    uint32_t CopyFileTo(const std::string& from, const std::string& to, bool failIfExists) override {
        // The system's copy would write through a link at the target.
        if (held_.Guarded(to)) {
            std::unique_ptr<INewFile> copy;
            const uint32_t code = CopyToNewFile(from, to, copy, failIfExists);
            return code ? code : copy->Place(to);
        }
        return CopyFileW(FileName(from).data(), FileName(to).data(), failIfExists) ? 0 : GetLastError();
    }

    uint32_t MoveReplacing(const std::string& from, const std::string& to) override {
        if (const uint32_t code = HoldWayTo(from)) return code;
        if (const uint32_t code = HoldWayTo(to)) return code;
        const DWORD attributes = AttributesAt(to);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return ERROR_ACCESS_DENIED;
        return MoveFileExW(FileName(from).data(), FileName(to).data(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : GetLastError();
    }

    bool RemoveFile(const std::string& path) override { return Delete(path, false, false) == 0; }
    bool RemoveFolder(const std::string& path) override { return Delete(path, true, false) == 0; }
    uint32_t Remove(const std::string& path, bool folder) override { return Delete(path, folder, true); }

    bool ClearReadOnly(const std::string& path) override {
        if (!held_.Guarded(path)) {
            const DWORD attributes = AttributesAt(path);
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
            return !(attributes & FILE_ATTRIBUTE_READONLY) ||
                   SetFileAttributesW(FileName(path).data(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
        }
        UniqueFile file = OpenChecked(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
        const DWORD attributes = file ? AttributesOf(file.Get()) : INVALID_FILE_ATTRIBUTES;
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
               ClearReadOnlyOf(file.Get());
    }

    bool RemoveFileAtRestart(const std::string& path) override {
        return HoldWayTo(path) == 0 &&
               MoveFileExW(FileName(path).data(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
    }

    bool ReplaceAtRestart(const std::string& from, const std::string& to) override {
        return HoldWayTo(from) == 0 && HoldWayTo(to) == 0 &&
               MoveFileExW(FileName(from).data(), FileName(to).data(),
                           MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != 0;
    }

    std::vector<RestartOperation> PendingAtRestart() override {
        std::vector<RestartOperation> operations;
        UniqueKey key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SessionManager, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS)
            return operations;
        std::vector<WideText> strings;
        if (!ReadPendingRenames(key.Get(), strings)) return operations;
        for (size_t i = 0; i + 1 < strings.size(); i += 2)
            operations.push_back({QueuedPath(strings[i]), QueuedPath(strings[i + 1])});
        return operations;
    }

    bool WithdrawAtRestart(const std::vector<RestartOperation>& operations) override {
        if (operations.empty()) return true;
        UniqueKey key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SessionManager, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                          key.Put()) != ERROR_SUCCESS)
            return false;
        std::vector<WideText> strings;
        if (!ReadPendingRenames(key.Get(), strings)) return true;  // nothing queued at all
        std::vector<wchar_t> kept;
        bool dropped = false;
        for (size_t i = 0; i + 1 < strings.size(); i += 2) {
            const bool withdrawn =
                std::any_of(operations.begin(), operations.end(), [&](const RestartOperation& op) {
                    return SameQueuedPath(strings[i], op.from) &&
                           (op.to.empty() ? strings[i + 1].size() == 1
                                          : SameQueuedPath(strings[i + 1], op.to));
                });
            if (withdrawn) {
                dropped = true;
                continue;
            }
            kept.insert(kept.end(), strings[i].begin(), strings[i].end());
            kept.insert(kept.end(), strings[i + 1].begin(), strings[i + 1].end());
        }
        if (!dropped) return true;
        if (kept.empty()) return RegDeleteValueW(key.Get(), PendingRenames) == ERROR_SUCCESS;
        kept.push_back(L'\0');
        return RegSetValueExW(key.Get(), PendingRenames, 0, REG_MULTI_SZ,
                              reinterpret_cast<const BYTE*>(kept.data()),
                              static_cast<DWORD>(kept.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

    void Guard(const std::string& folder) override { held_.Guard(folder); }
    void ReleaseGuards() override { held_.Release(); }
    uint32_t HoldFolder(const std::string& folder) override {
        if (!held_.Guarded(WithoutTrailingBackslash(folder))) return IFiles::HoldFolder(folder);
        return held_.HoldWay(folder, true);
    }

    bool IsReadOnly(const std::string& path) override {
        const DWORD attributes = AttributesAt(path);
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
               (attributes & FILE_ATTRIBUTE_READONLY);
    }

    bool IsLink(const std::string& path) override {
        const DWORD attributes = AttributesAt(WithoutTrailingBackslash(path));
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }

    std::unique_ptr<IFileStream> Open(const std::string& path, OpenMode mode) override {
        UniqueFile handle;
        const WideText name = FileName(path);
        if (mode == OpenMode::Read) {
            handle.Reset(CreateFileW(name.data(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!handle) ThrowSystemError(GetLastError());
            return std::make_unique<FileStream>(std::move(handle));
        }
        const bool append = mode == OpenMode::Append;
        if (!held_.Guarded(path)) {
            handle.Reset(CreateFileW(name.data(), GENERIC_WRITE, 0, nullptr,
                                     append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!handle) ThrowSystemError(GetLastError());
        } else {
            // A file to be written anew is made anew: the one there may be a hard link to another's
            // file, which emptying would empty. One to be added to is opened as it is (a link is
            // not followed) and checked first.
            if (!append) RemoveLeftover(path);
            if (const uint32_t code = HoldWayTo(path)) ThrowSystemError(code);
            handle.Reset(CreateFileW(name.data(), GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE, 0,
                                     nullptr, append ? OPEN_ALWAYS : CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            if (!handle) ThrowSystemError(GetLastError());
            const bool created = !append || GetLastError() != ERROR_ALREADY_EXISTS;
            if (!held_.IsWhereItSays(handle.Get(), path, created) || (!created && !SingleLink(handle.Get()))) {
                if (created) Dispose(handle.Get());
                ThrowSystemError(ERR_STOPPED_ON_SYMLINK);
            }
        }
        LARGE_INTEGER zero{};
        if (append && !SetFilePointerEx(handle.Get(), zero, nullptr, FILE_END))
            ThrowSystemError(GetLastError());
        return std::make_unique<FileStream>(std::move(handle));
    }

    std::unique_ptr<INewFile> CreateNewFile(const std::string& path, bool onlyNew) override {
        uint32_t code = 0;
        UniqueFile handle = CreateNew(path, onlyNew, code);
        if (!handle) ThrowSystemError(code);
        return std::make_unique<NewFile>(*this, std::move(handle), path);
    }

    // As CopyFileA (the source shared with every other opener, its last write time and
    // attributes taken along, nothing left of a failed copy), but the copy stays open to be placed.
    uint32_t CopyToNewFile(const std::string& from, const std::string& path,
                           std::unique_ptr<INewFile>& copy, bool onlyNew) override {
        copy.reset();
        UniqueFile source(CreateFileW(FileName(from).data(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!source) return GetLastError();
        // Not GetFileInformationByHandle: it asks for the volume too, at a dozen round trips
        // under Wine.
        FILE_BASIC_INFO about{};
        if (!GetFileInformationByHandleEx(source.Get(), FileBasicInfo, &about, sizeof about))
            return GetLastError();
        uint32_t code = 0;
        UniqueFile target = CreateNew(path, onlyNew, code);
        if (!target) return code;
        if (buffer_.empty()) buffer_.resize(1 << 18);
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(source.Get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), &got, nullptr)) {
                code = GetLastError();
                break;
            }
            if (got == 0) break;
            try {
                WriteAll(target.Get(), buffer_.data(), got);
            } catch (const PlatformError& error) {
                code = error.Code();
                break;
            }
        }
        FILE_BASIC_INFO basic{};
        basic.LastWriteTime = about.LastWriteTime;
        basic.FileAttributes = about.FileAttributes;
        if (code == 0 && !SetFileInformationByHandle(target.Get(), FileBasicInfo, &basic, sizeof basic))
            code = GetLastError();
        if (code != 0) {
            Dispose(target.Get());
            return code;
        }
        copy = std::make_unique<NewFile>(*this, std::move(target), path);
        return 0;
    }

    bool SetLastWriteTime(const std::string& path, const LocalTime& time) override {
        const SYSTEMTIME st = ToSystemTime(time);
        FILETIME local{}, utc{};
        if (!SystemTimeToFileTime(&st, &local) || !LocalFileTimeToFileTime(&local, &utc)) return false;
        UniqueFile file = held_.Guarded(path)
                              ? OpenChecked(path, FILE_WRITE_ATTRIBUTES)
                              : UniqueFile(CreateFileW(FileName(path).data(), FILE_WRITE_ATTRIBUTES,
                                                       FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        return file && SetFileTime(file.Get(), nullptr, nullptr, &utc);
    }

    bool LastWriteTime(const std::string& path, LocalTime& time) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(FileName(path).data(), GetFileExInfoStandard, &data)) return false;
        FILETIME local{};
        SYSTEMTIME st{};
        if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) return false;
        if (!FileTimeToSystemTime(&local, &st)) return false;
        time = LocalTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
        return true;
    }

    // Holds the way to the folder that path lies in, when it is guarded: 0 or the code.
    uint32_t HoldWayTo(const std::string& path) {
        return held_.HoldWay(path, false);
    }

private:
    // Opens a guarded path's file without following a link, with its way held and the handle
    // checked; an invalid handle when any of it fails.
    UniqueFile OpenChecked(const std::string& path, DWORD access) {
        if (HoldWayTo(path)) return {};
        UniqueFile file(CreateFileW(FileName(path).data(), access,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (file && !held_.IsWhereItSays(file.Get(), path, false)) file.Reset();
        return file;
    }

    // Opens a new file for writing and for the rename that places it. A file of that name (left
    // by a killed run) is emptied unless onlyNew; only then: Wine empties a file it creates too
    // when asked to, and an emptied file makes Linux's ext4 start writing it out when it is
    // closed. Below a guarded folder the file is checked on its handle before anything is
    // written, and a leftover is emptied only after that.
    UniqueFile CreateNew(const std::string& path, bool onlyNew, uint32_t& code) {
        const bool guarded = held_.Guarded(path);
        if ((code = HoldWayTo(path)) != 0) return {};
        const WideText name = FileName(path);
        const DWORD flags = FILE_ATTRIBUTE_NORMAL | (guarded ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
        const DWORD access = GENERIC_WRITE | DELETE | (guarded ? FILE_READ_ATTRIBUTES : 0);
        UniqueFile file(CreateFileW(name.data(), access, 0, nullptr, CREATE_NEW, flags, nullptr));
        if (!file && !onlyNew && GetLastError() == ERROR_FILE_EXISTS) {
            // A leftover below a guarded folder is taken away, not emptied: it may be a hard link
            // to another's file.
            if (guarded) {
                RemoveLeftover(path);
                file.Reset(CreateFileW(name.data(), access, 0, nullptr, CREATE_NEW, flags, nullptr));
            } else {
                file.Reset(CreateFileW(name.data(), access, 0, nullptr, CREATE_ALWAYS, flags, nullptr));
            }
        }
        if (!file) {
            code = GetLastError();
            return {};
        }
        // A file this call made cannot be a link, but the way to it may have become one.
        if (guarded && !held_.IsWhereItSays(file.Get(), path, true)) {
            Dispose(file.Get());
            code = ERR_STOPPED_ON_SYMLINK;
            return {};
        }
        return file;
    }

    // Takes a file away that is to be written anew; what cannot go shows when the new one is made.
    void RemoveLeftover(const std::string& path) { Delete(path, false, false); }

    // Removes a file or an empty folder; below a guarded folder through the handle of what was
    // checked. clearReadOnly: a read-only file loses the attribute and goes too.
    uint32_t Delete(const std::string& path, bool folder, bool clearReadOnly) {
        const WideText name = FileName(path);
        if (!held_.Guarded(WithoutTrailingBackslash(path))) {
            if (folder) return RemoveDirectoryW(name.data()) ? 0 : GetLastError();
            if (DeleteFileW(name.data())) return 0;
            const DWORD code = GetLastError();
            if (code != ERROR_ACCESS_DENIED || !clearReadOnly || !ClearReadOnly(path)) return code;
            return DeleteFileW(name.data()) ? 0 : GetLastError();
        }
        if (const uint32_t code = HoldWayTo(path)) return code;
        if (folder) {
            if (const uint32_t code = held_.HoldWay(path, true)) return code;
            bool canDelete = false;
            const HANDLE handle = held_.Held(path, &canDelete);
            // Held without the right to remove it: another program holds it open.
            if (!canDelete) return ERROR_SHARING_VIOLATION;
            if (!Dispose(handle)) return GetLastError();
            held_.Forget(path);
            return 0;
        }
        // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open as a file.
        UniqueFile file(CreateFileW(name.data(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file) {
            const DWORD code = GetLastError();
            // A folder where a file was: no such file.
            const DWORD attributes = code == ERROR_ACCESS_DENIED ? AttributesAt(path) : 0;
            return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                       ? ERROR_FILE_NOT_FOUND
                       : code;
        }
        // A file that is itself a link goes as the link.
        if (!held_.IsWhereItSays(file.Get(), path, true)) return ERR_STOPPED_ON_SYMLINK;
        if (Dispose(file.Get())) return 0;
        const DWORD code = GetLastError();
        if (code != ERROR_ACCESS_DENIED || !clearReadOnly) return code;
        const DWORD attributes = AttributesOf(file.Get());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return code;
        return ClearReadOnlyOf(file.Get()) && Dispose(file.Get()) ? 0 : GetLastError();
    }

    HeldFolders held_;
    // One buffer for every copy: a large block allocated per file costs a mapping each.
    std::vector<char> buffer_;
};

uint32_t HoldFolderOf(Win32Files& files, const std::string& path) { return files.HoldWayTo(path); }

}  // namespace

std::unique_ptr<IFiles> CreateFiles() { return std::make_unique<Win32Files>(); }

}  // namespace platform::win32
