// The installed machine and the whole-file helpers shared by both backends.
#include "platform/Platform.h"

namespace platform {

namespace {
// Holds the pointer to the machine in use and does the file work that needs no more than the
// IFiles interface. ScopedMachine sets the pointer and later restores the one before, so nested
// scopes must end in reverse order. The default new-file methods return an object that closes its
// stream and then moves the file by name. They call the virtual methods, so a backend's overrides
// take effect in them.
Machine* current = nullptr;
}

Machine& Current() {
    if (!current) throw PlatformError("no machine installed");
    return *current;
}

bool HasCurrent() { return current != nullptr; }

ScopedMachine::ScopedMachine(Machine& machine) : previous_(current) { current = &machine; }
ScopedMachine::~ScopedMachine() { current = previous_; }

namespace {

// A new file handled by its path: written through a stream, moved by name once closed.
class NewFileByPath : public INewFile {
public:
    NewFileByPath(IFiles& files, std::string path, std::unique_ptr<IFileStream> stream)
        : files_(files), path_(std::move(path)), stream_(std::move(stream)) {}
    void Write(const void* data, size_t count) override {
        if (!stream_) throw PlatformError("The handle is invalid.", ERR_INVALID_HANDLE);
        stream_->Write(data, count);
    }
    uint32_t Place(const std::string& target) override {
        // Closed first, since the stream is exclusive and would block the move. Later writes then
        // fail with ERR_INVALID_HANDLE.
        stream_.reset();
        return target == path_ ? 0 : files_.MoveReplacing(path_, target);
    }

private:
    IFiles& files_;
    std::string path_;
    std::unique_ptr<IFileStream> stream_;
};

}  // namespace

std::unique_ptr<INewFile> IFiles::CreateNewFile(const std::string& path, bool onlyNew) {
    if (onlyNew && FileExists(path)) throw PlatformError("The file exists.", ERR_FILE_EXISTS);
    return std::make_unique<NewFileByPath>(*this, path, Open(path, OpenMode::Create));
}

uint32_t IFiles::CopyToNewFile(const std::string& from, const std::string& path,
                               std::unique_ptr<INewFile>& copy, bool onlyNew) {
    copy.reset();
    if (onlyNew && FileExists(path)) return ERR_FILE_EXISTS;
    const uint32_t code = CopyFileTo(from, path, false);
    // The copy is already complete, so it gets no stream: it can be placed but not written.
    if (code == 0) copy = std::make_unique<NewFileByPath>(*this, path, nullptr);
    return code;
}

uint32_t IFiles::Remove(const std::string& path, bool folder) {
    if (folder ? !DirectoryExists(path) : !FileExists(path)) return ERR_FILE_NOT_FOUND;
    if (folder) return RemoveFolder(path) ? 0u : uint32_t{ERR_DIR_NOT_EMPTY};
    // The attribute is cleared only after a first attempt fails, and the removal is then tried
    // once more.
    if (RemoveFile(path) || (ClearReadOnly(path) && RemoveFile(path))) return 0;
    return ERR_ACCESS_DENIED;
}

std::string ReadWholeFile(IFiles& files, const std::string& path) {
    auto stream = files.Open(path, OpenMode::Read);
    std::string data;
    char buffer[65536];
    for (;;) {
        size_t got = stream->Read(buffer, sizeof buffer);
        if (got == 0) break;
        data.append(buffer, got);
    }
    return data;
}

void WriteWholeFile(IFiles& files, const std::string& path, const std::string& data) {
    auto stream = files.Open(path, OpenMode::Create);
    stream->Write(data.data(), data.size());
}

}  // namespace platform
