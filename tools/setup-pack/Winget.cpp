// A winget installer manifest written as plain YAML: every text double-quoted, so that a version
// such as 1.0 stays text and no value of the script can break the document.
#include "Winget.h"

#include <cstdio>

#include "script/IniList.h"
#include "text/AnsiText.h"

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

}  // namespace

bool IsDownloadUrl(const std::string& url) {
    std::string scheme = url.substr(0, url.find("://"));
    for (char& c : scheme) c = static_cast<char>(c | 0x20);
    return (scheme == "https" || scheme == "http") && url.size() > scheme.size() + 3 &&
           url.size() <= 2048;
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
    // As the wizard: a removal entry only with its key and an uninstaller to name in it.
    const std::string key = script.ReadString("Registry", "SoftwareKey", "");
    if (!key.empty() && !script.ReadString("ProgInfos", "Uninstaller", "").empty())
        facts.softwareKey = key;
    else
        notes += "the script makes no removal entry ([Registry] SoftwareKey and [ProgInfos] "
                 "Uninstaller), so winget will not see the product installed\n";
    return std::string();
}

std::string WingetArchitecture(unsigned machine) {
    switch (machine) {
        case 0x014C: return "x86";
        case 0x8664: return "x64";
        case 0xAA64: return "arm64";
        default: return std::string();
    }
}

std::string WingetIdentifier(const WingetFacts& facts) {
    return IdentifierPart(Utf8ToAnsi(facts.company)) + "." + IdentifierPart(Utf8ToAnsi(facts.product));
}

std::string WingetManifest(const WingetFacts& facts) {
    std::string y;
    y += "# Made by setup-pack --bundle. Setup.exe's exit code 1 (installed, with failures) is\n"
         "# left out of ExpectedReturnCodes: winget reports it as a failure with its code.\n";
    y += "# yaml-language-server: "
         "$schema=https://aka.ms/winget-manifest.installer.1.6.0.schema.json\n\n";
    y += "PackageIdentifier: " + Q(WingetIdentifier(facts)) + "\n";
    y += "PackageVersion: " + Q(facts.version) + "\n";
    y += "InstallerType: exe\n";
    y += "Scope: machine\n";
    y += "InstallModes:\n  - interactive\n  - silent\n  - silentWithProgress\n";
    // Quoted folders: winget puts the path in as it is, and a blank would split the switch.
    y += "InstallerSwitches:\n";
    y += "  Silent: " + Q("/SILENT") + "\n";
    y += "  SilentWithProgress: " + Q("/SILENT /PROGRESS") + "\n";
    y += "  InstallLocation: " + Q("/DIR=\"<INSTALLPATH>\"") + "\n";
    y += "  Log: " + Q("/LOG=\"<LOGPATH>\"") + "\n";
    y += "ExpectedReturnCodes:\n";
    // Setup.exe's exit codes: 2 cancelled or refused, 3 no readable script or bundle, 4 a wrong
    // switch, 5 installed, restart needed.
    const std::pair<int, const char*> codes[] = {{2, "cancelledByUser"},
                                                 {3, "contactSupport"},
                                                 {4, "invalidParameter"},
                                                 {5, "rebootRequiredToFinish"}};
    for (const auto& [code, response] : codes)
        y += "  - InstallerReturnCode: " + std::to_string(code) + "\n    ReturnResponse: " +
             response + "\n";
    y += "UpgradeBehavior: install\n";
    y += "ElevationRequirement: elevatesSelf\n";
    if (!facts.softwareKey.empty()) {
        // The removal entry exactly as the wizard writes it.
        y += "AppsAndFeaturesEntries:\n";
        y += "  - DisplayName: " + Q(facts.company + " " + facts.product) + "\n";
        y += "    Publisher: " + Q(facts.company) + "\n";
        y += "    DisplayVersion: " + Q(facts.version) + "\n";
        y += "    ProductCode: " + Q(facts.softwareKey) + "\n";
    }
    y += "Installers:\n";
    y += "  - Architecture: " + facts.architecture + "\n";
    y += "    InstallerUrl: " + Q(facts.url) + "\n";
    y += "    InstallerSha256: " + Q(facts.sha256) + "\n";
    y += "ManifestType: installer\n";
    y += "ManifestVersion: 1.6.0\n";
    return y;
}

}  // namespace pack
