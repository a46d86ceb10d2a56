// The uninstall log's record and its trusted reading.
#include "funcs/UninstallLog.h"

#include "funcs/PathRules.h"
#include "funcs/ScopeKeys.h"
#include "funcs/SetFunc.h"
#include "funcs/Unpack.h"
#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "text/AnsiText.h"
#include "text/Sha256.h"
#include "text/TextLines.h"

namespace uninstalllog {

namespace {

using platform::KeyOpen;
using platform::RootKey;

// Stands for a missing key or an empty value, which reads never tell apart.
const char* const Missing = "\x01";

std::string RecordOf(const std::string& path, RootKey root) {
    try {
        auto key = platform::Current().Registry().OpenKey(root, RecordKey, KeyOpen::ReadOnly);
        if (!key || key->ValueType(path) != platform::RegType::String) return std::string();
        return key->ReadString(path);
    } catch (const platform::PlatformError&) {
        return std::string();
    }
}

std::string RecordOf(const std::string& path) {
    return RecordOf(path, scopekeys::Software(RecordKey).root);
}

void SetRecord(const std::string& path, const std::string& versions) {
    auto key = platform::Current().Registry().OpenKey(scopekeys::Software(RecordKey).root,
                                                      RecordKey, KeyOpen::CreateIfMissing);
    if (!key) throw platform::PlatformError(std::string("Registry key cannot be created: ") + RecordKey);
    key->WriteString(path, versions);
}

// The size of the longest version of the record that the data begins with; 0 when none.
size_t VouchedSize(const std::string& record, const std::string& data) {
    size_t best = 0;
    size_t start = 0;
    while (start < record.size()) {
        size_t end = record.find(';', start);
        if (end == std::string::npos) end = record.size();
        const std::string version = record.substr(start, end - start);
        start = end + 1;
        const size_t colon = version.find(':');
        if (colon == std::string::npos || colon == 0 || colon > 12) continue;
        uint64_t size = 0;
        bool number = true;
        for (size_t i = 0; i < colon; ++i) {
            if (version[i] < '0' || version[i] > '9') number = false;
            size = size * 10 + static_cast<uint64_t>(version[i] - '0');
        }
        if (!number || size == 0 || size > data.size() || size <= best) continue;
        if (Sha256Hex(data.substr(0, size)) == version.substr(colon + 1)) best = size;
    }
    return best;
}

// Replaces the file through a new one beside it: a failure leaves the old log as it was.
void WriteSafely(const std::string& path, const std::string& text) {
    platform::IFiles& files = platform::Current().Files();
    const std::string temp = InstallTempName(path);
    try {
        platform::WriteWholeFile(files, temp, text);
    } catch (const platform::PlatformError&) {
        files.RemoveFile(temp);
        throw;
    }
    if (const uint32_t code = files.MoveReplacing(temp, path)) {
        files.RemoveFile(temp);
        throw platform::PlatformError(platform::Current().System().ErrorText(code), code);
    }
}

}  // namespace

bool ReadLog::IsVouched(const std::string& section, const std::string& key) {
    return trust != Trust::None && trust != Trust::Mismatch &&
           whole.ReadString(section, key, Missing) == vouched.ReadString(section, key, Missing);
}

ReadLog Read(const std::string& path) {
    const std::string data = platform::ReadWholeFile(platform::Current().Files(), path);
    ReadLog log;
    log.whole.FileName = path;
    log.whole.SetFileData(data);
    const std::string record = RecordOf(path);
    if (record.empty()) return log;
    const size_t size = VouchedSize(record, data);
    if (size == 0) {
        log.trust = Trust::Mismatch;
        return log;
    }
    log.vouched.SetFileData(data.substr(0, size));
    log.trust = size == data.size() ? Trust::Vouched : Trust::Partly;
    return log;
}

// While the file is replaced both the old and the new version are vouched for, so a run killed
// in between leaves a log that still counts.
void SaveVouched(const std::string& path, const std::string& text, const std::string& behind) {
    const std::string version = text::DecimalText(static_cast<long long>(text.size())) + ":" +
                                Sha256Hex(text);
    const std::string before = RecordOf(path);
    const bool known = (";" + before + ";").find(";" + version + ";") != std::string::npos;
    bool recorded = true;
    try {
        SetRecord(path, before.empty() || known ? (known ? before : version) : before + ";" + version);
    } catch (const platform::PlatformError&) {
        platform::NoteCaughtError("Nachweis des Deinstallationsprotokolls");
        recorded = false;
    }
    try {
        WriteSafely(path, behind.empty() ? text : text + behind);
    } catch (const platform::PlatformError&) {
        // The old file stays, and with it only what vouched for it: a record of a version
        // that was never written would vouch for a log that is not there.
        try {
            if (!recorded) {
            } else if (before.empty()) {
                DropRecord(path);
            } else {
                SetRecord(path, before);
            }
        } catch (const platform::PlatformError&) {
            platform::NoteCaughtError("Nachweis des Deinstallationsprotokolls");
        }
        throw;
    }
    try {
        if (recorded) SetRecord(path, version);
        else DropRecord(path);  // an old version's record would refuse the new log as changed
    } catch (const platform::PlatformError&) {
        platform::NoteCaughtError("Nachweis des Deinstallationsprotokolls");
    }
}

bool IsUninstallLog(const std::string& path) {
    platform::IFiles& files = platform::Current().Files();
    if (!files.FileExists(path)) return false;
    if (!RecordOf(path, RootKey::LocalMachine).empty() || !RecordOf(path, RootKey::CurrentUser).empty())
        return true;
    try {
        // A log is small; a large file is something else and need not be read.
        if (files.Open(path, platform::OpenMode::Read)->Size() > (1u << 24)) return false;
        TIniList log;
        log.SetFileData(platform::ReadWholeFile(files, path));
        std::vector<std::string> folders;
        log.ReadSection(names::Folder, &folders);
        return !log.ReadString(names::Product, names::ProductName, "").empty() && !folders.empty();
    } catch (const platform::PlatformError&) {
        return false;
    }
}

bool RecordedForCurrentUser(const std::string& path) {
    return RecordOf(path, RootKey::LocalMachine).empty() &&
           !RecordOf(path, RootKey::CurrentUser).empty();
}

void DropRecord(const std::string& path) {
    platform::IRegistry& reg = platform::Current().Registry();
    const RootKey root = scopekeys::Software(RecordKey).root;
    if (auto key = reg.OpenKey(root, RecordKey, KeyOpen::Existing)) {
        if (key->ValueType(path) != platform::RegType::None) key->DeleteValue(path);
    }
    // The keys above go too once nothing else is in them: ours, and the maker's.
    std::string keyPath = RecordKey;
    for (int level = 0; level < 3; ++level) {
        auto key = reg.OpenKey(root, keyPath, KeyOpen::ReadOnly);
        if (!key || !key->ValueNames().empty() || !key->SubKeyNames().empty()) return;
        key.reset();
        if (!reg.DeleteKey(root, keyPath)) return;
        keyPath = keyPath.substr(0, keyPath.rfind('\\'));
    }
}

}  // namespace uninstalllog
