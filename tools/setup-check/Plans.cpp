// setup-check: the plan: which files each family of Windows gets, by module, and how the
// reports list it.
#include <ostream>

#include "CheckerImpl.h"
#include "funcs/SetFunc.h"

namespace check::detail {

// Each family's files by group: those of no module first, then one group per module offered
// (when the page is shown and preselects one). A file of a module that is not offered is
// installed only on the family its platform code names.
void Checker::BuildPlans() {
    std::vector<int> offered;
    std::vector<bool> preselected;
    bool anyPreselected = false;
    for (int line : moduleLines_) {
        const std::string value = doc_.ReadString("Auswahl", ItemAt(line), "");
        if (ModuleListPlatform(value) != 0) continue;
        offered.push_back(line);
        preselected.push_back(ModulePreselected(value));
        anyPreselected |= ModulePreselected(value);
    }
    const bool choice = report_.modulePage && anyPreselected;
    const NameIndex modules(choice ? offered.size() : 0,
                            [&](size_t k) { return ItemAt(offered[k]); });
    std::vector<FileGroup> groups(1);
    std::vector<size_t> groupOf(offered.size(), 0);
    for (size_t k = 0; choice && k < offered.size(); ++k) {
        // A line without a name lists no module a file could belong to.
        const std::string name = ItemAt(offered[k]);
        if (name.empty() || modules.First(name) != static_cast<long>(k)) continue;
        groupOf[k] = groups.size();
        groups.push_back({offered[k], preselected[k], {}});
    }
    plans_ = {{"NT", groups}, {"9x", groups}};
    for (size_t i = 0; i < fileLines_.size(); ++i) {
        const std::string module = EntryModule(ItemAt(fileLines_[i]));
        const long k = module.empty() ? -1 : modules.First(module);
        if (module.empty() || k >= 0) {
            for (FamilyPlan& plan : plans_)
                plan.groups[k >= 0 ? groupOf[static_cast<size_t>(k)] : 0].files.push_back(
                    static_cast<uint32_t>(i));
            continue;
        }
        const int code = ModuleFilePlatform(doc_.ReadString("Auswahl", module, ""));
        if (code == 2 || code == 1)
            plans_[code == 2 ? 0 : 1].groups[0].files.push_back(static_cast<uint32_t>(i));
    }
}

// The files by family and group, as the text report lists them.
void Checker::WritePlanText(std::ostream& out) {
    const bool en = english_;
    auto T = [en](const char* de, const char* english) { return en ? english : de; };
    auto U = [](const std::string& ansi) { return AsUtf8{ansi}; };
    for (const FamilyPlan& plan : plans_) {
        out << (plan.family == std::string("NT")
                    ? T("  Dateien unter Windows NT/2000/XP und neuer:\n",
                        "  Files on Windows NT/2000/XP and later:\n")
                    : T("  Dateien unter Windows 95/98/Me:\n", "  Files on Windows 95/98/Me:\n"));
        for (const FileGroup& group : plan.groups) {
            if (group.moduleLine < 0 && group.files.empty()) continue;
            if (group.moduleLine < 0)
                out << T("    immer:\n", "    always:\n");
            else
                out << T("    Modul ", "    module ") << U(ItemAt(group.moduleLine))
                    << (group.preselected ? T(" (vorgewählt)", " (preselected)")
                                          : T(" (angeboten)", " (offered)"))
                    << ":\n";
            if (group.files.empty()) out << T("      (keine Dateien)\n", "      (no files)\n");
            for (uint32_t index : group.files) {
                const PlannedFile f = Plan(fileLines_[index]);
                out << "      " << U(f.source) << (f.packed ? T(" (entpackt)", " (unpacked)") : "")
                    << " -> " << U(f.targetDir) << U(f.name) << "\n";
            }
        }
    }
}

// The "families" list of the JSON report.
void Checker::WritePlanJson(std::ostream& out) {
    for (size_t p = 0; p < plans_.size(); ++p) {
        const FamilyPlan& plan = plans_[p];
        out << (p ? "," : "") << "\n    {\"family\": \"" << plan.family << "\", \"groups\": [";
        bool firstGroup = true;
        for (const FileGroup& g : plan.groups) {
            if (g.moduleLine < 0 && g.files.empty()) continue;
            out << (firstGroup ? "" : ",") << "\n      {\"module\": ";
            WriteJ(out, g.moduleLine < 0 ? std::string() : ItemAt(g.moduleLine));
            out << ", \"offered\": " << (g.moduleLine >= 0 ? "true" : "false")
                << ", \"preselected\": " << (g.preselected ? "true" : "false") << ", \"files\": [";
            firstGroup = false;
            for (size_t k = 0; k < g.files.size(); ++k) {
                const int line = fileLines_[g.files[k]];
                const PlannedFile f = Plan(line);
                out << (k ? ", " : "") << "{\"line\": " << line + 1 << ", \"source\": ";
                WriteJ(out, f.source);
                out << ", \"target\": ";
                WriteJ(out, f.targetDir, f.name);
                out << ", \"packed\": " << (f.packed ? "true" : "false") << "}";
            }
            out << "]}";
        }
        out << "]}";
    }
}

}  // namespace check::detail
