// The registry step: the file type with the association it replaces, and the removal entry.
#include <algorithm>
#include <cstdint>

#include "funcs/SetFunc.h"
#include "funcs/UninstallLog.h"
#include "install/Executor.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "wizard/PreviousInstallation.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"
#include "text/TextLines.h"

namespace {

// The size of the files the log names, in KB as the list of installed programs shows it.
uint32_t InstalledKb(TIniList& log) {
    std::vector<std::string> files;
    log.ReadSection(uninstalllog::names::Files, &files);
    uint64_t bytes = 0;
    for (const std::string& file : files) {
        try {
            bytes += platform::Current().Files().Open(file, platform::OpenMode::Read)->Size();
        } catch (const platform::PlatformError&) {
            // A file gone meanwhile takes no room.
        }
    }
    return static_cast<uint32_t>(std::min<uint64_t>((bytes + 1023) / 1024, UINT32_MAX));
}

std::string DateText(const platform::LocalTime& day) {
    std::string text = text::DecimalText(day.year * 10000 + day.month * 100 + day.day);
    return std::string(text.size() < 8 ? 8 - text.size() : 0, '0') + text;
}

}  // namespace

void TSetMainForm::RegisterEntries() {
    namespace texts = wizard::texts;
    const std::string extension = Script->ReadString("Registry", "DateiErweiterung", "");
    try {
        install::RegistryPlan plan;
        plan.extension = extension;
        plan.typeName = Script->ReadString("Registry", "Dateityp", "");
        plan.description = Script->ReadString("Registry", "Beschreibung", "");
        plan.program =
            ExpandPlaceholders(Script->ReadString("Registry", "Programm", ""), EditInstallDir.Text);
        // Only an uninstaller that is there may be offered for removal. A further installation
        // of the product in another folder gets an entry of its own, its folder named in the
        // software list.
        if (WithUninstall && !UninstallerMissing)
            plan.softwareKey = wizard::WithNumber(Script->ReadString("Registry", "SoftwareKey", ""),
                                                  InstallationNumber);
        plan.displayName =
            Script->ReadString("ProgInfos", "Firma", "quib") + " " + LblProgName.Caption;
        if (InstallationNumber > 1) {
            const std::string& folder = EditInstallDir.Text;
            plan.displayName += " (" + folder.substr(0, folder.size() - 1) + ")";
        }
        plan.uninstaller = UninstallerPath;
        plan.uninstallLog = UninstallLogPath;
        plan.installLocation = EditInstallDir.Text;
        plan.publisher = Script->ReadString("ProgInfos", "Firma", "");
        plan.version = Script->ReadString("ProgInfos", "Version", "");
        plan.aboutUrl = Script->ReadString("ProgInfos", "Webseite", "");
        plan.helpUrl = Script->ReadString("ProgInfos", "Hilfeseite", "");
        plan.installDate = DateText(platform::Current().System().Now());
        plan.estimatedSizeKb = InstalledKb(*UninstallLog);
        Installer().RegisterEntries(plan);
    } catch (const platform::PlatformError&) {
        platform::NoteCaughtError("Registry");
        RegistryFailed = true;
        ui::MessageDlg(texts::RegistryDeniedStart + extension + texts::RegistryDeniedMiddle +
                           LblProgName.Caption + texts::RegistryDeniedEnd,
                       ui::MsgKind::Error, ui::mbOK);
    }
}
