// The module page: filling the two lists from [Auswahl] and moving modules between them.
#include <vector>

#include "funcs/SetFunc.h"
#include "text/AnsiText.h"
#include "wizard/SetMainForm.h"

namespace {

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
        if (ModuleListPlatform(value) != 0) continue;
        // The modules of /MODULES= replace the preselection.
        bool chosen = ModulePreselected(value);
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
