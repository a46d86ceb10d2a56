// The simulated file system: Windows path rules (drive letters, either separator, names matched
// ignoring case, trailing dots and blanks dropped) and Windows error codes over host files.
#include "platform/sim/SimFiles.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "text/AnsiText.h"

namespace fs = std::filesystem;

namespace platform::sim {

// Gives the text for a system error code. A code without its own case still shows its number, so 7
// becomes "Unknown error 7."
std::string SystemMessage(uint32_t code) {
    switch (code) {
    case ERR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERR_ACCESS_DENIED: return "Access is denied.";
    case 30: return "The system cannot read from the specified device.";
    case 32: return "The process cannot access the file because it is being used by another process.";
    case 80: return "The file exists.";
    case 112: return "There is not enough space on the disk.";
    case ERR_INVALID_NAME: return "The filename, directory name, or volume label syntax is incorrect.";
    case 145: return "The directory is not empty.";
    case 681: return "The create operation stopped after reaching a symbolic link.";
    case ERR_ALREADY_EXISTS: return "Cannot create a file when that file already exists.";
    case 1018: return "Illegal operation attempted on a registry key that has been marked for deletion.";
    default: return "Unknown error " + std::to_string(code) + ".";
    }
}

namespace {

enum : uint32_t { ERR_DISK_FULL = 112 };

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasInvalidCharacter(const std::string& name) {
    for (char c : name) {
        auto b = static_cast<unsigned char>(c);
        // Compared as unsigned: where char is signed, bytes from 0x80 up, as in an umlaut, would
        // be negative and count as control characters.
        if (b < 0x20) return true;
        switch (c) {
        case '<': case '>': case ':': case '"': case '|': case '?': case '*': return true;
        default: break;
        }
    }
    return false;
}

// Puts exactly one slash between the parts, also when dir is the host's own root: "/" and "C" give
// "/C".
std::string Join(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// An open host file that is also entered in the shared table of open files. SimFiles::Open adds
// the entry and the destructor takes it back, so the sharing checks see a file as in use for as
// long as its stream lives. The table is shared, so a stream may outlive the SimFiles that opened
// it.
class HostStream : public IFileStream {
public:
    HostStream(FILE* file, std::shared_ptr<OpenFileTable> table, std::string host, bool writer)
        : file_(file), table_(std::move(table)), host_(std::move(host)), writer_(writer) {}
    ~HostStream() override {
        std::fclose(file_);
        auto& counts = writer_ ? table_->writers : table_->readers;
        // InUse and OpenForWriting ask only whether the key is present, so a count that reaches
        // zero must be erased and not left at 0.
        if (--counts[host_] == 0) counts.erase(host_);
    }
    size_t Read(void* buffer, size_t count) override {
        size_t got = std::fread(buffer, 1, count, file_);
        // A short read at the end of the file is no error: the caller gets the smaller count, and
        // 0 once nothing is left.
        if (got < count && std::ferror(file_)) throw PlatformError(SystemMessage(30), 30);
        return got;
    }
    void Write(const void* data, size_t count) override {
        if (!writer_) throw PlatformError(SystemMessage(ERR_ACCESS_DENIED), ERR_ACCESS_DENIED);
        // The space is asked for before the bytes are written, so a refused write leaves the file
        // as it was.
        if (!table_->Take(host_, count) || std::fwrite(data, 1, count, file_) != count)
            throw PlatformError(SystemMessage(ERR_DISK_FULL), ERR_DISK_FULL);
    }
    void Seek(uint64_t offset) override {
        if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
            throw PlatformError(SystemMessage(131), 131);
    }
    uint64_t Size() override {
        // Bytes still in the stdio buffer are not yet part of the size fstat reports, so they are
        // flushed first.
        std::fflush(file_);
        struct stat st {};
        if (fstat(fileno(file_), &st) != 0) throw PlatformError(SystemMessage(30), 30);
        return static_cast<uint64_t>(st.st_size);
    }

private:
    FILE* file_;
    std::shared_ptr<OpenFileTable> table_;
    std::string host_;
    bool writer_;
};

}  // namespace

// Uses stat, which follows links: a link to a folder counts as a folder here. IsLink is the way to
// tell the two apart.
bool HostIsDirectory(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HostIsFile(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The owner's write bit stands for the inverse of the read-only attribute. Checked by hand:
// the tests may run as root, who may write anyway.
bool HostIsReadOnly(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

bool HostWriteFile(const std::string& host, const std::string& data) {
    FILE* file = std::fopen(host.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // Closing writes out what is still buffered, so its result counts as well. It stands first so
    // that the file is closed even after a failed write.
    return std::fclose(file) == 0 && ok;
}

// Streams the bytes in the kernel where it can, as the system's copy does.
bool HostCopyFile(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    // The copy takes the source's time stamp and its read-only attribute.
    struct stat st {};
    // Taken before the copying starts, since reading may move the source's access time.
    const bool haveSource = fstat(in, &st) == 0;
    for (;;) {
        // Without explicit offsets both descriptors move on with the copy, so the loop simply
        // repeats until 0 says the source is used up.
        const ssize_t moved = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (moved == 0) break;
        if (moved > 0) continue;
        // Not supported between these file systems: copy through a buffer.
        std::vector<char> buffer(1 << 20);
        // Goes on from where the descriptors stand, so bytes the kernel has already moved are not
        // copied twice. A short write makes the result false, but the loop still reads to the end.
        ssize_t got;
        while ((got = read(in, buffer.data(), buffer.size())) > 0)
            if (write(out, buffer.data(), static_cast<size_t>(got)) != got) ok = false;
        if (got < 0) ok = false;
        break;
    }
    if (haveSource) {
        // Set after the last write, which would otherwise put the current time on the copy.
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out, times);
        fchmod(out, st.st_mode & 07777);
    }
    close(in);
    return close(out) == 0 && ok;
}

// Returns the cached listing of a host folder, reading it on first use. Later lookups trust this
// cache, so whatever changes the host files has to report it through Changed or Forget. The
// pointer leads into dirs_ and must not be kept across a call that may erase that entry.
SimFiles::DirIndex* SimFiles::Index(const std::string& dir) const {
    auto known = dirs_.find(dir);
    if (known != dirs_.end()) return &known->second;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    // A failed listing is not cached, so a folder that is created later is found on the next call.
    if (ec) return nullptr;
    DirIndex index;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string hostName = it->path().filename().string();
        // The folder listing's own types, without a look at each entry.
        const unsigned type = it->is_directory(ec)      ? S_IFDIR
                              : it->is_regular_file(ec) ? S_IFREG
                                                        : S_IFLNK;
        index.exact.emplace(hostName, type);
        // Host names may differ only in case, so one upper-case key can stand for several entries.
        index.byUpper.emplace(AnsiUpperCase(hostName), Entry{hostName, type});
    }
    return &dirs_.emplace(dir, std::move(index)).first->second;
}

// Finds the host's spelling of a name: first the exact one, then one that matches ignoring case.
// So "windows" finds a folder WINDOWS, but where both spellings exist each is reached by its own.
// A name with no match comes back as written, with type 0, ready for creating it.
std::string SimFiles::MatchEntry(const std::string& dir, const std::string& name,
                                 unsigned* type) const {
    const std::string& exact = name;
    if (type) *type = 0;
    DirIndex* index = Index(dir);
    if (!index) return exact;
    auto same = index->exact.find(exact);
    if (same != index->exact.end()) {
        if (type) *type = same->second;
        return exact;
    }
    auto match = index->byUpper.find(AnsiUpperCase(name));
    if (match == index->byUpper.end()) return exact;
    if (type) *type = match->second.type;
    return match->second.hostName;
}

// Brings the cached listings in line with one changed host path. The type is a file kind such as
// S_IFREG, 0 when the entry is gone, or negative to have the host asked.
void SimFiles::Changed(const std::string& host, int type) const {
    const size_t slash = host.rfind('/');
    if (slash == std::string::npos) return;
    if (type != static_cast<int>(S_IFDIR)) {
        // A folder that went takes the indexes below it along.
        dirs_.erase(dirs_.lower_bound(host + "/"), dirs_.lower_bound(host + "0"));
        dirs_.erase(host);
    }
    auto index = dirs_.find(host.substr(0, slash));
    // A parent folder not listed yet needs no update: its first listing will show the change.
    if (index == dirs_.end()) return;
    if (type < 0) {
        struct stat st {};
        type = lstat(host.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & S_IFMT) : 0;
    }
    const std::string hostName = host.substr(slash + 1);
    DirIndex& dir = index->second;
    const std::string upper = AnsiUpperCase(hostName);
    auto range = dir.byUpper.equal_range(upper);
    auto same = range.first;
    while (same != range.second && same->second.hostName != hostName) ++same;
    if (type != 0) {
        dir.exact[hostName] = static_cast<unsigned>(type);
        if (same != range.second)
            same->second.type = static_cast<unsigned>(type);
        else
            dir.byUpper.emplace_hint(range.second, upper, Entry{hostName, static_cast<unsigned>(type)});
        return;
    }
    dir.exact.erase(hostName);
    if (same != range.second) dir.byUpper.erase(same);
}

namespace {

// These helpers use the types Resolve has already found and ask the host only when they are
// missing. A ResolvedPath is thus a snapshot: after a change to the files, resolve again.
bool IsDir(const ResolvedPath& r) { return r.modesKnown ? S_ISDIR(r.hostMode) : HostIsDirectory(r.host); }
bool IsFile(const ResolvedPath& r) { return r.modesKnown ? S_ISREG(r.hostMode) : HostIsFile(r.host); }
bool ParentIsDir(const ResolvedPath& r) {
    return r.modesKnown ? S_ISDIR(r.parentMode) : HostIsDirectory(r.parentHost);
}
bool ReadOnlyEntry(const ResolvedPath& r) {
    // The write bit is not part of the cached listing, so it is read from the host each time;
    // entries known not to be regular files are ruled out first.
    return (!r.modesKnown || S_ISREG(r.hostMode)) && HostIsReadOnly(r.host);
}

}  // namespace

SimFiles::SimFiles(std::string hostRoot)
    : hostRoot_(std::move(hostRoot)), open_(std::make_shared<OpenFileTable>()) {
    while (hostRoot_.size() > 1 && hostRoot_.back() == '/') hostRoot_.pop_back();
}

// Turns a Windows path into a host path plus what is known about it, without creating anything. A
// missing target is no error: error is set for a path that cannot be valid, and existence shows in
// the modes. Callers test error first, since the other fields may then be unset.
// "c:/programme/../Temp." resolves to Temp at the root of drive C, in the host's spelling.
ResolvedPath SimFiles::Resolve(const std::string& path) const {
    ResolvedPath r;
    char drive = 'C';  // the current drive, and the current folder is its root
    std::string rest = path;
    // The letter and colon are cut off here, because a colon further on makes a name invalid.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        rest = path.substr(2);
    } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        r.error = ERR_PATH_NOT_FOUND;  // no network on this machine
        return r;
    }
    if (path.empty()) r.error = ERR_PATH_NOT_FOUND;

    std::vector<std::string> names;
    size_t start = 0;
    bool trailingSeparator = !rest.empty() && IsSeparator(rest.back());
    while (start <= rest.size()) {
        size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        std::string name = rest.substr(start, end - start);
        bool last = end >= rest.size();
        start = end + 1;
        if (name == "..") {
            // At the root there is nothing left to take away, so "C:\..\..\a" is the same as
            // "C:\a".
            if (!names.empty()) names.pop_back();
            continue;
        }
        // Windows drops trailing dots and blanks of the last name unless a separator follows.
        if (last && !trailingSeparator)
            while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
        // Doubled separators and a closing one give empty names, which are skipped here.
        if (name.empty() || name == ".") continue;
        if (HasInvalidCharacter(name)) r.error = ERR_INVALID_NAME;
        names.push_back(name);
    }

    // Drives stay for the machine's life once they exist.
    auto knownDrive = drives_.find(drive);
    if (knownDrive != drives_.end()) {
        r.driveHost = knownDrive->second;
        r.driveExists = true;
    } else {
        unsigned type = 0;
        r.driveHost = Join(hostRoot_, MatchEntry(hostRoot_, std::string(1, drive), &type));
        // Only a drive that exists is remembered, so one whose folder is added later can still be
        // found.
        r.driveExists = type == S_IFDIR;
        if (r.driveExists) drives_[drive] = r.driveHost;
    }
    r.isRoot = names.empty();
    std::string host = r.driveHost;
    unsigned type = r.driveExists ? S_IFDIR : 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i + 1 == names.size()) {
            // Noted just before the last name is added. At a drive's root the loop does not run
            // and the parent stays unset, so callers look at isRoot before they ask for the
            // parent.
            r.parentHost = host;
            r.parentMode = type;
        }
        // Below a missing folder nothing exists: the names stand as written.
        if (type == S_IFDIR) {
            host = Join(host, MatchEntry(host, names[i], &type));
        } else {
            host = Join(host, names[i]);
            // A file in the middle of a path ends the search as well: nothing can exist below it.
            type = 0;
        }
    }
    r.host = host;
    r.hostMode = type;
    r.modesKnown = true;
    return r;
}
// Tells whether the file is open for reading, open for writing or locked by another program.
// Overwriting, moving and deleting need all three to be clear, while reading and copying from a
// file use the narrower OpenForWriting.
bool SimFiles::InUse(const std::string& host) const {
    return open_->readers.count(host) || open_->writers.count(host) ||
           open_->lockedByOthers.count(host);
}

bool SimFiles::OpenForWriting(const std::string& host) const {
    return open_->writers.count(host) || open_->lockedByOthers.count(host);
}

// Decides whether a file may be created or overwritten at the target, 0 meaning yes. The order of
// the tests picks the code: a missing parent is reported before anything about the target. A
// target that does not exist yet passes if its parent is a folder.
uint32_t SimFiles::CheckWritable(const ResolvedPath& target) const {
    if (target.error) return target.error;
    if (!target.driveExists || target.isRoot) return target.isRoot ? ERR_ACCESS_DENIED : ERR_PATH_NOT_FOUND;
    if (!ParentIsDir(target)) return ERR_PATH_NOT_FOUND;
    if (IsDir(target)) return ERR_ACCESS_DENIED;
    if (ReadOnlyEntry(target)) return ERR_ACCESS_DENIED;
    if (InUse(target.host)) return ERR_SHARING_VIOLATION;
    return 0;
}

bool SimFiles::FileExists(const std::string& path) {
    // Resolve drops a closing separator, so without this test "C:\a.txt\" would be taken for the
    // file itself.
    if (!path.empty() && IsSeparator(path.back())) return false;
    ResolvedPath r = Resolve(path);
    return !r.error && IsFile(r);
}

bool SimFiles::DirectoryExists(const std::string& path) {
    ResolvedPath r = Resolve(path);
    return !r.error && IsDir(r);
}

uint32_t SimFiles::CreateFolder(const std::string& path) {
    // The folder itself is left out of this check because it need not exist yet; only the way to
    // it is examined.
    if (uint32_t code = GuardCheck(path, false)) return code;
    ResolvedPath r = Resolve(path);
    if (r.error) return r.error;
    if (!r.driveExists) return ERR_PATH_NOT_FOUND;
    if (r.isRoot || IsDir(r) || IsFile(r)) return ERR_ALREADY_EXISTS;
    if (!ParentIsDir(r)) return ERR_PATH_NOT_FOUND;
    if (mkdir(r.host.c_str(), 0777) != 0) return ERR_ACCESS_DENIED;
    Changed(r.host, S_IFDIR);
    // Held at once, as the real machine holds a folder it made below a guarded one.
    return GuardCheck(path, true);
}

// Creates each missing folder on the way and returns true if the whole path is there at the end,
// also when it already was. Folders made before a failure stay. Unlike CreateFolder it runs no
// guard check.
bool SimFiles::CreateFolderTree(const std::string& path) {
    ResolvedPath r = Resolve(path);
    if (r.error || !r.driveExists) return false;
    // The resolved host path already carries the existing names' spelling; create the rest.
    std::string host = r.driveHost;
    fs::path relative = fs::path(r.host).lexically_relative(r.driveHost);
    for (const auto& part : relative) {
        // For the drive's root the relative path is a single ".", which leaves nothing to create.
        if (part == ".") continue;
        host = Join(host, part.string());
        // A file in the way is not a folder, so mkdir is tried, fails on it and ends the call with
        // false.
        if (!HostIsDirectory(host)) {
            if (mkdir(host.c_str(), 0777) != 0) return false;
            Changed(host, S_IFDIR);
        }
    }
    return HostIsDirectory(r.host);
}

// Checks the source completely before the target, so a missing source is reported even when the
// target is refused too. The copy takes over the read-only attribute, so a second copy onto the
// same target fails with access denied until that is cleared.
uint32_t SimFiles::CopyFileTo(const std::string& from, const std::string& to, bool failIfExists) {
    ResolvedPath source = Resolve(from);
    if (source.error) return source.error;
    if (!source.driveExists || (!source.isRoot && !ParentIsDir(source)))
        return ERR_PATH_NOT_FOUND;
    if (IsDir(source)) return ERR_ACCESS_DENIED;
    if (!IsFile(source)) return ERR_FILE_NOT_FOUND;
    if (OpenForWriting(source.host)) return ERR_SHARING_VIOLATION;

    if (uint32_t code = GuardCheck(to, true)) return code;
    ResolvedPath target = Resolve(to);
    if (target.error) return target.error;
    // Stands before the copy because opening the target empties it, which would destroy a source
    // that is the same file.
    if (target.host == source.host) return ERR_SHARING_VIOLATION;
    if (failIfExists && (IsFile(target) || IsDir(target)))
        return ERR_FILE_EXISTS;
    if (uint32_t code = CheckWritable(target)) return code;

    struct stat st {};
    if (stat(source.host.c_str(), &st) == 0 &&
        !open_->Take(target.host, static_cast<unsigned long long>(st.st_size)))
        return ERR_DISK_FULL;  // the system's copy leaves no part of the file behind
    const bool copied = HostCopyFile(source.host, target.host);
    // A failed copy may still have created the target, so the listing follows what is really on
    // the host.
    Changed(target.host, copied || HostIsFile(target.host) ? S_IFREG : 0);
    if (!copied) return ERR_DISK_FULL;

    return 0;
}

uint32_t SimFiles::MoveReplacing(const std::string& from, const std::string& to) {
    // The last name is not checked on either side: rename acts on a link itself and does not
    // follow it.
    if (uint32_t code = GuardCheck(from, false)) return code;
    if (uint32_t code = GuardCheck(to, false)) return code;
    ResolvedPath source = Resolve(from);
    if (source.error) return source.error;
    if (!source.driveExists || (!source.isRoot && !ParentIsDir(source)))
        return ERR_PATH_NOT_FOUND;
    if (!IsFile(source)) return ERR_FILE_NOT_FOUND;
    if (InUse(source.host)) return ERR_SHARING_VIOLATION;
    ResolvedPath target = Resolve(to);
    if (target.error) return target.error;
    // Moving a file onto itself succeeds without doing anything, even if it is read-only, which
    // CheckWritable would refuse.
    if (target.host == source.host) return 0;
    // A target that another program holds open refuses the replacement as access denied.
    if (uint32_t code = CheckWritable(target))
        return code == ERR_SHARING_VIOLATION ? ERR_ACCESS_DENIED : code;
    if (std::rename(source.host.c_str(), target.host.c_str()) != 0) return ERR_ACCESS_DENIED;
    Changed(source.host, 0);
    Changed(target.host, S_IFREG);
    return 0;
}

// Refuses a read-only file, whereas Remove clears the attribute and then deletes. The result does
// not tell the reason for a failure.
bool SimFiles::RemoveFile(const std::string& path) {
    if (GuardCheck(path, false)) return false;
    ResolvedPath r = Resolve(path);
    if (r.error || !IsFile(r) || ReadOnlyEntry(r) || InUse(r.host)) return false;
    const bool removed = unlink(r.host.c_str()) == 0;
    if (removed) Changed(r.host, 0);
    return removed;
}

bool SimFiles::ClearReadOnly(const std::string& path) {
    // Includes the last name, since changing the mode follows a link and would alter the file
    // behind it.
    if (GuardCheck(path, true)) return false;
    ResolvedPath r = Resolve(path);
    if (r.error || !IsFile(r)) return false;
    SetReadOnly(path, false);
    Changed(r.host);
    return true;
}

// Queues the removal without asking whether the file is in use or read-only, since nothing is
// touched before CarryOutRestart. An empty second name marks the entry as a removal.
bool SimFiles::RemoveFileAtRestart(const std::string& path) {
    if (GuardCheck(path, false)) return false;
    ResolvedPath r = Resolve(path);
    if (r.error || !IsFile(r)) return false;
    restartQueue_.push_back({path, ""});
    RestartQueueChanged();
    return true;
}

// The new file must exist now; the target need not, and it is not resolved until the restart.
bool SimFiles::ReplaceAtRestart(const std::string& from, const std::string& to) {
    if (GuardCheck(from, false) || GuardCheck(to, false)) return false;
    ResolvedPath r = Resolve(from);
    if (r.error || !IsFile(r)) return false;
    restartQueue_.push_back({from, to});
    RestartQueueChanged();
    return true;
}

// Rebuilds both readable lists from the queue instead of editing them, so they cannot drift from
// it. A replacement reads like "C:\a.tmp>C:\a.dll", a removal is just its path.
void SimFiles::RestartQueueChanged() {
    removalsAtRestart_.clear();
    replacementsAtRestart_.clear();
    for (const RestartOperation& op : restartQueue_) {
        if (op.to.empty())
            removalsAtRestart_.push_back(op.from);
        else
            replacementsAtRestart_.push_back(op.from + ">" + op.to);
    }
}

// Takes back every queued entry whose two names match, duplicates included. The names are compared
// as text ignoring case, not resolved, so "C:/a" does not withdraw "C:\a". Finding nothing also
// counts as success.
bool SimFiles::WithdrawAtRestart(const std::vector<RestartOperation>& operations) {
    auto same = [](const std::string& a, const std::string& b) {
        return AnsiUpperCase(a) == AnsiUpperCase(b);
    };
    const size_t before = restartQueue_.size();
    for (const RestartOperation& withdrawn : operations)
        for (auto op = restartQueue_.begin(); op != restartQueue_.end();)
            op = same(op->from, withdrawn.from) && same(op->to, withdrawn.to) ? restartQueue_.erase(op)
                                                                              : op + 1;
    if (restartQueue_.size() != before) RestartQueueChanged();
    return true;
}

void SimFiles::CarryOutRestart() {
    const std::vector<RestartOperation> queue = std::move(restartQueue_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    restartQueue_.clear();
    for (const RestartOperation& op : queue) {
        const ResolvedPath from = Resolve(op.from);
        // A source that has gone since it was queued is skipped, and the rest of the queue still
        // runs in order.
        if (from.error || !IsFile(from)) continue;
        if (op.to.empty()) {
            unlink(from.host.c_str());
        } else {
            const ResolvedPath to = Resolve(op.to);
            if (!to.error) std::rename(from.host.c_str(), to.host.c_str());
        }
    }
    Forget();
    RestartQueueChanged();
}

void SimFiles::Guard(const std::string& folder) {
    std::string upper = AnsiUpperCase(folder);
    // With the closing backslash, a guard on "C:\APP" matches "C:\APP\x" but not "C:\APPDATA\x".
    if (upper.empty() || upper.back() != '\\') upper += '\\';
    if (std::find(guards_.begin(), guards_.end(), upper) == guards_.end()) guards_.push_back(upper);
}

void SimFiles::ReleaseGuards() {
    guards_.clear();
    held_.clear();
}

// Walks from the guarded folder down to the path, refuses any link on the way and records the
// folders it passes in held_, which MoveAsOtherUser respects. With self the last name is examined
// too, otherwise only its parents. Paths outside all guards, and a guarded folder itself, return 0
// at once.
uint32_t SimFiles::GuardCheck(const std::string& path, bool self) {
    const std::string upper = AnsiUpperCase(path);
    size_t top = 0;
    for (const std::string& guard : guards_)
        if (upper.size() > guard.size() && upper.compare(0, guard.size(), guard) == 0)
            top = std::max(top, guard.size());
    if (top == 0) return 0;
    std::string way = path;
    while (!way.empty() && way.back() == '\\') way.pop_back();
    // The position comes from the upper-cased text but is used in the original, so this relies on
    // both having the same length. With the guard "C:\PROGRAMME\", 13 characters long,
    // "C:\Programme\App\a.txt" is first cut at 16 and checked as "C:\Programme\App".
    for (size_t cut = way.find('\\', top);; cut = way.find('\\', cut + 1)) {
        const bool last = cut == std::string::npos;
        if (last && !self) return 0;
        const ResolvedPath r = Resolve(last ? way : way.substr(0, cut));
        struct stat st {};
        // lstat looks at the entry itself; stat would follow a link and so never show one.
        if (r.error || lstat(r.host.c_str(), &st) != 0) return 0;  // nothing below it exists
        if (S_ISLNK(st.st_mode)) return ERR_STOPPED_ON_SYMLINK;
        if (S_ISDIR(st.st_mode)) held_.insert(r.host);
        if (last) return 0;
    }
}

// Below a guard, an existing folder is held together with the folders leading to it. Outside the
// guards this only tells whether the folder exists.
uint32_t SimFiles::HoldFolder(const std::string& folder) {
    if (uint32_t code = GuardCheck(folder, true)) return code;
    return DirectoryExists(folder) ? 0u : uint32_t{ERR_PATH_NOT_FOUND};
}

// Plays another user's rename, which runs no guard check but is stopped by held folders.
uint32_t SimFiles::MoveAsOtherUser(const std::string& from, const std::string& to) {
    const ResolvedPath source = Resolve(from), target = Resolve(to);
    if (source.error || target.error) return ERR_INVALID_NAME;
    for (const std::string& held : held_)
        if (held == source.host || held.compare(0, source.host.size() + 1, source.host + "/") == 0)
            return ERR_SHARING_VIOLATION;
    if (std::rename(source.host.c_str(), target.host.c_str()) != 0) return ERR_ACCESS_DENIED;
    Forget();
    return 0;
}

uint32_t SimFiles::Remove(const std::string& path, bool folder) {
    // For a folder the last name is checked as well; for a file only the way to it, since unlink
    // removes a link and not what it points to.
    if (uint32_t code = GuardCheck(path, folder)) return code;
    ResolvedPath r = Resolve(path);
    if (r.error) return r.error;
    if (folder ? !IsDir(r) : !IsFile(r)) return ERR_FILE_NOT_FOUND;
    if (!folder) {
        // Tested before the attribute is cleared, so a file in use keeps its read-only state.
        if (InUse(r.host)) return ERR_SHARING_VIOLATION;
        if (ReadOnlyEntry(r)) SetReadOnly(path, false);
        if (unlink(r.host.c_str()) != 0) return ERR_ACCESS_DENIED;
        Changed(r.host, 0);
        return 0;
    }
    // RemoveFolder gives no reason, so each of its failures is reported as a folder that is not
    // empty.
    return RemoveFolder(path) ? 0u : uint32_t{ERR_DIR_NOT_EMPTY};
}

bool SimFiles::IsLink(const std::string& path) {
    ResolvedPath r = Resolve(path);
    struct stat st {};
    if (r.error || r.isRoot) return false;
    std::string host = r.host;
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Sets the space left on one drive. The table has room for a single drive, so a call for another
// drive replaces the earlier limit.
void SimFiles::SetFreeSpace(char drive, long long bytes) {
    open_->fullDriveHost = Resolve(std::string(1, drive) + ":\\").driveHost;
    open_->freeBytes = bytes;
}

void SimFiles::MakeLink(const std::string& linkPath, const std::string& targetPath) {
    ResolvedPath link = Resolve(linkPath), target = Resolve(targetPath);
    // The link stores the target's host path, and the target need not exist. An entry already at
    // the link's place makes symlink fail.
    if (link.error || target.error || symlink(target.host.c_str(), link.host.c_str()) != 0)
        throw PlatformError("cannot make a link at " + linkPath, ERR_ACCESS_DENIED);
    Forget();
}

bool SimFiles::RemoveFolder(const std::string& path) {
    if (GuardCheck(path, true)) return false;
    ResolvedPath r = Resolve(path);
    if (r.error || r.isRoot || !IsDir(r)) return false;
    // Removing a junction takes the link away, never what it points to.
    const bool removed =
        IsLink(path) ? unlink(r.host.c_str()) == 0 : rmdir(r.host.c_str()) == 0;
    if (removed) Changed(r.host, 0);
    return removed;
}

// Opens a host file under Windows sharing rules. Several readers may share a file, but a writer
// needs it to itself. Reading runs no guard check; creating and appending do, because they can
// change what lies behind a link.
std::unique_ptr<IFileStream> SimFiles::Open(const std::string& path, OpenMode mode) {
    ResolvedPath r = Resolve(path);
    auto fail = [](uint32_t code) { return PlatformError(SystemMessage(code), code); };
    if (mode == OpenMode::Read) {
        if (r.error) throw fail(r.error);
        if (!r.driveExists || (!r.isRoot && !ParentIsDir(r))) throw fail(ERR_PATH_NOT_FOUND);
        if (IsDir(r)) throw fail(ERR_ACCESS_DENIED);
        if (!IsFile(r)) throw fail(ERR_FILE_NOT_FOUND);
        // Looks for writers and outside locks only, so a file that others are reading can be
        // opened again.
        if (OpenForWriting(r.host)) throw fail(ERR_SHARING_VIOLATION);
        FILE* file = std::fopen(r.host.c_str(), "rb");
        if (!file) throw fail(ERR_ACCESS_DENIED);
        ++open_->readers[r.host];
        return std::make_unique<HostStream>(file, open_, r.host, false);
    }
    if (uint32_t code = GuardCheck(path, true)) throw fail(code);
    if (uint32_t code = CheckWritable(r)) throw fail(code);
    FILE* file = std::fopen(r.host.c_str(), mode == OpenMode::Append ? "ab" : "wb");
    // A file just created has to enter the listing, or FileExists would go on denying it.
    if (file) Changed(r.host, S_IFREG);
    if (!file) throw fail(ERR_ACCESS_DENIED);
    // Counted only after the file is open, so a refused open leaves no entry that nothing would
    // remove.
    ++open_->writers[r.host];
    return std::make_unique<HostStream>(file, open_, r.host, true);
}

bool SimFiles::LastWriteTime(const std::string& path, LocalTime& time) {
    ResolvedPath r = Resolve(path);
    struct stat st {};
    if (r.error || stat(r.host.c_str(), &st) != 0) return false;
    std::tm tm {};
    time_t seconds = st.st_mtim.tv_sec;
    if (!localtime_r(&seconds, &tm)) return false;
    // The C library counts years from 1900 and months from 0: February 2001 arrives as 101 and 1.
    time = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    return true;
}

void SimFiles::SetReadOnly(const std::string& path, bool readOnly) {
    ResolvedPath r = Resolve(path);
    struct stat st {};
    if (r.error || stat(r.host.c_str(), &st) != 0)
        throw PlatformError("no such file: " + path, ERR_FILE_NOT_FOUND);
    mode_t write = S_IWUSR | S_IWGRP | S_IWOTH;
    // Setting the attribute takes the write bit from everyone, clearing it gives it back to the
    // owner alone: mode 0666 becomes 0444 and then 0644.
    chmod(r.host.c_str(), readOnly ? (st.st_mode & ~write & 07777) : ((st.st_mode | S_IWUSR) & 07777));
}

bool SimFiles::IsReadOnly(const std::string& path) {
    ResolvedPath r = Resolve(path);
    return !r.error && HostIsReadOnly(r.host);
}

// The file need not exist. Locks are not counted, so one unlock ends any number of locks on the
// same file.
void SimFiles::SetLocked(const std::string& path, bool locked) {
    ResolvedPath r = Resolve(path);
    if (locked)
        open_->lockedByOthers.insert(r.host);
    else
        open_->lockedByOthers.erase(r.host);
}

bool SimFiles::SetLastWriteTime(const std::string& path, const LocalTime& time) {
    if (GuardCheck(path, true)) return false;
    ResolvedPath r = Resolve(path);
    if (r.error) return false;
    std::tm tm {};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    // Lets mktime work out whether daylight saving applies on that date; a fixed value could shift
    // the time by an hour.
    tm.tm_isdst = -1;
    time_t seconds = mktime(&tm);
    if (seconds == static_cast<time_t>(-1)) return false;
    // UTIME_OMIT leaves the access time alone, so only the write time changes.
    struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    return utimensat(AT_FDCWD, r.host.c_str(), times, 0) == 0;
}

}  // namespace platform::sim
