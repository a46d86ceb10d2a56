// setup-check: what the wizard will do by the script's settings: where the files come from, the
// target folder, the program group, uninstall support, the pages, the shortcuts, what it starts
// and what it registers.
#include "CheckerImpl.h"
#include "MessageTable.h"
#include "funcs/PathRules.h"
#include "funcs/Paths.h"
#include "funcs/SetFunc.h"

namespace check::detail {

// Turns the script's settings into report_, the picture of what the wizard will do, and ties an
// Error or Note to the script line at fault. CheckSettings comes first, because it fixes the
// source folder, target folder, program group and withUninstall_, which the checks of shortcuts,
// start entries, registry and uninstall rules then read. The target and group are expanded once,
// and their results in installDir_ and ProgramGroupDir are shared by later steps.
// CheckUninstallRules finally passes doc_ and the collected places_ to install::CheckSettings, and
// Refused words the faults that come back.
void Checker::CheckSettings() {
    TIniList& s = doc_;
    report_.company = s.ReadString("ProgInfos", "Firma", "");
    report_.product = s.ReadString("ProgInfos", "Name", "");
    report_.version = s.ReadString("ProgInfos", "Version", "1.0");
    report_.modulePage = s.ReadBool("ProgInfos", "Auswahl", false);
    // The folder checks must come before CheckUninstaller, which searches sourceDir_ for the
    // uninstaller and builds the log path from installDir_.
    CheckSourceFolder();
    CheckTargetFolder();
    CheckProgramGroup();
    CheckUninstaller();
    CheckLogoAndInfo();
    // places_ is filled after the checks above because it copies their results;
    // CheckUninstallRules judges the script against this copy, so a folder changed later would not
    // reach it.
    places_.targetDir = installDir_;
    places_.groupDir = ProgramGroupDir;
    places_.product = report_.product;
    places_.logPath = report_.uninstallLog;
    places_.folders = pathrules::MachineFolders();
}

// Where the files come from.
void Checker::CheckSourceFolder() {
    TIniList& s = doc_;
    // The script's own folder is the fallback: it stays when the switch is off, when the folder
    // name is empty, and when the named folder is not found. Only the last of these is an error.
    sourceDir_ = scriptDir_;
    if (s.ReadBool("ProgInfos", "UseInstallFilesFolder", false)) {
        const std::string folder = s.ReadString("ProgInfos", "InstallFilesFolder", "");
        fs::path found;
        if (!folder.empty()) {
            if (productFiles_.Find(scriptDir_, folder, &found, true))
                sourceDir_ = found;
            else
                Error(LineOr0("ProgInfos", "InstallFilesFolder"), msg::SourceFolderMissing,
                      {Q(folder)});
        }
    }
}

// The target folder: proposed as the script loads (no target yet), then given its backslash
// when the page is left.
void Checker::CheckTargetFolder() {
    // A script without ZielVerz gets the program folder placeholder. The unexpanded value is kept
    // because the messages quote it and the @@INSTDIR@@ test below needs the placeholder still in
    // place.
    report_.targetValue = doc_.ReadString("ProgInfos", "ZielVerz", "@@PRGDIR@@");
    // The closing backslash lets later code append a file name directly, as CheckUninstaller does.
    installDir_ = AddBackslash(ExpandPlaceholders(report_.targetValue, ""));
    report_.targetDir = installDir_;
    const int targetLine = LineOr0("ProgInfos", "ZielVerz");
    const std::string target = Q(report_.targetValue);
    // Empty and relative targets are sorted out first, so the folder rule in the last branch only
    // sees full paths and a target gets one finding from this chain.
    if (installDir_.empty()) {
        Error(targetLine, msg::TargetEmpty, {target});
    } else if (!IsFullPath(installDir_)) {
        Error(targetLine, msg::TargetRelative, {target, Q(installDir_)});
    } else {
        // The wizard's own rule, which refuses the folders the uninstaller would, and device names.
        switch (pathrules::CheckTargetFolder(installDir_, pathrules::MachineFolders())) {
        case pathrules::TargetFault::None: break;
        case pathrules::TargetFault::NotCleanPath:
            Error(targetLine, msg::TargetBadParts, {target, Q(installDir_)});
            break;
        case pathrules::TargetFault::Protected:
            // With its backslash a drive root such as "C:\" is three characters long, so a
            // protected path of up to three is reported as a root and a longer one as a folder.
            if (installDir_.size() <= 3)
                Error(targetLine, msg::TargetRoot, {target, Q(installDir_)});
            else
                Error(targetLine, msg::TargetShellFolder, {target, Q(installDir_)});
            break;
        case pathrules::TargetFault::Link:
            Error(targetLine, msg::TargetLink, {target, Q(installDir_)});
            break;
        }
    }
    // Tested apart from the chain above, so a target can get this finding as well as another.
    // Upper makes the test ignore case: "@@InstDir@@\Sub" is caught too.
    if (Upper(report_.targetValue).find("@@INSTDIR@@") != std::string::npos)
        Error(targetLine, msg::InstdirInTarget);
}

// The program group is expanded as the script loads, with no target folder yet.
void Checker::CheckProgramGroup() {
    const std::string groupValue = doc_.ReadString("ProgGruppe", "Name", "");
    ProgramGroupDir = AddBackslash(ExpandPlaceholders(groupValue, ""));
    report_.programGroup = ProgramGroupDir;
    // An empty group is no fault: CheckShortcuts then places the uninstall shortcut in the target
    // folder.
    if (!ProgramGroupDir.empty() && !IsFullPath(ProgramGroupDir))
        Error(LineOr0("ProgGruppe", "Name"), msg::GroupRelative,
              {Q(groupValue), Q(ProgramGroupDir)});
    if (Upper(groupValue).find("@@INSTDIR@@") != std::string::npos)
        Error(LineOr0("ProgGruppe", "Name"), msg::InstdirInGroup);
}

// Uninstall support: the uninstaller, where it is placed and its log.
void Checker::CheckUninstaller() {
    const std::string uninstaller = doc_.ReadString("ProgInfos", "Uninstaller", "");
    const int uninstallerLine = LineOr0("ProgInfos", "Uninstaller");
    fs::path found;
    // Having no uninstaller is a choice and only noted, while one that is named but not found is
    // an error. Neither branch sets withUninstall_, so the uninstall shortcut, the removal key and
    // the uninstall rules are left out later.
    if (uninstaller.empty()) {
        Note(doc_.FindSection("ProgInfos"), msg::NoUninstaller);
    } else if (!productFiles_.Find(sourceDir_, uninstaller, &found)) {
        Error(uninstallerLine, msg::UninstallerMissing, {Q(uninstaller)});
    } else {
        // Set before the packed file is tested, so a bad stream is reported but the rest of the
        // report still describes the uninstall support.
        withUninstall_ = true;
        report_.uninstaller = uninstaller;
        if (rules::IsPackedUninstaller(uninstaller) && TestZlibFile(found) != StreamState::Ok)
            Error(uninstallerLine, msg::UninstallerNotZlib, {Q(uninstaller)});
        report_.uninstallLog = rules::UninstallLogPath(installDir_, uninstaller);
        // The order counts: CheckShortcuts takes the last entry, the one in the Windows folder, as
        // the program of the uninstall shortcut.
        report_.uninstallerTargets = {installDir_ + rules::InstalledUninstallerName(uninstaller),
                                      GetWindowsDir() + rules::UninstallerFileName};
    }
}

// The logo and the information page.
void Checker::CheckLogoAndInfo() {
    TIniList& s = doc_;
    const std::string logo = s.ReadString("ProgInfos", "Logo", "");
    // The logo and the information file are looked up from the script's folder, not from
    // sourceDir_, so InstallFilesFolder has no effect on them.
    if (!logo.empty() && !productFiles_.Find(scriptDir_, logo, nullptr))
        Error(LineOr0("ProgInfos", "Logo"), msg::LogoMissing, {Q(logo)});
    const int mode = s.ReadInteger("Infodatei", "Anzeigen", 0);
    const std::string infoFile = s.ReadString("Infodatei", "Dateiname", "");
    const bool updateCheck = s.ReadBool("Update", "Anbieten", false);
    if (!infoFile.empty()) {
        // A name with a backslash or colon, such as "C:\Info.txt", brings its own folder and is
        // not searched for among the product's files. A missing plain name is an error unless the
        // mode is 0, when only the note below is given.
        const bool hasFolder = infoFile.find_first_of("\\:") != std::string::npos;
        if (!hasFolder && !productFiles_.Find(scriptDir_, infoFile, nullptr) && mode != 0)
            Error(LineOr0("Infodatei", "Dateiname"), msg::InfoMissing, {Q(infoFile)});
        // Mode 1 depends on the update offer, so without it the page is an error; mode 2 passes
        // either way. Other values are noted with their number: a file name without "Anzeigen"
        // reads as mode 0 and gives the note with "0".
        if (mode == 1 && !updateCheck)
            Error(LineOr0("Infodatei", "Anzeigen"), msg::InfoNever);
        else if (mode != 1 && mode != 2)
            Note(LineOr0("Infodatei", "Anzeigen"), msg::InfoOff, {std::to_string(mode)});
    }
    if (updateCheck && s.ReadString("Registry", "SoftwareKey", "").empty())
        Note(LineOr0("Update", "Anbieten"), msg::UpdateWithoutKey);
}

// The link path comes first and the program second; CheckShortcuts unpacks the pair in this order.
std::pair<std::string, std::string> Checker::Shortcut(int line) {
    rules::Shortcut link = rules::ReadShortcut(ItemAt(line), "", installDir_);
    return {std::move(link.linkPath), std::move(link.program)};
}

// A shortcut counts only when its program is among the files the script installs. The lines that
// pass are gathered in shortcutLines_.
void Checker::CheckShortcuts() {
    const std::vector<int> lines = ListedLines("ShortCuts");
    // The index is keyed by full target path, the form ReadShortcut's program is compared in. With
    // no shortcuts its size is 0, so no file is planned for nothing.
    const NameIndex installed(lines.empty() ? 0 : fileLines_.size(), [this](size_t k) {
        const PlannedFile f = Plan(fileLines_[k]);
        return f.targetDir + f.name;
    });
    for (int line : lines) {
        if (ItemAt(line).empty()) continue;
        const auto [linkPath, program] = Shortcut(line);
        // A negative result means that no installed file has this path. The line is then dropped,
        // without a second finding about its link path.
        if (installed.First(program) < 0) {
            Error(line, msg::ShortcutProgram, {Q(paths::ExtractFileName(linkPath))});
            continue;
        }
        // A folder the machine does not give leaves a relative path behind.
        if (!IsFullPath(linkPath))
            Error(line, msg::ShortcutRelative, {Q(linkPath)});
        // A shortcut with a relative link path is still kept here, despite its error.
        shortcutLines_.push_back(line);
    }
    // withUninstall_ also guarantees that uninstallerTargets is filled, which back() below relies
    // on.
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
        // The limit counts places in the list, not usable entries: this test comes before the one
        // for an empty key, so a blank entry uses up a place. Each line beyond the limit gets its
        // own error.
        if (j >= rules::MaxStartEntries) {
            Error(lines[j], msg::StartLimit, {N(rules::MaxStartEntries)});
            continue;
        }
        const std::string key = ItemAt(lines[j]);
        if (key.empty()) continue;
        rules::StartEntry start = rules::ReadStartEntry(key, installDir_);
        // Entries are split into those started at once and those started by a button; within each
        // list the script's order is kept.
        std::vector<std::string>& list = start.atOnce ? report_.startAtOnce : report_.startByButton;
        list.push_back(std::move(start.path));
    }
}

void Checker::CheckRegistry() {
    TIniList& s = doc_;
    const std::string extension = s.ReadString("Registry", "DateiErweiterung", "");
    const std::string typeName = s.ReadString("Registry", "Dateityp", "");
    const std::string description = s.ReadString("Registry", "Beschreibung", "");
    // Expanded before it is counted below, so a value that expands to nothing counts as missing.
    const std::string program =
        ExpandPlaceholders(s.ReadString("Registry", "Programm", ""), installDir_);
    // Each filled value adds 1. Four make a complete file type, zero means none is wanted and
    // passes silently, and one to three are incomplete: an extension and a type name alone give 2
    // and the error.
    const int given =
        !extension.empty() + !typeName.empty() + !description.empty() + !program.empty();
    if (given == 4) {
        // For example: .abc -> AbcFile (Abc document), "C:\Abc\Abc.exe" "%1".
        report_.fileType =
            extension + " -> " + typeName + " (" + description + "), \"" + program + "\" \"%1\"";
        // Reading the first character is valid because a count of 4 proves the extension is not
        // empty.
        if (extension[0] != '.')
            Error(LineOr0("Registry", "DateiErweiterung"), msg::ExtensionDot, {Q(extension)});
        CheckFileTypeTaken(extension);
    } else if (given > 0) {
        Error(doc_.FindSection("Registry"), msg::FileTypeIncomplete);
    }
    const std::string key = s.ReadString("Registry", "SoftwareKey", "");
    // The key is reported for removal only when there is an uninstaller to remove it, so
    // CheckUninstaller must have run.
    if (!key.empty() && withUninstall_) report_.removalKey = key;
}

void Checker::CheckUninstallRules() {
    // A target the wizard refuses, and paths that are not whole, have findings of their own.
    if (!withUninstall_ || !pathrules::IsMakeablePath(installDir_) ||
        logrules::TargetFault(installDir_, places_.folders) != logrules::Fault::None)
        return;
    // Listed once, outside the callback, because every fault in a shortcut searches these lines
    // again.
    const std::vector<int> shortcuts = ListedLines("ShortCuts");
    install::CheckSettings(doc_, places_, [&](const install::PlanFault& fault) {
        if (fault.kind == install::PlanFault::Kind::NoProduct) {
            Error(LineOr0("ProgInfos", "Name"), msg::NoProduct);
            return true;
        }
        if (fault.rule == logrules::Fault::BadParts && !IsFullPath(fault.path)) return true;
        // The section and key give the line to start with. A shortcut's fault carries the entry's
        // text as its key, so the first listed line with that text replaces it; when none matches,
        // the first result stays.
        int line = LineOr0(fault.section, fault.key);
        if (fault.section == "ShortCuts")
            for (int at : shortcuts)
                if (ItemAt(at) == fault.key) {
                    line = at;
                    break;
                }
        Refused(line, fault);
        return true;
    });
}

void Checker::Refused(int docLine, const install::PlanFault& fault) {
    using logrules::Fault;
    // Below a target folder with parts of its own that no path may have, its finding names them.
    if (fault.rule == Fault::BadParts && !pathrules::IsMakeablePath(installDir_) &&
        pathrules::IsBelow(fault.path, installDir_))
        return;
    // These texts serve English reports only; the other language takes its reason from
    // logrules::Reason. A new Fault value needs a case here, or its English reason stays empty.
    const char* english = "";
    switch (fault.rule) {
    case Fault::None: break;
    case Fault::BadParts: english = " has parts a name may not have (such as \"..\")."; break;
    case Fault::Protected:
        english = " names a folder that may not be removed (a drive, a folder of Windows, the "
                  "system or the shell).";
        break;
    case Fault::OutsideGroupPlaces:
        english = " lies neither in the target folder nor in a shell folder.";
        break;
    case Fault::NotShortcut: english = " is no shortcut (\".lnk\")."; break;
    case Fault::OutsideShortcutPlaces:
        english = " lies neither in the target folder nor in the program group or a shell folder.";
        break;
    case Fault::OutsideTarget: english = " lies outside the target folder."; break;
    case Fault::NotAboveTarget: english = " does not lie above the target folder."; break;
    case Fault::BadRegistryName: english = " is no valid registry name."; break;
    }
    Error(docLine, msg::UninstallerRefuses,
          {"[" + fault.section + "] " + U(fault.key), Q(fault.path),
           english_ ? std::string(english) : U(logrules::Reason(fault.rule))});
}

// Taking over a file type of Windows breaks how such files start everywhere; a common document
// type is only taken from the program that has it.
void Checker::CheckFileTypeTaken(const std::string& extension) {
    // Both lists are upper case and include the dot, to match Upper(extension). An extension
    // written without its dot matches neither, but CheckRegistry has reported that already.
    static const char* const system[] = {".EXE", ".COM", ".BAT", ".CMD", ".LNK", ".PIF",
                                         ".SCR", ".MSI", ".DLL", ".SYS", ".CPL", ".REG",
                                         ".INF", ".URL", ".VBS", ".JS",  ".PS1", ".HTA"};
    static const char* const common[] = {".TXT", ".HTM", ".HTML", ".PDF", ".RTF", ".DOC",
                                         ".DOCX", ".XLS", ".XLSX", ".CSV", ".XML", ".INI",
                                         ".LOG", ".JPG", ".JPEG", ".PNG", ".GIF", ".BMP",
                                         ".ZIP", ".MP3", ".MP4", ".WAV"};
    const std::string upper = Upper(extension);
    const int line = LineOr0("Registry", "DateiErweiterung");
    // The first match returns, so an extension gets at most one finding: ".exe" becomes ".EXE" and
    // is an error, ".txt" passes this list and is noted by the next.
    for (const char* type : system)
        if (upper == type) return Error(line, msg::SystemFileType, {Q(extension)});
    for (const char* type : common)
        if (upper == type) return Note(line, msg::CommonFileType, {Q(extension)});
}

}  // namespace check::detail
