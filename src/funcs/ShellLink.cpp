// TShellLink over the machine's shell link object.
#include "funcs/ShellLink.h"

TShellLink::TShellLink() : link_(platform::Current().Shell().CreateShellLink()) {}

TShellLink::~TShellLink() = default;

// Without a link object (the shell could not create one) the setters do nothing.
void TShellLink::SetPath(const std::string& path) {
    if (link_) link_->SetPath(path);
}

void TShellLink::SetArguments(const std::string& args) {
    if (link_) link_->SetArguments(args);
}

void TShellLink::SetDescription(const std::string& text) {
    if (link_) link_->SetDescription(text);
}

void TShellLink::SetWorkingDirectory(const std::string& dir) {
    if (link_) link_->SetWorkingDirectory(dir);
}

bool TShellLink::SaveLink() { return link_ && link_->Save(LinkFileName); }

bool TShellLink::SaveToFile(const std::string& fileName) {
    LinkFileName = fileName;
    return SaveLink();
}

bool TShellLink::SaveToBytes(std::string& bytes) { return link_ && link_->SaveTo(bytes); }
