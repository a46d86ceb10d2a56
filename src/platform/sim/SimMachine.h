// A simulated Windows machine for host tests: drives in a host folder, an in-memory registry,
// shell folders, shell links written as real .lnk files, recorded shell opens and a virtual clock.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform::sim {

class SimRegistry;

struct OpenCall {
    std::string file, params, directory;
};

class SimMachine : public Machine {
public:
    // Drives live below hostRoot: C:\ is <hostRoot>/C/. The folder is not removed.
    explicit SimMachine(std::string hostRoot);
    // A machine in a fresh temporary folder that is removed with the machine, set up like a
    // German Windows XP: C:\WINDOWS, C:\Programme, the usual registry folders and shell folders.
    static std::unique_ptr<SimMachine> CreateDefault();
    ~SimMachine() override;

    IFiles& Files() override;
    IRegistry& Registry() override;
    IShell& Shell() override;
    ISystem& System() override;

    SimRegistry& Reg();

    // Host path of a Windows path (drive letter and names matched ignoring case, names stored
    // as UTF-8 on the host).
    std::string HostPath(const std::string& windowsPath) const;
    const std::string& HostRoot() const;

    // Settings of the machine.
    void SetWindowsDirectory(const std::string& dir);
    void SetSystemDirectory(const std::string& dir);
    void SetFamily(OsFamily family);
    // nullopt: the shell gives no path for that folder.
    void SetSpecialFolder(int csidl, std::optional<std::string> path);
    // Fake version resources, by Windows path (compared ignoring case).
    void SetFileVersion(const std::string& path, VersionInfo kind, FileVersion version = {});
    void SetCommandLine(const std::string& exePath, std::vector<std::string> args);
    // The rights of the process's user (an administrator's elevated process by default).
    void SetElevation(Elevation elevation);
    // The programs the Restart Manager names for a file in use.
    void SetProgramsUsing(const std::string& path, std::vector<std::string> programs);
    // A machine lock that another process holds, for good.
    void HoldLockElsewhere(const std::string& name);
    bool LockHeld(const std::string& name) const;
    void SetOpenResult(intptr_t result);
    // Makes the shell link object unavailable, as when COM cannot create it.
    void SetShellLinkAvailable(bool available);

    // What happened.
    const std::vector<OpenCall>& Opened() const;
    const std::vector<unsigned>& Sleeps() const;  // every pause, in ms, in order
    unsigned long long ClockMs() const;           // virtual time spent sleeping

    // Convenience for fixtures: write or read a file by Windows path, creating parent folders.
    void PutFile(const std::string& windowsPath, const std::string& content);
    // The host folders were changed from outside the simulation: look at them again.
    void HostChanged();
    std::string GetFile(const std::string& windowsPath) const;
    // File attributes and states a fixture may need: the read-only attribute, a file held open
    // by another program (every open, copy or removal then fails with a sharing violation), and
    // the last write time (local time).
    void SetReadOnly(const std::string& windowsPath, bool readOnly = true);
    bool IsReadOnly(const std::string& windowsPath) const;
    void SetLocked(const std::string& windowsPath, bool locked = true);
    void SetLastWriteTime(const std::string& windowsPath, const LocalTime& time);
    // The files whose removal at the next restart was asked for, in order.
    const std::vector<std::string>& RemovalsAtRestart() const;
    // The replacements at the next restart that were asked for, "from>to", in order.
    const std::vector<std::string>& ReplacementsAtRestart() const;
    // The restart: what is queued for it is carried out.
    void Restart();
    // Another user renames a folder: refused (ERR_SHARING_VIOLATION) while a guard of the
    // program holds it or a folder below it.
    uint32_t MoveAsOtherUser(const std::string& from, const std::string& to);
    // A link (junction) at linkPath to the folder at targetPath.
    void MakeLink(const std::string& linkPath, const std::string& targetPath);
    // Bytes the drive still takes from now on (file writes and copies); negative: no limit.
    void SetFreeSpace(char drive, long long bytes);

private:
    void MarkForRemoval();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The simulated registry: a tree of keys with typed values.
class SimRegistry : public IRegistry {
public:
    SimRegistry();
    ~SimRegistry() override;
    std::unique_ptr<IRegKey> OpenKey(RootKey root, const std::string& path, KeyOpen how) override;
    bool KeyExists(RootKey root, const std::string& path) override;
    bool DeleteKey(RootKey root, const std::string& path) override;

    // Fixture helpers: create keys as needed and set a value of any type.
    void Set(RootKey root, const std::string& path, const std::string& name, RegType type,
             const std::string& data);
    void SetString(RootKey root, const std::string& path, const std::string& name,
                   const std::string& value);
    void SetDWord(RootKey root, const std::string& path, const std::string& name, uint32_t value);
    void CreateKey(RootKey root, const std::string& path);
    // Access that the key refuses: an unreadable key does not open at all, an unwritable one
    // opens for reading only and refuses creation below it. Both hold for the keys below it
    // too, as an inherited access list does. KeyExists still sees such keys.
    void DenyRead(RootKey root, const std::string& path, bool deny = true);
    void DenyWrite(RootKey root, const std::string& path, bool deny = true);
    // One line per key and value, sorted, for assertions:
    //   HKLM\Software\X
    //   HKLM\Software\X\Name = REG_SZ "text"
    //   HKLM\Software\X\(default) = REG_DWORD 42
    std::string Dump() const;
    // Dump below one key only.
    std::string Dump(RootKey root, const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sim
