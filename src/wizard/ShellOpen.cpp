// ShellOpenFile: one file handed to the shell, with the error box when it cannot be opened.
#include "wizard/ShellOpen.h"

#include "platform/Platform.h"
#include "ui/Application.h"
#include "wizard/Texts.h"

void ShellOpenFile(const std::string& path) {
    // Results of 32 and below are the shell's error codes.
    if (platform::Current().Shell().OpenDocument(path, "", "") > 32) return;
    ui::MessageDlg(wizard::texts::OpenFailedStart + path + wizard::texts::OpenFailedEnd,
                   ui::MsgKind::Error, ui::mbOK);
}
