// Folders held by handle below the guarded folders, so that the elevated programs never write or
// remove through a link that a normal user put (or puts, meanwhile) into a folder they can write.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"

namespace platform::win32 {

// The path of an open handle as the system resolves it, without the "\\?\" prefix and without a
// trailing backslash; empty when the system cannot tell.
WideText FinalPathOf(HANDLE handle);

class HeldFolders {
public:
    // A guarded folder: everything strictly below it is checked.
    void Guard(const std::string& folder);
    // Closes every handle; the guards go too.
    void Release();
    // Whether path lies strictly below a guarded folder.
    bool Guarded(const std::string& path) const { return TopOf(path) >= 0; }
    // Holds every folder on the way to path strictly below the deepest guarded folder above it
    // (path itself too when self: a folder), each opened without following a link and checked
    // on its handle: 0, ERR_STOPPED_ON_SYMLINK (the folder in Link()), or the system's code for
    // one that cannot be opened. A path below no guarded folder holds nothing: 0.
    uint32_t HoldWay(const std::string& path, bool self);
    // Whether an open handle of path (below a guarded folder, its way held) is where the path
    // says: not reached through a link, and not itself a link unless linkAllowed.
    bool IsWhereItSays(HANDLE handle, const std::string& path, bool linkAllowed) const;
    // The held handle of a folder, or nullptr; canDelete tells whether it was opened for deleting.
    HANDLE Held(const std::string& folder, bool* canDelete = nullptr) const;
    // Closes a held folder's handle (a folder marked for deletion goes then).
    void Forget(const std::string& folder);
    // The folder where the last HoldWay found a link.
    const std::string& Link() const { return link_; }

private:
    struct Top {
        std::string upper;  // with backslash
        WideText final;     // where the system resolves it, once asked; empty before
    };
    struct Folder {
        std::string upper;  // without backslash
        UniqueFile handle;
        bool canDelete = false;
    };
    // The deepest guarded folder that path lies strictly below; resolvedOnly: among those held.
    int TopOf(const std::string& path, bool resolvedOnly = false) const;
    int FolderIndex(const std::string& upper) const;
    // The path below the top at index, as the system must resolve it.
    WideText Expected(int top, const std::string& path) const;
    // Resolves where the guarded folder at index lies, once.
    uint32_t HoldTop(int top);

    std::vector<Top> tops_;
    std::vector<Folder> folders_;
    std::string link_;
};

}  // namespace platform::win32
