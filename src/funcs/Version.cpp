// Version texts from the fixed file version of a file's version resource.
#include <string>

#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "text/TextLines.h"

bool GetFileVersion(const std::string& fileName, uint16_t& major, uint16_t& minor,
                    uint16_t& release, uint16_t& build) {
    platform::FileVersion version;
    switch (platform::Current().System().ReadFileVersion(fileName, version)) {
    case platform::VersionInfo::None:
        return false;
    case platform::VersionInfo::NoFixedPart:
        // A resource without fixed information still counts as read; the numbers stay.
        return true;
    case platform::VersionInfo::Present:
        break;
    }
    major = version.major;
    minor = version.minor;
    release = version.release;
    build = version.build;
    return true;
}

// One dot only, behind major: 1.2.3.4 gives "1.234", so that the installed version can be cut
// to the length of the script's version text and compared as text.
std::string GetFileVersionString(const std::string& fileName) {
    uint16_t major = 0, minor = 0, release = 0, build = 0;
    if (!GetFileVersion(fileName, major, minor, release, build)) return std::string();
    std::string version = text::DecimalText(major);
    version += '.';
    for (const uint16_t part : {minor, release, build}) version += text::DecimalText(part);
    return version;
}
