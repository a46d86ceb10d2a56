// The uninstall log's writer: the run's entries, what an earlier installation hands on, and the
// log kept on disk as the run goes.
#include <algorithm>

#include "funcs/PathRules.h"
#include "funcs/SetFunc.h"
#include "funcs/UninstallLog.h"
#include "funcs/Unpack.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "text/AnsiText.h"

namespace uninstalllog {

namespace {


bool SameNoCase(const std::string& a, const std::string& b) {
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

bool IsTempName(const std::string& path) {
    const std::string end = InstallTempName("");
    return path.size() > end.size() && SameNoCase(path.substr(path.size() - end.size()), end);
}

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
    return SameNoCase(AddBackslash(path), folder) || pathrules::IsBelow(path, folder);
}

}  // namespace

Writer::Writer(TIniList& log) : log_(log) {}
Writer::~Writer() = default;

void Writer::Begin(const std::string& path, const std::string& product, const std::string& target,
                   bool targetExisted, const std::string& earlierPath) {
    path_ = path;
    target_ = target;
    earlier_.reset();
    above_.clear();
    journal_.reset();
    platform::IFiles& files = platform::Current().Files();
    for (const std::string& candidate : {path, earlierPath}) {
        if (earlier_ || candidate.empty() || !files.FileExists(candidate)) continue;
        try {
            auto read = std::make_unique<ReadLog>(Read(candidate));
            std::vector<std::string> folders;
            read->whole.ReadSection(names::Folder, &folders);
            // Only a log of this product in this very folder: another folder's installation is
            // another's, and so is another product's.
            if (!folders.empty() && SameNoCase(AddBackslash(folders.front()), target) &&
                SameNoCase(read->whole.ReadString(names::Product, names::ProductName, ""), product))
                earlier_ = std::move(read);
        } catch (const platform::PlatformError&) {
            platform::NoteCaughtError("Protokoll der früheren Installation");
        }
    }

    std::vector<std::string> sections;
    log_.ReadSections(&sections);
    for (const std::string& section : sections) log_.EraseSection(section);
    log_.WriteString(names::Product, names::ProductName, product);
    const bool madeBefore =
        earlier_ && earlier_->whole.ReadString(names::Folder, target, "") == "0";
    log_.WriteBool(names::Folder, target, targetExisted && !madeBefore);
    if (!earlier_) return;

    for (const char* section : {names::Files, names::Group, names::Shortcuts}) {
        std::vector<std::string> keys;
        earlier_->whole.ReadSection(section, &keys);
        for (const std::string& key : keys)
            if (earlier_->whole.ReadString(section, key, "") == "0" && Trusted(section, key) &&
                !IsTempName(key))
                log_.WriteBool(section, key, false);
    }
    std::vector<std::string> registry;
    earlier_->whole.ReadSection(names::Registry, &registry);
    for (const std::string& key : registry)
        if (earlier_->IsVouched(names::Registry, key))
            log_.WriteString(names::Registry, key,
                             earlier_->whole.ReadString(names::Registry, key, ""));
    std::vector<std::string> above;
    earlier_->whole.ReadSection(names::Above, &above);
    for (const std::string& key : above)
        if (earlier_->whole.ReadString(names::Above, key, "") == "0" &&
            earlier_->IsVouched(names::Above, key) && pathrules::IsBelow(target, AddBackslash(key)))
            above_.push_back(AddBackslash(key));
}

bool Writer::Trusted(const std::string& section, const std::string& key) {
    return earlier_->IsVouched(section, key) || IsAtOrBelow(key, target_);
}

std::vector<std::string> Writer::EarlierTempFiles() {
    std::vector<std::string> result;
    if (!earlier_) return result;
    std::vector<std::string> keys;
    earlier_->whole.ReadSection(names::Files, &keys);
    for (const std::string& key : keys)
        if (IsTempName(key) && Trusted(names::Files, key)) result.push_back(key);
    return result;
}

void Writer::NewFileComing(const std::string& target) {
    if (journal_) NewFileComing(target, platform::Current().Files().FileExists(target));
}

void Writer::NewFileComing(const std::string& target, bool existed) {
    if (!journal_) return;
    // Both before the new file is begun: a kill after it was moved into place (or while it is
    // written at its place), before its entry would follow, must still find the file named.
    std::string lines = InstallTempName(target) + "=0\r\n";
    if (log_.ReadString(names::Files, target, "").empty())
        lines += target + (existed ? "=1\r\n" : "=0\r\n");
    Append(lines);
}

void Writer::RemovalEntry(const std::string& softwareKey) {
    log_.WriteString(names::Registry, names::SoftwareKey, softwareKey);
}

void Writer::Append(const std::string& line) {
    try {
        std::string ansi;
        if (!utf8_ && !ExactAnsi(line, ansi)) {
            // The file so far is code page text, which this line does not fit: all of it again
            // as UTF-8, the journal's lines unvouched behind the vouched part as before.
            journal_.reset();
            StartJournal(true);
        }
        journaled_ += line;
        if (utf8_) journal_->Write(line.data(), line.size());
        else journal_->Write(ansi.data(), ansi.size());
    } catch (const platform::PlatformError&) {
        // The document still holds every entry; the save at the end of the step tries again.
        platform::NoteCaughtError("Deinstallationsprotokoll");
        journal_.reset();
    }
}

void Writer::Entry(const std::string& section, const std::string& key, bool existed) {
    const bool flag = existed && log_.ReadString(section, key, "") != "0";
    log_.WriteBool(section, key, flag);
}

void Writer::FileType(const std::string& extension, const std::string& oldType,
                      const std::string& oldDescription, const std::string& oldCommand,
                      bool newExtension, bool oldTypeOpened, const std::string& typeName) {
    // The earlier log's values were taken over when the log began.
    if (!SameNoCase(log_.ReadString(names::Registry, names::Extension, ""), extension)) {
        log_.WriteString(names::Registry, names::Extension, extension);
        log_.WriteString(names::Registry, names::OldType, oldType);
        log_.WriteString(names::Registry, names::OldDescription, oldDescription);
        log_.WriteString(names::Registry, names::OldCommand, oldCommand);
        log_.WriteBool(names::Registry, names::NewExtension, newExtension);
        log_.WriteBool(names::Registry, names::NewType, oldTypeOpened);
    }
    log_.WriteString(names::Registry, names::TypeName, typeName);
}

void Writer::AboveTarget(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders)
        if (std::none_of(above_.begin(), above_.end(),
                         [&](const std::string& known) { return SameNoCase(known, folder); }))
            above_.push_back(folder);
    // Parents first, as the folders were made: shorter first, equal ones as they came. A path
    // has few levels, so an insertion sort does.
    for (size_t i = 1; i < above_.size(); ++i)
        for (size_t j = i; j > 0 && above_[j].size() < above_[j - 1].size(); --j)
            std::swap(above_[j], above_[j - 1]);
}

std::string Writer::Text(bool filesLast) {
    std::string above;
    for (const std::string& folder : above_) above += folder + "=0\r\n";
    if (!above.empty()) above = std::string("\r\n[") + names::Above + "]\r\n" + above;
    if (!filesLast) return log_.GetText() + above;

    // The [Dateien] block (its empty line, header and entries) moves behind everything else.
    const std::vector<std::string>& lines = log_.GetLines();
    const int header = log_.FindSection(names::Files);
    std::string rest, files;
    size_t blockStart = lines.size(), blockEnd = lines.size();
    if (header >= 0) {
        blockStart = header > 0 && lines[header - 1].empty() ? header - 1 : header;
        blockEnd = header + 1;
        while (blockEnd < lines.size() && !lines[blockEnd].empty() && lines[blockEnd][0] != '[')
            ++blockEnd;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        (i >= blockStart && i < blockEnd ? files : rest) += lines[i] + "\r\n";
    if (header < 0) files = std::string("\r\n[") + names::Files + "]\r\n";
    return rest + above + files;
}

void Writer::StartJournal() {
    journaled_.clear();
    StartJournal(false);
}

void Writer::StartJournal(bool utf8) {
    const std::string text = Text(true);
    const std::string bytes = utf8 ? Utf8Mark + text : FileText(text);
    utf8_ = bytes.compare(0, 3, Utf8Mark) == 0;
    SaveVouched(path_, bytes, journaled_);
    journal_ = platform::Current().Files().Open(path_, platform::OpenMode::Append);
}

void Writer::Save(bool final) {
    journal_.reset();
    if (final) {
        for (const std::string& folder : above_) log_.WriteBool(names::Above, folder, false);
        above_.clear();
    }
    SaveVouched(path_, FileText(Text(false)));
}

}  // namespace uninstalllog
