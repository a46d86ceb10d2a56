// The shell's folder browser, opened on a folder and rooted at a shell folder.
#pragma once

#include <string>

namespace ui::win32 {

// The chosen folder's file-system path as the shell gives it; "" when the root folder is not
// available, the browser is cancelled or the choice has no file-system path.
std::string BrowseForFolder(int rootCsidl, const std::string& title, const std::string& initial);

}  // namespace ui::win32
