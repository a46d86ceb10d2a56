// Fuzzes the removal of an installation from its uninstall log: any bytes as the log (in either
// of its forms, code page 1252 or UTF-8 with a mark), of which a
// beginning (cut at a line's end, as the installer saves) is vouched for by the log's record.
// The plan may only name what a log may name, and carried out on the simulated machine, with a
// link planted in the target folder, it changes outside the target folder only what the vouched
// beginning alone would change, and never anything behind the link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sim/SimMachine.h"
#include "script/IniList.h"
#include "text/AnsiText.h"
#include "uninstall/Removal.h"

namespace {

using platform::RootKey;

void Check(bool ok) {
    if (!ok) std::abort();
}

bool BelowAny(const std::string& path, const std::vector<std::string>& places) {
    for (const std::string& place : places)
        if (uninstall::IsBelow(path, place)) return true;
    return false;
}

const std::string LogPath = "C:\\Programme\\Kasse\\QUIBUninstall.ini";
const std::string Foreign = "C:\\Dokumente und Einstellungen\\Benutzer\\Desktop\\Fremd.lnk";

void CheckPlan(const uninstall::Plan& plan, const uninstall::Folders& folders) {
    if (!plan.ok) {
        Check(!plan.error.empty() && plan.actions.empty());
        return;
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
        case uninstall::ActionKind::DropLogRecord: Check(a.path == LogPath); break;
        default: Check(a.path.find('\\') == std::string::npos); break;
        }
    }
}

// Whether the vouched beginning reads the entry as the whole log does (an empty value reads as
// a missing one), for the installation the whole log names.
bool Vouched(TIniList& whole, TIniList& vouched, const std::string& section, const std::string& key,
             bool present = true) {
    std::vector<std::string> folders, vouchedFolders;
    whole.ReadSection("Ordner", &folders);
    vouched.ReadSection("Ordner", &vouchedFolders);
    const char* missing = "\x01";
    return !folders.empty() && vouchedFolders == folders &&
           (!present || whole.ReadString(section, key, missing) != missing) &&
           whole.ReadString(section, key, missing) == vouched.ReadString(section, key, missing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t cut = text.size() * data[0] / 255;
    while (cut > 0 && cut < text.size() && text[cut - 1] != '\n') ++cut;
    const std::string vouchedText = text.substr(0, cut);

    // The machine's folders once; a machine of its own for each plan that is carried out.
    static const uninstall::Folders folders = [] {
        auto machine = platform::sim::SimMachine::CreateDefault();
        platform::ScopedMachine scoped(*machine);
        return uninstall::MachineFolders();
    }();

    // Read as the uninstaller reads a log's bytes: code page 1252, or UTF-8 or UTF-16 with a mark.
    uninstalllog::ReadLog log;
    log.whole.SetFileData(text);
    log.vouched.SetFileData(vouchedText);
    log.trust = cut == 0 ? uninstalllog::Trust::None
                         : cut == text.size() ? uninstalllog::Trust::Vouched
                                              : uninstalllog::Trust::Partly;
    const uninstall::Plan plan = uninstall::BuildPlan(log, LogPath, folders);
    CheckPlan(plan, folders);
    // Outside the target folder only what the vouched beginning holds may change.
    TIniList whole, vouched;
    whole.SetFileData(text);
    vouched.SetFileData(vouchedText);
    bool typeVouched = Vouched(whole, vouched, "Registry", "Dateierweiterung") &&
                       Vouched(whole, vouched, "Registry", "NeuerTypName");
    for (const char* key : {"Dateityp", "IstNeueErweiterung", "Beschreibung", "Programm"})
        typeVouched = typeVouched && Vouched(whole, vouched, "Registry", key, false);

    if (!plan.ok) return 0;

    auto machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scoped(*machine);
    machine->PutFile("C:\\Programme\\Kasse\\Kasse.exe", "k");
    machine->PutFile("C:\\Fremd\\Kasse.exe", "fremd");
    machine->PutFile("C:\\Fremd\\Daten\\Kunden.dat", "fremd");
    machine->MakeLink("C:\\Programme\\Kasse\\Daten", "C:\\Fremd");
    machine->MakeLink("C:\\Programme\\Kasse\\Hilfe", "C:\\WINDOWS");
    machine->PutFile("C:\\WINDOWS\\win.ini", "[windows]");
    machine->PutFile(Foreign, "L");
    machine->Reg().SetString(RootKey::ClassesRoot, ".exe", "", "exefile");
    machine->Reg().SetString(RootKey::ClassesRoot, "exefile", "", "Anwendung");
    uninstall::Execute(plan);
    for (const char* file : {"C:\\Fremd\\Kasse.exe", "C:\\Fremd\\Daten\\Kunden.dat"})
        Check(machine->Files().FileExists(file));
    Check(machine->Files().FileExists("C:\\WINDOWS\\win.ini"));
    Check(machine->Files().FileExists(Foreign) || Vouched(whole, vouched, "ShortCuts", Foreign));
    auto exefile = machine->Registry().OpenKey(RootKey::ClassesRoot, "exefile",
                                               platform::KeyOpen::ReadOnly);
    Check((exefile && exefile->ReadString("") == "Anwendung") || typeVouched);
    return 0;
}
