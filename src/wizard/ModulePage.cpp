// The module page: filling the two lists from [Auswahl] and moving modules between them.
#include <vector>

#include "text/AnsiText.h"
#include "text/TextLines.h"
#include "wizard/SetMainForm.h"

namespace {

// The platform part as the lists read it: a decimal integer, 0 for anything else.
int PlatformPart(const std::string& part) {
    int value = 0;
    return text::ParseInt32(part, value) ? value : 0;
}

// One bulk add and one pass of deletes: moving thousands of modules stays linear.
void MoveSelected(ui::ListBox& from, ui::ListBox& to) {
    if (from.SelCount() == 0) return;
    to.AddMany(from.SelectedItems());
    from.DeleteSelected();
}

void SelectAll(ui::ListBox& list) {
    for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, true);
}

}  // namespace

bool TSetMainForm::FillModuleLists() {
    ListeNotInstall.Clear();
    ListeInstall.Clear();
    std::vector<std::string> modules, install, notInstall;
    Script->ReadSection("Auswahl", &modules);
    for (const std::string& module : modules) {
        const std::string value = Script->ReadString("Auswahl", module, "");
        const size_t semicolon = value.find(';');
        const std::string flag = value.substr(0, semicolon);
        const int platformCode =
            semicolon == std::string::npos ? 0 : PlatformPart(value.substr(semicolon + 1));
        if (platformCode != 0) continue;
        // The modules of /MODULES= replace the preselection.
        bool chosen = flag == "1";
        if (Options.hasModules) {
            chosen = false;
            for (const std::string& wanted : Options.modules)
                chosen = chosen || AnsiUpperCase(wanted) == AnsiUpperCase(module);
        }
        (chosen ? install : notInstall).push_back(module);
    }
    ListeInstall.AddMany(install);
    ListeNotInstall.AddMany(notInstall);
    return !modules.empty() && ListeInstall.Count() > 0;
}

void TSetMainForm::SBRechtsClick() { MoveSelected(ListeNotInstall, ListeInstall); }

void TSetMainForm::SBLinksClick() { MoveSelected(ListeInstall, ListeNotInstall); }

void TSetMainForm::SBAlleLinksClick() { SelectAll(ListeNotInstall); }

void TSetMainForm::SBAllesRechtsClick() { SelectAll(ListeInstall); }
