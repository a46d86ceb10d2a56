// The uninstall log's one owner: the record that vouches for it, the reader that tells what of
// a log can be trusted, and the writer that keeps a log on disk as the installation goes.
//
// The log lies in the target folder, which a normal user may be able to write. The elevated
// installer therefore vouches for what it wrote in a record below HKEY_LOCAL_MACHINE, which a
// normal user cannot change: one value per log, named by the log's path, holding
// "size:SHA-256" of each version of the file it accepts (";" between them). A version's size
// may be shorter than the file: what the copy step appended after it is not vouched for. An
// installation for the current user keeps its record below HKEY_CURRENT_USER instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/IniList.h"

namespace platform {
class IFileStream;
}

namespace uninstalllog {

inline constexpr const char* RecordKey = "Software\\quib\\QUIBUninstall\\Protokolle";

// The log's sections and keys, as the writer writes them and the readers read them.
namespace names {
inline constexpr const char* Product = "Programm";  // Name: the product
inline constexpr const char* ProductName = "Name";
inline constexpr const char* Folder = "Ordner";  // the target folder, "0" when the run made it
inline constexpr const char* Above = "ObereOrdner";  // folders made above it, parents first
inline constexpr const char* Files = "Dateien";
inline constexpr const char* Group = "ProgGruppe";
inline constexpr const char* Shortcuts = "ShortCuts";
inline constexpr const char* Registry = "Registry";  // the file type and the removal entry
inline constexpr const char* SoftwareKey = "SoftwareKey";
inline constexpr const char* Extension = "Dateierweiterung";
inline constexpr const char* OldType = "Dateityp";
inline constexpr const char* OldDescription = "Beschreibung";
inline constexpr const char* OldCommand = "Programm";
inline constexpr const char* NewExtension = "IstNeueErweiterung";
inline constexpr const char* NewType = "IstNeuerTyp";
inline constexpr const char* TypeName = "NeuerTypName";
}  // namespace names

// The removal entry that the log's SoftwareKey names: below this key of HKLM, with these values.
namespace removal {
inline constexpr const char* ParentKey = "software\\microsoft\\windows\\currentversion\\uninstall\\";
inline constexpr const char* UninstallString = "UninstallString";
}  // namespace removal

enum class Trust {
    None,      // no record names the log: it counts only for what lies in its own folder
    Vouched,   // the record vouches for the whole file
    Partly,    // for its beginning; the rest came as files were copied by a run that was killed
    Mismatch,  // a record names the log but vouches for no version of it: changed since
};

struct ReadLog {
    TIniList whole;     // every line of the file
    TIniList vouched;   // the part the record vouches for (empty unless Vouched or Partly)
    Trust trust = Trust::None;
    // True when the entry reads the same in the vouched part as in the whole file.
    bool IsVouched(const std::string& section, const std::string& key);
};

// Reads the log and its record from the current machine. Throws PlatformError when the file
// cannot be read.
ReadLog Read(const std::string& path);

// Saves text as the log at path, through a new file beside it, and vouches for it. Throws
// PlatformError when the file cannot be written; the record is best effort.
// The file holds text behind the vouched bytes, unvouched as a journal's lines are.
void SaveVouched(const std::string& path, const std::string& text, const std::string& behind = "");

// Whether the file is an uninstall log: one the record names, or one that reads as a log.
bool IsUninstallLog(const std::string& path);

// The log of an installation for one user: no record below HKEY_LOCAL_MACHINE names it, the
// user's own record does (and vouches for it within that user's rights alone).
bool RecordedForCurrentUser(const std::string& path);

// Takes a log's record away, and the record's keys once they are empty.
void DropRecord(const std::string& path);

// Writes one run's log into the wizard's document and onto the disk as the run goes.
// Failures to write the file throw PlatformError; the record is best effort (a log without it
// can still be removed, as far as its own folder goes).
class Writer {
public:
    explicit Writer(TIniList& log);
    ~Writer();

    // A new log at path for this run: every section erased, [Programm] and [Ordner] written.
    // An earlier log of the product (the same name) at path, or at earlierPath when that names
    // the same target folder, hands on what the earlier installation made (see Entry); its "0"
    // entries are written again, so that an update still removes all of the product. Nothing is
    // saved yet.
    void Begin(const std::string& path, const std::string& product, const std::string& target,
               bool targetExisted, const std::string& earlierPath);
    bool Begun() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    // The half-written new files that an earlier run killed while copying left behind, as its
    // log names them.
    std::vector<std::string> EarlierTempFiles();

    // One entry of this run: "1" when it existed before, "0" when the run made it; but what
    // this log or the earlier one marks "0" was the product's before and stays "0".
    void Entry(const std::string& section, const std::string& key, bool existed);
    // The entries of each step: an installed file, the program group, a shortcut file.
    void File(const std::string& path, bool existed) { Entry(names::Files, path, existed); }
    void ProgramGroup(const std::string& folder, bool existed) {
        Entry(names::Group, folder, existed);
    }
    void Shortcut(const std::string& linkFile, bool existed) {
        Entry(names::Shortcuts, linkFile, existed);
    }
    // The removal entry's key name below the system's list of installed programs.
    void RemovalEntry(const std::string& softwareKey);
    // The association the file type replaced. Where the earlier log registered the same
    // extension, its values (the state before the product) stay.
    void FileType(const std::string& extension, const std::string& oldType,
                  const std::string& oldDescription, const std::string& oldCommand,
                  bool newExtension, bool oldTypeOpened, const std::string& typeName);
    // Folders the run made above the target folder, parents first.
    void AboveTarget(const std::vector<std::string>& folders);

    // Saves the log with [Dateien] last, then appends each file as it comes (NewFileComing), so
    // that a killed copy leaves a log that names every file it made. Any save ends it.
    void StartJournal();
    // Before a file is installed: the journal names it, as it exists now, and the new file
    // written beside it, so that a run killed meanwhile leaves nothing its log does not name.
    void NewFileComing(const std::string& target);
    // The same when the caller knows whether the target is there.
    void NewFileComing(const std::string& target, bool existed);
    // Saves the log; final: [ObereOrdner] goes into the document, after every other section.
    void Save(bool final);

private:
    std::string Text(bool filesLast);
    void StartJournal(bool utf8);
    void Append(const std::string& line);
    bool Trusted(const std::string& section, const std::string& key);

    TIniList& log_;
    std::string path_, target_;
    std::unique_ptr<ReadLog> earlier_;
    std::vector<std::string> above_;
    std::unique_ptr<platform::IFileStream> journal_;
    // The journal's file is UTF-8 with a mark (FileText), and what it appended so far, to be
    // written again when a line outside code page 1252 turns a code page file into UTF-8.
    bool utf8_ = false;
    std::string journaled_;
};

}  // namespace uninstalllog
