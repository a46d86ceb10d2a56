// The simulated file system: Windows paths over a host folder that holds one folder per drive.
#pragma once

#include <sys/stat.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform::sim {

// The English text of a system error code, as the system's message table gives it.
std::string SystemMessage(uint32_t code);

// A Windows path mapped onto the host.
struct ResolvedPath {
    uint32_t error = 0;          // 0, or ERR_INVALID_NAME for a name Windows refuses
    bool driveExists = false;
    bool isRoot = false;         // the drive itself
    std::string host;            // host path (names matched ignoring case where they exist)
    std::string parentHost;      // host path of the containing folder ("" for a drive root)
    std::string driveHost;       // host folder of the drive
    // The host entry's and its folder's st_mode when resolved (0: missing), so that the checks
    // right after need no second look; only where modesKnown.
    bool modesKnown = false;
    unsigned hostMode = 0, parentMode = 0;
};

// Which host files are open, shared between the file system and its streams so that a stream
// that outlives the machine stays harmless.
struct OpenFileTable {
    std::map<std::string, int> readers, writers;
    std::set<std::string> lockedByOthers;
    // Bytes the drive below fullDriveHost still takes; negative: no limit.
    std::string fullDriveHost;
    long long freeBytes = -1;
    // Takes count bytes of the file at host from its drive's free space; false (nothing taken)
    // when they do not fit.
    bool Take(const std::string& host, unsigned long long count) {
        if (freeBytes < 0 || host.compare(0, fullDriveHost.size() + 1, fullDriveHost + "/") != 0)
            return true;
        if (count > static_cast<unsigned long long>(freeBytes)) return false;
        freeBytes -= static_cast<long long>(count);
        return true;
    }
};

class SimFiles : public IFiles {
public:
    explicit SimFiles(std::string hostRoot);

    bool FileExists(const std::string& path) override;
    bool DirectoryExists(const std::string& path) override;
    uint32_t CreateFolder(const std::string& path) override;
    bool CreateFolderTree(const std::string& path) override;
    uint32_t CopyFileTo(const std::string& from, const std::string& to, bool failIfExists) override;
    uint32_t MoveReplacing(const std::string& from, const std::string& to) override;
    bool RemoveFile(const std::string& path) override;
    bool RemoveFolder(const std::string& path) override;
    bool RemoveFileAtRestart(const std::string& path) override;
    bool ClearReadOnly(const std::string& path) override;
    bool ReplaceAtRestart(const std::string& from, const std::string& to) override;
    std::vector<RestartOperation> PendingAtRestart() override { return restartQueue_; }
    bool WithdrawAtRestart(const std::vector<RestartOperation>& operations) override;
    // Checks the way below a guarded folder on every call, as the real machine checks on its
    // handles; the folders looked at count as held (another user cannot move them, see
    // MoveAsOtherUser) until the guards are released.
    void Guard(const std::string& folder) override;
    void ReleaseGuards() override;
    uint32_t HoldFolder(const std::string& folder) override;
    uint32_t Remove(const std::string& path, bool folder) override;
    bool IsLink(const std::string& path) override;
    std::unique_ptr<IFileStream> Open(const std::string& path, OpenMode mode) override;
    bool LastWriteTime(const std::string& path, LocalTime& time) override;

    ResolvedPath Resolve(const std::string& windowsPath) const;
    const std::string& HostRoot() const { return hostRoot_; }

    // Why a file cannot be created or replaced at the resolved place; 0 when it can.
    uint32_t CheckWritable(const ResolvedPath& target) const;

    // Every change of names goes through the simulation, which keeps an index of each folder it
    // has looked into, so that lookups in large folders cost no system calls. Changed tells it
    // about one host entry it changed (type: its st_mode type bits, 0 when it is gone, -1 to
    // look); Forget drops every index, after changes made from outside (the fixture helpers).
    void Changed(const std::string& host, int type = -1) const;
    void Forget() const {
        dirs_.clear();
        drives_.clear();
    }

    // Fixture controls, by Windows path.
    void SetReadOnly(const std::string& path, bool readOnly);
    bool IsReadOnly(const std::string& path) override;
    void SetLocked(const std::string& path, bool locked);
    bool SetLastWriteTime(const std::string& path, const LocalTime& time) override;
    // The files queued for removal at the next restart, in order.
    const std::vector<std::string>& RemovalsAtRestart() const { return removalsAtRestart_; }
    // The replacements queued for the next restart, as "from>to", in order.
    const std::vector<std::string>& ReplacementsAtRestart() const { return replacementsAtRestart_; }
    // The restart: the queue is carried out in order and emptied.
    void CarryOutRestart();
    // Another user renames a folder (or moves a link away): refused with ERR_SHARING_VIOLATION
    // while a guard holds the folder or one below it, as the system refuses a folder held open
    // without delete sharing.
    uint32_t MoveAsOtherUser(const std::string& from, const std::string& to);
    // A link at linkPath to the folder or file at targetPath (a host symbolic link, which the
    // simulation follows as Windows follows a junction).
    void MakeLink(const std::string& linkPath, const std::string& targetPath);
    // Bytes the drive still takes from now on; negative: no limit. One drive at a time.
    void SetFreeSpace(char drive, long long bytes);

private:
    std::vector<RestartOperation> restartQueue_;
    std::vector<std::string> removalsAtRestart_;
    std::vector<std::string> replacementsAtRestart_;
    void RestartQueueChanged();
    // Below a guarded folder: ERR_STOPPED_ON_SYMLINK when a folder on the way to path (or path
    // itself, when self) is a link; the folders looked at are held. 0 elsewhere.
    uint32_t GuardCheck(const std::string& path, bool self);
    std::vector<std::string> guards_;  // upper case, with backslash
    std::set<std::string> held_;       // host paths
    bool InUse(const std::string& host) const;
    bool OpenForWriting(const std::string& host) const;

    // The host name and type (st_mode type bits, 0 when missing) of dir's entry whose name
    // equals name ignoring case, the exact spelling first; name itself when none.
    std::string MatchEntry(const std::string& dir, const std::string& name,
                           unsigned* type = nullptr) const;

    std::string hostRoot_;
    std::shared_ptr<OpenFileTable> open_;
    struct Entry {
        std::string hostName;
        unsigned type = 0;
    };
    struct DirIndex {
        std::map<std::string, unsigned> exact;  // host name -> type
        std::multimap<std::string, Entry> byUpper;  // ANSI upper case -> entries, first seen first
    };
    // The folder's index, read on first use; nullptr when the folder cannot be read.
    DirIndex* Index(const std::string& dir) const;
    mutable std::map<std::string, DirIndex> dirs_;
    mutable std::map<char, std::string> drives_;
};

// Host helpers shared by the simulation.
bool HostIsDirectory(const std::string& host);
bool HostIsFile(const std::string& host);
bool HostIsReadOnly(const std::string& host);
bool HostWriteFile(const std::string& host, const std::string& data);

}  // namespace platform::sim
