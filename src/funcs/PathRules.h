// The rules of paths that the wizard, the uninstaller and setup-check share: what a full, clean
// path is, which folders of the machine no installation may own, and links on the way to a file.
#pragma once

#include <string>
#include <vector>

namespace pathrules {

// The machine's folders that no installation may own, and the shell folders (user and all
// users) where its shortcuts and program group may lie. Each ends in a backslash; empty ones
// are ignored.
struct Folders {
    std::vector<std::string> system;  // Windows, system, program files, common files
    std::vector<std::string> shell;
    // Windows and system folder: the wizard installs shared files there, which stay.
    std::vector<std::string> shared;
};

// The folders of the machine installed with platform::Current().
Folders MachineFolders();

// A full path "X:\..." with no empty, ".", ".." or dot- or blank-ended part, no "/" and no
// characters Windows refuses in names: what the uninstaller accepts in a log.
bool IsCleanPath(const std::string& path);
// A clean path whose parts are no device names either: what the wizard makes, and every name of
// a bundle. (A log of an earlier installation may name a file that Windows 11, which no longer
// takes "aux.dll" for a device, made by such a name: the uninstaller still removes it.)
bool IsMakeablePath(const std::string& path);
// A name (one part of a path) that Windows takes for a device in every folder: CON, PRN, AUX,
// NUL, COM0 to COM9 and LPT0 to LPT9 (also with a superscript 1, 2 or 3), CONIN$, CONOUT$; with
// any extension and blanks before it ("nul.txt", "NUL .txt").
bool IsDeviceName(const std::string& name);
// True when path lies strictly below folder (folder ends in a backslash), ignoring case.
bool IsBelow(const std::string& path, const std::string& folder);
// The folder that holds a folder (both with backslash): "C:\A\B\" gives "C:\A\".
std::string FolderAbove(const std::string& folder);
// A drive root, a folder of the machine, or a folder above one (folder with backslash).
bool IsProtectedFolder(const std::string& folder, const Folders& folders);

enum class TargetFault {
    None,
    NotCleanPath,  // relative, a drive only, "." or ".." parts, characters Windows refuses
    Protected,     // a drive root, a folder of the machine or one above it
    Link,          // the folder is a link to another place
};

// Whether an installation may go into the folder (with backslash): the folders whose log the
// uninstaller accepts, but for device names, which the wizard makes no folder by. Looks at the
// current machine only for the link.
TargetFault CheckTargetFolder(const std::string& folder, const Folders& folders);

// Folders already looked at, in upper case: a sorted list, as there are few (a set would cost
// the programs its tree code).
class FolderSet {
public:
    bool Has(const std::string& upper) const;
    void Add(const std::string& upper);

private:
    std::vector<std::string> sorted_;
};

// The first link among the folders strictly below `above` on the way to path, path itself
// included when it is a folder (ends in a backslash); empty when there is none. A file that is
// itself a link is no danger: it is replaced or removed as the link. Only what exists is looked
// at, on the current machine. Folders found to be no link go into `clean` (upper case), when
// given, and are not looked at again.
std::string FirstLinkBelow(const std::string& above, const std::string& path,
                           FolderSet* clean = nullptr);

}  // namespace pathrules
