// The files setup-pack takes, judged with the wizard's own code page conversion and path rules.
#include "Sources.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "funcs/PathRules.h"
#include "text/AnsiText.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace pack {

namespace {

// The length of the UTF-8 character at text[i], or 0 when the bytes there are none.
size_t CharLength(const std::string& text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the length, so 0xC3 means 2. A continuation byte such as 0x80
    // matches none of the masks and gives 0.
    const size_t length = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    // A character cut off by the end of the text counts as broken: 0xE2 needs 3 bytes and fails
    // here when only 2 are left.
    if (length == 0 || i + length > text.size()) return 0;
    // The wizard's own decoding: one character, not U+FFFD for each byte of a broken one.
    size_t at = i;
    uint32_t cp = 0;
    return NextChar(text, at, cp) ? length : 0;
}

}  // namespace

std::string Shown(const fs::path& path) {
    const std::string text = path.u8string();
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Control characters are valid UTF-8, but they are forced to length 0 so that a newline in
        // a name comes out as \x0A instead of breaking the message line.
        const size_t length = c < 0x20 || c == 0x7F ? 0 : CharLength(text, i);
        if (length == 0) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            shown += code;
            // Only the bad byte is passed over; the next one is judged afresh and may start a good
            // character.
            ++i;
        } else {
            shown.append(text, i, length);
            i += length;
        }
    }
    return shown;
}

// The wizard addresses any name in UTF-8 (a script with a byte-order mark names it), and
// installs only clean paths.
std::string NameFault(const std::string& name) {
    for (size_t i = 0; i < name.size();) {
        const size_t length = CharLength(name, i);
        if (length == 0) return "its name is not UTF-8 text: the wizard cannot address it";
        i += length;
    }
    const std::string& ansi = name;
    if (pathrules::IsDeviceName(ansi)) {
        // For "nul .txt" the cut at the first dot leaves "nul " and the next line trims it to
        // "nul". Without a dot, find gives npos and the whole name is kept.
        std::string device = name.substr(0, name.find('.'));
        device.erase(device.find_last_not_of(' ') + 1);
        return "its name is the device " + device + " on Windows";
    }
    // A backslash would split the name into two for the wizard.
    if (ansi.find('\\') != std::string::npos || !pathrules::IsCleanPath("C:\\" + ansi))
        return "its name has a character Windows refuses in names (< > : \" / \\ | ? * or a "
               "control character) or ends in a dot or a blank";
    return std::string();
}

// Judges each component separately, because NameFault takes a single name and refuses a backslash.
// The first fault found is returned, and an empty string means none.
std::string PathFault(const fs::path& relative) {
    for (const fs::path& part : relative) {
        const std::string fault = NameFault(part.u8string());
        if (!fault.empty()) return fault;
    }
    return std::string();
}

// An empty result means a regular file or a folder. The status handed back is that of a link's
// target, not of the link, so callers can tell file from folder without asking again.
std::string KindFault(const fs::path& path, bool followFolderLink, fs::file_status& status) {
    std::error_code ec;
    status = fs::symlink_status(path, ec);
    const bool link = fs::is_symlink(status);
    if (link) status = fs::status(path, ec);
    if (ec == std::errc::too_many_symbolic_link_levels) return "a symbolic link loop";
    // Must come before the general error test: a missing target can set ec as well, and would then
    // lose its own message.
    if (link && status.type() == fs::file_type::not_found)
        return "a broken symbolic link: its target is missing";
    if (ec) return "it cannot be examined: " + ec.message();
    if (link && fs::is_directory(status) && !followFolderLink)
        return "a symbolic link to a folder, which is not followed";
    switch (status.type()) {
        case fs::file_type::regular:
        case fs::file_type::directory:
            return std::string();
        case fs::file_type::fifo:
            return "not a regular file but a FIFO";
        case fs::file_type::character:
        case fs::file_type::block:
            return "not a regular file but a device";
        case fs::file_type::socket:
            return "not a regular file but a socket";
        default:
            return "not a regular file";
    }
}

// Walks with a stack of pending folders instead of recursion. Files arrive in directory order,
// which is unspecified, so a caller that needs a fixed order must sort. With folder /p, the file
// /p/a/b.txt is taken with the relative path a/b.txt.
void WalkFolder(const fs::path& folder,
                const std::function<void(const fs::path&, const fs::path&)>& take,
                std::vector<Skip>& skipped) {
    std::vector<fs::path> folders{folder};
    fs::file_status status;
    while (!folders.empty()) {
        // Moved out before the pop, since push_back below may reallocate the vector while this
        // path is still needed.
        const fs::path current = std::move(folders.back());
        folders.pop_back();
        std::error_code ec;
        fs::directory_iterator it(current, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const fs::path& path = it->path();
            // Links to folders are refused here, which keeps a link to a parent folder from making
            // the walk endless. Links to regular files are taken.
            const std::string fault = KindFault(path, false, status);
            if (!fault.empty())
                skipped.push_back({path, fault});
            else if (fs::is_directory(status))
                folders.push_back(path);
            else
                take(path, path.lexically_relative(folder));
        }
        // Reached with ec set when opening or advancing failed. Files already taken stay taken,
        // and the walk goes on with the remaining folders.
        if (ec) skipped.push_back({current, "the folder cannot be read: " + ec.message()});
    }
}

// On failure returns false and leaves time untouched. For a link, the time is that of its target.
bool FileLocalTime(const fs::path& path, platform::LocalTime& time) {
    std::tm local{};
#ifdef _WIN32
    struct _stat64 info;
    if (_wstat64(path.c_str(), &info) != 0) return false;
    const __time64_t seconds = info.st_mtime;
    if (_localtime64_s(&local, &seconds) != 0) return false;
#else
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    if (!localtime_r(&info.st_mtime, &local)) return false;
#endif
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    return true;
}

std::string Megabytes(uintmax_t bytes) {
    char text[32];
    // Decimal megabytes: 2500000 bytes give "2.5 MB".
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    return text;
}

bool ErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

void ShowProgress(size_t doneFiles, size_t files, uintmax_t doneBytes, uintmax_t totalBytes,
                  std::chrono::steady_clock::time_point start) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound of 1 avoids dividing by zero when there is nothing to do. 15 of 60 MB gives
    // 7.5, cut to 7 marks of 30.
    const int filled = static_cast<int>(30.0 * doneBytes / std::max<uintmax_t>(1, totalBytes));
    // The carriage return redraws the same line and no newline is written, so later output on
    // stderr must end the line first. The speed is the average since start.
    std::fprintf(stderr, "\r[%-30s] %zu/%zu files, %s of %s, %.1f MB/s ",
                 std::string(filled, '#').c_str(), doneFiles, files, Megabytes(doneBytes).c_str(),
                 Megabytes(totalBytes).c_str(), seconds > 0 ? doneBytes / 1e6 / seconds : 0.0);
}

}  // namespace pack
