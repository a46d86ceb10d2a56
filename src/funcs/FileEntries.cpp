// Taking script file entries apart, and the small name helpers of the copy and shortcut steps.
#include "funcs/SetFunc.h"

#include "platform/Platform.h"
#include "text/TextLines.h"

// "Base#app.exe@1" belongs to module "Base"; without a '#' the entry has no module and the result
// is empty.
std::string EntryModule(const std::string& entry) {
    const size_t hash = entry.find('#');
    return hash == std::string::npos ? std::string() : entry.substr(0, hash);
}

// The module goes first, then everything from the next '@' on: "Base#app.exe@1" gives "app.exe".
std::string EntryFileName(const std::string& entry) {
    const size_t hash = entry.find('#');
    std::string file = hash == std::string::npos ? entry : entry.substr(hash + 1);
    const size_t at = file.find('@');
    return at == std::string::npos ? file : file.substr(0, at);
}

// One character after the first '@' decides, and the size test keeps a trailing '@' from reading
// past the end.
bool IsPackedEntry(const std::string& entry) {
    const size_t at = entry.find('@');
    return at != std::string::npos && at + 1 < entry.size() && entry[at + 1] == '1';
}

// Without a semicolon find gives npos and the whole value is compared, so "1" and "1;2" both
// count.
bool ModulePreselected(const std::string& value) { return value.substr(0, value.find(';')) == "1"; }

namespace {

// The platform part after ";": 0 when there is none, notANumber when it is no number.
int PlatformPart(const std::string& value, int notANumber) {
    const size_t semicolon = value.find(';');
    int code = 0;
    if (semicolon == std::string::npos) return 0;
    return text::ParseInt32(value.substr(semicolon + 1), code) ? code : notANumber;
}

}  // namespace

int ModuleListPlatform(const std::string& value) { return PlatformPart(value, 0); }

// "1;x" gives -1 here but 0 from ModuleListPlatform, which makes it look like no platform at all.
int ModuleFilePlatform(const std::string& value) { return PlatformPart(value, -1); }

// Inner occurrences stay: stripping '_' from "__a_b_" gives "a_b".
std::string StripChar(char c, const std::string& text) {
    const size_t first = text.find_first_not_of(c);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(c) - first + 1);
}

std::string LastFolderName(const std::string& path) {
    std::string folder = path;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    const size_t slash = folder.rfind('\\');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// At most one character is dropped: "Tool!!" becomes "Tool!". Besides letters and digits, the kept
// range takes in '.', '_' and the backslash.
std::string TrimNameEnd(const std::string& name) {
    if (name.empty()) return name;
    const auto last = static_cast<unsigned char>(name.back());
    if (last >= '.' && last <= 'z') return name;
    // One character goes, all its bytes.
    size_t end = name.size() - 1;
    // UTF-8 continuation bytes have the top bits 10, so the loop backs up to the lead byte and no
    // half character remains.
    if (last >= 0x80)
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

bool IsWindowsNT() { return platform::Current().System().Family() == platform::OsFamily::WindowsNT; }
