// winget's manifests written as plain YAML: every text double-quoted, so that a version such as
// 1.0 stays text and no value of the script can break the document.
#include "Winget.h"

#include <cctype>
#include <cstdio>
#include <regex>
#include <utility>

#include "script/IniList.h"
#include "text/AnsiText.h"
#include "funcs/ScopeKeys.h"

namespace pack {

namespace {

// A YAML double-quoted scalar.
std::string Q(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", u);
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Characters, as winget counts a text's length.
size_t Characters(const std::string& utf8) {
    size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A text of least to most characters, else why not, named by what.
std::string LengthFault(const std::string& what, const std::string& utf8, size_t least, size_t most) {
    const size_t n = Characters(utf8);
    if (n >= least && n <= most) return std::string();
    return what + " takes " + std::to_string(least) + " to " + std::to_string(most) +
           " characters for winget, not " + std::to_string(n);
}

// One part of a package identifier: winget allows no blank, dot, control character or
// \ / : * ? " < > |, and at most 32 characters (ANSI text: one byte is one character).
std::string IdentifierPart(const std::string& ansi) {
    std::string part;
    for (char c : ansi) {
        const auto u = static_cast<unsigned char>(c);
        const bool refused = u <= 0x20 || u == 0x7F || u == 0xA0 ||
                             std::string(".\\/:*?\"<>|").find(c) != std::string::npos;
        if (refused) continue;
        if (part.size() < 32) part += c;
    }
    return AnsiToUtf8(part);
}

// What today's Setup.exe does: its manifest asks for administrator rights whatever the scope,
// so it never runs without them; winget must start it elevated (or Windows asks on its behalf).
const char* ElevationRequirement(bool /*machineScope*/) { return "elevationRequired"; }

// The switches of one installer; scopeSwitch where the script lets the user choose.
std::string Switches(const std::string& indent, const char* scopeSwitch) {
    // Quoted folders: winget puts the path in as it is, and a blank would split the switch.
    std::string y = indent + "InstallerSwitches:\n";
    y += indent + "  Silent: " + Q("/SILENT") + "\n";
    y += indent + "  SilentWithProgress: " + Q("/SILENT /PROGRESS") + "\n";
    y += indent + "  InstallLocation: " + Q("/DIR=\"<INSTALLPATH>\"") + "\n";
    y += indent + "  Log: " + Q("/LOG=\"<LOGPATH>\"") + "\n";
    if (scopeSwitch) y += indent + "  Custom: " + Q(scopeSwitch) + "\n";
    return y;
}

// The schema's address names the type in lower case.
std::string Header(std::string type) {
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "# Made by setup-pack --bundle --winget.\n# yaml-language-server: "
           "$schema=https://aka.ms/winget-manifest." +
           type + "." + WingetSchemaVersion + ".schema.json\n\n";
}

std::string Footer(const char* type) {
    return std::string("ManifestType: ") + type + "\nManifestVersion: " + WingetSchemaVersion + "\n";
}

std::string Head(const WingetFacts& facts, const WingetOptions& options) {
    return "PackageIdentifier: " + Q(WingetIdentifier(facts, options)) + "\n" +
           "PackageVersion: " + Q(facts.version) + "\n";
}

}  // namespace

bool IsDownloadUrl(const std::string& url) {
    std::string scheme = url.substr(0, url.find("://"));
    for (char& c : scheme) c = static_cast<char>(c | 0x20);
    return (scheme == "https" || scheme == "http") && url.size() > scheme.size() + 3 &&
           url.size() <= 2048;
}

std::string WingetOptionsFault(const WingetOptions& options) {
    if (options.url.empty()) return "--winget needs --winget-url, the bundle's download address";
    if (!IsDownloadUrl(options.url))
        return "--winget-url takes an address beginning with https:// or http://";
    if (options.license.empty()) return "--winget needs --winget-license (winget requires a licence)";
    if (options.description.empty())
        return "--winget needs --winget-description (winget requires a short description)";
    std::string fault = LengthFault("--winget-license", options.license, 3, 512);
    if (fault.empty()) fault = LengthFault("--winget-description", options.description, 3, 256);
    if (!fault.empty()) return fault;
    static const std::regex identifier(
        "[^.\\s\\\\/:*?\"<>|\\x01-\\x1f]{1,32}(\\.[^.\\s\\\\/:*?\"<>|\\x01-\\x1f]{1,32}){1,7}");
    if (!options.identifier.empty() &&
        (options.identifier.size() > 128 || !std::regex_match(options.identifier, identifier)))
        return "--winget-id takes two to eight parts separated by dots, each of 1 to 32 "
               "characters without blanks and \\ / : * ? \" < > |";
    static const std::regex locale(
        "([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*");
    if (!options.locale.empty() &&
        (options.locale.size() > 20 || !std::regex_match(options.locale, locale)))
        return "--winget-locale takes a language tag such as de-DE";
    return std::string();
}

std::string ReadWingetFacts(const std::string& scriptBytes, WingetFacts& facts, std::string& notes) {
    TIniList script;
    script.SetFileData(scriptBytes);
    const std::string company = script.ReadString("ProgInfos", "Firma", "");
    const std::string product = script.ReadString("ProgInfos", "Name", "");
    const std::string version = script.ReadString("ProgInfos", "Version", "");
    if (company.empty() || product.empty() || version.empty())
        return "the winget manifest needs Firma, Name and Version in [ProgInfos]";
    for (char c : version)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string("\\/:*?\"<>|").find(c) != std::string::npos)
            return "winget takes no \\ / : * ? \" < > | in a version: [ProgInfos] Version";
    facts.company = company;
    facts.product = product;
    facts.version = version;
    if (IdentifierPart(Utf8ToAnsi(company)).empty() || IdentifierPart(Utf8ToAnsi(product)).empty())
        return "[ProgInfos] Firma and Name make no winget package identifier";
    // Publisher and PackageName of the locale manifest, the removal entry's DisplayName.
    std::string fault = LengthFault("[ProgInfos] Firma", facts.company, 2, 256);
    if (fault.empty()) fault = LengthFault("[ProgInfos] Name", facts.product, 2, 256);
    if (fault.empty())
        fault = LengthFault("[ProgInfos] Firma and Name", facts.company + " " + facts.product, 1, 256);
    if (fault.empty()) fault = LengthFault("[ProgInfos] Version", facts.version, 1, 128);
    if (!fault.empty()) return fault;

    switch (scopekeys::ReadScopeSetting(script.ReadString("ProgInfos", "Installationsart", ""))) {
        case scopekeys::ScopeSetting::AllUsers: facts.machine = true, facts.user = false; break;
        case scopekeys::ScopeSetting::CurrentUser: facts.machine = false, facts.user = true; break;
        case scopekeys::ScopeSetting::Choice: facts.machine = facts.user = true; break;
    }
    // As the wizard: a removal entry only with its key and an uninstaller to name in it.
    const std::string key = script.ReadString("Registry", "SoftwareKey", "");
    if (!key.empty() && !script.ReadString("ProgInfos", "Uninstaller", "").empty())
        facts.softwareKey = key;
    else
        notes += "the script makes no removal entry ([Registry] SoftwareKey and [ProgInfos] "
                 "Uninstaller), so winget will not see the product installed\n";
    return LengthFault("[Registry] SoftwareKey", facts.softwareKey, 0, 255);
}

std::string WingetArchitecture(unsigned machine) {
    switch (machine) {
        case 0x014C: return "x86";
        case 0x8664: return "x64";
        case 0xAA64: return "arm64";
        default: return std::string();
    }
}

std::string WingetIdentifier(const WingetFacts& facts, const WingetOptions& options) {
    if (!options.identifier.empty()) return options.identifier;
    return IdentifierPart(Utf8ToAnsi(facts.company)) + "." + IdentifierPart(Utf8ToAnsi(facts.product));
}

std::string WingetLocale(const WingetOptions& options) {
    // The wizard speaks German.
    return options.locale.empty() ? std::string("de-DE") : options.locale;
}

std::string WingetVersionManifest(const WingetFacts& facts, const WingetOptions& options) {
    return Header("version") + Head(facts, options) +
           "DefaultLocale: " + Q(WingetLocale(options)) + "\n" + Footer("version");
}

std::string WingetLocaleManifest(const WingetFacts& facts, const WingetOptions& options) {
    return Header("defaultLocale") + Head(facts, options) +
           "PackageLocale: " + Q(WingetLocale(options)) + "\n" +
           "Publisher: " + Q(facts.company) + "\n" +
           "PackageName: " + Q(facts.product) + "\n" +
           "License: " + Q(options.license) + "\n" +
           "ShortDescription: " + Q(options.description) + "\n" + Footer("defaultLocale");
}

std::string WingetInstallerManifest(const WingetFacts& facts, const WingetOptions& options) {
    std::string y = Header("installer") + Head(facts, options);
    y += "InstallerType: exe\n";
    y += "InstallModes:\n  - interactive\n  - silent\n  - silentWithProgress\n";
    y += "ExpectedReturnCodes:\n";
    // Setup.exe's exit codes. winget has no response for 1 (installed, with failures): it is
    // reported as a failure to take to the publisher, which is what an administrator should
    // see. 6 (no administrator rights for an installation for all users) is the machine's rule
    // for this user, not a fault of the package.
    const std::pair<int, const char*> codes[] = {{1, "contactSupport"},
                                                 {2, "cancelledByUser"},
                                                 {3, "contactSupport"},
                                                 {4, "invalidParameter"},
                                                 {5, "rebootRequiredToFinish"},
                                                 {6, "blockedByPolicy"}};
    for (const auto& [code, response] : codes)
        y += "  - InstallerReturnCode: " + std::to_string(code) + "\n    ReturnResponse: " +
             response + "\n";
    y += "UpgradeBehavior: install\n";
    if (!facts.softwareKey.empty()) {
        // The removal entry exactly as the wizard writes it, in either scope.
        y += "AppsAndFeaturesEntries:\n";
        y += "  - DisplayName: " + Q(facts.company + " " + facts.product) + "\n";
        y += "    Publisher: " + Q(facts.company) + "\n";
        y += "    DisplayVersion: " + Q(facts.version) + "\n";
        y += "    ProductCode: " + Q(facts.softwareKey) + "\n";
    }
    y += "Installers:\n";
    // Where the script fixes the scope, a scope switch would be a wrong switch (exit code 4).
    const bool choice = facts.machine && facts.user;
    for (const bool machine : {true, false}) {
        if (machine ? !facts.machine : !facts.user) continue;
        y += "  - Architecture: " + facts.architecture + "\n";
        y += std::string("    Scope: ") + (machine ? "machine" : "user") + "\n";
        y += "    InstallerUrl: " + Q(facts.url) + "\n";
        y += "    InstallerSha256: " + Q(facts.sha256) + "\n";
        y += Switches("    ", choice ? (machine ? "/ALLUSERS" : "/CURRENTUSER") : nullptr);
        y += std::string("    ElevationRequirement: ") + ElevationRequirement(machine) + "\n";
    }
    return y + Footer("installer");
}

}  // namespace pack
