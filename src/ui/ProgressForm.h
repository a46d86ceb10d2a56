// A small window that says what a long piece of work is doing while it runs, for the programs'
// runs without questions (the uninstaller's removal, the wizard's /SILENT /PROGRESS).
#pragma once

#include <string>

#include "ui/Controls.h"

namespace ui {

class ProgressForm : public Form {
public:
    ProgressForm(const std::string& caption, const std::string& headline);
    // The path or step being worked on now; the window repaints at once.
    void ShowDetail(const std::string& text);
    // Runs work with the window shown; the window cannot be closed meanwhile. What the work
    // throws is shown in the error box, and the window closes all the same. Without a window
    // (it never came up) the work runs all the same, and what it throws passes to the caller.
    void Run(text::FunctionRef<void()> work);

    Label LblKopf{this, "LblKopf"};
    Label LblPfad{this, "LblPfad"};
};

}  // namespace ui
