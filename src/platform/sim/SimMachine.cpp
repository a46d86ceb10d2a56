// The simulated machine: its settings, the shell and system interfaces, and the fixture helpers.
#include "platform/sim/SimMachine.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "text/AnsiText.h"
#include "platform/sim/SimFiles.h"
#include "platform/sim/SimShellLink.h"

namespace fs = std::filesystem;

namespace platform::sim {

namespace {

// Pads with a leading zero, so 5 gives "05" and 12 stays "12". The width is a minimum and longer
// numbers are not cut; the buffer holds any 32-bit int with its sign.
std::string TwoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The answer ReadFileVersion gives for one path. The version counts only where kind is Present;
// for other kinds it is stored but not handed out.
struct VersionEntry {
    VersionInfo kind;
    FileVersion version;
};

}  // namespace

// The machine's settings and records, shared by its interfaces.
struct MachineState {
    explicit MachineState(std::string hostRoot) : files(std::move(hostRoot)) {}

    SimFiles files;
    // Set by MarkForRemoval and read in the SimMachine destructor. While false, the host folder
    // stays on disk after the machine is gone.
    bool removeRoot = false;

    std::string windowsDir = "C:\\WINDOWS";
    std::string systemDir = "C:\\WINDOWS\\system32";
    OsFamily family = OsFamily::WindowsNT;
    // By CSIDL. A missing key and a key without a value both mean that the machine has no such
    // folder.
    std::map<int, std::optional<std::string>> specialFolders;
    std::map<std::string, VersionEntry> versions;  // by upper-cased path
    std::string exePath = "C:\\Setup\\Setup.exe";
    std::vector<std::string> args;
    // Both the SimLock objects and HoldLockElsewhere put names here. A SimLock refers to this set
    // directly, so it must be destroyed before the machine.
    std::set<std::string> locks;  // held, upper-cased names
    std::map<std::string, std::vector<std::string>> programsUsing;  // by upper-cased path
    Elevation elevation = Elevation::Elevated;
    intptr_t openResult = 42;
    bool shellLinkAvailable = true;
    std::vector<OpenCall> opened;
    std::vector<unsigned> sleeps;
    // The sum of the pauses passed to Sleep; Now works out the time of day from it.
    unsigned long long clockMs = 0;
};

class SimShell : public IShell {
public:
    explicit SimShell(MachineState& machine) : m_(machine) {}
    bool SpecialFolderPath(int csidl, std::string& path) override;
    std::unique_ptr<IShellLinkObject> CreateShellLink() override;
    intptr_t OpenDocument(const std::string& file, const std::string& params,
                          const std::string& directory) override;

private:
    MachineState& m_;
};

class SimSystem : public ISystem {
public:
    explicit SimSystem(MachineState& machine) : m_(machine) {}
    std::string WindowsDirectory() override;
    std::string SystemDirectory() override;
    OsFamily Family() override;
    VersionInfo ReadFileVersion(const std::string& path, FileVersion& version) override;
    // The leading :: is needed: without it the name would find this method itself and the call
    // would never end.
    std::string AnsiUpperCase(const std::string& text) override { return ::AnsiUpperCase(text); }
    std::string DateTimeText(const LocalTime& time) override;
    void Sleep(unsigned milliseconds) override;
    LocalTime Now() override;
    std::string ExecutablePath() override;
    std::vector<std::string> CommandLineArgs() override;
    std::string ErrorText(uint32_t code) override { return SystemMessage(code); }
    Elevation ElevationState() override { return m_.elevation; }
    std::vector<std::string> ProgramsUsing(const std::string& path) override {
        auto it = m_.programsUsing.find(::AnsiUpperCase(path));
        // A path nobody has set gives an empty list, the same as a file no program uses.
        return it == m_.programsUsing.end() ? std::vector<std::string>() : it->second;
    }
    std::unique_ptr<IMachineLock> TakeMachineLock(const std::string& name) override;

private:
    MachineState& m_;
};

// The state is a base class so that it is built before shell and system, which keep a reference to
// it, and destroyed after them. Those references point into this very object, so it must stay at
// one address; SimMachine holds it by pointer.
struct SimMachine::Impl : MachineState {
    explicit Impl(std::string hostRoot)
        : MachineState(std::move(hostRoot)), shell(*this), system(*this) {}

    SimRegistry registry;
    SimShell shell;
    SimSystem system;
};

// ---------------------------------------------------------------- shell

bool SimShell::SpecialFolderPath(int csidl, std::string& path) {
    // On false, path keeps what the caller had in it.
    auto it = m_.specialFolders.find(csidl);
    if (it == m_.specialFolders.end() || !it->second) return false;
    path = *it->second;
    return true;
}

std::unique_ptr<IShellLinkObject> SimShell::CreateShellLink() {
    if (!m_.shellLinkAvailable) return nullptr;
    return MakeSimShellLink(m_.files);
}

intptr_t SimShell::OpenDocument(const std::string& file, const std::string& params,
                                const std::string& directory) {
    // Nothing is started. The call is recorded whatever openResult says, so attempts that are
    // answered with a failure value show up in Opened too.
    m_.opened.push_back({file, params, directory});
    return m_.openResult;
}

// ---------------------------------------------------------------- system

std::string SimSystem::WindowsDirectory() { return m_.windowsDir; }
std::string SimSystem::SystemDirectory() { return m_.systemDir; }
OsFamily SimSystem::Family() { return m_.family; }

VersionInfo SimSystem::ReadFileVersion(const std::string& path, FileVersion& version) {
    // The lookup goes by the path's text alone, ignoring case, and does not ask the simulated
    // files: a version can be set for a file that does not exist, and a file without an entry
    // gives None.
    auto it = m_.versions.find(::AnsiUpperCase(path));
    if (it == m_.versions.end()) return VersionInfo::None;
    // The caller's version is left untouched unless there is one to report.
    if (it->second.kind == VersionInfo::Present) version = it->second.version;
    return it->second.kind;
}

// German regional format: short date "dd.MM.yyyy", long time "HH:mm:ss".
std::string SimSystem::DateTimeText(const LocalTime& time) {
    std::string text = TwoDigits(time.day) + "." + TwoDigits(time.month) + "." +
                       std::to_string(time.year);
    // A time of exactly midnight is left out: 5 March 2024 at 09:07:00 gives "05.03.2024
    // 09:07:00", at 00:00:00 just "05.03.2024".
    if (time.hour || time.minute || time.second)
        text += " " + TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" +
                TwoDigits(time.second);
    return text;
}

// Returns at once. The pause is recorded and added to the virtual clock, so waiting code runs
// without delay and still sees time pass in Now.
void SimSystem::Sleep(unsigned milliseconds) {
    m_.sleeps.push_back(milliseconds);
    m_.clockMs += milliseconds;
}

// The virtual clock starts at noon on a fixed day; pauses move it on.
LocalTime SimSystem::Now() {
    // The division comes after the summing, so parts of a second add up: two pauses of 1500 ms
    // make 3 seconds, not 2.
    const unsigned long long seconds = m_.clockMs / 1000;
    LocalTime time;
    time.year = 2026, time.month = 1, time.day = 2;
    // The remainder keeps the hour between 12 and 23, so the date never has to change; after
    // twelve hours of pauses the clock is back at noon. For example, 3725000 ms are 3725 seconds,
    // which gives 13:02:05.
    time.hour = 12 + static_cast<int>(seconds / 3600 % 12);
    time.minute = static_cast<int>(seconds / 60 % 60);
    time.second = static_cast<int>(seconds % 60);
    return time;
}

std::string SimSystem::ExecutablePath() { return m_.exePath; }

namespace {

// Holding the object is holding the lock: its destructor takes the name out of the set again. The
// name must come in upper case, as it stands in the set, or the erase would miss it.
class SimLock : public IMachineLock {
public:
    SimLock(std::set<std::string>& locks, std::string name) : locks_(locks), name_(std::move(name)) {}
    ~SimLock() override { locks_.erase(name_); }

private:
    std::set<std::string>& locks_;
    std::string name_;
};

}  // namespace

std::unique_ptr<IMachineLock> SimSystem::TakeMachineLock(const std::string& name) {
    const std::string key = ::AnsiUpperCase(name);
    // The insert tests and takes in one step: it fails when the name is already there. Names
    // differing only in case are the same lock, and a second request from the same program is
    // refused too.
    if (!m_.locks.insert(key).second) return nullptr;
    return std::make_unique<SimLock>(m_.locks, key);
}
std::vector<std::string> SimSystem::CommandLineArgs() { return m_.args; }

// ---------------------------------------------------------------- machine

SimMachine::SimMachine(std::string hostRoot) : impl_(std::make_unique<Impl>(std::move(hostRoot))) {
    const std::string user = "C:\\Dokumente und Einstellungen\\Benutzer\\";
    // The folders of a German Windows user. Other CSIDL values fail in SpecialFolderPath until
    // SetSpecialFolder adds them.
    impl_->specialFolders = {
        {CSIDL_PROGRAMS, user + "Startmenü\\Programme"},
        {CSIDL_FAVORITES, user + "Favoriten"},
        {CSIDL_STARTUP, user + "Startmenü\\Programme\\Autostart"},
        {CSIDL_SENDTO, user + "SendTo"},
        {CSIDL_STARTMENU, user + "Startmenü"},
        {CSIDL_DESKTOPDIRECTORY, user + "Desktop"},
        {CSIDL_LOCAL_APPDATA, user + "Lokale Einstellungen\\Anwendungsdaten"},
    };
}

SimMachine::~SimMachine() {
    if (impl_->removeRoot) {
        // With an error code remove_all reports a failure there instead of throwing, which a
        // destructor must not do. The result is ignored, so leftovers may remain.
        std::error_code ec;
        fs::remove_all(impl_->files.HostRoot(), ec);
    }
}

IFiles& SimMachine::Files() { return impl_->files; }
IRegistry& SimMachine::Registry() { return impl_->registry; }
IShell& SimMachine::Shell() { return impl_->shell; }
ISystem& SimMachine::System() { return impl_->system; }
SimRegistry& SimMachine::Reg() { return impl_->registry; }

// The file need not exist; only a path that cannot be resolved throws.
std::string SimMachine::HostPath(const std::string& windowsPath) const {
    ResolvedPath r = impl_->files.Resolve(windowsPath);
    if (r.error) throw PlatformError("not a local Windows path: " + windowsPath, r.error);
    return r.host;
}

const std::string& SimMachine::HostRoot() const { return impl_->files.HostRoot(); }

void SimMachine::SetWindowsDirectory(const std::string& dir) { impl_->windowsDir = dir; }
void SimMachine::SetSystemDirectory(const std::string& dir) { impl_->systemDir = dir; }
void SimMachine::SetFamily(OsFamily family) { impl_->family = family; }

// Passing no value takes the folder away, so that SpecialFolderPath fails for it.
void SimMachine::SetSpecialFolder(int csidl, std::optional<std::string> path) {
    impl_->specialFolders[csidl] = std::move(path);
}

void SimMachine::SetFileVersion(const std::string& path, VersionInfo kind, FileVersion version) {
    impl_->versions[::AnsiUpperCase(path)] = {kind, version};
}

void SimMachine::SetCommandLine(const std::string& exePath, std::vector<std::string> args) {
    impl_->exePath = exePath;
    impl_->args = std::move(args);
}

void SimMachine::SetElevation(Elevation elevation) { impl_->elevation = elevation; }

void SimMachine::SetProgramsUsing(const std::string& path, std::vector<std::string> programs) {
    impl_->programsUsing[::AnsiUpperCase(path)] = std::move(programs);
}

// No SimLock stands behind a name added here, so TakeMachineLock goes on refusing it as if another
// program held it.
void SimMachine::HoldLockElsewhere(const std::string& name) {
    impl_->locks.insert(::AnsiUpperCase(name));
}

bool SimMachine::LockHeld(const std::string& name) const {
    return impl_->locks.count(::AnsiUpperCase(name)) > 0;
}

void SimMachine::MakeLink(const std::string& linkPath, const std::string& targetPath) {
    impl_->files.MakeLink(linkPath, targetPath);
}

void SimMachine::SetFreeSpace(char drive, long long bytes) {
    impl_->files.SetFreeSpace(drive, bytes);
}

const std::vector<std::string>& SimMachine::ReplacementsAtRestart() const {
    return impl_->files.ReplacementsAtRestart();
}

void SimMachine::SetOpenResult(intptr_t result) { impl_->openResult = result; }
void SimMachine::SetShellLinkAvailable(bool available) { impl_->shellLinkAvailable = available; }

const std::vector<OpenCall>& SimMachine::Opened() const { return impl_->opened; }
const std::vector<unsigned>& SimMachine::Sleeps() const { return impl_->sleeps; }
unsigned long long SimMachine::ClockMs() const { return impl_->clockMs; }

void SimMachine::PutFile(const std::string& windowsPath, const std::string& content) {
    ResolvedPath r = impl_->files.Resolve(windowsPath);
    // A drive root names no file and has no containing folder, so it is refused here along with
    // unusable names.
    if (r.error || r.isRoot) throw PlatformError("cannot put a file at " + windowsPath, r.error);
    std::error_code ec;
    // A failure here is not looked at, since the write below then fails as well and is reported.
    fs::create_directories(r.parentHost, ec);
    // An existing read-only file is made writable first, so that fixtures can overwrite it. The
    // mark is not put back afterwards.
    if (HostIsFile(r.host) && HostIsReadOnly(r.host)) impl_->files.SetReadOnly(windowsPath, false);
    const bool written = HostWriteFile(r.host, content);
    // Done before the throw, because folders may have been created even when the write failed, and
    // an old index would not show them.
    impl_->files.Forget();  // parents may have been made too
    if (!written) throw PlatformError("cannot write " + windowsPath, ERR_ACCESS_DENIED);
}

std::string SimMachine::GetFile(const std::string& windowsPath) const {
    ResolvedPath r = impl_->files.Resolve(windowsPath);
    FILE* file = r.error ? nullptr : std::fopen(r.host.c_str(), "rb");
    // The open alone is not enough, as some hosts let fopen open a folder for reading. The handle
    // has to be closed before the throw. Whatever the cause, the caller sees ERR_FILE_NOT_FOUND.
    if (!file || !HostIsFile(r.host)) {
        if (file) std::fclose(file);
        throw PlatformError("no such file: " + windowsPath, ERR_FILE_NOT_FOUND);
    }
    std::string data;
    // Read in pieces until nothing more comes: 70000 bytes arrive as 65536 and 4464. Appending by
    // count keeps zero bytes in the data.
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, got);
    std::fclose(file);
    return data;
}

void SimMachine::SetReadOnly(const std::string& windowsPath, bool readOnly) {
    impl_->files.SetReadOnly(windowsPath, readOnly);
}

bool SimMachine::IsReadOnly(const std::string& windowsPath) const {
    return impl_->files.IsReadOnly(windowsPath);
}

void SimMachine::SetLocked(const std::string& windowsPath, bool locked) {
    impl_->files.SetLocked(windowsPath, locked);
}

// Only the queued file operations are carried out; the clock, the held locks and the recorded
// calls stay as they are.
void SimMachine::Restart() { impl_->files.CarryOutRestart(); }

uint32_t SimMachine::MoveAsOtherUser(const std::string& from, const std::string& to) {
    return impl_->files.MoveAsOtherUser(from, to);
}

const std::vector<std::string>& SimMachine::RemovalsAtRestart() const {
    return impl_->files.RemovalsAtRestart();
}

void SimMachine::SetLastWriteTime(const std::string& windowsPath, const LocalTime& time) {
    if (!impl_->files.SetLastWriteTime(windowsPath, time))
        throw PlatformError("cannot set the time of " + windowsPath, ERR_FILE_NOT_FOUND);
}

// To be called after changing the host folder directly: the file system answers from its folder
// indexes and would otherwise go on with the old names.
void SimMachine::HostChanged() { impl_->files.Forget(); }

// Only sets the mark; the folder stays usable until the machine is destroyed.
void SimMachine::MarkForRemoval() { impl_->removeRoot = true; }

}  // namespace platform::sim
