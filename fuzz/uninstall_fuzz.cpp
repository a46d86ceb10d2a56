// Fuzzes reading an uninstall log and planning its removal (nothing is removed): any text as the
// log. A plan that is accepted may only name what the log may name: files and folders below the
// target folder (shortcuts and the group also in the shell folders, created folders also above
// it), files of the shared folders only to keep them, never a folder of the machine, and
// registry names of one level; a refused plan names nothing and says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/IniList.h"
#include "uninstall/Removal.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const uninstall::Folders& TestFolders() {
    static const uninstall::Folders folders{
        {"C:\\WINDOWS\\", "C:\\WINDOWS\\system32\\", "C:\\Programme\\",
         "C:\\Programme\\Gemeinsame Dateien\\"},
        {"C:\\Dokumente und Einstellungen\\Benutzer\\Startmen\xFC\\Programme\\",
         "C:\\Dokumente und Einstellungen\\Benutzer\\Desktop\\",
         "C:\\Dokumente und Einstellungen\\All Users\\Desktop\\"},
        {"C:\\WINDOWS\\", "C:\\WINDOWS\\system32\\"}};
    return folders;
}

bool BelowAny(const std::string& path, const std::vector<std::string>& places) {
    for (const std::string& place : places)
        if (uninstall::IsBelow(path, place)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TIniList log;
    log.SetText(std::string(reinterpret_cast<const char*>(data), size));
    const std::string logPath = "C:\\Programme\\Kasse\\QUIBUninstall.ini";
    const uninstall::Folders& folders = TestFolders();
    const uninstall::Plan plan = uninstall::BuildPlan(log, logPath, folders);
    if (!plan.ok) {
        Check(!plan.error.empty() && plan.actions.empty());
        return 0;
    }
    Check(!plan.product.empty() && uninstall::IsCleanPath(plan.targetDir));
    Check(plan.targetDir.size() > 3 && plan.targetDir.back() == '\\');
    for (const std::string& f : folders.system) Check(!uninstall::IsBelow(f, plan.targetDir));
    for (const uninstall::Action& a : plan.actions) {
        Check(!a.reason.empty() && !a.path.empty());
        switch (a.kind) {
        case uninstall::ActionKind::RemoveFile:
            Check(uninstall::IsCleanPath(a.path) && uninstall::IsBelow(a.path, plan.targetDir));
            break;
        case uninstall::ActionKind::RemoveShortcut:
            Check(uninstall::IsCleanPath(a.path));
            Check(uninstall::IsBelow(a.path, plan.targetDir) || BelowAny(a.path, folders.shell));
            break;
        case uninstall::ActionKind::RemoveFolder:
            Check(uninstall::IsCleanPath(a.path) && a.path.back() == '\\');
            Check(a.path == plan.targetDir || uninstall::IsBelow(a.path, plan.targetDir) ||
                  uninstall::IsBelow(plan.targetDir, a.path) || BelowAny(a.path, folders.shell));
            for (const std::string& f : folders.system) Check(!uninstall::IsBelow(f, a.path));
            for (const std::string& f : folders.shell)
                Check(!uninstall::IsBelow(f, a.path) && f != a.path);
            break;
        case uninstall::ActionKind::KeepSharedFile:
            Check(uninstall::IsCleanPath(a.path) && BelowAny(a.path, folders.shared));
            break;
        default: Check(a.path.find('\\') == std::string::npos); break;
        }
    }
    return 0;
}
