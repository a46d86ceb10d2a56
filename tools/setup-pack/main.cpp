// setup-pack: packs program files into the zlib streams the wizard unpacks (one stream per file,
// RFC 1950, named with a trailing "_"). Files are packed in parallel, each into a new file beside
// its result that is moved into place when complete. What it cannot pack for the wizard (links
// that lead nowhere, FIFOs and devices, names the wizard cannot address) it names, and packs
// nothing unless told to go on without them.
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "funcs/PathRules.h"
#include "text/AnsiText.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
// Paths are shown in UTF-8; a console shows them so only when told.
extern "C" __declspec(dllimport) int __stdcall SetConsoleOutputCP(unsigned int codePage);
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const char* const Usage =
    "usage: setup-pack [options] SOURCE... -o OUTDIR\n"
    "\n"
    "Packs program files for Setup.exe: each file becomes one zlib stream (RFC 1950) named\n"
    "with a trailing \"_\" (Prog.exe becomes Prog.exe_), which the script lists with \"@1\".\n"
    "A SOURCE folder's files keep their subfolders below OUTDIR.\n"
    "\n"
    "options:\n"
    "  -o, --output DIR   where the packed files go (required)\n"
    "  --level N          compression level 1 to 9 (default 9, the best)\n"
    "  --verify           inflate each result again and compare it with its source\n"
    "  --force            replace packed files that exist already, and pack the files that\n"
    "                     can be packed when others are skipped\n"
    "  --jobs N           files packed at once (default: the number of processors)\n"
    "  -q, --quiet        no progress and no summary\n"
    "  -h, --help         this text\n"
    "\n"
    "Skipped, each named with the reason: a symbolic link that loops or leads nowhere, or to a\n"
    "folder (not followed); what is not a regular file (a FIFO, a device, a socket); a name\n"
    "the wizard cannot address: not in Windows-1252, with a character Windows refuses in\n"
    "names (< > : \" / \\ | ? * or a control character), ending in a dot or blank, or a device\n"
    "name such as CON or NUL. When a file is skipped, nothing is packed without --force.\n"
    "\n"
    "A source file is never replaced. Exit code 0 when every file was packed (with --force:\n"
    "every file that was not skipped), 1 when one failed or was skipped, 2 for a wrong\n"
    "command line.\n";

struct Job {
    fs::path source, target;
    uintmax_t size = 0;
};

// A file or folder left out, and why.
struct Skip {
    fs::path path;
    std::string reason;
};

// The length of the UTF-8 character at text[i], or 0 when the bytes there are none.
size_t CharLength(const std::string& text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    if (length == 0 || i + length > text.size()) return 0;
    // The wizard's own decoding: one character, not a '?' for each byte of a broken one.
    return Utf8ToAnsi(text.substr(i, length)).size() == 1 ? length : 0;
}

// A path for messages: UTF-8 on every system (the ANSI code page of Windows may not hold it),
// with control characters and bytes that are no UTF-8 written as \xNN.
std::string Shown(const fs::path& path) {
    const std::string text = path.u8string();
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x20 || c == 0x7F ? 0 : CharLength(text, i);
        if (length == 0) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            shown += code;
            ++i;
        } else {
            shown.append(text, i, length);
            i += length;
        }
    }
    return shown;
}

struct Options {
    std::vector<fs::path> sources;
    fs::path output;
    int level = 9;
    bool verify = false, force = false, quiet = false;
    unsigned jobs = 0;
};

// Packs one file into target through a new file beside it; an empty text on success.
std::string Pack(const Job& job, int level, bool verify) {
    std::ifstream in(job.source, std::ios::binary);
    if (!in) return "cannot read the source";
    fs::path temp = job.target;
    temp += ".~new";
    std::error_code ec;
    fs::create_directories(job.target.parent_path(), ec);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + Shown(temp);

    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) return "zlib cannot start";
    std::vector<char> input(1 << 16), output(1 << 16);
    uLong adler = adler32(0, nullptr, 0);
    int flush = Z_NO_FLUSH;
    std::string error;
    do {
        in.read(input.data(), static_cast<std::streamsize>(input.size()));
        const std::streamsize got = in.gcount();
        if (in.bad()) {
            error = "read error";
            break;
        }
        adler = adler32(adler, reinterpret_cast<Bytef*>(input.data()), static_cast<uInt>(got));
        flush = in.eof() ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(got);
        do {
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = static_cast<uInt>(output.size());
            deflate(&z, flush);
            out.write(output.data(), static_cast<std::streamsize>(output.size() - z.avail_out));
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    out.close();
    if (error.empty() && !out) error = "write error on " + Shown(temp);

    if (error.empty() && verify) {
        // Inflate the result again: the same bytes, the same checksum, one stream to the end.
        std::ifstream packed(temp, std::ios::binary), again(job.source, std::ios::binary);
        z_stream v{};
        inflateInit(&v);
        std::vector<char> got(1 << 16), want(1 << 16);
        int result = Z_OK;
        while (result == Z_OK && error.empty()) {
            if (v.avail_in == 0) {
                packed.read(input.data(), static_cast<std::streamsize>(input.size()));
                v.next_in = reinterpret_cast<Bytef*>(input.data());
                v.avail_in = static_cast<uInt>(packed.gcount());
                if (v.avail_in == 0) break;
            }
            v.next_out = reinterpret_cast<Bytef*>(got.data());
            v.avail_out = static_cast<uInt>(got.size());
            result = inflate(&v, Z_NO_FLUSH);
            const size_t produced = got.size() - v.avail_out;
            again.read(want.data(), static_cast<std::streamsize>(produced));
            if (static_cast<size_t>(again.gcount()) != produced ||
                std::memcmp(got.data(), want.data(), produced) != 0)
                error = "verification failed: the packed file differs from its source";
        }
        if (error.empty() && (result != Z_STREAM_END || again.peek() != EOF || v.adler != adler))
            error = "verification failed: the packed stream is incomplete";
        inflateEnd(&v);
    }
    if (error.empty()) {
        fs::rename(temp, job.target, ec);
        if (ec) error = "cannot move into place: " + ec.message();
    }
    if (!error.empty()) fs::remove(temp, ec);
    return error;
}

bool Parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "-h" || arg == "--help") {
            std::fputs(Usage, stdout);
            std::exit(0);
        } else if (arg == "-o" || arg == "--output") {
            const char* v = value("-o");
            if (!v) return false;
            options.output = v;
        } else if (arg == "--level") {
            const char* v = value("--level");
            if (!v) return false;
            options.level = std::atoi(v);
            if (options.level < 1 || options.level > 9 || std::strlen(v) != 1) {
                error = "--level takes 1 to 9";
                return false;
            }
        } else if (arg == "--jobs") {
            const char* v = value("--jobs");
            if (!v) return false;
            options.jobs = static_cast<unsigned>(std::atoi(v));
            if (options.jobs == 0) {
                error = "--jobs takes a number from 1";
                return false;
            }
        } else if (arg == "--verify") {
            options.verify = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else {
            options.sources.emplace_back(arg);
        }
    }
    if (options.sources.empty()) error = "no SOURCE given";
    else if (options.output.empty()) error = "no output folder given (-o OUTDIR)";
    return error.empty();
}

// Why the wizard cannot address a file by this name (one part of its path, UTF-8), or empty: a
// script names files in Windows-1252, and the wizard installs only clean paths.
std::string NameFault(const std::string& name) {
    for (size_t i = 0; i < name.size();) {
        const size_t length = CharLength(name, i);
        if (length == 0)
            return "its name is not UTF-8 text, so not Windows-1252: the wizard cannot address it";
        const std::string piece = name.substr(i, length);
        if (AnsiToUtf8(Utf8ToAnsi(piece)) != piece)
            return "its name has \"" + piece +
                   "\", which is not in Windows-1252: the wizard cannot address it";
        i += length;
    }
    // A backslash would split the name into two for the wizard.
    const std::string ansi = Utf8ToAnsi(name);
    if (ansi.find('\\') != std::string::npos || !pathrules::IsCleanPath("C:\\" + ansi))
        return "its name has a character Windows refuses in names (< > : \" / \\ | ? * or a "
               "control character) or ends in a dot or a blank";
    std::string device = name.substr(0, name.find('.'));
    for (char& c : device) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool numbered = device.size() == 4 && device[3] >= '1' && device[3] <= '9' &&
                          (device.compare(0, 3, "COM") == 0 || device.compare(0, 3, "LPT") == 0);
    if (numbered || device == "CON" || device == "PRN" || device == "AUX" || device == "NUL")
        return "its name is the device " + device + " on Windows";
    return std::string();
}

// Why what path names cannot be packed as a file or walked as a folder, or empty; status becomes
// its kind with links followed. Links to folders are followed only when named on the command line:
// below them a tree could lead into itself.
std::string KindFault(const fs::path& path, bool followFolderLink, fs::file_status& status) {
    std::error_code ec;
    status = fs::symlink_status(path, ec);
    const bool link = fs::is_symlink(status);
    if (link) status = fs::status(path, ec);
    if (ec == std::errc::too_many_symbolic_link_levels) return "a symbolic link loop";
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

// Every file to pack, with its target, and every file or folder skipped, with the reason; an
// error text for a source that does not exist.
std::string Collect(const Options& options, std::vector<Job>& jobs, std::vector<Skip>& skipped) {
    // A regular file at path, packed as relative below the output folder if its name allows.
    auto take = [&](const fs::path& path, const fs::path& relative) {
        for (const fs::path& part : relative) {
            const std::string fault = NameFault(part.u8string());
            if (!fault.empty()) return skipped.push_back({path, fault});
        }
        std::error_code ec;
        fs::path target = options.output / relative;
        target += "_";
        jobs.push_back({path, target, fs::file_size(path, ec)});
    };
    for (const fs::path& source : options.sources) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(source, ec)))
            return "no such file or folder: " + Shown(source);
        fs::file_status status;
        std::string fault = KindFault(source, true, status);
        if (!fault.empty()) {
            skipped.push_back({source, fault});
        } else if (!fs::is_directory(status)) {
            take(source, source.filename());
        } else {
            std::vector<fs::path> folders{source};
            while (!folders.empty()) {
                const fs::path folder = std::move(folders.back());
                folders.pop_back();
                fs::directory_iterator it(folder, ec);
                for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
                    const fs::path& path = it->path();
                    fault = KindFault(path, false, status);
                    if (!fault.empty())
                        skipped.push_back({path, fault});
                    else if (fs::is_directory(status))
                        folders.push_back(path);
                    else
                        take(path, path.lexically_relative(source));
                }
                if (ec) skipped.push_back({folder, "the folder cannot be read: " + ec.message()});
            }
        }
    }
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.size > b.size; });
    std::sort(skipped.begin(), skipped.end(),
              [](const Skip& a, const Skip& b) { return a.path < b.path; });
    return std::string();
}

std::string Megabytes(uintmax_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    SetConsoleOutputCP(65001);
#endif
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "setup-pack: %s\n\n%s", error.c_str(), Usage);
        return 2;
    }
    std::vector<Job> jobs;
    std::vector<Skip> skipped;
    error = Collect(options, jobs, skipped);
    if (!error.empty()) {
        std::fprintf(stderr, "setup-pack: %s\n", error.c_str());
        return 2;
    }
    for (const Skip& skip : skipped)
        std::fprintf(stderr, "setup-pack: skipped %s: %s\n", Shown(skip.path).c_str(),
                     skip.reason.c_str());
    if (!skipped.empty() && !options.force) {
        std::fprintf(stderr, "setup-pack: %zu skipped, nothing packed (--force packs the rest)\n",
                     skipped.size());
        return 1;
    }

    // Refuse before packing anything: a result that would replace a source, or an existing
    // packed file without --force. A file is only ever the same as a source of its size.
    std::error_code ec;
    std::unordered_multimap<uintmax_t, const Job*> bySize;
    for (const Job& job : jobs) bySize.emplace(job.size, &job);
    for (const Job& job : jobs) {
        if (!fs::exists(job.target, ec)) continue;
        const auto same = bySize.equal_range(fs::file_size(job.target, ec));
        for (auto it = same.first; it != same.second; ++it) {
            if (fs::equivalent(job.target, it->second->source, ec)) {
                std::fprintf(stderr, "setup-pack: %s would replace the source %s\n",
                             Shown(job.target).c_str(), Shown(it->second->source).c_str());
                return 1;
            }
        }
        if (!options.force) {
            std::fprintf(stderr, "setup-pack: %s exists already (--force replaces it)\n",
                         Shown(job.target).c_str());
            return 1;
        }
    }

    uintmax_t totalBytes = 0;
    for (const Job& job : jobs) totalBytes += job.size;
    const unsigned workers = std::max(1u, std::min<unsigned>(
        options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency()),
        static_cast<unsigned>(jobs.size())));
    const bool progress = !options.quiet && isatty(fileno(stderr)) && totalBytes > (16u << 20);

    std::atomic<size_t> next{0}, doneFiles{0};
    std::atomic<uintmax_t> doneBytes{0};
    std::mutex report;
    std::vector<std::string> failures;
    const auto start = std::chrono::steady_clock::now();
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            const std::string failed = Pack(jobs[i], options.level, options.verify);
            doneBytes += jobs[i].size;
            ++doneFiles;
            std::lock_guard<std::mutex> lock(report);
            if (!failed.empty()) failures.push_back(Shown(jobs[i].source) + ": " + failed);
            if (progress) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const int filled = static_cast<int>(30.0 * doneBytes / std::max<uintmax_t>(1, totalBytes));
                std::fprintf(stderr, "\r[%-30s] %zu/%zu files, %s of %s, %.1f MB/s ",
                             std::string(filled, '#').c_str(), doneFiles.load(), jobs.size(),
                             Megabytes(doneBytes).c_str(), Megabytes(totalBytes).c_str(),
                             seconds > 0 ? doneBytes / 1e6 / seconds : 0.0);
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    if (progress) std::fputc('\n', stderr);

    for (const std::string& failure : failures) std::fprintf(stderr, "setup-pack: %s\n", failure.c_str());
    if (!options.quiet) {
        uintmax_t packedBytes = 0;
        for (const Job& job : jobs) packedBytes += fs::exists(job.target, ec) ? fs::file_size(job.target, ec) : 0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%zu files packed%s: %s to %s in %.2f s", jobs.size() - failures.size(),
                    options.verify ? " and verified" : "", Megabytes(totalBytes).c_str(),
                    Megabytes(packedBytes).c_str(), seconds);
        if (!skipped.empty()) std::printf(", %zu skipped", skipped.size());
        std::printf("\n");
    }
    return failures.empty() ? 0 : 1;
}
