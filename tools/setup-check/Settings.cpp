// setup-check: what the wizard will do by the script's settings: where the files come from, the
// target folder, the program group, uninstall support, the pages, the shortcuts, what it starts
// and what it registers.
#include "CheckerImpl.h"
#include "funcs/PathRules.h"
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"

namespace check::detail {

namespace {

constexpr size_t MaxStartEntries = 256;

}  // namespace

void Checker::CheckSettings() {
    TIniList& s = doc_;
    report_.company = s.ReadString("ProgInfos", "Firma", "");
    report_.product = s.ReadString("ProgInfos", "Name", "");
    report_.version = s.ReadString("ProgInfos", "Version", "1.0");
    report_.modulePage = s.ReadBool("ProgInfos", "Auswahl", false);
    CheckSourceFolder();
    CheckTargetFolder();
    CheckProgramGroup();
    CheckUninstaller();
    CheckLogoAndInfo();
}

// Where the files come from.
void Checker::CheckSourceFolder() {
    TIniList& s = doc_;
    sourceDir_ = scriptDir_;
    if (s.ReadBool("ProgInfos", "UseInstallFilesFolder", false)) {
        const std::string folder = s.ReadString("ProgInfos", "InstallFilesFolder", "");
        fs::path found;
        if (!folder.empty()) {
            if (productFiles_.Find(scriptDir_, folder, &found, true))
                sourceDir_ = found;
            else
                Error(LineOr0("ProgInfos", "InstallFilesFolder"), "source-folder-missing",
                      "Der Ordner {1} der Programmdateien fehlt neben dem Script.",
                      "The program files' folder {1} is missing beside the script.", {Q(folder)});
        }
    }
}

// The target folder: proposed as the script loads (no target yet), then given its backslash
// when the page is left.
void Checker::CheckTargetFolder() {
    report_.targetValue = doc_.ReadString("ProgInfos", "ZielVerz", "@@PRGDIR@@");
    installDir_ = AddBackslash(ExpandPlaceholders(report_.targetValue, ""));
    report_.targetDir = installDir_;
    const int targetLine = LineOr0("ProgInfos", "ZielVerz");
    const std::string target = Q(report_.targetValue);
    if (installDir_.empty()) {
        Error(targetLine, "target-empty", "Der Zielordner {1} ist nach dem Ersetzen leer.",
              "The target folder {1} is empty after expansion.", {target});
    } else if (!IsFullPath(installDir_)) {
        Error(targetLine, "target-relative",
              "Der Zielordner {1} ist nach dem Ersetzen relativ ({2}): er hinge vom aktuellen "
              "Ordner ab.",
              "The target folder {1} is relative after expansion ({2}): it would depend on the "
              "current folder.",
              {target, Q(installDir_)});
    } else {
        // The wizard's own rule, which refuses exactly the folders the uninstaller would.
        switch (pathrules::CheckTargetFolder(installDir_, pathrules::MachineFolders())) {
        case pathrules::TargetFault::None: break;
        case pathrules::TargetFault::NotCleanPath:
            Error(targetLine, "target-bad-parts",
                  "Der Zielordner {1} hat unzulässige Namensteile ({2}), etwa \"..\": der "
                  "Assistent weist ihn zurück.",
                  "The target folder {1} has parts a folder may not have ({2}), such as \"..\": "
                  "the wizard refuses it.",
                  {target, Q(installDir_)});
            break;
        case pathrules::TargetFault::Protected:
            if (installDir_.size() <= 3)
                Error(targetLine, "target-root", "Der Zielordner {1} ist ein Laufwerk ({2}).",
                      "The target folder {1} is a drive root ({2}).", {target, Q(installDir_)});
            else
                Error(targetLine, "target-shell-folder",
                      "Der Zielordner {1} ist ein Ordner des Systems oder enthält einen ({2}): "
                      "der Assistent weist ihn zurück.",
                      "The target folder {1} is a folder of the system or holds one ({2}): the "
                      "wizard refuses it.",
                      {target, Q(installDir_)});
            break;
        case pathrules::TargetFault::Link:
            Error(targetLine, "target-link",
                  "Der Zielordner {1} ist eine Verknüpfung (Link) auf einen anderen Ort ({2}).",
                  "The target folder {1} is a link to another place ({2}).",
                  {target, Q(installDir_)});
            break;
        }
    }
    if (Upper(report_.targetValue).find("@@INSTDIR@@") != std::string::npos)
        Error(targetLine, "instdir-too-early", "@@INSTDIR@@ steht im Zielordner für nichts.",
              "@@INSTDIR@@ stands for nothing in the target folder.");
}

// The program group is expanded as the script loads, with no target folder yet.
void Checker::CheckProgramGroup() {
    const std::string groupValue = doc_.ReadString("ProgGruppe", "Name", "");
    ProgramGroupDir = AddBackslash(ExpandPlaceholders(groupValue, ""));
    report_.programGroup = ProgramGroupDir;
    if (!ProgramGroupDir.empty() && !IsFullPath(ProgramGroupDir))
        Error(LineOr0("ProgGruppe", "Name"), "group-relative",
              "Die Programmgruppe {1} ist nach dem Ersetzen relativ ({2}).",
              "The program group {1} is relative after expansion ({2}).",
              {Q(groupValue), Q(ProgramGroupDir)});
    if (Upper(groupValue).find("@@INSTDIR@@") != std::string::npos)
        Error(LineOr0("ProgGruppe", "Name"), "instdir-too-early",
              "@@INSTDIR@@ steht hier für nichts: die Programmgruppe wird gelesen, bevor es einen "
              "Zielordner gibt.",
              "@@INSTDIR@@ stands for nothing here: the program group is read before there is a "
              "target folder.");
}

// Uninstall support: the uninstaller, where it is placed and its log.
void Checker::CheckUninstaller() {
    const std::string uninstaller = doc_.ReadString("ProgInfos", "Uninstaller", "");
    const int uninstallerLine = LineOr0("ProgInfos", "Uninstaller");
    fs::path found;
    if (uninstaller.empty()) {
        Note(doc_.FindSection("ProgInfos"), "no-uninstaller",
             "Ohne [ProgInfos] Uninstaller: kein Deinstallationsprotokoll, keine Verknüpfung zum "
             "Entfernen, kein Eintrag in der Systemsteuerung.",
             "Without [ProgInfos] Uninstaller: no uninstall log, no removal shortcut, no entry in "
             "the control panel.");
    } else if (!productFiles_.Find(sourceDir_, uninstaller, &found)) {
        Error(uninstallerLine, "uninstaller-missing",
              "Das Deinstallationsprogramm {1} fehlt: ohne es gibt es kein "
              "Deinstallationsprotokoll, keine Verknüpfung und keinen Eintrag zum Entfernen.",
              "The uninstaller {1} is missing: without it there is no uninstall log, no removal "
              "shortcut and no removal entry.",
              {Q(uninstaller)});
    } else {
        withUninstall_ = true;
        report_.uninstaller = uninstaller;
        if (rules::IsPackedUninstaller(uninstaller) && TestZlibFile(found) != StreamState::Ok)
            Error(uninstallerLine, "not-zlib",
                  "{1} wird entpackt, ist aber kein vollständiger zlib-Strom.",
                  "{1} is unpacked, but is no complete zlib stream.", {Q(uninstaller)});
        report_.uninstallLog = rules::UninstallLogPath(installDir_, uninstaller);
        report_.uninstallerTargets = {installDir_ + rules::InstalledUninstallerName(uninstaller),
                                      GetWindowsDir() + rules::UninstallerFileName};
    }
}

// The logo and the information page.
void Checker::CheckLogoAndInfo() {
    TIniList& s = doc_;
    const std::string logo = s.ReadString("ProgInfos", "Logo", "");
    if (!logo.empty() && !productFiles_.Find(scriptDir_, logo, nullptr))
        Error(LineOr0("ProgInfos", "Logo"), "logo-missing",
              "Das Logo {1} fehlt neben dem Script: der Kopf bleibt ohne Bild.",
              "The logo {1} is missing beside the script: the header shows no picture.", {Q(logo)});
    const int mode = s.ReadInteger("Infodatei", "Anzeigen", 0);
    const std::string infoFile = s.ReadString("Infodatei", "Dateiname", "");
    const bool updateCheck = s.ReadBool("Update", "Anbieten", false);
    if (!infoFile.empty()) {
        const bool hasFolder = infoFile.find_first_of("\\:") != std::string::npos;
        if (!hasFolder && !productFiles_.Find(scriptDir_, infoFile, nullptr) && mode != 0)
            Error(LineOr0("Infodatei", "Dateiname"), "info-missing",
                  "Die Infodatei {1} fehlt neben dem Script: die Seite wird nicht gezeigt.",
                  "The information file {1} is missing beside the script: the page is not shown.",
                  {Q(infoFile)});
        if (mode == 1 && !updateCheck)
            Error(LineOr0("Infodatei", "Anzeigen"), "info-never",
                  "Anzeigen=1 zeigt die Infoseite nur, wenn nach einer früheren Installation "
                  "gesucht wird ([Update] Anbieten=1): so nie.",
                  "Anzeigen=1 shows the information page only when an earlier installation is "
                  "looked for ([Update] Anbieten=1): so never.");
        else if (mode != 1 && mode != 2)
            Note(LineOr0("Infodatei", "Anzeigen"), "info-off",
                 "Anzeigen={1}: die Infodatei wird nie gezeigt.",
                 "Anzeigen={1}: the information file is never shown.", {std::to_string(mode)});
    }
    if (updateCheck && s.ReadString("Registry", "SoftwareKey", "").empty())
        Note(LineOr0("Update", "Anbieten"), "update-without-key",
             "Ohne [Registry] SoftwareKey findet die Suche keine frühere Installation.",
             "Without [Registry] SoftwareKey the search finds no earlier installation.");
}

std::pair<std::string, std::string> Checker::Shortcut(int line) {
    rules::Shortcut link = rules::ReadShortcut(ItemAt(line), "", installDir_);
    return {std::move(link.linkPath), std::move(link.program)};
}

void Checker::CheckShortcuts() {
    const std::vector<int> lines = ListedLines("ShortCuts");
    const NameIndex installed(lines.empty() ? 0 : fileLines_.size(), [this](size_t k) {
        const PlannedFile f = Plan(fileLines_[k]);
        return f.targetDir + f.name;
    });
    for (int line : lines) {
        if (ItemAt(line).empty()) continue;
        const auto [linkPath, program] = Shortcut(line);
        if (installed.First(program) < 0) {
            Error(line, "shortcut-program",
                  "{1} wird nicht in den Zielordner installiert: diese Verknüpfung wird nie "
                  "angelegt.",
                  "{1} is not installed into the target folder: this shortcut is never made.",
                  {Q(paths::ExtractFileName(linkPath))});
            continue;
        }
        // A folder the machine does not give leaves a relative path behind.
        if (!IsFullPath(linkPath))
            Error(line, "shortcut-relative",
                  "Die Verknüpfung {1} hat nach dem Ersetzen keinen vollständigen Pfad.",
                  "The shortcut {1} has no full path after expansion.", {Q(linkPath)});
        shortcutLines_.push_back(line);
    }
    if (withUninstall_) {
        // In the program group when the user takes it, else in the target folder.
        const std::string folder = ProgramGroupDir.empty() ? installDir_ : ProgramGroupDir;
        uninstallShortcut_ = {rules::UninstallLinkFile(folder, report_.product),
                              report_.uninstallerTargets.back()};
    }
}

void Checker::CheckStart() {
    const std::vector<int> lines = ListedLines("Starten");
    for (size_t j = 0; j < lines.size(); ++j) {
        if (j >= MaxStartEntries) {
            Error(lines[j], "start-limit",
                  "Nur die ersten {1} Einträge von [Starten] werden gelesen: dieser nicht.",
                  "Only the first {1} entries of [Starten] are read: this one is not.",
                  {N(MaxStartEntries)});
            continue;
        }
        const std::string key = ItemAt(lines[j]);
        if (key.empty()) continue;
        const bool atOnce = key.find(',') != std::string::npos && key.back() == '1';
        const std::string path = ExpandPlaceholders(key.substr(0, key.find(',')), installDir_);
        (atOnce ? report_.startAtOnce : report_.startByButton).push_back(path);
    }
}

void Checker::CheckRegistry() {
    TIniList& s = doc_;
    const std::string extension = s.ReadString("Registry", "DateiErweiterung", "");
    const std::string typeName = s.ReadString("Registry", "Dateityp", "");
    const std::string description = s.ReadString("Registry", "Beschreibung", "");
    const std::string program =
        ExpandPlaceholders(s.ReadString("Registry", "Programm", ""), installDir_);
    const int given =
        !extension.empty() + !typeName.empty() + !description.empty() + !program.empty();
    if (given == 4) {
        report_.fileType =
            extension + " -> " + typeName + " (" + description + "), \"" + program + "\" \"%1\"";
        if (extension[0] != '.')
            Error(LineOr0("Registry", "DateiErweiterung"), "extension-dot",
                  "Die Dateierweiterung {1} hat keinen Punkt vorne.",
                  "The file extension {1} has no leading dot.", {Q(extension)});
    } else if (given > 0) {
        Error(doc_.FindSection("Registry"), "file-type-incomplete",
              "Der Dateityp wird nur mit DateiErweiterung, Dateityp, Beschreibung und Programm "
              "zusammen eingetragen: so gar nicht.",
              "The file type is registered only when DateiErweiterung, Dateityp, Beschreibung and "
              "Programm are all given: so not at all.");
    }
    const std::string key = s.ReadString("Registry", "SoftwareKey", "");
    if (!key.empty() && withUninstall_) report_.removalKey = key;
}

}  // namespace check::detail
