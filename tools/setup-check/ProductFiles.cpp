// setup-check: the product's files beside the script: the file entries and their modules, the
// diskettes, and each packed file's zlib stream.

#include <fstream>

#include "CheckerImpl.h"
#include "MessageTable.h"
#include "funcs/PathRules.h"
#include "funcs/SetFunc.h"
#include "text/Inflate.h"

namespace check::detail {

// Walks the path part by part from folder, taking both kinds of slash. Each name is tried as
// written first, then without regard to case. *found is set only on success, and found may be null
// when just the answer matters. An empty path leads to folder itself, so it succeeds only with
// wantFolder.
bool ProductFiles::Find(const fs::path& folder, const std::string& relative, fs::path* found,
                        bool wantFolder) {
    fs::path at = folder;
    size_t start = 0;
    std::error_code ec;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("\\/", start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        // Doubled or trailing slashes give empty parts, which stay in the same folder like ".":
        // "a\\b" with two slashes is read as "a\b" with one.
        if (part.empty() || part == ".") {
            if (end == relative.size()) break;
            continue;
        }
        if (part == "..") {
            at = at.parent_path();
        } else if (fs::exists(at / fs::u8path(U(part)), ec)) {
            at /= fs::u8path(U(part));
        } else {
            // Reached where the disk does not know the name as written, as on a file system that
            // tells case apart. The listing is keyed by upper-case names, so SETUP.EX_ still finds
            // setup.ex_, and the walk goes on with the name the disk has.
            const auto& names = Listing(at);
            auto it = names.find(Upper(part));
            if (it == names.end()) return false;
            at = it->second;
        }
        if (end == relative.size()) break;
    }
    // The parts before were only asked to exist; the kind is settled at the end, so a folder
    // bearing a file's name is not taken for the file.
    const bool ok = wantFolder ? fs::is_directory(at, ec) : fs::is_regular_file(at, ec);
    if (ok && found) *found = at;
    return ok;
}

// Reads a folder from disk at the first request and answers later ones from listings_, so files
// added in between are not seen. A folder that cannot be opened gives an empty listing, which is
// kept as well.
const std::unordered_map<std::string, fs::path>& ProductFiles::Listing(const fs::path& folder) {
    auto [it, added] = listings_.try_emplace(folder.u8string());
    if (added) {
        std::error_code ec;
        // Of two names that differ only in case, the one met first stays, as try_emplace does not
        // overwrite.
        for (const auto& item : fs::directory_iterator(folder, ec))
            it->second.try_emplace(Upper(item.path().filename().u8string()),
                                   item.path());
    }
    return it->second;
}

// The wizard's own inflater judges the stream, so that what passes here unpacks there.
StreamState TestZlibFile(const fs::path& file) {
    // Binary, because text mode on Windows would change line ends within the packed bytes and stop
    // at a 0x1A.
    std::ifstream in(file, std::ios::binary);
    if (!in) return StreamState::Unreadable;
    class Source final : public text::InflateSource {
    public:
        explicit Source(std::ifstream& from) : in_(from) {}
        // Returns what was really read: a file of 100 bytes asked for 64 at a time gives 64, then
        // 36, then 0.
        size_t Fill(unsigned char* buffer, size_t capacity) override {
            in_.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(capacity));
            return static_cast<size_t>(in_.gcount());
        }

    private:
        std::ifstream& in_;
    } source(in);
    text::Inflater inflater(text::Inflater::Format::Zlib, source);
    // The unpacked bytes are thrown away, each round writing over the last, so memory stays at 64
    // KB however large the file becomes.
    std::vector<unsigned char> output(65536);
    for (;;) {
        size_t produced = 0;
        // More is the one status that goes round again; the others each settle the answer.
        switch (inflater.Read(output.data(), output.size(), produced)) {
        case text::InflateStatus::More: break;
        case text::InflateStatus::End: return StreamState::Ok;
        case text::InflateStatus::Damaged: return StreamState::Damaged;
        case text::InflateStatus::Truncated: return StreamState::Truncated;
        }
    }
}

// Worked out anew at each call and not stored. The check of an entry and both reports use it, so
// they cannot disagree about source or target.
PlannedFile Checker::Plan(int line) {
    // The wizard's own plan of the entry, as if its module were chosen.
    return install::PlanFile(doc_, ItemAt(line), installDir_, [](const std::string&) {
               return true;
           }).file;
}

// Gathers the faults of one entry without stopping at the first, so a missing source does not hide
// a wrong target. modules must be built over moduleLines_.
void Checker::CheckFileEntry(int line, const NameIndex& modules) {
    const PlannedFile f = Plan(line);
    const std::string& entry = f.entry;
    const std::string& file = f.source;
    // Leaves the module's part out of the search for "@". In "Mod#a.ex_" the "#" is at 3, so the
    // text from 4 on is searched; without any "#" it is the whole entry.
    const std::string afterHash = entry.substr(
        f.module.empty() && entry.find('#') == std::string::npos ? 0 : entry.find('#') + 1);
    if (afterHash.find('@') != std::string::npos && !f.packed)
        Error(line, msg::AtNotPacked, {Q(entry)});
    else if (!f.packed && !file.empty() && file.back() == '_')
        Error(line, msg::PackedNameCopied, {Q(file)});
    // First gives a negative number for a name that [Auswahl] does not list.
    if (!f.module.empty() && modules.First(f.module) < 0)
        Error(line, msg::ModuleNotListed, {Q(f.module)});
    fs::path source;
    // An empty name counts as missing without a search. Otherwise source receives the path as the
    // disk spells it, which the stream test below opens.
    if (file.empty() || !productFiles_.Find(sourceDir_, file, &source)) {
        Error(line, msg::SourceMissing, {Q(file)});
    } else if (f.packed) {
        // Only packed files are read through; for the others it is enough that they exist. A
        // stream cut short and a file that cannot be opened share the second message.
        const StreamState state = TestZlibFile(source);
        if (state == StreamState::Damaged)
            Error(line, msg::NotZlib, {Q(file)});
        else if (state != StreamState::Ok)
            Error(line, msg::NotZlibCutShort, {Q(file)});
    }

    // Done even for an entry with errors, so that the plan in the reports still shows it.
    // BuildPlans refers to entries by their index in this list.
    fileLines_.push_back(line);
    const std::string& targetDir = f.targetDir;
    if (!IsFullPath(targetDir)) {
        Error(line, msg::FileTargetRelative, {Q(targetDir)});
    } else if (withUninstall_) {
        // The wizard's own check of the entry, by the uninstaller's rule.
        bool shared = false;
        // The order of the branches matters: a shared file gets its note and nothing more, then
        // come the faults with a message of their own, and Refused takes whatever fault is left.
        const install::PlanFault fault = install::CheckFileTarget(entry, f.Target(), places_, &shared);
        if (shared)
            Note(line, msg::KeptOnRemoval, {Q(f.name)});
        else if (fault.kind == install::PlanFault::Kind::LogPath)
            Error(line, msg::UninstallLogPath, {Q(f.name), Q(fault.path)});
        else if (fault.rule == logrules::Fault::OutsideTarget)
            Error(line, msg::OutsideTarget, {Q(f.name), Q(targetDir)});
        else if (fault)
            Refused(line, fault);
    }
}

// The [Diskette n] sections that are read, and those that are not.
void Checker::CheckDiskettes() {
    // The diskettes' lists count only when [Dateien] lists nothing, so with entries there every
    // numbered diskette section is reported as unused.
    const bool listed = !ListedLines("Dateien").empty();
    const int disks = doc_.ReadInteger("Disketten", "Anzahl", 1);
    for (size_t n = 0; n < info_.size(); ++n) {
        if (info_[n].role != ini::LineRole::Header) continue;
        const std::string name = ini::HeaderName(doc_.GetLines()[n]);
        const int k = rules::DisketteNumber(name);
        // A header that begins like a diskette's but yields no number. [Disketten] begins the same
        // way and is left out, as it holds the count.
        if (k == 0 && Upper(name).compare(0, 8, "DISKETTE") == 0 && !SameName(name, "Disketten"))
            Error(static_cast<int>(n), msg::UnknownDiskette, {U(name)});
        if (k == 0) continue;
        if (listed)
            Error(static_cast<int>(n), msg::DisketteUnusedByFiles, {U(name)});
        else if (k > disks)
            Error(static_cast<int>(n), msg::DisketteUnusedByCount,
                  {U(name), std::to_string(disks)});
    }
}

// Fills moduleLines_ and then fileLines_, both of which BuildPlans needs, so it has to run first.
// report_.modulePage must be known by then too.
void Checker::CheckModulesAndFiles() {
    moduleLines_ = ListedLines("Auswahl");
    bool anyOffered = false, anyPreselected = false;
    for (int line : moduleLines_) {
        const std::string value = doc_.ReadString("Auswahl", ItemAt(line), "");
        // A value with a platform code is no module to choose, so it counts neither as offered nor
        // as preselected; BuildPlans skips it in the same way.
        if (ModuleListPlatform(value) != 0) continue;
        anyOffered = true;
        anyPreselected |= ModulePreselected(value);
    }
    const int auswahl = doc_.FindSection("Auswahl");
    // The plan has groups by module only if the page is shown and something on it is preselected.
    // Each of the two conditions has its own error, and at most one is given.
    if (anyOffered && !report_.modulePage)
        Error(auswahl, msg::NoModulePage);
    else if (anyOffered && !anyPreselected)
        Error(auswahl, msg::NoPreselectedModule);

    std::vector<int> entries = ListedLines("Dateien");
    const int dateien = doc_.FindSection("Dateien");
    if (entries.empty()) {
        // The diskettes in turn, an item listed on an earlier one taken only once.
        std::vector<int> listed;
        for (int k : rules::DisketteNumbers(doc_)) {
            const std::vector<int> lines = ListedLines("Diskette" + std::to_string(k));
            listed.insert(listed.end(), lines.begin(), lines.end());
        }
        // First gives the earliest index of a name: for items a, b, a it answers 0, 1, 0, so the
        // third is dropped and the order of the rest is kept.
        const NameIndex items(listed.size(), [&](size_t j) { return ItemAt(listed[j]); });
        for (size_t j = 0; j < listed.size(); ++j)
            if (items.First(ItemAt(listed[j])) == static_cast<long>(j))
                entries.push_back(listed[j]);
    }
    if (entries.empty()) {
        // Points to the [Dateien] header if there is one; -1 stands for no line.
        Error(dateien >= 0 ? dateien : -1, msg::NoFiles);
        return;
    }
    // Covers every line of [Auswahl], those with a platform code included, so a file of such a
    // module is not reported as belonging to an unlisted one.
    const NameIndex modules(moduleLines_.size(),
                            [this](size_t k) { return ItemAt(moduleLines_[k]); });
    fileLines_.reserve(entries.size());
    for (int line : entries)
        if (!ItemAt(line).empty()) CheckFileEntry(line, modules);  // else a line without "="
}

}  // namespace check::detail
