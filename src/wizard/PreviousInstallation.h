// Helpers of the existing-installation check that tests reach directly.
#pragma once

#include <string>

namespace wizard {

// The uninstall log's path in a removal entry's UninstallString: the last double-quoted part
// ("uninstaller" "log" gives the log), or the whole value when it holds no quoted part.
std::string UninstallLogFromCommand(const std::string& command);

// The uninstall log that the product's removal entry names; empty when there is none.
std::string RegisteredUninstallLog(const std::string& softwareKey);

// The machine lock that lets one installation of a product into a folder run at a time.
std::string InstallLockName(const std::string& product, const std::string& target);

// A name with the number of the product's installation it belongs to: the name itself for the
// first, "name (n)" for each further one in another folder (its removal entry's key, its program
// group, its shortcuts outside them).
std::string WithNumber(const std::string& name, int number);

// The number of the installation whose log is logPath among the product's removal entries (its
// key and the numbered ones, up to MaxInstallations): the entry that names that log, else the
// first one free (missing, or naming a log that is gone).
inline constexpr int MaxInstallations = 32;
int InstallationNumber(const std::string& softwareKey, const std::string& logPath);

// Another product installed in the folder (with backslash): the product an uninstall log there
// names (the one at logPath, or one the record names), when it is not this product; else empty.
std::string OtherProductIn(const std::string& folder, const std::string& logPath,
                           const std::string& product);

}  // namespace wizard
