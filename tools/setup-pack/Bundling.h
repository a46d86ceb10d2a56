// setup-pack --bundle: one file to download, the unchanged Setup.exe followed by its product
// folder as a zip archive (medium::BundleWriter), made only from a product whose script checks.
#pragma once

#include <filesystem>
#include <string>

#include "medium/Bundle.h"
#include "Winget.h"

namespace pack {

struct BundleOptions {
    std::filesystem::path product, output, stub, wingetDir;
    WingetOptions winget;  // with wingetDir
    bool verify = false, force = false, quiet = false;
    unsigned jobs = 0;  // 0: one per processor
    medium::BundleWriter::Codec codec = medium::BundleWriter::Codec::Deflate;
};

// Makes the bundle and, when asked, its winget manifests. Returns the exit code: 0 made, 1
// refused or failed, 2 a missing source; every reason is named on stderr.
int MakeBundle(const BundleOptions& options);

// The winget manifests of a bundle made before (and signed since, say), from its own Setup.ini
// and bytes, written into dir. The same exit codes.
int WingetForBundle(const std::filesystem::path& bundle, const std::filesystem::path& dir,
                    const WingetOptions& options, bool force, bool quiet);

}  // namespace pack
