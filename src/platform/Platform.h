// The boundary to the operating system: narrow interfaces that speak the installer's domain.
// Everything above this header is portable C++17; paths are Windows paths, all text UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformError.h"

namespace platform {

// A point in local time, as the file system and the clock give it.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// ---------------------------------------------------------------- files

class IFileStream {
public:
    virtual ~IFileStream() = default;
    // Reads up to count bytes; returns the number read, 0 at the end. Throws PlatformError.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Writes all bytes or throws PlatformError.
    virtual void Write(const void* data, size_t count) = 0;
    virtual uint64_t Size() = 0;
    // Moves to a byte offset from the start, for reading. Throws PlatformError.
    virtual void Seek(uint64_t offset) = 0;
};

// A file written under a name of its own beside the file it is to replace, so that the target
// is never seen half-written. Closed when destroyed; unless placed it keeps its own name.
class INewFile {
public:
    virtual ~INewFile() = default;
    // Writes all bytes or throws PlatformError.
    virtual void Write(const void* data, size_t count) = 0;
    // Moves the complete file onto target, replacing a file there, and closes it: 0 on success,
    // else the system's code as MoveReplacing gives it (a read-only target refuses with 5). After
    // a failure the file is closed and keeps its own name. A target that is the file's own path
    // closes it where it is.
    virtual uint32_t Place(const std::string& target) = 0;
};

// One operation the system carries out at the next restart: from is removed (to empty), or
// moved onto to.
struct RestartOperation {
    std::string from, to;
};

enum class OpenMode {
    Read,    // existing file, shared for reading
    Create,  // create or truncate, exclusive
    Append,  // open or create, writes go to its end, exclusive
};

class IFiles {
public:
    virtual ~IFiles() = default;
    virtual bool FileExists(const std::string& path) = 0;       // a file, not a folder
    virtual bool DirectoryExists(const std::string& path) = 0;  // trailing backslash allowed
    // Creates one folder; 0 on success, else the system's error code (183 exists, 3 path not found).
    virtual uint32_t CreateFolder(const std::string& path) = 0;
    // Creates the folder with all missing parents; true when it exists afterwards.
    virtual bool CreateFolderTree(const std::string& path) = 0;
    // Copies keeping time stamps and attributes; 0 on success, else the system's error code.
    virtual uint32_t CopyFileTo(const std::string& from, const std::string& to, bool failIfExists) = 0;
    // Moves a file onto another path of the same drive, replacing a file there; 0 on success,
    // else the system's code. A read-only target refuses with 5, as Windows does (Wine would
    // replace it).
    virtual uint32_t MoveReplacing(const std::string& from, const std::string& to) = 0;
    virtual bool RemoveFile(const std::string& path) = 0;
    virtual bool RemoveFolder(const std::string& path) = 0;  // empty folders only
    // Has the system remove a file at the next restart, for one in use now; true when the
    // system took the request (it needs administrator rights). Not every files object can.
    virtual bool RemoveFileAtRestart(const std::string& path) {
        (void)path;
        return false;
    }
    // Takes away a file's read-only attribute (files copied from a CD carry it); true when the
    // file is writable afterwards, false for a folder or a missing file.
    virtual bool ClearReadOnly(const std::string& path) {
        (void)path;
        return false;
    }
    // Has the system move a file onto another at the next restart, for a target in use now;
    // true when the system took the request (it needs administrator rights).
    virtual bool ReplaceAtRestart(const std::string& from, const std::string& to) {
        (void)from;
        (void)to;
        return false;
    }
    // The operations queued for the next restart, in the order the system will carry them out.
    virtual std::vector<RestartOperation> PendingAtRestart() { return {}; }
    // Takes these operations (as PendingAtRestart names them) out of the queue; true when none
    // of them is queued afterwards.
    virtual bool WithdrawAtRestart(const std::vector<RestartOperation>& operations) {
        return operations.empty();
    }
    // Below a guarded folder (with backslash) nothing is written or removed through a link, even
    // one that another user puts there meanwhile: each folder from the guarded one down is
    // opened without following a link, checked on that handle to be no link and to lie where
    // its path says, and held so that nobody can move, remove or replace it until the guards
    // are released; what is written or removed is opened and checked the same way and acted on
    // through that handle. A way that passes a link fails with ERR_STOPPED_ON_SYMLINK. The
    // guarded folder itself may be a link. Not every files object can guard.
    virtual void Guard(const std::string& folder) { (void)folder; }
    // Lets go of the guarded folders and of every folder held below them.
    virtual void ReleaseGuards() {}
    // Holds a folder below a guarded one now, with the way to it, until the guards are
    // released: 0, ERR_PATH_NOT_FOUND when it is not there, ERR_STOPPED_ON_SYMLINK as above.
    virtual uint32_t HoldFolder(const std::string& folder) {
        return DirectoryExists(folder) ? 0u : uint32_t{ERR_PATH_NOT_FOUND};
    }
    // Removes a file (folder false; one that is itself a link goes as the link) or an empty
    // folder: 0, or the system's code: ERR_FILE_NOT_FOUND or ERR_PATH_NOT_FOUND when it is not
    // there, ERR_DIR_NOT_EMPTY, ERR_SHARING_VIOLATION or ERR_ACCESS_DENIED when it is in use,
    // ERR_STOPPED_ON_SYMLINK as above. A read-only file loses the attribute and goes.
    virtual uint32_t Remove(const std::string& path, bool folder);
    // True for a file with the read-only attribute.
    virtual bool IsReadOnly(const std::string& path) = 0;
    // True when the file or folder is a link to another place (a junction or symbolic link,
    // a reparse point): the elevated programs never write or remove through one.
    virtual bool IsLink(const std::string& path) = 0;
    // Opens a stream; throws PlatformError with the system's message when it cannot.
    virtual std::unique_ptr<IFileStream> Open(const std::string& path, OpenMode mode) = 0;
    // Creates or empties the new file at path, exclusive; throws PlatformError as Open does.
    // onlyNew: a file at path is left alone, and the call fails with ERR_FILE_EXISTS (for a new
    // file written at its final place). The default writes through Open and places with
    // MoveReplacing.
    virtual std::unique_ptr<INewFile> CreateNewFile(const std::string& path, bool onlyNew = false);
    // Copies from into a new file at path, keeping its time stamp and attributes: 0 and the
    // file in copy, else the system's code as CopyFileTo gives it and nothing in copy; onlyNew
    // as above. The default copies with CopyFileTo.
    virtual uint32_t CopyToNewFile(const std::string& from, const std::string& path,
                                   std::unique_ptr<INewFile>& copy, bool onlyNew = false);
    // Last modification time in local time; false when the file cannot be read.
    virtual bool LastWriteTime(const std::string& path, LocalTime& time) = 0;
    // Sets it (local time); false when it cannot be set.
    virtual bool SetLastWriteTime(const std::string& path, const LocalTime& time) = 0;
};

// Whole-file helpers over IFiles::Open; both throw PlatformError.
std::string ReadWholeFile(IFiles& files, const std::string& path);
void WriteWholeFile(IFiles& files, const std::string& path, const std::string& data);

// ---------------------------------------------------------------- registry

enum class RootKey { ClassesRoot, CurrentUser, LocalMachine };

enum class RegType { None, String, ExpandString, DWord, Binary, MultiString, Other };

// One open key. Closed when destroyed (without flushing).
class IRegKey {
public:
    virtual ~IRegKey() = default;
    // Type of a value; None when it does not exist. The empty name is the key's default value.
    virtual RegType ValueType(const std::string& name) = 0;
    // Text of a REG_SZ or REG_EXPAND_SZ value up to its first zero, unexpanded; empty when missing.
    // Throws PlatformError (invalid data type, naming the value) for any other type.
    virtual std::string ReadString(const std::string& name) = 0;
    // Writes REG_SZ; throws PlatformError when it fails (for instance on a key opened for reading).
    virtual void WriteString(const std::string& name, const std::string& value) = 0;
    virtual void WriteDWord(const std::string& name, uint32_t value) = 0;
    virtual bool DeleteValue(const std::string& name) = 0;
    virtual std::vector<std::string> SubKeyNames() = 0;
    virtual std::vector<std::string> ValueNames() = 0;
};

enum class KeyOpen {
    Existing,        // open an existing key with full access, falling back to read access
    ReadOnly,        // open an existing key with read access only
    CreateIfMissing  // create missing keys, full access
};

class IRegistry {
public:
    virtual ~IRegistry() = default;
    // A leading backslash of path is dropped; an empty path opens the root itself.
    // Returns nullptr when the key does not open.
    virtual std::unique_ptr<IRegKey> OpenKey(RootKey root, const std::string& path, KeyOpen how) = 0;
    virtual bool KeyExists(RootKey root, const std::string& path) = 0;
    // Deletes a key without subkeys; false when it fails.
    virtual bool DeleteKey(RootKey root, const std::string& path) = 0;
};

// ---------------------------------------------------------------- shell

// Shell folder ids (CSIDL numbers) the installer uses.
enum Csidl : int {
    CSIDL_PROGRAMS = 2,
    CSIDL_FAVORITES = 6,
    CSIDL_STARTUP = 7,
    CSIDL_SENDTO = 9,
    CSIDL_STARTMENU = 11,
    CSIDL_DESKTOPDIRECTORY = 16,
    CSIDL_LOCAL_APPDATA = 28,
};

// The shell's link object. Setters pass their text unchanged; a failing setter keeps the default.
class IShellLinkObject {
public:
    virtual ~IShellLinkObject() = default;
    virtual void SetPath(const std::string& path) = 0;
    virtual void SetArguments(const std::string& args) = 0;
    virtual void SetDescription(const std::string& text) = 0;
    virtual void SetWorkingDirectory(const std::string& dir) = 0;
    // Creates or replaces the .lnk file; false when it cannot be written.
    virtual bool Save(const std::string& linkPath) = 0;
    // The bytes Save would write, for a caller that writes the file itself (by handle); false
    // when the object cannot give them.
    virtual bool SaveTo(std::string& bytes) {
        (void)bytes;
        return false;
    }
};

class IShell {
public:
    virtual ~IShell() = default;
    // The file-system path of a shell folder, as the shell gives it; false when it gives none.
    virtual bool SpecialFolderPath(int csidl, std::string& path) = 0;
    // A new link object; nullptr when the shell cannot create one.
    virtual std::unique_ptr<IShellLinkObject> CreateShellLink() = 0;
    // Opens a program or document as the shell's "open" verb does; returns the shell's
    // result code (greater than 32 on success).
    virtual intptr_t OpenDocument(const std::string& file, const std::string& params,
                                  const std::string& directory) = 0;
};

// ---------------------------------------------------------------- system

enum class OsFamily { Windows9x, WindowsNT };

// What this process's user may do with administrator rights.
enum class Elevation {
    Elevated,  // the process has them already
    Possible,  // the system asks for them (UAC: a consent or credentials prompt)
    None,      // nothing can give them to this process
};

// A lock held by this process; released when destroyed.
class IMachineLock {
public:
    virtual ~IMachineLock() = default;
};

// Fixed file version: major, minor, release, build.
struct FileVersion {
    uint16_t major = 0, minor = 0, release = 0, build = 0;
};

enum class VersionInfo {
    None,         // no readable version resource
    NoFixedPart,  // a version resource without fixed information
    Present,
};

class ISystem {
public:
    virtual ~ISystem() = default;
    virtual std::string WindowsDirectory() = 0;  // as the system gives it, no backslash added
    virtual std::string SystemDirectory() = 0;
    virtual OsFamily Family() = 0;
    virtual VersionInfo ReadFileVersion(const std::string& path, FileVersion& version) = 0;
    // Upper-cases text with the system's table for names (file system rules, locale-neutral).
    virtual std::string AnsiUpperCase(const std::string& text) = 0;
    // Short date, a blank and the long time in the user's format; the time is left out at midnight.
    virtual std::string DateTimeText(const LocalTime& time) = 0;
    virtual void Sleep(unsigned milliseconds) = 0;
    virtual LocalTime Now() = 0;
    virtual std::string ExecutablePath() = 0;
    virtual std::vector<std::string> CommandLineArgs() = 0;  // without the program name
    // The programs that hold a file open, as the system's Restart Manager names them; empty
    // where it cannot tell.
    virtual std::vector<std::string> ProgramsUsing(const std::string& path) {
        (void)path;
        return {};
    }
    // The system's text for an error code, for messages that name the reason.
    virtual std::string ErrorText(uint32_t code) = 0;
    // Whether this process has administrator rights or can ask for them.
    virtual Elevation ElevationState() = 0;
    // Takes a lock shared by every process of the machine, held while the object lives (and
    // never longer than the process); nullptr when it is held already.
    virtual std::unique_ptr<IMachineLock> TakeMachineLock(const std::string& name) = 0;
};

// ---------------------------------------------------------------- the machine

// One object bundling the backend's interfaces.
class Machine {
public:
    virtual ~Machine() = default;
    virtual IFiles& Files() = 0;
    virtual IRegistry& Registry() = 0;
    virtual IShell& Shell() = 0;
    virtual ISystem& System() = 0;
};

// The machine the program (or a test fixture) installed at start. Throws if none is installed.
Machine& Current();
bool HasCurrent();

// Installs a machine for the lifetime of this object and restores the previous one after.
class ScopedMachine {
public:
    explicit ScopedMachine(Machine& machine);
    ~ScopedMachine();
    ScopedMachine(const ScopedMachine&) = delete;
    ScopedMachine& operator=(const ScopedMachine&) = delete;

private:
    Machine* previous_;
};

}  // namespace platform
