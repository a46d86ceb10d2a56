// The winget manifests of a bundle (schema 1.12.0, the three files of a multi-file manifest):
// the version manifest, the default locale's (publisher, name, licence, description) and the
// installer manifest, which says how winget runs Setup.exe (its switches and exit codes), one
// installer for each scope the script allows, the removal entry the wizard writes, and the
// bundle's address and SHA-256.
#pragma once

#include <string>

namespace pack {

inline constexpr const char* WingetSchemaVersion = "1.12.0";

struct WingetFacts {
    // From the script's [ProgInfos] Firma, Name and Version, in UTF-8.
    std::string company, product, version;
    // The removal entry's key ([Registry] SoftwareKey); empty when the wizard writes none.
    std::string softwareKey;
    // The scopes [ProgInfos] Installationsart allows; both: the user's choice, by switch.
    bool machine = true, user = false;
    std::string architecture;  // of Setup.exe: x86, x64 or arm64
    std::string url, sha256;
};

// What the publisher gives on the command line; identifier and locale may stay empty.
struct WingetOptions {
    std::string url, license, description, identifier, locale;
};

bool IsDownloadUrl(const std::string& url);

// Why the command line's values make no manifest (the option named), or empty.
std::string WingetOptionsFault(const WingetOptions& options);

// The facts the script gives (a script's bytes, read with the wizard's rules); an error text
// when they make no manifest. notes receives what the publisher should know.
std::string ReadWingetFacts(const std::string& scriptBytes, WingetFacts& facts, std::string& notes);

// winget's name of a PE machine type; empty for one it does not name.
std::string WingetArchitecture(unsigned machine);

// The given identifier, else Firma.Name with what winget refuses in it left out.
std::string WingetIdentifier(const WingetFacts& facts, const WingetOptions& options);
std::string WingetLocale(const WingetOptions& options);

// The files of the manifest: version, <identifier>.locale.<locale>, <identifier>.installer.
std::string WingetVersionManifest(const WingetFacts& facts, const WingetOptions& options);
std::string WingetLocaleManifest(const WingetFacts& facts, const WingetOptions& options);
std::string WingetInstallerManifest(const WingetFacts& facts, const WingetOptions& options);

}  // namespace pack
