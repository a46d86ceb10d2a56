// The bundle's folder over the real files, and the program's path inside it.
#include "medium/BundleMachine.h"

#include <vector>

#include "text/AnsiText.h"

namespace medium {

namespace {

// Lays a read-only folder over the real file system, with the bundle's archive as its content, and
// makes the program appear to run from inside it. The constructor wraps the real files and the
// real system. The file wrapper compares a path with the bundle's folder: below it, reads come
// from the archive and changes are refused; other paths go to the real files. Copies out of the
// archive pass through one buffer the wrapper keeps. The system wrapper changes nothing but the
// program's path. This pointer borrows the bundle from the machine that owns it, from that
// machine's construction until its destruction.
const Bundle* active = nullptr;

enum : uint32_t { ErrFileExists = 80 };

// An entry copied into a new file of the real machine; as the system's copy, the time stamp goes
// along, once the file is in place.
class CopiedFile : public platform::INewFile {
public:
    CopiedFile(platform::IFiles& real, std::unique_ptr<platform::INewFile> file, const platform::LocalTime& time)
        : real_(real), file_(std::move(file)), time_(time) {}
    void Write(const void* data, size_t count) override { file_->Write(data, count); }
    // The stamp is set by path after the move, because writing sets a file's modification time and
    // the file is closed only here. When the move fails, its code goes back and nothing is
    // stamped. A stamp that cannot be set does not turn a successful move into a failure.
    uint32_t Place(const std::string& target) override {
        const uint32_t code = file_->Place(target);
        if (code == 0) real_.SetLastWriteTime(target, time_);
        return code;
    }

private:
    platform::IFiles& real_;
    std::unique_ptr<platform::INewFile> file_;
    platform::LocalTime time_;
};

class BundleFiles : public platform::IFiles {
public:
    BundleFiles(platform::IFiles& real, const Bundle& bundle)
        : real_(real), bundle_(bundle), root_(AnsiUpperCase(bundle.Path() + "\\")) {}

    bool FileExists(const std::string& p) override {
        return Inside(p) ? Find(p) != nullptr : real_.FileExists(p);
    }
    bool DirectoryExists(const std::string& p) override {
        return Inside(p) ? bundle_.HasFolder(Relative(p)) : real_.DirectoryExists(p);
    }
    uint32_t CreateFolder(const std::string& p) override {
        return Inside(p) ? platform::ERR_ACCESS_DENIED : real_.CreateFolder(p);
    }
    bool CreateFolderTree(const std::string& p) override {
        // Nothing can be created in the archive, so the call succeeds just when the folder is
        // there already, which is what the interface promises with true.
        return Inside(p) ? DirectoryExists(p) : real_.CreateFolderTree(p);
    }
    uint32_t CopyFileTo(const std::string& from, const std::string& to, bool failIfExists) override {
        // The target is tested first: a copy into the bundle is refused wherever its source lies.
        if (Inside(to)) return platform::ERR_ACCESS_DENIED;
        if (!Inside(from)) return real_.CopyFileTo(from, to, failIfExists);
        const Entry* entry = Find(from);
        if (!entry) return platform::ERR_FILE_NOT_FOUND;
        // This has to come before the target is opened, since OpenMode::Create would empty an
        // existing file. A folder of that name counts as existing too.
        if (failIfExists && (real_.FileExists(to) || real_.DirectoryExists(to))) return ErrFileExists;
        // Turns true only once the target is open, so that a failure before that point does not
        // delete a file that was there already.
        bool created = false;
        try {
            // The entry is opened before the target: if this throws, the target has been neither
            // created nor emptied.
            std::unique_ptr<platform::IFileStream> in = bundle_.Read(*entry);
            std::unique_ptr<platform::IFileStream> out = real_.Open(to, platform::OpenMode::Create);
            created = true;
            // Allocated at the first copy, 1 << 18 = 262144 bytes, and kept for later ones. As the
            // copies share it, two must not run at once on this object.
            if (buffer_.empty()) buffer_.resize(1 << 18);
            for (size_t got; (got = in->Read(buffer_.data(), buffer_.size())) > 0;) out->Write(buffer_.data(), got);
        } catch (const platform::PlatformError& error) {
            // As the system's copy: no part of the file stays behind.
            if (created) real_.RemoveFile(to);
            // An error may carry the code 0, which the caller would take for success, so it is
            // replaced by a real failure code.
            return error.Code() ? error.Code() : platform::ERR_ACCESS_DENIED;
        }
        // As the system's copy, the time stamp goes along.
        real_.SetLastWriteTime(to, entry->time);
        return 0;
    }
    uint32_t MoveReplacing(const std::string& from, const std::string& to) override {
        // A move out of the bundle is refused as well, because it would have to remove the entry
        // from the archive.
        return Inside(from) || Inside(to) ? platform::ERR_ACCESS_DENIED : real_.MoveReplacing(from, to);
    }
    bool RemoveFile(const std::string& p) override { return !Inside(p) && real_.RemoveFile(p); }
    bool RemoveFolder(const std::string& p) override { return !Inside(p) && real_.RemoveFolder(p); }
    bool RemoveFileAtRestart(const std::string& p) override {
        return !Inside(p) && real_.RemoveFileAtRestart(p);
    }
    bool ClearReadOnly(const std::string& p) override {
        // IsReadOnly reports no entry as read-only, so there is nothing to clear and it is enough
        // that the file exists.
        return Inside(p) ? FileExists(p) : real_.ClearReadOnly(p);
    }
    bool ReplaceAtRestart(const std::string& from, const std::string& to) override {
        return !Inside(from) && !Inside(to) && real_.ReplaceAtRestart(from, to);
    }
    std::vector<platform::RestartOperation> PendingAtRestart() override { return real_.PendingAtRestart(); }
    bool WithdrawAtRestart(const std::vector<platform::RestartOperation>& operations) override {
        return real_.WithdrawAtRestart(operations);
    }
    void Guard(const std::string& folder) override { real_.Guard(folder); }
    void ReleaseGuards() override { real_.ReleaseGuards(); }
    uint32_t HoldFolder(const std::string& p) override { return real_.HoldFolder(p); }
    uint32_t Remove(const std::string& p, bool folder) override {
        return Inside(p) ? platform::ERR_ACCESS_DENIED : real_.Remove(p, folder);
    }
    bool IsReadOnly(const std::string& p) override { return !Inside(p) && real_.IsReadOnly(p); }
    bool IsLink(const std::string& p) override { return !Inside(p) && real_.IsLink(p); }
    std::unique_ptr<platform::IFileStream> Open(const std::string& p, platform::OpenMode mode) override {
        if (!Inside(p)) return real_.Open(p, mode);
        // The mode is checked before the name, so opening for writing fails with access denied
        // even where no such entry exists.
        if (mode != platform::OpenMode::Read)
            throw platform::PlatformError("Access is denied.", platform::ERR_ACCESS_DENIED);
        const Entry* entry = Find(p);
        if (!entry)
            throw platform::PlatformError("The system cannot find the file specified.",
                                          platform::ERR_FILE_NOT_FOUND);
        return bundle_.Read(*entry);
    }
    // New files go to the real machine's own, placed through their handles.
    std::unique_ptr<platform::INewFile> CreateNewFile(const std::string& p, bool onlyNew) override {
        if (Inside(p)) throw platform::PlatformError("Access is denied.", platform::ERR_ACCESS_DENIED);
        return real_.CreateNewFile(p, onlyNew);
    }
    uint32_t CopyToNewFile(const std::string& from, const std::string& p,
                           std::unique_ptr<platform::INewFile>& copy, bool onlyNew) override {
        if (Inside(p)) return platform::ERR_ACCESS_DENIED;
        // An entry of the archive through CopyFileTo above.
        if (!Inside(from)) return real_.CopyToNewFile(from, p, copy, onlyNew);
        // Made as new and written through its handle, as the unpacking does: created or
        // emptied by path, and looked for first, a file costs Wine a folder scan and a flush.
        copy.reset();
        const Entry* entry = Find(from);
        if (!entry) return platform::ERR_FILE_NOT_FOUND;
        // Declared outside the try block so that the handler can tell whether the new file was
        // made. With onlyNew and a file already at p, CreateNewFile throws, out stays null and
        // that file is left alone.
        std::unique_ptr<platform::INewFile> out;
        try {
            out = real_.CreateNewFile(p, onlyNew);
            std::unique_ptr<platform::IFileStream> in = bundle_.Read(*entry);
            if (buffer_.empty()) buffer_.resize(1 << 18);
            for (size_t got; (got = in->Read(buffer_.data(), buffer_.size())) > 0;) out->Write(buffer_.data(), got);
        } catch (const platform::PlatformError& error) {
            // As the system's copy: no part of the file stays behind.
            if (out) {
                // The file is open exclusively, so its handle must be closed before the file can
                // be removed by path.
                out.reset();
                real_.RemoveFile(p);
            }
            return error.Code() ? error.Code() : platform::ERR_ACCESS_DENIED;
        }
        // The entry's time travels with the file and is applied in Place. A copy that is never
        // placed keeps its own name and does not get the stamp.
        copy = std::make_unique<CopiedFile>(real_, std::move(out), entry->time);
        return 0;
    }
    bool LastWriteTime(const std::string& p, platform::LocalTime& time) override {
        if (!Inside(p)) return real_.LastWriteTime(p, time);
        const Entry* entry = Find(p);
        // For a missing entry the caller's time stays as it was and the result is false.
        if (entry) time = entry->time;
        return entry != nullptr;
    }
    bool SetLastWriteTime(const std::string& p, const platform::LocalTime& time) override {
        return !Inside(p) && real_.SetLastWriteTime(p, time);
    }

private:
    // The bundle's own path with a backslash, and everything below it.
    bool Inside(const std::string& p) const {
        // The length is compared first, so a shorter path is outside. The root's backslash keeps
        // the bundle file itself outside: C:\Downloads\Kasse-Setup.exe is still the real file,
        // while the same path with a backslash is the folder. The comparison is by text, letter
        // case aside, so a path has to be spelled like the bundle's own.
        return p.size() >= root_.size() && AnsiUpperCase(p.substr(0, root_.size())) == root_;
    }
    // Valid only after Inside has returned true, as it cuts by length alone:
    // C:\Downloads\Kasse-Setup.exe\Data\a.txt gives Data\a.txt.
    std::string Relative(const std::string& p) const { return p.substr(root_.size()); }
    const Entry* Find(const std::string& p) const {
        const std::string relative = Relative(p);
        // An empty rest is the bundle's folder itself and a trailing backslash names a folder, so
        // neither is a file. The test for empty must come first, since back() needs at least one
        // character.
        return relative.empty() || relative.back() == '\\' ? nullptr : bundle_.Find(relative);
    }

    platform::IFiles& real_;
    const Bundle& bundle_;
    std::string root_;
    // One buffer for every copy: a large block allocated per file costs the system a mapping each.
    std::vector<char> buffer_;
};

// The real system, but the program lies in the bundle's folder, beside the archive's Setup.ini.
class BundleSystem : public platform::ISystem {
public:
    BundleSystem(platform::ISystem& real, std::string exePath) : real_(real), exe_(std::move(exePath)) {}
    std::string WindowsDirectory() override { return real_.WindowsDirectory(); }
    std::string SystemDirectory() override { return real_.SystemDirectory(); }
    platform::OsFamily Family() override { return real_.Family(); }
    platform::VersionInfo ReadFileVersion(const std::string& p, platform::FileVersion& v) override {
        return real_.ReadFileVersion(p, v);
    }
    std::string AnsiUpperCase(const std::string& text) override { return real_.AnsiUpperCase(text); }
    std::string DateTimeText(const platform::LocalTime& time) override { return real_.DateTimeText(time); }
    void Sleep(unsigned ms) override { real_.Sleep(ms); }
    platform::LocalTime Now() override { return real_.Now(); }
    std::string ExecutablePath() override { return exe_; }
    std::vector<std::string> CommandLineArgs() override { return real_.CommandLineArgs(); }
    std::vector<std::string> ProgramsUsing(const std::string& p) override { return real_.ProgramsUsing(p); }
    std::string ErrorText(uint32_t code) override { return real_.ErrorText(code); }
    platform::Elevation ElevationState() override { return real_.ElevationState(); }
    std::unique_ptr<platform::IMachineLock> TakeMachineLock(const std::string& name) override {
        return real_.TakeMachineLock(name);
    }

private:
    platform::ISystem& real_;
    std::string exe_;
};

}  // namespace

BundleMachine::BundleMachine(platform::Machine& real, std::unique_ptr<Bundle> bundle)
    : real_(real), bundle_(std::move(bundle)) {
    // Both wrappers keep references, so the real machine has to outlive this object. The bundle is
    // taken from bundle_, as the parameter is empty after the move. The header declares bundle_
    // before files_, so the wrapper is destroyed before the bundle it refers to.
    files_ = std::make_unique<BundleFiles>(real_.Files(), *bundle_);
    system_ = std::make_unique<BundleSystem>(real_.System(), bundle_->Path() + "\\Setup.exe");
    active = bundle_.get();
}

// Runs before the members are destroyed, so Active() gives no pointer to a freed bundle. It clears
// the pointer whichever machine set it, which suits one bundle machine at a time.
BundleMachine::~BundleMachine() { active = nullptr; }

platform::IFiles& BundleMachine::Files() { return *files_; }
platform::ISystem& BundleMachine::System() { return *system_; }

const Bundle* Active() { return active; }

}  // namespace medium
