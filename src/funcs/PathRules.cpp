// Path rules shared by the wizard, the uninstaller and setup-check.
#include "funcs/PathRules.h"

#include <algorithm>

#include "platform/Platform.h"
#include "text/AnsiText.h"

namespace pathrules {

namespace {

// Judges Windows paths as text, ignoring case, and asks the machine only whether folders exist or
// are links. CheckTargetFolder applies the rules in order, from the path's form through the
// protected folders to the link test, and reports the first that fails. FirstLinkBelow walks a
// path folder by folder, and a FolderSet passed to it carries results from one call to the next.
bool SameNoCase(const std::string& a, const std::string& b) {
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

std::string WithBackslash(const std::string& path) {
    return !path.empty() && path.back() != '\\' ? path + "\\" : path;
}

}  // namespace

bool IsCleanPath(const std::string& path) {
    // The size test must come first, as it guards the two indexes; "C:\" itself passes, having no
    // parts.
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
    const char drive = path[0];
    if ((drive < 'A' || drive > 'Z') && (drive < 'a' || drive > 'z')) return false;
    size_t start = 3;
    while (start < path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        // Windows drops trailing dots and blanks of a name, so "..." or ".. " would act as "..".
        if (part.empty() || part.back() == '.' || part.back() == ' ') return false;
        for (unsigned char c : part)
            if (c < 32 || std::string("/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
                return false;
        // Stepping over the backslash lets a single trailing one pass: "C:\A\" ends with start at
        // 5, its size, while "C:\A\\" yields an empty part.
        start = end + 1;
    }
    return true;
}

bool IsMakeablePath(const std::string& path) {
    if (!IsCleanPath(path)) return false;
    for (size_t start = 3; start < path.size();) {
        const size_t end = std::min(path.find('\\', start), path.size());
        if (IsDeviceName(path.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

bool IsDeviceName(const std::string& name) {
    // Cut at the first dot, so "nul.tar.gz" is tested as "NUL".
    std::string base = AnsiUpperCase(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
        base == "CONOUT$")
        return true;
    // A base shorter than three characters compares unequal and leaves here, so substr(3) cannot
    // throw.
    if (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0) return false;
    // Windows counts the superscript digits one, two and three among the port numbers.
    const std::string number = base.substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "¹" ||
           number == "²" || number == "³";
}

bool IsBelow(const std::string& path, const std::string& folder) {
    // The closing backslash keeps "C:\AB" from counting as below "C:\A".
    return !folder.empty() && folder.back() == '\\' && path.size() > folder.size() &&
           SameNoCase(path.substr(0, folder.size()), folder);
}

std::string FolderAbove(const std::string& folder) {
    std::string above = folder;
    // Otherwise rfind would hit this backslash and return the folder itself; a drive root gives an
    // empty text.
    if (!above.empty() && above.back() == '\\') above.pop_back();
    return above.substr(0, above.rfind('\\') + 1);
}

bool IsProtectedFolder(const std::string& folder, const Folders& folders) {
    if (folder.size() <= 3) return true;
    // Protects the folder itself and those above it, not those inside: with "C:\Windows\" listed,
    // "C:\Windows\App\" is not covered.
    auto covers = [&](const std::string& f) {
        return !f.empty() &&
               (SameNoCase(WithBackslash(f), folder) || IsBelow(WithBackslash(f), folder));
    };
    return std::any_of(folders.system.begin(), folders.system.end(), covers) ||
           std::any_of(folders.shell.begin(), folders.shell.end(), covers);
}

TargetFault CheckTargetFolder(const std::string& folder, const Folders& folders) {
    if (!IsMakeablePath(folder)) return TargetFault::NotCleanPath;
    if (IsProtectedFolder(folder, folders)) return TargetFault::Protected;
    if (platform::Current().Files().IsLink(folder)) return TargetFault::Link;
    return TargetFault::None;
}

bool FolderSet::Has(const std::string& upper) const {
    return std::binary_search(sorted_.begin(), sorted_.end(), upper);
}

void FolderSet::Add(const std::string& upper) {
    // Inserting at the lower bound keeps the order that binary_search in Has depends on.
    const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), upper);
    if (at == sorted_.end() || *at != upper) sorted_.insert(at, upper);
}

std::string FirstLinkBelow(const std::string& above, const std::string& path, FolderSet* clean) {
    if (!IsBelow(path, above)) return std::string();
    platform::IFiles& files = platform::Current().Files();
    // The search starts behind `above`, which is not tested itself: from "C:\A\", the path
    // "C:\A\B\c.txt" has only "C:\A\B\" looked at.
    for (size_t cut = path.find('\\', above.size()); cut != std::string::npos;
         cut = path.find('\\', cut + 1)) {
        const std::string folder = path.substr(0, cut + 1);
        if (clean && clean->Has(AnsiUpperCase(folder))) continue;
        // Nothing can be written through what is not there, nor anything below it.
        if (!files.DirectoryExists(folder)) return std::string();
        if (files.IsLink(folder)) return folder;
        // Missing folders are never noted, since one created later could be a link.
        if (clean) clean->Add(AnsiUpperCase(folder));
    }
    return std::string();
}

}  // namespace pathrules
