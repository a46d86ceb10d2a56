// The winget installer manifest of a bundle (schema 1.6.0): how winget runs Setup.exe (its
// switches and exit codes), the removal entry the wizard writes, and the bundle's address and
// SHA-256. The version and locale manifests (licence, description) stay the publisher's.
#pragma once

#include <string>

namespace pack {

struct WingetFacts {
    // From the script's [ProgInfos] Firma, Name and Version, in UTF-8.
    std::string company, product, version;
    // The removal entry's key ([Registry] SoftwareKey); empty when the wizard writes none.
    std::string softwareKey;
    std::string architecture;  // of Setup.exe: x86, x64 or arm64
    std::string url, sha256;
};

bool IsDownloadUrl(const std::string& url);

// The facts the script gives (a script's bytes, read with the wizard's rules); an error text
// when they make no manifest. notes receives what the publisher should know.
std::string ReadWingetFacts(const std::string& scriptBytes, WingetFacts& facts, std::string& notes);

// winget's name of a PE machine type; empty for one it does not name.
std::string WingetArchitecture(unsigned machine);

std::string WingetIdentifier(const WingetFacts& facts);
std::string WingetManifest(const WingetFacts& facts);

}  // namespace pack
