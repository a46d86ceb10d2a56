// The registry step's execution: the file type with the association it replaces, and the
// removal entry; each written value goes into the transcript.
#include <memory>

#include "funcs/ScopeKeys.h"
#include "funcs/UninstallLog.h"
#include "install/Executor.h"
#include "install/InstallTexts.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "text/TextLines.h"

namespace install {

namespace {

using platform::KeyOpen;

// The default value of an existing key; empty when it does not open. A value that is not a
// string throws, as it does when read.
std::string ReadDefault(platform::IRegistry& reg, const std::string& path, bool* opened = nullptr) {
    const scopekeys::Place place = scopekeys::Classes(path);
    std::unique_ptr<platform::IRegKey> key = reg.OpenKey(place.root, place.path, KeyOpen::Existing);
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
        platform::Note(texts::NoteRegistry + path_ + " [" + name + "] = " + value);
    }
    void WriteDWord(const std::string& name, uint32_t value) override {
        key_->WriteDWord(name, value);
        platform::Note(texts::NoteRegistry + path_ + " [" + name + "] = " +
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
std::unique_ptr<platform::IRegKey> CreateKey(platform::IRegistry& reg,
                                             const scopekeys::Place& place) {
    std::unique_ptr<platform::IRegKey> key =
        reg.OpenKey(place.root, place.path, KeyOpen::CreateIfMissing);
    if (!key) throw platform::PlatformError("Registry key cannot be created: " + place.path);
    return std::make_unique<NotedKey>(std::move(key), scopekeys::RootName(place.root) + place.path);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

void Executor::RegisterEntries(const RegistryPlan& plan) {
    platform::IRegistry& reg = platform::Current().Registry();
    if (!plan.extension.empty() && !plan.typeName.empty() && !plan.description.empty() &&
        !plan.program.empty()) {
        bool extensionOpened = false;
        const std::string oldType = ReadDefault(reg, plan.extension, &extensionOpened);
        bool typeOpened = false;
        const std::string oldDescription = ReadDefault(reg, oldType, &typeOpened);
        const std::string oldCommand = ReadDefault(reg, oldType + "\\shell\\open\\command");

        CreateKey(reg, scopekeys::Classes(plan.extension))->WriteString("", plan.typeName);
        CreateKey(reg, scopekeys::Classes(plan.typeName))->WriteString("", plan.description);
        // Both parts quoted: a program path with blanks must not be split into another
        // program, and a document path with blanks must arrive as one argument.
        CreateKey(reg, scopekeys::Classes(plan.typeName + "\\shell\\open\\command"))
            ->WriteString("", Quoted(plan.program) + " " + Quoted("%1"));

        if (log_)
            log_->FileType(plan.extension, oldType, oldDescription, oldCommand, !extensionOpened,
                           typeOpened, plan.typeName);
    }

    if (!plan.softwareKey.empty()) {
        std::unique_ptr<platform::IRegKey> key =
            CreateKey(reg, scopekeys::Software(std::string(uninstalllog::removal::ParentKey) +
                                               plan.softwareKey));
        const std::string command = Quoted(plan.uninstaller) + " " + Quoted(plan.uninstallLog);
        key->WriteString("DisplayName", plan.displayName);
        key->WriteString(uninstalllog::removal::UninstallString, command);
        // For the software list and fleet tools; values the script leaves out stay unset
        // rather than showing the wizard's defaults.
        key->WriteString("QuietUninstallString", command + " /SILENT");
        key->WriteString("InstallLocation", plan.installLocation);
        // Without a program of its own, the entry shows the uninstaller's icon.
        const std::string& icon = plan.program.empty() ? plan.uninstaller : plan.program;
        const std::pair<const char*, const std::string&> optional[] = {
            {"DisplayIcon", icon},
            {"Publisher", plan.publisher},
            {"DisplayVersion", plan.version},
            {"URLInfoAbout", plan.aboutUrl},
            {"HelpLink", plan.helpUrl},
            {"InstallDate", plan.installDate}};
        for (const auto& [name, value] : optional)
            if (!value.empty()) key->WriteString(name, value);
        key->WriteDWord("EstimatedSize", plan.estimatedSizeKb);
        // Setup has no change or repair of its own: the list offers only removal.
        key->WriteDWord("NoModify", 1);
        key->WriteDWord("NoRepair", 1);
        key.reset();
        if (log_) log_->RemovalEntry(plan.softwareKey);
    }
}

}  // namespace install
