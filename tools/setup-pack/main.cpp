// setup-pack: packs program files into the zlib streams the wizard unpacks (one stream per file,
// RFC 1950, named with a trailing "_"), or makes a bundle of a product folder (Bundling.cpp). Files
// are packed in parallel, each into a new file beside its result that is moved into place when
// complete. What it cannot pack for the wizard (links that lead nowhere, FIFOs and devices, names
// the wizard cannot address) it names, and packs nothing unless told to go on without them.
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
#include <unordered_map>
#include <vector>

#include "Bundling.h"
#include "Sources.h"
#include "Winget.h"

#ifdef _WIN32
#include "platform/win32/Win32Console.h"
#endif

namespace fs = std::filesystem;
using namespace pack;

namespace {

// Runs setup-pack from the command line to the exit code. Parse turns the arguments into Options
// and settles which of them may stand together; main then hands over to WingetForBundle or
// MakeBundle, or packs files itself. For packing, Collect lists jobs and skips, main refuses
// results that may not be replaced, and a group of threads takes jobs by a shared index and calls
// Pack for each. The list of jobs must not change after Collect: main keeps pointers into it and
// the threads read it without a lock. Parse, Collect and Pack report trouble as text, and an empty
// text means success.
const char* const Usage =
    "usage: setup-pack [options] SOURCE... -o OUTDIR\n"
    "       setup-pack --bundle [options] PRODUCTDIR -o OUT.exe\n"
    "       setup-pack --winget DIR [winget options] BUNDLE.exe\n"
    "\n"
    "Packs program files for Setup.exe: each file becomes one zlib stream (RFC 1950) named\n"
    "with a trailing \"_\" (Prog.exe becomes Prog.exe_), which the script lists with \"@1\".\n"
    "A SOURCE folder's files keep their subfolders below OUTDIR.\n"
    "\n"
    "With --bundle it makes one file to download instead: Setup.exe, unchanged, followed by\n"
    "the product folder as a zip archive that the wizard reads in place. PRODUCTDIR is laid out\n"
    "like a medium (Setup.ini, the product's files, the uninstaller); every file goes in with\n"
    "its subfolders except PRODUCTDIR's own Setup.exe. Packed files (names ending in \"_\") are\n"
    "stored as they are, others compressed (--codec) where that saves. Setup.ini is checked\n"
    "first as setup-check does, and the bundle is made only when the check finds no error.\n"
    "Sign the bundle, never Setup.exe before bundling.\n"
    "\n"
    "options:\n"
    "  -o, --output PATH  where the packed files go, or the bundle's file (required)\n"
    "  --level N          compression level 1 to 9 (default 9, the best; not for --bundle)\n"
    "  --verify           inflate each result again and compare it with its source (--bundle:\n"
    "                     read every file back out of the bundle as the wizard does)\n"
    "  --force            replace results that exist already, pack the files that can be\n"
    "                     packed when others are skipped, and bundle despite errors of the check\n"
    "  --jobs N           files packed at once (default: the number of processors)\n"
    "  -q, --quiet        no progress and no summary\n"
    "  -h, --help         this text\n"
    "\n"
    "options of --bundle:\n"
    "  --stub SETUP.EXE   the wizard in front of the archive (default: PRODUCTDIR's Setup.exe,\n"
    "                     else the Setup.exe beside setup-pack); it must not be signed\n"
    "  --codec NAME       how the other files are compressed: deflate (default; unzip -t can\n"
    "                     test the bundle) or zstd (the files [Dateien] installs compressed\n"
    "                     together in install order, identical files once: smaller, and\n"
    "                     faster to install; unzip -l, Python's zipfile and 7-Zip list it)\n"
    "  --winget DIR       also write the bundle's winget manifests into DIR (schema 1.12.0):\n"
    "                     <ID>.yaml, <ID>.locale.<LOCALE>.yaml and <ID>.installer.yaml, with\n"
    "                     [ProgInfos] Firma (Publisher), Name (PackageName), Version and\n"
    "                     Installationsart (one installer per scope it allows), the removal\n"
    "                     entry and the bundle's SHA-256; it needs the next three options\n"
    "  --winget-url URL   the bundle's download address (https://...)\n"
    "  --winget-license TEXT      the licence, e.g. \"Proprietary\" or \"MIT\" (3 to 512\n"
    "                     characters)\n"
    "  --winget-description TEXT  the short description (3 to 256 characters)\n"
    "  --winget-id ID     the PackageIdentifier (default: Firma.Name without blanks and dots)\n"
    "  --winget-locale TAG        the locale of those texts (default: de-DE)\n"
    "\n"
    "--winget without --bundle writes the manifests of a bundle made before, from the\n"
    "Setup.ini inside it and its bytes as they are: after signing, say.\n"
    "\n"
    "Skipped, each named with the reason: a symbolic link that loops or leads nowhere, or to a\n"
    "folder (not followed); what is not a regular file (a FIFO, a device, a socket); a name\n"
    "the wizard cannot address: not UTF-8 text, with a character Windows refuses in\n"
    "names (< > : \" / \\ | ? * or a control character), ending in a dot or blank, or a device\n"
    "name such as CON or NUL; in a bundle also a name that differs from another only in case.\n"
    "When a file is skipped, nothing is packed without --force.\n"
    "\n"
    "A source file is never replaced. Exit code 0 when every file was packed (with --force:\n"
    "every file that was not skipped) or the bundle was made, 1 when one failed or was\n"
    "skipped, the check found errors or the bundle would reach 4 GiB, 2 for a wrong command\n"
    "line or a missing source.\n";

// One file to pack. Collect fills it completely, the "_" at the end of target included. Pack does
// not use size: it serves the order of the jobs, the search for sources about to be replaced, and
// the progress line.
struct Job {
    fs::path source, target;
    uintmax_t size = 0;
};

// The command line as Parse leaves it. An empty path or text means that the option was not given,
// so an option with an empty value counts as absent too.
struct Options {
    std::vector<fs::path> sources;
    fs::path output;
    int level = 9;
    // levelGiven tells a typed "--level 9" from the default 9, so that Parse can refuse --level
    // where it has no effect.
    bool levelGiven = false, verify = false, force = false, quiet = false;
    // 0 stands for no --jobs; main then takes the number of processors. Parse refuses a typed 0.
    unsigned jobs = 0;
    bool bundle = false;
    fs::path stub, winget;
    std::string codec;
    WingetOptions wingetTexts;
};

// Packs one file into target through a new file beside it; an empty text on success.
std::string Pack(const Job& job, int level, bool verify) {
    // The source is opened before anything is made on disk, so an unreadable one leaves neither a
    // folder nor a partial file behind.
    std::ifstream in(job.source, std::ios::binary);
    if (!in) return "cannot read the source";
    // Prog.exe_ is written as Prog.exe_.~new in the same folder. That keeps the final rename
    // within one file system, and an older result stays whole until the new one is complete.
    fs::path temp = job.target;
    temp += ".~new";
    std::error_code ec;
    // The outcome in ec is not looked at here: a folder that could not be made shows when the file
    // in it cannot be opened. Several threads may make the same folder at once, and one that
    // exists already is no error.
    fs::create_directories(job.target.parent_path(), ec);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + Shown(temp);

    // The braces matter: zlib reads zalloc, zfree and opaque in deflateInit, and null there
    // selects its own allocator.
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) return "zlib cannot start";
    std::vector<char> input(1 << 16), output(1 << 16);
    // Called with a null buffer, adler32 gives the checksum's starting value, 1. The sum runs over
    // the source's bytes as they are read, for the comparison with the inflated stream under
    // --verify.
    uLong adler = adler32(0, nullptr, 0);
    int flush = Z_NO_FLUSH;
    std::string error;
    // One round for each block of up to 65,536 bytes. A source of 150,000 bytes gives 65,536,
    // 65,536 and 18,928; the short third read meets the end and finishes the stream. An empty
    // source still takes one round and becomes a valid, empty stream.
    do {
        in.read(input.data(), static_cast<std::streamsize>(input.size()));
        const std::streamsize got = in.gcount();
        // Only bad() means a failed read. The last block normally sets eof and fail together
        // because it is shorter than the buffer, so testing fail() would reject good files.
        if (in.bad()) {
            error = "read error";
            break;
        }
        adler = adler32(adler, reinterpret_cast<Bytef*>(input.data()), static_cast<uInt>(got));
        // A source of exactly 65,536 bytes does not reach eof on its first read. The second read
        // then gets 0 bytes and sets eof, and deflate is called with Z_FINISH and no input, which
        // is allowed.
        flush = in.eof() ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(got);
        // A full output buffer may mean that deflate holds more, so it is called again. Space left
        // over means that it has taken all the input, and only then may the next read overwrite
        // the input buffer.
        do {
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = static_cast<uInt>(output.size());
            deflate(&z, flush);
            // Not checked block by block: a stream that has failed stays failed, so the one test
            // after close() covers every write.
            out.write(output.data(), static_cast<std::streamsize>(output.size() - z.avail_out));
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    // Closing writes out what the stream still buffers, so a full disk may show only here. It must
    // come before the test of out, and before the file is read again or renamed.
    out.close();
    if (error.empty() && !out) error = "write error on " + Shown(temp);

    // Runs on the new file before it is moved, so a result that fails the comparison never takes
    // the place of an older one. The block also closes both streams at its end, ahead of the
    // rename; Windows may refuse to rename a file that is open.
    if (error.empty() && verify) {
        // Inflate the result again: the same bytes, the same checksum, one stream to the end.
        std::ifstream packed(temp, std::ios::binary), again(job.source, std::ios::binary);
        z_stream v{};
        inflateInit(&v);
        std::vector<char> got(1 << 16), want(1 << 16);
        int result = Z_OK;
        while (result == Z_OK && error.empty()) {
            // Refilled only when inflate has used up its input, since one packed block can fill
            // the output buffer many times over. No more bytes while result is still Z_OK means a
            // stream cut short: the loop ends and the test below reports it.
            if (v.avail_in == 0) {
                packed.read(input.data(), static_cast<std::streamsize>(input.size()));
                v.next_in = reinterpret_cast<Bytef*>(input.data());
                v.avail_in = static_cast<uInt>(packed.gcount());
                if (v.avail_in == 0) break;
            }
            v.next_out = reinterpret_cast<Bytef*>(got.data());
            v.avail_out = static_cast<uInt>(got.size());
            result = inflate(&v, Z_NO_FLUSH);
            // inflate decides how much comes out, and exactly that many bytes are read from the
            // source to compare. A source that ends early gives a smaller gcount and fails before
            // memcmp looks at the rest of the buffer.
            const size_t produced = got.size() - v.avail_out;
            again.read(want.data(), static_cast<std::streamsize>(produced));
            if (static_cast<size_t>(again.gcount()) != produced ||
                std::memcmp(got.data(), want.data(), produced) != 0)
                error = "verification failed: the packed file differs from its source";
        }
        // Equal blocks alone do not prove a whole file. The stream must have reached its end mark,
        // the source must have no byte left (peek), and the checksum of the inflated bytes must
        // match the one taken while packing.
        if (error.empty() && (result != Z_STREAM_END || again.peek() != EOF || v.adler != adler))
            error = "verification failed: the packed stream is incomplete";
        inflateEnd(&v);
    }
    if (error.empty()) {
        // Replaces an existing target as well; main has already settled whether that is allowed.
        fs::rename(temp, job.target, ec);
        if (ec) error = "cannot move into place: " + ec.message();
    }
    // Also reached when the rename failed, so that no .~new file stays behind. The outcome of the
    // removal is ignored, and the first error is the one reported.
    if (!error.empty()) fs::remove(temp, ec);
    return error;
}

// Reads the arguments in one pass, then checks how they combine. On false, error holds the text to
// show. A value is taken as it stands, even when it begins with "-".
bool Parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference: ++i moves the loop past the value, which would otherwise be
        // read as an argument of its own. At the end of the line it sets error and returns null,
        // and the caller only has to return false.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "-h" || arg == "--help") {
            std::fputs(Usage, stdout);
            // Ends the program at once, so arguments after --help are not examined; a wrong one
            // before it has already been reported.
            std::exit(0);
        } else if (arg == "-o" || arg == "--output") {
            const char* v = value("-o");
            if (!v) return false;
            options.output = v;
        } else if (arg == "--level") {
            const char* v = value("--level");
            if (!v) return false;
            options.level = std::atoi(v);
            options.levelGiven = true;
            // The length test catches what atoi lets pass: "9x" gives 9 and "05" gives 5, and both
            // are refused for having two characters.
            if (options.level < 1 || options.level > 9 || std::strlen(v) != 1) {
                error = "--level takes 1 to 9";
                return false;
            }
        } else if (arg == "--jobs") {
            const char* v = value("--jobs");
            if (!v) return false;
            options.jobs = static_cast<unsigned>(std::atoi(v));
            // atoi gives 0 for text that is no number, so "--jobs many" is refused here along with
            // "--jobs 0".
            if (options.jobs == 0) {
                error = "--jobs takes a number from 1";
                return false;
            }
        } else if (arg == "--bundle") {
            options.bundle = true;
        } else if (arg == "--stub" || arg == "--winget" || arg.rfind("--winget-", 0) == 0 ||
                   arg == "--codec") {
            // Maps the five text options to their fields. Null remains for --stub, --winget and
            // --codec, which are stored separately below, and for an unknown name such as
            // --winget-foo, which is refused before a value is asked for.
            std::string* text = arg == "--winget-url"           ? &options.wingetTexts.url
                                : arg == "--winget-license"     ? &options.wingetTexts.license
                                : arg == "--winget-description" ? &options.wingetTexts.description
                                : arg == "--winget-id"          ? &options.wingetTexts.identifier
                                : arg == "--winget-locale"      ? &options.wingetTexts.locale
                                                                : nullptr;
            if (!text && arg != "--stub" && arg != "--winget" && arg != "--codec") {
                error = "unknown option " + arg;
                return false;
            }
            const char* v = value(arg.c_str());
            if (!v) return false;
            if (text) *text = v;
            else if (arg == "--stub") options.stub = v;
            else if (arg == "--codec") options.codec = v;
            else options.winget = v;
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
    // From here the options are judged together, whatever their order on the command line. The
    // chain stops at its first match, so one error is reported at a time, and later branches rely
    // on what earlier ones have ruled out.
    const WingetOptions& texts = options.wingetTexts;
    const bool wingetText = !texts.url.empty() || !texts.license.empty() ||
                            !texts.description.empty() || !texts.identifier.empty() ||
                            !texts.locale.empty();
    const bool bundleOnly = !options.stub.empty() || !options.winget.empty() || wingetText ||
                            !options.codec.empty();
    // --winget alone selects the mode for a finished bundle, which needs no -o. The branches on a
    // missing output and on bundle options therefore leave this mode out.
    const bool wingetOnly = !options.bundle && !options.winget.empty();
    if (options.sources.empty())
        error = options.bundle ? "no PRODUCTDIR given"
                : wingetOnly   ? "no BUNDLE.exe given"
                               : "no SOURCE given";
    else if (wingetOnly && (options.sources.size() > 1 || !options.output.empty() ||
                            !options.stub.empty() || !options.codec.empty() || options.levelGiven ||
                            options.verify))
        error = "--winget without --bundle takes one BUNDLE.exe and only the --winget options";
    else if (options.output.empty() && !wingetOnly)
        error = options.bundle ? "no bundle given (-o OUT.exe)" : "no output folder given (-o OUTDIR)";
    else if (!options.bundle && bundleOnly && !wingetOnly)
        error = "--stub, --codec and the --winget-... options need --bundle or --winget";
    else if (!options.codec.empty() && options.codec != "deflate" && options.codec != "zstd")
        error = "--codec takes deflate or zstd";
    else if (options.bundle && options.sources.size() > 1)
        error = "--bundle takes one PRODUCTDIR";
    else if (options.bundle && options.levelGiven)
        error = "--level does not apply to --bundle";
    else if (wingetText && options.winget.empty())
        error = "the --winget-... options need --winget";
    else if (!options.winget.empty())
        error = WingetOptionsFault(texts);
    // The last branch may have assigned an empty text from WingetOptionsFault, which means no
    // fault, so error alone decides.
    return error.empty();
}

// Every file to pack, with its target, and every file or folder skipped, with the reason; an
// error text for a source that does not exist.
std::string Collect(const Options& options, std::vector<Job>& jobs, std::vector<Skip>& skipped) {
    // A regular file at path, packed as relative below the output folder if its name allows.
    auto take = [&](const fs::path& path, const fs::path& relative) {
        // The name is judged by its path below the output folder, without the "_": that suffix is
        // added afterwards and would hide a fault at the end of a name.
        const std::string fault = PathFault(relative);
        if (!fault.empty()) return skipped.push_back({path, fault});
        std::error_code ec;
        fs::path target = options.output / relative;
        // += appends to the last name, where /= would start a new part: sub/Prog.exe becomes
        // OUTDIR/sub/Prog.exe_.
        target += "_";
        jobs.push_back({path, target, fs::file_size(path, ec)});
    };
    for (const fs::path& source : options.sources) {
        std::error_code ec;
        // symlink_status looks at the link itself, so a link that leads nowhere counts as present
        // here and is left to KindFault to judge. Only a source that is really missing ends the
        // run with exit code 2.
        if (!fs::exists(fs::symlink_status(source, ec)))
            return "no such file or folder: " + Shown(source);
        fs::file_status status;
        // Passing true follows a link to a folder when the user names it as a SOURCE; links to
        // folders met inside the walk are not followed.
        const std::string fault = KindFault(source, true, status);
        if (!fault.empty())
            skipped.push_back({source, fault});
        else if (!fs::is_directory(status))
            take(source, source.filename());
        else
            WalkFolder(source, take, skipped);
    }
    // Largest first, so that no big file starts when the others are nearly done. With two threads
    // and sizes 90, 30, 30, 30, one takes the 90 and the other the three 30s, and both end at 90;
    // smallest first would end at 120.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.size > b.size; });
    // Folders are walked in no fixed order; sorting by path keeps the messages the same from run
    // to run.
    std::sort(skipped.begin(), skipped.end(),
              [](const Skip& a, const Skip& b) { return a.path < b.path; });
    return std::string();
}

}  // namespace

// Returns 2 for a wrong command line or a missing source, and 1 when something was skipped without
// --force, refused or failed. The two other modes return the code of the function they call.
int main(int argc, char** argv) {
#ifdef _WIN32
    // Comes before Parse, which may already print the help text.
    platform::win32::UseUtf8Console();
#endif
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "setup-pack: %s\n\n%s", error.c_str(), Usage);
        return 2;
    }
    // front() needs no test here or below: Parse lets neither mode through without exactly one
    // source.
    if (!options.bundle && !options.winget.empty())
        return WingetForBundle(options.sources.front(), options.winget, options.wingetTexts,
                               options.force, options.quiet);
    if (options.bundle) {
        BundleOptions bundle;
        bundle.product = options.sources.front();
        bundle.output = options.output;
        bundle.stub = options.stub;
        bundle.wingetDir = options.winget;
        bundle.winget = options.wingetTexts;
        bundle.verify = options.verify;
        bundle.force = options.force;
        bundle.quiet = options.quiet;
        bundle.jobs = options.jobs;
        // With deflate or no --codec, the codec BundleOptions starts with stays in place.
        if (options.codec == "zstd") bundle.codec = medium::BundleWriter::Codec::Zstd;
        return MakeBundle(bundle);
    }
    std::vector<Job> jobs;
    std::vector<Skip> skipped;
    error = Collect(options, jobs, skipped);
    if (!error.empty()) {
        std::fprintf(stderr, "setup-pack: %s\n", error.c_str());
        return 2;
    }
    // Named even with --quiet, which silences only the progress line and the summary.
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
    // Limits the costly fs::equivalent calls to sources of the target's size, instead of comparing
    // each target with each source. The pointers stay valid because jobs no longer grows.
    std::unordered_multimap<uintmax_t, const Job*> bySize;
    for (const Job& job : jobs) bySize.emplace(job.size, &job);
    for (const Job& job : jobs) {
        if (!fs::exists(job.target, ec)) continue;
        const auto same = bySize.equal_range(fs::file_size(job.target, ec));
        for (auto it = same.first; it != same.second; ++it) {
            // Compares the files themselves, not their paths, so links and different spellings are
            // caught. If a folder with Prog.exe and Prog.exe_ is packed into itself, the result of
            // the first would replace the second, which is a source: refused even with --force.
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
    // No more threads than files: --jobs 8 with three files gives 3. hardware_concurrency may
    // return 0 when the number is unknown, and jobs may be empty; the two max calls keep the
    // result at 1 or more.
    const unsigned workers = std::max(1u, std::min<unsigned>(
        options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency()),
        static_cast<unsigned>(jobs.size())));
    // A progress line only for more than 16 MiB in total, and only where stderr can rewrite it.
    const bool progress = !options.quiet && ErrorIsTerminal() && totalBytes > (16u << 20);

    std::atomic<size_t> next{0}, doneFiles{0};
    std::atomic<uintmax_t> doneBytes{0};
    std::mutex report;
    std::vector<std::string> failures;
    const auto start = std::chrono::steady_clock::now();
    auto work = [&] {
        // next++ hands each index to exactly one thread, so no two pack the same job. A thread
        // stops at its first index past the end, and a failed file does not stop the rest.
        for (size_t i; (i = next++) < jobs.size();) {
            const std::string failed = Pack(jobs[i], options.level, options.verify);
            doneBytes += jobs[i].size;
            ++doneFiles;
            // Taken after Pack, so packing itself runs in parallel. It guards failures and keeps
            // progress lines apart; as the counters rise before the lock, the last line printed
            // shows the full totals.
            std::lock_guard<std::mutex> lock(report);
            if (!failed.empty()) failures.push_back(Shown(jobs[i].source) + ": " + failed);
            if (progress) ShowProgress(doneFiles, jobs.size(), doneBytes, totalBytes, start);
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the main thread is a worker too, through the call below; with one worker
    // no thread is made.
    for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    // After the joins failures can be read without the lock, and every result is in its final
    // place for the sizes below.
    for (std::thread& t : threads) t.join();
    if (progress) std::fputc('\n', stderr);

    for (const std::string& failure : failures) std::fprintf(stderr, "setup-pack: %s\n", failure.c_str());
    if (!options.quiet) {
        uintmax_t packedBytes = 0;
        // The exists test keeps a failed job without a result out of the sum: on an error
        // file_size returns the largest uintmax_t, not 0.
        for (const Job& job : jobs) packedBytes += fs::exists(job.target, ec) ? fs::file_size(job.target, ec) : 0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%zu files packed%s: %s to %s in %.2f s", jobs.size() - failures.size(),
                    options.verify ? " and verified" : "", Megabytes(totalBytes).c_str(),
                    Megabytes(packedBytes).c_str(), seconds);
        if (!skipped.empty()) std::printf(", %zu skipped", skipped.size());
        std::printf("\n");
    }
    // Files skipped under --force do not count against the exit code; only failed ones do.
    return failures.empty() ? 0 : 1;
}
