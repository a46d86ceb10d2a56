// TShellLink: writes one Windows shortcut file through the shell's link object.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

class TShellLink {
public:
    TShellLink();
    ~TShellLink();
    TShellLink(const TShellLink&) = delete;
    TShellLink& operator=(const TShellLink&) = delete;

    void SetPath(const std::string& path);
    void SetArguments(const std::string& args);
    void SetDescription(const std::string& text);
    void SetWorkingDirectory(const std::string& dir);
    bool SaveLink();
    bool SaveToFile(const std::string& fileName);
    // The shortcut file's bytes, for a caller that writes the file itself; false without them.
    bool SaveToBytes(std::string& bytes);

    std::string LinkFileName;

private:
    std::unique_ptr<platform::IShellLinkObject> link_;
};
