// setup-pack: packs program files into the zlib streams the wizard unpacks (one stream per file,
// RFC 1950, named with a trailing "_"). Files are packed in parallel, each into a new file beside
// its result that is moved into place when complete.
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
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
    "  --force            replace packed files that exist already\n"
    "  --jobs N           files packed at once (default: the number of processors)\n"
    "  -q, --quiet        no progress and no summary\n"
    "  -h, --help         this text\n"
    "\n"
    "A source file is never replaced. Exit code 0 when every file was packed, 1 when one failed,\n"
    "2 for a wrong command line.\n";

struct Job {
    fs::path source, target;
    uintmax_t size = 0;
};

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
    const fs::path temp = job.target.string() + ".~new";
    std::error_code ec;
    fs::create_directories(job.target.parent_path(), ec);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + temp.string();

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
    if (error.empty() && !out) error = "write error on " + temp.string();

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

// Every file to pack, with its target; an error text for a source that is neither.
std::string Collect(const Options& options, std::vector<Job>& jobs) {
    for (const fs::path& source : options.sources) {
        std::error_code ec;
        if (fs::is_regular_file(source, ec)) {
            jobs.push_back({source, options.output / (source.filename().string() + "_"),
                            fs::file_size(source, ec)});
        } else if (fs::is_directory(source, ec)) {
            for (auto it = fs::recursive_directory_iterator(source, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (!it->is_regular_file(ec)) continue;
                const fs::path relative = it->path().lexically_relative(source);
                jobs.push_back({it->path(), options.output / (relative.string() + "_"),
                                it->file_size(ec)});
            }
        } else {
            return "no such file or folder: " + source.string();
        }
    }
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.size > b.size; });
    return std::string();
}

std::string Megabytes(uintmax_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "setup-pack: %s\n\n%s", error.c_str(), Usage);
        return 2;
    }
    std::vector<Job> jobs;
    error = Collect(options, jobs);
    if (!error.empty()) {
        std::fprintf(stderr, "setup-pack: %s\n", error.c_str());
        return 2;
    }

    // Refuse before packing anything: a result that would replace a source, or an existing
    // packed file without --force.
    std::error_code ec;
    for (const Job& job : jobs) {
        for (const Job& other : jobs) {
            if (fs::exists(job.target, ec) && fs::equivalent(job.target, other.source, ec)) {
                std::fprintf(stderr, "setup-pack: %s would replace the source %s\n",
                             job.target.string().c_str(), other.source.string().c_str());
                return 1;
            }
        }
        if (!options.force && fs::exists(job.target, ec)) {
            std::fprintf(stderr, "setup-pack: %s exists already (--force replaces it)\n",
                         job.target.string().c_str());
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
            if (!failed.empty()) failures.push_back(jobs[i].source.string() + ": " + failed);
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
        std::printf("%zu files packed%s: %s to %s in %.2f s\n", jobs.size() - failures.size(),
                    options.verify ? " and verified" : "", Megabytes(totalBytes).c_str(),
                    Megabytes(packedBytes).c_str(), seconds);
    }
    return failures.empty() ? 0 : 1;
}
