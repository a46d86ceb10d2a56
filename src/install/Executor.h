// The install plan's parts and the executor that carries them out. The executor asks and tells
// through a Reporter: the wizard answers with its labels and boxes, an unattended run by its
// rules. It never shows anything itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "funcs/InstallRules.h"
#include "funcs/PathRules.h"
#include "platform/Platform.h"
#include "text/FunctionRef.h"
#include "text/HashTable.h"

namespace uninstalllog {
class Writer;
}
class TShellLink;

namespace install {

// The answers to the executor's questions. Ok is also "no answer yet": the next file asks again.
enum class Answer { Ok, Yes, No, Cancel, All };

// One file's result, as the boxes and the transcript name it.
enum FileResult : int {
    UnpackFailed = -3,
    CopyFailed = -2,
    SourceMissing = -1,
    InstalledNew = 0,
    Replaced = 1,
    Declined = 2,
};

class Reporter {
public:
    virtual ~Reporter() = default;
    // The file goes from source to target now. The wizard shows it and lets its messages run.
    virtual void Installing(const std::string& source, const std::string& target) = 0;
    // The target exists: replace it? Yes, No, Cancel (no more files) or All (replace every one).
    virtual Answer AskOverwrite(const std::string& target, const std::string& source) = 0;
    // The file was in use: it takes the target's place at the next restart.
    virtual void ReplacedAtRestart(const std::string& path) = 0;
    // The source file (its entry's file part) is not in the source folder: Ok looks again,
    // Cancel stops the copying.
    virtual Answer AskForMedium(const std::string& file) = 0;
    // The file failed (a negative FileResult, the system's reason or ""): Ok goes on, Cancel
    // stops. notInBundle: the bundle lacks it, which no later file can mend.
    virtual Answer FileFailed(int result, const std::string& file, const std::string& reason,
                              bool notInBundle) = 0;
    // The program group's folder, or a shortcut (its path as the script names it), was not made.
    virtual void GroupFailed(const std::string& folder) = 0;
    virtual void ShortcutFailed(const std::string& linkPath) = 0;
};

// The copy step's part of the plan: every entry in the script's order, the wanted ones with
// the folder they go to.
struct FileJob {
    rules::PlannedFile file;
    bool wanted = false;
};
struct FilePlan {
    std::string sourceDir;   // with backslash
    bool fromBundle = false;  // no disk can be inserted into a bundle
    std::vector<FileJob> files;
};
// One file entry's part of the plan for the target folder installDir; wanted tells whether a
// module's files go in ("" for no module). setup-check reports each entry through it.
FileJob PlanFile(TIniList& script, const std::string& entry, const std::string& installDir,
                 text::FunctionRef<bool(const std::string& module)> wanted);
// The plan of the file entries (the script's [Dateien], or its diskettes' entries) for the
// target folder installDir.
FilePlan PlanFiles(TIniList& script, const std::vector<std::string>& entries,
                   const std::string& sourceDir, const std::string& installDir, bool fromBundle,
                   text::FunctionRef<bool(const std::string& module)> wanted);

// The program group step's part: the group's folder ("" for none) and the script's shortcuts
// ([ShortCuts], in order) into it, for the files installed into targetDir.
struct ShortcutPlan {
    std::string groupDir;
    std::vector<rules::Shortcut> links;
};
ShortcutPlan PlanShortcuts(TIniList& script, const std::string& groupDir,
                           const std::string& targetDir);

// The registry step's part: the file type (written only when all four are given) and the
// removal entry (none without a SoftwareKey).
struct RegistryPlan {
    std::string extension, typeName, description, program;
    std::string softwareKey;
    std::string displayName, uninstaller, uninstallLog, installLocation, publisher, version;
    // For the system's list of installed programs: the pages the script names, the day of the
    // installation (yyyymmdd) and the size of the product's files in KB.
    std::string aboutUrl, helpUrl, installDate;
    uint32_t estimatedSizeKb = 0;
};

struct CopyOutcome {
    bool ok = true;        // no file failed
    bool complete = true;  // none declined, the copying not stopped
    Answer last = Answer::Ok;
};

class Executor {
public:
    explicit Executor(Reporter& reporter) : reporter_(reporter) {}

    // The uninstall log, when there is one, records each file as it comes and as it went in.
    void SetLog(uninstalllog::Writer* log) { log_ = log; }
    // The target folder the user chose: what lies above it decides which links are looked at.
    void SetInstallDir(const std::string& installDir) { installDir_ = installDir; }
    CopyOutcome CopyFiles(const FilePlan& plan);
    // One file to its full target path (a FileResult); last carries the overwrite answer from
    // file to file. Why it failed: Failure().
    int InstallFile(const std::string& source, const std::string& target, bool packed,
                    Answer& last);
    const std::string& Failure() const { return failure_; }
    // The group's folder and each shortcut whose program is there; true when nothing failed.
    // groupMade: the group's folder is there now.
    bool CreateShortcuts(const ShortcutPlan& plan, bool& groupMade);
    // Writes the plan's keys and values. Throws platform::PlatformError when a key cannot be
    // made or written: the rest is not written.
    void RegisterEntries(const RegistryPlan& plan);
    // A folder without its parents; one that exists is no failure.
    bool CreateFolder(const std::string& path);
    // A shell link file; true when it was saved.
    bool CreateLink(const std::string& target, const std::string& linkFile,
                    const std::string& description, const std::string& arguments,
                    const std::string& workingDir);
    // A shortcut written as a new file by handle and moved into place; true when it is there.
    bool SaveLinkByHandle(TShellLink& link, const std::string& linkFile);
    // The first link (junction or symbolic link) on the way from above the target folder to
    // path; "" when there is none.
    std::string TargetLink(const std::string& path);

private:
    // The file's folder, made when missing; what cannot be made shows as the file's failure.
    void MakeFolder(const std::string& targetDir);
    // What is known of a target before it is installed.
    struct TargetState {
        std::string upper;   // the path in upper case
        bool known = false;  // its folder was made by this run: the executor knows what is there
        bool existed = false;
    };
    // Whether the target is there already. In a folder this run made, the executor knows what
    // it put there: asking the system would cost Wine a scan of the folder.
    TargetState LookUp(const std::string& target) const;
    // A removal or replacement of the target that an earlier removal or update queued for the
    // restart is withdrawn, with the replacement's new file: the restart would take this run's
    // file away. True when there was one: the file on the disk now is a remnant, no file that
    // existed before the installation.
    bool ReclaimFromRestart(const std::string& target);
    // InstallFile once the source is known to be there and the target looked up.
    int InstallFound(const std::string& source, const std::string& target, bool packed, Answer& last,
                     const TargetState& state);

    Reporter& reporter_;
    uninstalllog::Writer* log_ = nullptr;
    std::string installDir_;
    std::string failure_;
    pathrules::FolderSet linkFree_;
    pathrules::FolderSet knownFolders_;  // upper case: the files' folders, known to be there
    pathrules::FolderSet madeFolders_;   // the same, made empty by this run
    text::NameSet placedInMade_;  // upper case: the files placed in them
    // The restart queue's operations within the target folder, read at the first file.
    std::vector<platform::RestartOperation> queued_;
    bool queueRead_ = false;
};

// The transcript's line for one file.
void NoteFile(const std::string& source, const std::string& target, int result,
              const std::string& reason);

}  // namespace install
