// The registry step: the file type with the association it replaces, and the removal entry.
#include <memory>

#include "funcs/SetFunc.h"
#include "funcs/UninstallLog.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"
#include "text/TextLines.h"

namespace {

using platform::KeyOpen;
using platform::RootKey;


// The default value of an existing key; empty when it does not open. A value that is not a
// string throws, as it does when read.
std::string ReadDefault(platform::IRegistry& reg, const std::string& path, bool* opened = nullptr) {
    std::unique_ptr<platform::IRegKey> key = reg.OpenKey(RootKey::ClassesRoot, path, KeyOpen::Existing);
    if (opened) *opened = key != nullptr;
    return key ? key->ReadString("") : std::string();
}

// A key whose written values go into the transcript.
class NotedKey : public platform::IRegKey {
public:
    NotedKey(std::unique_ptr<platform::IRegKey> key, std::string path)
        : key_(std::move(key)), path_(std::move(path)) {}
    platform::RegType ValueType(const std::string& name) override { return key_->ValueType(name); }
    std::string ReadString(const std::string& name) override { return key_->ReadString(name); }
    void WriteString(const std::string& name, const std::string& value) override {
        key_->WriteString(name, value);
        platform::Note(wizard::texts::NoteRegistry + path_ + " [" + name + "] = " + value);
    }
    void WriteDWord(const std::string& name, uint32_t value) override {
        key_->WriteDWord(name, value);
        platform::Note(wizard::texts::NoteRegistry + path_ + " [" + name + "] = " +
                       text::DecimalText(value));
    }
    bool DeleteValue(const std::string& name) override { return key_->DeleteValue(name); }
    std::vector<std::string> SubKeyNames() override { return key_->SubKeyNames(); }
    std::vector<std::string> ValueNames() override { return key_->ValueNames(); }

private:
    std::unique_ptr<platform::IRegKey> key_;
    std::string path_;
};

// Creates the key (when missing) and writes string values; a key that does not open fails.
std::unique_ptr<platform::IRegKey> CreateKey(platform::IRegistry& reg, RootKey root,
                                             const std::string& path) {
    std::unique_ptr<platform::IRegKey> key = reg.OpenKey(root, path, KeyOpen::CreateIfMissing);
    if (!key) throw platform::PlatformError("Registry key cannot be created: " + path);
    return std::make_unique<NotedKey>(std::move(key),
                                      (root == RootKey::ClassesRoot ? "HKCR\\" : "HKLM\\") + path);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

void TSetMainForm::RegisterEntries() {
    namespace texts = wizard::texts;
    platform::IRegistry& reg = platform::Current().Registry();
    const std::string extension = Script->ReadString("Registry", "DateiErweiterung", "");
    try {
        const std::string typeName = Script->ReadString("Registry", "Dateityp", "");
        const std::string description = Script->ReadString("Registry", "Beschreibung", "");
        const std::string program =
            ExpandPlaceholders(Script->ReadString("Registry", "Programm", ""), EditInstallDir.Text);
        const std::string softwareKey = Script->ReadString("Registry", "SoftwareKey", "");
        const std::string company = Script->ReadString("ProgInfos", "Firma", "quib");

        if (!extension.empty() && !typeName.empty() && !description.empty() && !program.empty()) {
            bool extensionOpened = false;
            const std::string oldType = ReadDefault(reg, extension, &extensionOpened);
            bool typeOpened = false;
            const std::string oldDescription = ReadDefault(reg, oldType, &typeOpened);
            const std::string oldCommand = ReadDefault(reg, oldType + "\\shell\\open\\command");

            CreateKey(reg, RootKey::ClassesRoot, extension)->WriteString("", typeName);
            CreateKey(reg, RootKey::ClassesRoot, typeName)->WriteString("", description);
            // Both parts quoted: a program path with blanks must not be split into another
            // program, and a document path with blanks must arrive as one argument.
            CreateKey(reg, RootKey::ClassesRoot, typeName + "\\shell\\open\\command")
                ->WriteString("", Quoted(program) + " " + Quoted("%1"));

            if (LogWriter)
                LogWriter->FileType(extension, oldType, oldDescription, oldCommand,
                                    !extensionOpened, typeOpened, typeName);
        }

        // Only an uninstaller that is there may be offered for removal.
        if (!softwareKey.empty() && WithUninstall && !UninstallerMissing) {
            std::unique_ptr<platform::IRegKey> key =
                CreateKey(reg, RootKey::LocalMachine,
                          std::string(uninstalllog::removal::ParentKey) + softwareKey);
            const std::string command = Quoted(UninstallerPath) + " " + Quoted(UninstallLogPath);
            key->WriteString("DisplayName", company + " " + LblProgName.Caption);
            key->WriteString(uninstalllog::removal::UninstallString, command);
            // For the software list and fleet tools; values the script leaves out stay unset
            // rather than showing the wizard's defaults.
            key->WriteString("QuietUninstallString", command + " /SILENT");
            key->WriteString("InstallLocation", EditInstallDir.Text);
            const std::pair<const char*, std::string> optional[] = {
                {"DisplayIcon", program},
                {"Publisher", Script->ReadString("ProgInfos", "Firma", "")},
                {"DisplayVersion", Script->ReadString("ProgInfos", "Version", "")}};
            for (const auto& [name, value] : optional)
                if (!value.empty()) key->WriteString(name, value);
            key.reset();
            if (LogWriter) LogWriter->RemovalEntry(softwareKey);
        }
    } catch (const platform::PlatformError&) {
        platform::NoteCaughtError("Registry");
        RegistryFailed = true;
        ui::MessageDlg(texts::RegistryDeniedStart + extension + texts::RegistryDeniedMiddle +
                           LblProgName.Caption + texts::RegistryDeniedEnd,
                       ui::MsgKind::Error, ui::mbOK);
    }
}
