// Files and folders through the ANSI file functions of the kernel.
#include <windows.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Handles.h"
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

// The new file stays open until it is placed: renamed through its own handle, it needs no
// second open by name (each open is a round trip to the Wine server).
class NewFile : public INewFile {
public:
    NewFile(UniqueFile handle, std::string path) : handle_(std::move(handle)), path_(std::move(path)) {}

    void Write(const void* data, size_t count) override { WriteAll(handle_.Get(), data, count); }

    uint32_t Place(const std::string& target) override {
        if (target == path_) {
            handle_.Reset();
            return 0;
        }
        const WideText name = AnsiToWide(target);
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
            const DWORD attributes = GetFileAttributesA(target.c_str());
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
        return MoveFileExA(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : GetLastError();
    }

private:
    UniqueFile handle_;
    std::string path_;
};

// Opens a new file for writing and for the rename that places it. A file of that name (left by
// a killed run) is emptied unless onlyNew; only then: Wine empties a file it creates too when
// asked to, and an emptied file makes Linux's ext4 start writing it out when it is closed.
UniqueFile CreateNew(const std::string& path, bool onlyNew) {
    UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file && !onlyNew && GetLastError() == ERROR_FILE_EXISTS)
        file.Reset(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    return file;
}

class Win32Files : public IFiles {
public:
    bool FileExists(const std::string& path) override {
        DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool DirectoryExists(const std::string& path) override {
        if (path.empty()) return false;
        DWORD attributes = GetFileAttributesA(WithoutTrailingBackslash(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    uint32_t CreateFolder(const std::string& path) override {
        return CreateDirectoryA(path.c_str(), nullptr) ? 0 : GetLastError();
    }

    bool CreateFolderTree(const std::string& path) override {
        std::string folder = WithoutTrailingBackslash(path);
        if (folder.empty()) return false;
        if (DirectoryExists(folder)) return true;
        std::string parent = ParentOf(folder);
        // Stop at the root ("C:", "\\server\share" or a bare name): it cannot be created.
        if (!parent.empty() && parent != folder && parent.size() < folder.size())
            CreateFolderTree(parent);
        CreateDirectoryA(folder.c_str(), nullptr);
        return DirectoryExists(folder);
    }

    uint32_t CopyFileTo(const std::string& from, const std::string& to, bool failIfExists) override {
        return CopyFileA(from.c_str(), to.c_str(), failIfExists) ? 0 : GetLastError();
    }

    uint32_t MoveReplacing(const std::string& from, const std::string& to) override {
        const DWORD attributes = GetFileAttributesA(to.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return ERROR_ACCESS_DENIED;
        return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : GetLastError();
    }

    bool RemoveFile(const std::string& path) override { return DeleteFileA(path.c_str()) != 0; }

    bool RemoveFolder(const std::string& path) override {
        return RemoveDirectoryA(path.c_str()) != 0;
    }

    bool ClearReadOnly(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
        return !(attributes & FILE_ATTRIBUTE_READONLY) ||
               SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
    }

    bool RemoveFileAtRestart(const std::string& path) override {
        return MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
    }

    bool ReplaceAtRestart(const std::string& from, const std::string& to) override {
        return MoveFileExA(from.c_str(), to.c_str(),
                           MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != 0;
    }

    bool IsReadOnly(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
               (attributes & FILE_ATTRIBUTE_READONLY);
    }

    bool IsLink(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(WithoutTrailingBackslash(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }

    std::unique_ptr<IFileStream> Open(const std::string& path, OpenMode mode) override {
        UniqueFile handle;
        if (mode == OpenMode::Read) {
            handle.Reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!handle) ThrowSystemError(GetLastError());
        } else {
            const bool append = mode == OpenMode::Append;
            handle.Reset(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                     append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                     nullptr));
            if (!handle) ThrowSystemError(GetLastError());
            LARGE_INTEGER zero{};
            if (append && !SetFilePointerEx(handle.Get(), zero, nullptr, FILE_END))
                ThrowSystemError(GetLastError());
        }
        return std::make_unique<FileStream>(std::move(handle));
    }

    std::unique_ptr<INewFile> CreateNewFile(const std::string& path, bool onlyNew) override {
        UniqueFile handle = CreateNew(path, onlyNew);
        if (!handle) ThrowSystemError(GetLastError());
        return std::make_unique<NewFile>(std::move(handle), path);
    }

    // As CopyFileA (the source shared with every other opener, its last write time and
    // attributes taken along, nothing left of a failed copy), but the copy stays open to be placed.
    uint32_t CopyToNewFile(const std::string& from, const std::string& path,
                           std::unique_ptr<INewFile>& copy, bool onlyNew) override {
        copy.reset();
        UniqueFile source(CreateFileA(from.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!source) return GetLastError();
        // Not GetFileInformationByHandle: it asks for the volume too, at a dozen round trips
        // under Wine.
        FILE_BASIC_INFO about{};
        if (!GetFileInformationByHandleEx(source.Get(), FileBasicInfo, &about, sizeof about))
            return GetLastError();
        UniqueFile target = CreateNew(path, onlyNew);
        if (!target) return GetLastError();
        DWORD code = 0;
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
            target.Reset();
            DeleteFileA(path.c_str());
            return code;
        }
        copy = std::make_unique<NewFile>(std::move(target), path);
        return 0;
    }

    bool SetLastWriteTime(const std::string& path, const LocalTime& time) override {
        const SYSTEMTIME st = ToSystemTime(time);
        FILETIME local{}, utc{};
        if (!SystemTimeToFileTime(&st, &local) || !LocalFileTimeToFileTime(&local, &utc)) return false;
        UniqueFile file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return file && SetFileTime(file.Get(), nullptr, nullptr, &utc);
    }

    bool LastWriteTime(const std::string& path, LocalTime& time) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
        FILETIME local{};
        SYSTEMTIME st{};
        if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) return false;
        if (!FileTimeToSystemTime(&local, &st)) return false;
        time = LocalTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
        return true;
    }

private:
    // One buffer for every copy: a large block allocated per file costs a mapping each.
    std::vector<char> buffer_;
};

}  // namespace

std::unique_ptr<IFiles> CreateFiles() { return std::make_unique<Win32Files>(); }

}  // namespace platform::win32
