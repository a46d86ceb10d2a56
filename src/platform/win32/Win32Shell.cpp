// Shell folders, the shell's link object (COM) and the shell's "open" verb.
// The platform headers come first: <shlobj.h> defines the CSIDL_ names as macros, which would
// break the enum of the same names in Platform.h.
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>
#include <string>
#include <utility>
#include <vector>

namespace platform::win32 {

namespace {

// The three identifiers the link object needs, spelled here: taken from the system's uuid
// library they would bring along its one object of every identifier, 46 KB of them.
const GUID ClsidShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID IidShellLinkW = {0x000214F9, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID IidPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID IidPersistStream = {0x00000109, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Holds IShellLinkW and IPersistFile of one link object. Members are destroyed in reverse order:
// the file interface, then the link interface, then the COM initialisation of this object.
class Win32ShellLink : public IShellLinkObject {
public:
    Win32ShellLink() {
        if (SUCCEEDED(CoCreateInstance(ClsidShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                       IidShellLinkW, link_.PutVoid())) &&
            link_)
            link_->QueryInterface(IidPersistFile, file_.PutVoid());
    }

    bool Created() const { return static_cast<bool>(link_); }

    void SetPath(const std::string& path) override {
        if (link_) link_->SetPath(Utf8ToWide(path).data());
    }
    void SetArguments(const std::string& args) override {
        if (link_) link_->SetArguments(Utf8ToWide(args).data());
    }
    void SetDescription(const std::string& text) override {
        if (link_) link_->SetDescription(Utf8ToWide(text).data());
    }
    void SetWorkingDirectory(const std::string& dir) override {
        if (link_) link_->SetWorkingDirectory(Utf8ToWide(dir).data());
    }

    bool Save(const std::string& linkPath) override {
        if (!file_) return false;
        const WideText name = Utf8ToWide(linkPath);
        return SUCCEEDED(file_->Save(name.data(), TRUE));
    }

    // Through the object's stream form into memory.
    bool SaveTo(std::string& bytes) override {
        ComPtr<IPersistStream> persist;
        ComPtr<IStream> stream;
        if (!link_ || FAILED(link_->QueryInterface(IidPersistStream, persist.PutVoid())) ||
            FAILED(CreateStreamOnHGlobal(nullptr, TRUE, reinterpret_cast<IStream**>(stream.PutVoid()))) ||
            FAILED(persist->Save(stream.Get(), TRUE)))
            return false;
        ULARGE_INTEGER size{};
        HGLOBAL memory = nullptr;
        if (FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &size)) ||
            FAILED(GetHGlobalFromStream(stream.Get(), &memory)))
            return false;
        const void* data = GlobalLock(memory);
        if (!data) return false;
        bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size.QuadPart));
        GlobalUnlock(memory);
        return true;
    }

private:
    ComInitScope com_;
    ComPtr<IShellLinkW> link_;
    ComPtr<IPersistFile> file_;
};

class Win32Shell : public IShell {
public:
    bool SpecialFolderPath(int csidl, std::string& path) override {
        // A shell folder does not move during a run, and resolving one walks every level of
        // its path (under Wine some forty system calls a level): each is asked once.
        for (const auto& known : known_)
            if (known.first == csidl) return path = known.second, true;
        LPITEMIDLIST pidl = nullptr;
        if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl)) || !pidl) return false;
        wchar_t buffer[MAX_PATH] = {};
        BOOL ok = SHGetPathFromIDListW(pidl, buffer);
        CoTaskMemFree(pidl);
        if (!ok) return false;
        path = WideToUtf8(buffer);
        known_.emplace_back(csidl, path);
        return true;
    }

    std::unique_ptr<IShellLinkObject> CreateShellLink() override {
        auto link = std::make_unique<Win32ShellLink>();
        if (!link->Created()) return nullptr;
        return link;
    }

    intptr_t OpenDocument(const std::string& file, const std::string& params,
                          const std::string& directory) override {
        const WideText wideFile = Utf8ToWide(file), wideParams = Utf8ToWide(params),
                       wideDirectory = Utf8ToWide(directory);
        HINSTANCE result = ShellExecuteW(nullptr, L"open", wideFile.data(),
                                         params.empty() ? nullptr : wideParams.data(),
                                         directory.empty() ? nullptr : wideDirectory.data(),
                                         SW_SHOWNORMAL);
        return reinterpret_cast<intptr_t>(result);
    }

private:
    std::vector<std::pair<int, std::string>> known_;
};

}  // namespace

std::unique_ptr<IShell> CreateShell() { return std::make_unique<Win32Shell>(); }

}  // namespace platform::win32
