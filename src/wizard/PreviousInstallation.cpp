// Finding an earlier installation through its removal entry, comparing versions, and asking;
// the product's installations in other folders, and another product's in the target folder.
#include <vector>

#include "funcs/InstallRules.h"
#include "funcs/ScopeKeys.h"
#include "funcs/SetFunc.h"
#include "funcs/UninstallLog.h"
#include "platform/Platform.h"
#include "text/AnsiText.h"
#include "text/Sha256.h"
#include "text/TextLines.h"
#include "wizard/PreviousInstallation.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"
#include "platform/Transcript.h"

namespace {

// The removal entry's value, or empty. The key is only looked at: nothing is created, so the
// check also works without the rights to write below HKEY_LOCAL_MACHINE. A value that is not
// text counts as no entry.
std::string ReadUninstallString(const std::string& keyName) {
    const scopekeys::Place entry =
        scopekeys::Software(std::string(uninstalllog::removal::ParentKey) + keyName);
    auto key = platform::Current().Registry().OpenKey(entry.root, entry.path,
                                                      platform::KeyOpen::ReadOnly);
    if (!key) return std::string();
    const platform::RegType type = key->ValueType(uninstalllog::removal::UninstallString);
    if (type != platform::RegType::String && type != platform::RegType::ExpandString)
        return std::string();
    return key->ReadString(uninstalllog::removal::UninstallString);
}

bool SameNoCase(const std::string& a, const std::string& b) {
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

// The product an uninstall log names; empty when it names none or cannot be read.
std::string ProductOfLog(const std::string& path) {
    if (!platform::Current().Files().FileExists(path)) return std::string();
    try {
        TIniList log;
        log.FileName = path;
        log.Load();
        return log.ReadString(uninstalllog::names::Product, uninstalllog::names::ProductName, "");
    } catch (const platform::PlatformError&) {
        return std::string();
    }
}

}  // namespace

namespace wizard {

std::string UninstallLogFromCommand(const std::string& command) {
    const size_t close = command.rfind('"');
    if (close == std::string::npos || close == 0) return command;
    const size_t open = command.rfind('"', close - 1);
    if (open == std::string::npos) return command;
    return command.substr(open + 1, close - open - 1);
}

std::string RegisteredUninstallLog(const std::string& softwareKey) {
    if (softwareKey.empty()) return std::string();
    return UninstallLogFromCommand(ReadUninstallString(softwareKey));
}

std::string InstallLockName(const std::string& product, const std::string& target) {
    // A digest: the name may hold no backslash, and a folder's path does.
    return "QUIBSetup-" +
           Sha256Hex(AnsiUpperCase(product) + "|" + AnsiUpperCase(target)).substr(0, 32);
}

std::string WithNumber(const std::string& name, int number) {
    return number <= 1 ? name : name + " (" + text::DecimalText(number) + ")";
}

int InstallationNumber(const std::string& softwareKey, const std::string& logPath) {
    if (softwareKey.empty()) return 1;
    int free = 0;
    for (int number = 1; number <= MaxInstallations; ++number) {
        const std::string log = RegisteredUninstallLog(WithNumber(softwareKey, number));
        if (SameNoCase(log, logPath)) return number;
        if (free == 0 && (log.empty() || !platform::Current().Files().FileExists(log)))
            free = number;
    }
    return free != 0 ? free : MaxInstallations + 1;
}

std::string OtherProductIn(const std::string& folder, const std::string& logPath,
                           const std::string& product) {
    std::vector<std::string> logs;
    if (!logPath.empty()) logs.push_back(logPath);
    // Logs of another name in the folder, as the record of the logs the installer saved names them.
    if (auto record = platform::Current().Registry().OpenKey(
            scopekeys::Software(uninstalllog::RecordKey).root, uninstalllog::RecordKey,
            platform::KeyOpen::ReadOnly))
        for (const std::string& log : record->ValueNames())
            if (SameNoCase(log.substr(0, log.rfind('\\') + 1), folder)) logs.push_back(log);
    for (const std::string& log : logs) {
        const std::string other = ProductOfLog(log);
        if (!other.empty() && !SameNoCase(other, product)) return other;
    }
    return std::string();
}

}  // namespace wizard

void TSetMainForm::NumberInstallation() {
    InstallationNumber =
        wizard::InstallationNumber(Script->ReadString("Registry", "SoftwareKey", ""),
                                   rules::UninstallLogPath(EditInstallDir.Text, UninstallerSource));
    // A program group of its own; the first installation's keeps its shortcuts.
    if (InstallationNumber > 1 && !ProgramGroupDir.empty())
        ProgramGroupDir = AddBackslash(wizard::WithNumber(
            ProgramGroupDir.substr(0, ProgramGroupDir.size() - 1), InstallationNumber));
}

void TSetMainForm::FindPreviousInstallation() {
    InstalledFolder.clear();
    InstalledVersion.clear();
    const std::string keyName = Script->ReadString("Registry", "SoftwareKey", "");
    if (keyName.empty()) return;

    std::string logPath = wizard::RegisteredUninstallLog(keyName);
    auto found = [&] { return !logPath.empty() && platform::Current().Files().FileExists(logPath); };
    if (!found() && Scope.open) {
        // An installation in the other scope is the one updated, in its scope, unless the user
        // chooses otherwise on the choice page.
        ForCurrentUser = !ForCurrentUser;
        logPath = wizard::RegisteredUninstallLog(keyName);
        if (found())
            ApplyScope(ForCurrentUser);
        else
            ForCurrentUser = !ForCurrentUser;
    }
    if (!found()) return;

    try {
        TIniList previousLog;
        previousLog.FileName = logPath;
        previousLog.Load();
        std::vector<std::string> folders;
        previousLog.ReadSection(uninstalllog::names::Folder, &folders);
        if (!folders.empty()) InstalledFolder = folders.front();
    } catch (const platform::PlatformError&) {
        // An unreadable earlier log counts as no earlier installation: the case stays as it was.
        platform::NoteCaughtError("Protokoll der frühheren Installation");
        return;
    }

    if (!InstalledFolder.empty())
        CheckPreviousVersion(InstalledFolder);
    else
        UpdateCase = 6;
}

void TSetMainForm::CheckPreviousVersion(const std::string& folder) {
    const std::string programFile =
        AddBackslash(folder) + Script->ReadString("Update", "ExeName", "");
    const bool parallel = Script->ReadBool("Update", "ParallelInstallation", true);
    InstalledVersion = platform::Current().Files().FileExists(programFile)
                           ? GetFileVersionString(programFile)
                           : std::string();
    if (InstalledVersion.empty()) {
        UpdateCase = parallel ? 0 : 5;
        return;
    }

    const std::string minimum = Script->ReadString("Update", "MinimumVersionNr", "");
    const std::string thisVersion = Script->ReadString("ProgInfos", "Version", "");
    // Only as many characters count as this version's text has.
    if (InstalledVersion.size() > thisVersion.size()) InstalledVersion.resize(thisVersion.size());

    if (!minimum.empty() && minimum >= InstalledVersion) {
        UpdateCase = parallel ? 4 : 5;
    } else if (InstalledVersion < thisVersion) {
        UpdateCase = 1;
    } else if (InstalledVersion == thisVersion) {
        UpdateCase = 2;
    } else {
        UpdateCase = 3;
    }
}

std::string TSetMainForm::PreviousInstallationText() const {
    namespace texts = wizard::texts;
    const std::string sep = texts::UpdateSep;
    const std::string product = LblProgName.Caption;
    const std::string thisVersion =
        Script->ReadString("ProgInfos", "Version", texts::DefaultVersion);
    const std::string start = texts::UpdateInFolder + InstalledFolder;
    const std::string ofProduct = texts::UpdateOfProgram + product + texts::UpdateFound + sep;

    switch (UpdateCase) {
    case 0:
        return start + texts::UpdateCase0Found + product + texts::UpdateFound + sep +
               texts::UpdateCase0Question + sep;
    case 1:
        return start + texts::UpdateCase1Found + InstalledVersion + ofProduct +
               texts::UpdateCase1Question + thisVersion + texts::UpdateCase1QuestionEnd + sep;
    case 2:
        return start + texts::UpdateCase2Found + InstalledVersion + ofProduct +
               texts::UpdateCase2Question + sep;
    case 3:
        return start + texts::UpdateCase3Found + InstalledVersion + ofProduct +
               texts::UpdateCase3Question + thisVersion + texts::UpdateCase3QuestionEnd + sep;
    default: {
        const std::string notPossible = start + texts::UpdateCase45Found + InstalledVersion +
                                        ofProduct + texts::UpdateNotPossible + thisVersion +
                                        texts::UpdateNotPossibleEnd + sep;
        return notPossible + (UpdateCase == 4 ? texts::UpdateCase4Advice : texts::UpdateCase5Advice);
    }
    }
}

void TSetMainForm::AskAboutPreviousInstallation() {
    const std::string text = PreviousInstallationText();
    if (UpdateCase <= 3) {
        // Unattended, an installed newer version is kept unless /FORCE says otherwise.
        const ui::MsgButton unattended =
            UpdateCase == 3 && !Options.force ? ui::mbCancel : ui::MsgButton(0);
        const ui::MsgButton answer = ui::MessageDlg(
            text, ui::MsgKind::Confirmation, ui::mbYes | ui::mbNo | ui::mbCancel, unattended);
        if (answer == ui::mbYes)
            EditInstallDir.Text = InstalledFolder;
        else if (answer == ui::mbCancel)
            Close();
    } else if (UpdateCase == 4) {
        ui::MessageDlg(text, ui::MsgKind::Warning, ui::mbOK);
    } else {
        ui::MessageDlg(text, ui::MsgKind::Error, ui::mbOK);
        Close();
    }
}
