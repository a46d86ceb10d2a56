// The executor: the planned files from the source folder (or bundle) to their folders, each
// written beside its target first; the program group and its shortcuts; the uninstall log kept
// as they go.
#include "install/Executor.h"

#include "funcs/SetFunc.h"
#include "funcs/ShellLink.h"
#include "funcs/UninstallLog.h"
#include "funcs/Unpack.h"
#include "install/ForceDirectories.h"
#include "install/InstallTexts.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "script/IniList.h"
#include "text/AnsiText.h"
#include "text/TextLines.h"

namespace install {

FileJob PlanFile(TIniList& script, const std::string& entry, const std::string& installDir,
                 text::FunctionRef<bool(const std::string& module)> wanted) {
    FileJob job;
    job.file = rules::ReadFileEntry(entry);
    job.wanted = wanted(job.file.module);
    if (job.wanted) job.file.targetDir = rules::FileTargetFolder(script, entry, installDir);
    return job;
}

FilePlan PlanFiles(TIniList& script, const std::vector<std::string>& entries,
                   const std::string& sourceDir, const std::string& installDir, bool fromBundle,
                   text::FunctionRef<bool(const std::string& module)> wanted) {
    FilePlan plan;
    plan.sourceDir = sourceDir;
    plan.fromBundle = fromBundle;
    plan.files.reserve(entries.size());
    for (const std::string& entry : entries)
        plan.files.push_back(PlanFile(script, entry, installDir, wanted));
    return plan;
}

ShortcutPlan PlanShortcuts(TIniList& script, const std::string& groupDir,
                           const std::string& targetDir) {
    ShortcutPlan plan;
    plan.groupDir = groupDir;
    std::vector<std::string> keys;
    script.ReadSection("ShortCuts", &keys);
    plan.links.reserve(keys.size());
    for (const std::string& key : keys)
        plan.links.push_back(
            rules::ReadShortcut(key, script.ReadString("ShortCuts", key, ""), targetDir));
    return plan;
}

void NoteFile(const std::string& source, const std::string& target, int result,
              const std::string& reason) {
    platform::Note(texts::NoteFile + source + " -> " + target + ": " + text::DecimalText(result) +
                   (reason.empty() ? "" : " (" + reason + ")"));
}

void Executor::MakeFolder(const std::string& targetDir) {
    platform::IFiles& files = platform::Current().Files();
    if (TestMode) return;
    // Each folder is looked at once (a look costs Wine several system calls and a round trip).
    const std::string upper = AnsiUpperCase(targetDir);
    if (knownFolders_.Has(upper)) return;
    if (files.DirectoryExists(targetDir)) return knownFolders_.Add(upper);
    // No folder is made through a link: the file reports it.
    if (!TargetLink(targetDir).empty()) return;
    // The levels made on the way go again when the folder itself cannot be made.
    std::vector<std::string> created;
    try {
        ForceDirectories(targetDir, &created);
    } catch (const platform::PlatformError&) {
        platform::NoteCaughtError("Zielordner der Datei");
    }
    if (!files.DirectoryExists(targetDir)) return RemoveCreatedFolders(created);
    knownFolders_.Add(upper);
    for (const std::string& folder : created) madeFolders_.Add(AnsiUpperCase(folder) + '\\');
}

Executor::TargetState Executor::LookUp(const std::string& target) const {
    TargetState state;
    state.upper = AnsiUpperCase(target);
    state.known = madeFolders_.Has(state.upper.substr(0, state.upper.rfind('\\') + 1));
    state.existed = state.known ? placedInMade_.Contains(state.upper)
                                : platform::Current().Files().FileExists(target);
    return state;
}

CopyOutcome Executor::CopyFiles(const FilePlan& plan) {
    platform::IFiles& files = platform::Current().Files();
    CopyOutcome outcome;
    // What a killed earlier run left half-written goes first.
    if (log_)
        for (const std::string& temp : log_->EarlierTempFiles())
            if (files.FileExists(temp)) files.RemoveFile(temp);

    for (const FileJob& job : plan.files) {
        if (outcome.last == Answer::Cancel) break;
        const rules::PlannedFile& planned = job.file;
        const std::string source = plan.sourceDir + planned.source;
        // No disk to insert into a bundle: a file it lacks is that file's failure below.
        while (!plan.fromBundle && !files.FileExists(source) && outcome.last != Answer::Cancel)
            outcome.last = reporter_.AskForMedium(planned.source);
        if (outcome.last == Answer::Cancel) {
            outcome.complete = false;
            break;
        }
        if (!job.wanted) continue;

        MakeFolder(planned.targetDir);
        const std::string target = planned.Target();
        TargetState state = LookUp(target);
        if (state.existed && ReclaimFromRestart(target)) state.existed = false;
        if (log_) log_->NewFileComing(target, state.existed);
        // From a folder, the source was found above.
        int result = SourceMissing;
        failure_.clear();
        if (!plan.fromBundle || files.FileExists(source))
            result = InstallFound(source, target, planned.packed, outcome.last, state);
        NoteFile(source, target, result, failure_);
        if (result < 0) {
            outcome.ok = false;
            outcome.last = reporter_.FileFailed(result, planned.source, failure_,
                                                plan.fromBundle && result == SourceMissing);
        }
        if (result == Declined) outcome.complete = false;
        // A file kept at the overwrite question existed before too: its removal would take a
        // file away that the installation never wrote.
        if (result >= 0 && log_) log_->File(target, result >= Replaced);
    }
    return outcome;
}

int Executor::InstallFile(const std::string& source, const std::string& target, bool packed,
                          Answer& last) {
    failure_.clear();
    if (!platform::Current().Files().FileExists(source)) return SourceMissing;
    TargetState state = LookUp(target);
    if (state.existed && ReclaimFromRestart(target)) state.existed = false;
    return InstallFound(source, target, packed, last, state);
}

bool Executor::ReclaimFromRestart(const std::string& target) {
    if (TestMode) return false;
    platform::IFiles& files = platform::Current().Files();
    if (!queueRead_) {
        queueRead_ = true;
        for (platform::RestartOperation& op : files.PendingAtRestart())
            if (pathrules::IsBelow(op.to.empty() ? op.from : op.to, installDir_))
                queued_.push_back(std::move(op));
    }
    std::vector<platform::RestartOperation> withdrawn;
    const std::string upper = AnsiUpperCase(target);
    for (const platform::RestartOperation& op : queued_)
        if (AnsiUpperCase(op.to.empty() ? op.from : op.to) == upper) withdrawn.push_back(op);
    if (withdrawn.empty() || !files.WithdrawAtRestart(withdrawn)) return false;
    for (const platform::RestartOperation& op : withdrawn) {
        platform::Note(texts::NoteWithdrawn + op.from + (op.to.empty() ? "" : " -> " + op.to));
        // The replacement's new file is no one's now.
        if (!op.to.empty() && pathrules::IsBelow(op.from, installDir_)) files.Remove(op.from, false);
    }
    return true;
}

int Executor::InstallFound(const std::string& source, const std::string& target, bool packed,
                           Answer& last, const TargetState& state) {
    platform::Machine& machine = platform::Current();
    failure_.clear();
    reporter_.Installing(source, target);

    // A link put into the target folder would carry the file to another place.
    const std::string link = TargetLink(target);
    if (!link.empty()) {
        failure_ = texts::UnderLinkReason + link;
        return CopyFailed;
    }

    const bool existed = state.existed;
    if (last != Answer::All) last = existed ? reporter_.AskOverwrite(target, source) : Answer::Yes;
    if (last != Answer::Yes && last != Answer::All) return Declined;

    if (TestMode) {
        machine.System().Sleep(1000);
        return existed ? Replaced : InstalledNew;
    }
    NewFileInfo info;
    int failed = 0;
    // A new file in a folder of this run is written at its place: it replaces nothing.
    const bool absent = state.known && !existed;
    if (packed) {
        if (UnpackZlibFile(source, target, &info, absent) != UnpackStatus::Ok) failed = UnpackFailed;
    } else if (CopyFileSafely(source, target, &info, absent) != 0) {
        failed = CopyFailed;
    }
    if (failed) {
        if (info.systemCode) failure_ = machine.System().ErrorText(info.systemCode);
        return failed;
    }
    if (info.atRestart) reporter_.ReplacedAtRestart(target);
    if (state.known) placedInMade_.Insert(state.upper);
    return existed ? Replaced : InstalledNew;
}

bool Executor::CreateShortcuts(const ShortcutPlan& plan, bool& groupMade) {
    platform::IFiles& files = platform::Current().Files();
    bool ok = true;
    groupMade = false;
    if (!plan.groupDir.empty()) {
        const bool existed = files.DirectoryExists(plan.groupDir);
        if (CreateFolder(plan.groupDir)) {
            groupMade = true;
            if (log_) log_->ProgramGroup(plan.groupDir, existed);
        } else {
            ok = false;
            reporter_.GroupFailed(plan.groupDir);
        }
    }
    for (const rules::Shortcut& link : plan.links) {
        // A module the user left out has no program to link to.
        if (!files.FileExists(link.program)) continue;
        const bool existed = files.FileExists(link.linkFile);
        if (!CreateLink(link.program, link.linkFile, link.description, "", link.workingDir)) {
            ok = false;
            reporter_.ShortcutFailed(link.linkPath);
        } else if (log_) {
            log_->Shortcut(link.linkFile, existed);
        }
    }
    return ok;
}

bool Executor::CreateFolder(const std::string& path) {
    if (TestMode) return true;
    const uint32_t code = platform::Current().Files().CreateFolder(path);
    if (code == 0) {
        platform::Note(texts::NoteFolderMade + path);
    } else if (code != platform::ERR_ALREADY_EXISTS) {
        platform::Note(texts::NoteFolderFailed + path + texts::NoteSystemError +
                       text::DecimalText(code));
    }
    return code == 0 || code == platform::ERR_ALREADY_EXISTS;
}

bool Executor::CreateLink(const std::string& target, const std::string& linkFile,
                          const std::string& description, const std::string& arguments,
                          const std::string& workingDir) {
    if (TestMode) return true;
    TShellLink link;
    link.SetDescription(description);
    link.SetPath(target);
    link.SetArguments(arguments);
    link.SetWorkingDirectory(workingDir);
    // Where a normal user may put links, the shell would write through one (or through a hard
    // link to another's file): there the file is written new, by handle, and put in place.
    const bool saved = pathrules::IsBelow(linkFile, pathrules::FolderAbove(installDir_))
                           ? SaveLinkByHandle(link, linkFile)
                           : link.SaveToFile(linkFile);
    platform::Note(texts::NoteLink + linkFile + " -> " + target + " " + arguments +
                   (saved ? ": 0" : ": -1"));
    return saved;
}

bool Executor::SaveLinkByHandle(TShellLink& link, const std::string& linkFile) {
    std::string bytes;
    if (!link.SaveToBytes(bytes)) return false;
    link.LinkFileName = linkFile;
    platform::IFiles& files = platform::Current().Files();
    const std::string temp = InstallTempName(linkFile);
    try {
        std::unique_ptr<platform::INewFile> file = files.CreateNewFile(temp);
        file->Write(bytes.data(), bytes.size());
        if (file->Place(linkFile) == 0) return true;
    } catch (const platform::PlatformError&) {
        platform::NoteCaughtError("Verknüpfung");
    }
    files.RemoveFile(temp);
    return false;
}

std::string Executor::TargetLink(const std::string& path) {
    if (TestMode) return std::string();
    return pathrules::FirstLinkBelow(pathrules::FolderAbove(installDir_), path, &linkFree_);
}

}  // namespace install
