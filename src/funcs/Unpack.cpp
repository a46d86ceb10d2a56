// Inflating a packed program file into a new file that replaces the target at the end.
#include "funcs/Unpack.h"

#include <memory>

#include "platform/Platform.h"
#include "platform/Transcript.h"
#include "text/Inflate.h"

namespace {

// Large pieces: each write is a system call, and under Wine more than that.
constexpr size_t OutPiece = 262144;

class FileSource final : public text::InflateSource {
public:
    explicit FileSource(platform::IFileStream& in) : in_(in) {}
    size_t Fill(unsigned char* buffer, size_t capacity) override { return in_.Read(buffer, capacity); }

private:
    platform::IFileStream& in_;
};

// Kept for the next file: under Wine each block this large is mapped and unmapped apart. The
// wizard unpacks one file at a time, so it needs no first-use guard either.
std::unique_ptr<unsigned char[]> buffer;

UnpackStatus Inflate(platform::IFileStream& in, platform::INewFile& out) {
    FileSource source(in);
    text::Inflater inflater(text::Inflater::Format::Zlib, source);
    if (!buffer) buffer.reset(new unsigned char[OutPiece]);
    for (;;) {
        size_t produced = 0;
        const text::InflateStatus status = inflater.Read(buffer.get(), OutPiece, produced);
        if (produced > 0) out.Write(buffer.get(), produced);
        switch (status) {
        case text::InflateStatus::More: break;
        case text::InflateStatus::End: return UnpackStatus::Ok;
        case text::InflateStatus::Truncated: return UnpackStatus::Truncated;  // the file ended first
        case text::InflateStatus::Damaged: return UnpackStatus::Damaged;
        }
    }
}

}  // namespace

namespace {

constexpr uint32_t ErrSharingViolation = 32;

// Moves the complete new file onto the target. A target in use (a running program holds it) is
// replaced at the next restart instead, as the system allows for exactly this.
uint32_t PlaceNewFile(platform::IFiles& files, platform::INewFile& newFile, const std::string& temp,
                      const std::string& target, NewFileInfo* info) {
    const uint32_t code = newFile.Place(target);
    // A running program refuses with 5, an open file with 32; a read-only one refuses with 5
    // too but is not in use.
    const bool inUse = code == ErrSharingViolation ||
                       (code == platform::ERR_ACCESS_DENIED && files.FileExists(target) &&
                        !files.IsReadOnly(target));
    if (inUse && files.ReplaceAtRestart(temp, target)) {
        if (info) info->atRestart = true;
        return 0;
    }
    return code;
}

}  // namespace

UnpackStatus UnpackZlibFile(const std::string& source, const std::string& target,
                            NewFileInfo* info, bool targetAbsent) {
    platform::IFiles& files = platform::Current().Files();
    const std::string temp = targetAbsent ? target : InstallTempName(target);
    UnpackStatus status = UnpackStatus::Ok;
    std::unique_ptr<platform::INewFile> out;
    try {
        std::unique_ptr<platform::IFileStream> in;
        try {
            in = files.Open(source, platform::OpenMode::Read);
        } catch (const platform::PlatformError& error) {
            const bool missing = error.Code() == platform::ERR_FILE_NOT_FOUND ||
                                 error.Code() == platform::ERR_PATH_NOT_FOUND;
            return missing ? UnpackStatus::SourceMissing : UnpackStatus::SourceUnreadable;
        }
        if (targetAbsent) {
            out = files.CreateNewFile(temp, true);
        } else try {
            out = files.CreateNewFile(temp);
        } catch (const platform::PlatformError&) {
            // A leftover of a killed run that cannot be emptied (read-only): remove it, once.
            if (!files.RemoveFile(temp)) throw;
            out = files.CreateNewFile(temp);
        }
        status = Inflate(*in, *out);
    } catch (const platform::PlatformError& error) {
        platform::NoteCaughtError("Entpacken");
        if (info) info->systemCode = error.Code();
        status = UnpackStatus::TargetFailed;
    }
    if (status == UnpackStatus::Ok) {
        if (const uint32_t code = PlaceNewFile(files, *out, temp, target, info)) {
            if (info) info->systemCode = code;
            status = UnpackStatus::TargetFailed;
        }
    }
    const bool tempCreated = out != nullptr;
    out.reset();
    if (status != UnpackStatus::Ok && tempCreated) files.RemoveFile(temp);
    return status;
}

uint32_t CopyFileSafely(const std::string& source, const std::string& target, NewFileInfo* info,
                        bool targetAbsent) {
    platform::IFiles& files = platform::Current().Files();
    const std::string temp = targetAbsent ? target : InstallTempName(target);
    std::unique_ptr<platform::INewFile> copy;
    uint32_t code = files.CopyToNewFile(source, temp, copy, targetAbsent);
    // A leftover of a killed run that cannot be replaced (read-only): remove it, once.
    if (code != 0 && !targetAbsent && files.RemoveFile(temp))
        code = files.CopyToNewFile(source, temp, copy);
    if (code == 0) code = PlaceNewFile(files, *copy, temp, target, info);
    copy.reset();
    // A file found at the place of an absent target is not ours to remove.
    if (code != 0 && !(targetAbsent && code == platform::ERR_FILE_EXISTS)) files.RemoveFile(temp);
    if (info) info->systemCode = code;
    return code;
}
