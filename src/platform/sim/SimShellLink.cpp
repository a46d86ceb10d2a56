// Shortcut files in the documented binary shell link format: header, link information with the
// volume and local path of the target, the string data and the terminal block.
#include "platform/sim/SimShellLink.h"

#include "text/AnsiText.h"

#include <sys/stat.h>

#include <cctype>

#include "platform/sim/SimFiles.h"

namespace platform::sim {

namespace {

enum : uint32_t {
    HasLinkInfo = 0x02,
    HasName = 0x04,
    HasRelativePath = 0x08,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    IsUnicode = 0x80,
};

enum : uint32_t {
    FILE_ATTRIBUTE_READONLY = 0x01,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_ARCHIVE = 0x20,
};

const uint32_t kHeaderSize = 0x4C;
const uint32_t kShowNormal = 1;
const uint32_t kDriveFixed = 3;
const uint32_t kVolumeSerial = 0x1C0FFEE5;
// CLSID_ShellLink {00021401-0000-0000-C000-000000000046} in its stored byte order.
const unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void Put64(std::string& out, uint64_t v) {
    Put32(out, static_cast<uint32_t>(v));
    Put32(out, static_cast<uint32_t>(v >> 32));
}

// A StringData entry: a 16-bit count of characters, then the characters without a zero.
void PutCountedString(std::string& out, const std::string& text) {
    std::string clipped = text.substr(0, 0xFFFF);
    Put16(out, static_cast<uint32_t>(clipped.size()));
    out += clipped;
}

bool HasDrive(const std::string& path) {
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
           path[1] == ':' && path[2] == '\\';
}

// UTF-8 as UTF-16 little endian, without a terminator.
std::string Utf16Bytes(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        if (!NextChar(utf8, i, cp)) cp = 0xFFFD;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            Put16(out, 0xD800 + (cp >> 10));
            cp = 0xDC00 + (cp & 0x3FF);
        }
        Put16(out, cp);
    }
    return out;
}

// A StringData entry of a Unicode link: the count in UTF-16 units.
void PutCountedWide(std::string& out, const std::string& utf8) {
    std::string wide = Utf16Bytes(utf8).substr(0, 2 * 0xFFFF);
    Put16(out, static_cast<uint32_t>(wide.size() / 2));
    out += wide;
}

// LinkInfo with a VolumeID (fixed drive, empty label) and the target as LocalBasePath; a link
// whose texts code page 1252 cannot hold also gives it as LocalBasePathUnicode.
std::string BuildLinkInfo(const std::string& localPath, const std::string& unicodePath) {
    const bool unicode = !unicodePath.empty();
    const uint32_t headerSize = unicode ? 0x24 : 0x1C;
    std::string volume;
    Put32(volume, 0);  // size, patched below
    Put32(volume, kDriveFixed);
    Put32(volume, kVolumeSerial);
    Put32(volume, 0x10);  // label offset: right after these four fields
    volume += '\0';       // empty label
    volume[0] = static_cast<char>(volume.size());

    const uint32_t volumeOffset = headerSize;
    const uint32_t localPathOffset = volumeOffset + static_cast<uint32_t>(volume.size());
    const uint32_t suffixOffset = localPathOffset + static_cast<uint32_t>(localPath.size()) + 1;
    const std::string widePath = unicode ? Utf16Bytes(unicodePath) + std::string(2, '\0') : "";
    const uint32_t wideOffset = suffixOffset + 1;
    const uint32_t wideSuffixOffset = wideOffset + static_cast<uint32_t>(widePath.size());
    const uint32_t totalSize = unicode ? wideSuffixOffset + 2 : suffixOffset + 1;

    std::string info;
    Put32(info, totalSize);
    Put32(info, headerSize);
    Put32(info, 0x1);  // VolumeIDAndLocalBasePath
    Put32(info, volumeOffset);
    Put32(info, localPathOffset);
    Put32(info, 0);  // no network location
    Put32(info, suffixOffset);
    if (unicode) {
        Put32(info, wideOffset);
        Put32(info, wideSuffixOffset);
    }
    info += volume;
    info += localPath;
    info += '\0';
    info += '\0';  // empty common path suffix
    if (unicode) info += widePath + std::string(2, '\0');
    return info;
}

class SimShellLink : public IShellLinkObject {
public:
    explicit SimShellLink(SimFiles& files) : files_(files) {}

    void SetPath(const std::string& path) override { data_.targetPath = path; }
    void SetArguments(const std::string& args) override { data_.arguments = args; }
    void SetDescription(const std::string& text) override { data_.description = text; }
    void SetWorkingDirectory(const std::string& dir) override { data_.workingDirectory = dir; }

    bool Save(const std::string& linkPath) override {
        ResolvedPath link = files_.Resolve(linkPath);
        if (files_.CheckWritable(link) != 0) return false;
        ShellLinkData data = data_;
        DescribeTarget(data);
        const bool written = HostWriteFile(link.host, BuildShellLinkFile(data));
        files_.Changed(link.host);
        return written;
    }

    bool SaveTo(std::string& bytes) override {
        ShellLinkData data = data_;
        DescribeTarget(data);
        bytes = BuildShellLinkFile(data);
        return true;
    }

private:
    // As the shell does, record the target's attributes, size and time when it exists.
    void DescribeTarget(ShellLinkData& data) const {
        if (data.targetPath.empty()) return;
        ResolvedPath target = files_.Resolve(data.targetPath);
        struct stat st {};
        if (target.error || stat(target.host.c_str(), &st) != 0) return;
        if (S_ISDIR(st.st_mode)) {
            data.targetAttributes = FILE_ATTRIBUTE_DIRECTORY;
        } else {
            data.targetAttributes = FILE_ATTRIBUTE_ARCHIVE;
            data.targetSize = static_cast<uint32_t>(st.st_size);
        }
        if (!(st.st_mode & S_IWUSR)) data.targetAttributes |= FILE_ATTRIBUTE_READONLY;
        const uint64_t unixEpochInFileTime = 116444736000000000ULL;
        data.targetWriteTime = unixEpochInFileTime +
                               static_cast<uint64_t>(st.st_mtim.tv_sec) * 10000000ULL +
                               static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
    }

    SimFiles& files_;
    ShellLinkData data_;
};

}  // namespace

std::string BuildShellLinkFile(const ShellLinkData& utf8) {
    // The strings in code page 1252 when every one fits it (the form Windows' ANSI interface
    // writes), else as UTF-16 (IsUnicode).
    ShellLinkData data = utf8;
    bool unicode = false;
    for (std::string* text : {&data.targetPath, &data.arguments, &data.description, &data.workingDirectory}) {
        std::string ansi;
        unicode = !ExactAnsi(*text, ansi) || unicode;
        *text = ansi;
    }
    if (unicode) {
        const ShellLinkData ansi = data;
        data = utf8;
        data.targetPath = ansi.targetPath;  // LocalBasePath keeps the code page form
    }
    // A target with a drive goes into the link information; any other one is kept as the
    // relative path, the one place left for it without an item-id list.
    bool linkInfo = HasDrive(data.targetPath);
    bool relativePath = !linkInfo && !data.targetPath.empty();
    uint32_t flags = 0;
    if (linkInfo) flags |= HasLinkInfo;
    if (unicode) flags |= IsUnicode;
    if (!data.description.empty()) flags |= HasName;
    if (relativePath) flags |= HasRelativePath;
    if (!data.workingDirectory.empty()) flags |= HasWorkingDir;
    if (!data.arguments.empty()) flags |= HasArguments;

    std::string out;
    Put32(out, kHeaderSize);
    out.append(reinterpret_cast<const char*>(kLinkClsid), sizeof kLinkClsid);
    Put32(out, flags);
    Put32(out, data.targetAttributes);
    Put64(out, data.targetWriteTime);  // creation
    Put64(out, data.targetWriteTime);  // access
    Put64(out, data.targetWriteTime);  // write
    Put32(out, data.targetSize);
    Put32(out, 0);  // icon index
    Put32(out, kShowNormal);
    Put16(out, 0);  // hot key
    Put16(out, 0);  // reserved
    Put32(out, 0);
    Put32(out, 0);

    if (linkInfo) out += BuildLinkInfo(data.targetPath, unicode ? utf8.targetPath : "");
    auto put = [&](const std::string& text) {
        if (unicode) PutCountedWide(out, text);
        else PutCountedString(out, text);
    };
    if (flags & HasName) put(data.description);
    if (flags & HasRelativePath) put(unicode ? utf8.targetPath : data.targetPath);
    if (flags & HasWorkingDir) put(data.workingDirectory);
    if (flags & HasArguments) put(data.arguments);
    Put32(out, 0);  // terminal block
    return out;
}

namespace {

class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool Has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    uint32_t U16(size_t at) const {
        return static_cast<unsigned char>(bytes_[at]) | static_cast<unsigned char>(bytes_[at + 1]) << 8;
    }
    uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
    uint64_t U64(size_t at) const { return U32(at) | static_cast<uint64_t>(U32(at + 4)) << 32; }
    bool ZeroTerminated(size_t at, std::string& text) const {
        size_t end = bytes_.find('\0', at);
        if (at >= bytes_.size() || end == std::string::npos) return false;
        text = bytes_.substr(at, end - at);
        return true;
    }
    // A StringData entry: code page 1252, or UTF-16 when wide; UTF-8 out.
    bool Counted(size_t& at, std::string& text, bool wide) const {
        const size_t size = Has(at, 2) ? U16(at) * (wide ? 2u : 1u) : 0;
        if (!Has(at, 2) || !Has(at + 2, size)) return false;
        text = (wide ? "\xFF\xFE" : "") + bytes_.substr(at + 2, size);
        MarkedTextToUtf8(text);
        at += 2 + size;
        return true;
    }
    // A zero-terminated UTF-16 text, as UTF-8.
    bool WideZeroTerminated(size_t at, std::string& text) const {
        size_t end = at;
        while (Has(end, 2) && U16(end) != 0) end += 2;
        if (!Has(end, 2)) return false;
        text = "\xFF\xFE" + bytes_.substr(at, end - at);
        MarkedTextToUtf8(text);
        return true;
    }

private:
    const std::string& bytes_;
};

}  // namespace

bool ParseShellLinkFile(const std::string& bytes, ShellLinkData& data) {
    Reader in(bytes);
    if (!in.Has(0, kHeaderSize) || in.U32(0) != kHeaderSize ||
        bytes.compare(4, 16, reinterpret_cast<const char*>(kLinkClsid), 16) != 0)
        return false;
    const uint32_t flags = in.U32(0x14);
    const bool wide = (flags & IsUnicode) != 0;
    data = ShellLinkData();
    data.targetAttributes = in.U32(0x18);
    data.targetWriteTime = in.U64(0x2C);
    data.targetSize = in.U32(0x34);
    size_t at = kHeaderSize;
    if (flags & 0x01) {  // item-id list: skipped
        if (!in.Has(at, 2)) return false;
        at += 2 + in.U16(at);
    }
    if (flags & HasLinkInfo) {
        if (!in.Has(at, 0x1C) || !in.Has(at, in.U32(at))) return false;
        if ((in.U32(at + 8) & 1) && !in.ZeroTerminated(at + in.U32(at + 16), data.targetPath))
            return false;
        data.targetPath = AnsiToUtf8(data.targetPath);
        if ((in.U32(at + 8) & 1) && in.U32(at + 4) >= 0x24 && in.Has(at, 0x24) &&
            !in.WideZeroTerminated(at + in.U32(at + 0x1C), data.targetPath))
            return false;
        at += in.U32(at);
    }
    std::string relative;
    if ((flags & HasName) && !in.Counted(at, data.description, wide)) return false;
    if ((flags & HasRelativePath) && !in.Counted(at, relative, wide)) return false;
    if ((flags & HasWorkingDir) && !in.Counted(at, data.workingDirectory, wide)) return false;
    if ((flags & HasArguments) && !in.Counted(at, data.arguments, wide)) return false;
    if (data.targetPath.empty()) data.targetPath = relative;
    return true;
}

std::unique_ptr<IShellLinkObject> MakeSimShellLink(SimFiles& files) {
    return std::make_unique<SimShellLink>(files);
}

}  // namespace platform::sim
