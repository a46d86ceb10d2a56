// Making a bundle: the product folder's files prepared in parallel and appended in a fixed order
// (so the same folder always gives the same bytes, on Linux and Windows alike), written beside
// the result and moved into place only after the wizard's own reader has accepted it.
#include "Bundling.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "Check.h"
#include "Sources.h"
#include "Winget.h"
#include "funcs/SetFunc.h"
#include "medium/Bundle.h"
#include "platform/Platform.h"
#include "script/IniList.h"
#include "text/AnsiText.h"
#include "text/Sha256.h"
#ifdef _WIN32
#include "platform/win32/Win32Machine.h"
#else
#include "platform/sim/SimMachine.h"
#endif

namespace pack {

namespace {

// Raw bytes being prepared or waiting for their turn at most, beyond the one file whose turn it
// is: the memory stays bounded however many files wait behind a large one.
constexpr uintmax_t PreparingBudget = 256u << 20;
// A zip archive without zip64 records ends below 4 GiB.
constexpr uint64_t ArchiveLimit = 0xFFFFFFFFull;

struct Item {
    fs::path source;
    std::string name;  // UTF-8, "/" between folders
    uintmax_t size = 0;
    platform::LocalTime time;
    bool store = false;  // packed already ("_"): kept as it is
    bool solid = false;  // compressed together with the other solid ones, in their order
    std::string copyOf;  // the name of an identical file before it, whose bytes it names again
};

std::string Upper(const std::string& utf8) { return AnsiUpperCase(utf8); }

void Fail(const std::string& message) {
    std::fprintf(stderr, "setup-pack: %s\n", message.c_str());
}

// The bundle as it is written, hashed on the way when a manifest needs its digest.
class OutFile : public platform::IFileStream {
public:
    OutFile(const fs::path& path, bool hash) : path_(path), hash_(hash) {
        out_.open(path, std::ios::binary | std::ios::trunc);
        if (!out_) throw platform::PlatformError("cannot write " + Shown(path));
    }
    size_t Read(void*, size_t) override {
        throw platform::PlatformError("the bundle is written, not read");
    }
    void Write(const void* data, size_t count) override {
        out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
        if (!out_) throw platform::PlatformError("write error on " + Shown(path_));
        if (hash_) sha_.Update(data, count);
        size_ += count;
    }
    uint64_t Size() override { return size_; }
    void Seek(uint64_t) override { throw platform::PlatformError("the bundle is written in order"); }
    void Close() {
        out_.close();
        if (!out_) throw platform::PlatformError("write error on " + Shown(path_));
    }
    std::string Digest() { return sha_.HexDigest(); }

private:
    fs::path path_;
    std::ofstream out_;
    bool hash_;
    Sha256 sha_;
    uint64_t size_ = 0;
};

class InFile : public platform::IFileStream {
public:
    explicit InFile(const fs::path& path) : in_(path, std::ios::binary) {
        std::error_code ec;
        size_ = fs::file_size(path, ec);
        if (!in_ || ec)
            throw platform::PlatformError("cannot read " + Shown(path), platform::ERR_FILE_NOT_FOUND);
    }
    size_t Read(void* buffer, size_t count) override {
        in_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
        if (in_.bad()) throw platform::PlatformError("read error");
        return static_cast<size_t>(in_.gcount());
    }
    void Write(const void*, size_t) override {
        throw platform::PlatformError("Access is denied.", platform::ERR_ACCESS_DENIED);
    }
    uint64_t Size() override { return size_; }
    void Seek(uint64_t offset) override {
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        if (!in_) throw platform::PlatformError("seek error");
    }

private:
    std::ifstream in_;
    uint64_t size_ = 0;
};

// This system's files by UTF-8 path, read only: what the wizard's reader needs to look at a
// finished bundle here.
class HostFiles : public platform::IFiles {
public:
    bool FileExists(const std::string& p) override { return fs::is_regular_file(fs::u8path(p)); }
    bool DirectoryExists(const std::string& p) override { return fs::is_directory(fs::u8path(p)); }
    uint32_t CreateFolder(const std::string&) override { return platform::ERR_ACCESS_DENIED; }
    bool CreateFolderTree(const std::string&) override { return false; }
    uint32_t CopyFileTo(const std::string&, const std::string&, bool) override {
        return platform::ERR_ACCESS_DENIED;
    }
    uint32_t MoveReplacing(const std::string&, const std::string&) override {
        return platform::ERR_ACCESS_DENIED;
    }
    bool RemoveFile(const std::string&) override { return false; }
    bool RemoveFolder(const std::string&) override { return false; }
    bool IsReadOnly(const std::string&) override { return true; }
    bool IsLink(const std::string& p) override { return fs::is_symlink(fs::u8path(p)); }
    std::unique_ptr<platform::IFileStream> Open(const std::string& p,
                                                platform::OpenMode mode) override {
        if (mode != platform::OpenMode::Read)
            throw platform::PlatformError("Access is denied.", platform::ERR_ACCESS_DENIED);
        return std::make_unique<InFile>(fs::u8path(p));
    }
    bool LastWriteTime(const std::string& p, platform::LocalTime& time) override {
        return FileLocalTime(fs::u8path(p), time);
    }
    bool SetLastWriteTime(const std::string&, const platform::LocalTime&) override { return false; }
};

bool IsInside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const fs::path f = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    const auto [fi, pi] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return fi == f.end() || (fi->empty() && std::next(fi) == f.end());
}

// The file of a name in the folder, ignoring case as Windows does; empty when there is none.
fs::path FindNoCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (Upper(it->path().filename().u8string()) == Upper(name) &&
            fs::is_regular_file(it->path(), ec))
            return it->path();
    return fs::path();
}

// Every file of the product but its own Setup.exe, sorted by name; what is left out goes to
// skipped.
std::vector<Item> Collect(const fs::path& product, std::vector<Skip>& skipped) {
    std::vector<Item> items;
    WalkFolder(product, [&](const fs::path& path, const fs::path& relative) {
        const std::string name = relative.generic_u8string();
        if (Upper(name) == "SETUP.EXE") return;
        const std::string fault = PathFault(relative);
        if (!fault.empty()) return skipped.push_back({path, fault});
        Item item;
        item.source = path;
        item.name = name;
        std::error_code ec;
        item.size = fs::file_size(path, ec);
        if (ec || !FileLocalTime(path, item.time))
            return skipped.push_back({path, "it cannot be examined: " + ec.message()});
        // A zip time stamp holds the years 1980 to 2107.
        if (item.time.year < 1980) item.time = platform::LocalTime{1980, 1, 1, 0, 0, 0};
        if (item.time.year > 2107) item.time = platform::LocalTime{2107, 12, 31, 23, 59, 58};
        item.store = name.back() == '_';
        items.push_back(std::move(item));
    }, skipped);
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
    // The wizard finds files ignoring case: of two such names it would only ever see one.
    std::map<std::string, std::string> seen;
    std::vector<Item> kept;
    for (Item& item : items) {
        const auto [it, added] = seen.emplace(Upper(item.name), item.name);
        if (added)
            kept.push_back(std::move(item));
        else
            skipped.push_back({item.source, "its name differs from " + it->second + " only in case: "
                                            "the wizard would find only one of them"});
    }
    std::sort(skipped.begin(), skipped.end(),
              [](const Skip& a, const Skip& b) { return a.path < b.path; });
    return kept;
}

std::string WholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A file's bytes, exactly as many as it had when it was listed.
std::string ReadFile(const Item& item) {
    std::ifstream in(item.source, std::ios::binary);
    std::string data(item.size, '\0');
    if (!in || !in.read(&data[0], static_cast<std::streamsize>(data.size())) || in.peek() != EOF)
        throw std::runtime_error("cannot be read, or it changed while being bundled");
    return data;
}

// Appends every file to the writer: read and prepared by jobs threads at once, added in order.
// Returns an error text, or empty.
std::string AppendFiles(medium::BundleWriter& writer, const std::vector<Item>& items, unsigned jobs,
                        bool progress, medium::BundleWriter::Codec codec) {
    struct Slot {
        bool ready = false;
        medium::BundleWriter::Prepared file;
        std::string error;
    };
    const size_t count = items.size();
    std::vector<Slot> slots(count);
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0, added = 0;
    uintmax_t inFlight = 0, totalBytes = 0, doneBytes = 0;
    uintmax_t solidBytes = 0;
    for (const Item& item : items) {
        totalBytes += item.size;
        if (item.solid) solidBytes += item.size;
    }
    bool stop = false;
    auto work = [&] {
        for (;;) {
            size_t i = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] {
                    return stop || next >= count || next == added ||
                           inFlight + items[next].size <= PreparingBudget;
                });
                if (stop || next >= count) return;
                i = next++;
                inFlight += items[i].size;
            }
            Slot slot;
            try {
                // A solid file's bytes as they are: the writer compresses the block in order.
                if (items[i].copyOf.empty())
                    slot.file = medium::BundleWriter::Prepare(ReadFile(items[i]),
                                                              items[i].store || items[i].solid, codec);
            } catch (const std::exception& e) {
                slot.error = Shown(items[i].source) + ": " + e.what();
            }
            slot.ready = true;
            {
                std::lock_guard<std::mutex> lock(mutex);
                slots[i] = std::move(slot);
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(work);

    const auto start = std::chrono::steady_clock::now();
    std::string error;
    for (size_t i = 0; i < count && error.empty(); ++i) {
        Slot slot;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return slots[i].ready; });
            slot = std::move(slots[i]);
        }
        if (!slot.error.empty()) {
            error = slot.error;
        } else {
            try {
                const Item& item = items[i];
                const bool solidBefore = i > 0 && items[i - 1].solid;
                if (item.solid && !solidBefore) writer.BeginSolid(solidBytes, static_cast<int>(jobs));
                if (!item.solid && solidBefore) writer.EndSolid();
                if (item.solid)
                    writer.AddSolid(item.name, slot.file.body, item.time);
                else if (!item.copyOf.empty())
                    writer.AddCopy(item.name, item.copyOf, item.time);
                else
                    writer.Add(item.name, slot.file, item.time);
                if (item.solid && i + 1 == count) writer.EndSolid();
            } catch (const platform::PlatformError& e) {
                error = e.what();
            }
        }
        slot = Slot();
        {
            std::lock_guard<std::mutex> lock(mutex);
            inFlight -= items[i].size;
            added = i + 1;
            stop = !error.empty();
        }
        changed.notify_all();
        doneBytes += items[i].size;
        if (progress) ShowProgress(i + 1, count, doneBytes, totalBytes, start);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    changed.notify_all();
    for (std::thread& t : threads) t.join();
    if (progress) std::fputc('\n', stderr);
    return error;
}

// What the header of a Windows program tells: its machine type and whether it is signed.
struct PeHeader {
    unsigned machine = 0;
    bool signature = false;
};

bool ReadPeHeader(const std::string& image, PeHeader& header) {
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t k = 4; k-- > 0;) v = v << 8 | static_cast<unsigned char>(image[at + k]);
        return v;
    };
    if (image.size() < 64 || image.compare(0, 2, "MZ") != 0) return false;
    const size_t pe = u32(0x3C);
    if (pe > image.size() - 26 || image.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return false;
    header.machine = u32(pe + 4) & 0xFFFF;
    const unsigned magic = u32(pe + 24) & 0xFFFF;
    const size_t certificates = pe + 24 + (magic == 0x20B ? 112 : 96) + 4 * 8;
    header.signature = certificates + 8 <= image.size() && u32(certificates) && u32(certificates + 4);
    return true;
}

// Why the wizard would not find an archive behind this stub, or empty: an empty bundle of it
// is written to temp and read back, and must show no file.
std::string StubFault(const std::string& stub, const fs::path& temp) {
    PeHeader header;
    if (!ReadPeHeader(stub, header)) return "it is no Windows program";
    if (header.signature) return "it is signed: sign the bundle, never Setup.exe before bundling";
    medium::BundleState state = medium::BundleState::None;
    std::string why;
    bool empty = false;
    try {
        OutFile out(temp, false);
        medium::BundleWriter writer(out, stub);
        writer.Finish();
        out.Close();
        HostFiles files;
        const std::unique_ptr<medium::Bundle> bundle =
            medium::Bundle::Open(files, temp.u8string(), state, why);
        empty = bundle && bundle->Entries().empty();
    } catch (const platform::PlatformError& e) {
        why = e.what();
    }
    std::error_code ec;
    fs::remove(temp, ec);
    if (empty) return std::string();
    return "something follows its program image" + (why.empty() ? std::string() : " (" + why + ")") +
           ": is it a bundle already?";
}

// Reads the bundle with the wizard's own reader: whole, every file there, and with readBack
// each file's content the same as its source's. Returns an error text, or empty.
std::string CheckBundle(const fs::path& path, const std::vector<Item>& items, bool readBack) {
    HostFiles files;
    medium::BundleState state = medium::BundleState::None;
    std::string why;
    const std::unique_ptr<medium::Bundle> bundle =
        medium::Bundle::Open(files, path.u8string(), state, why);
    if (!bundle)
        return "the wizard would not read the bundle: " + (why.empty() ? "no archive found" : why);
    const std::vector<medium::Entry>& entries = bundle->Entries();
    if (entries.size() != items.size()) return "the bundle does not hold every file";
    for (size_t i = 0; i < items.size() && readBack; ++i) {
        std::string name = items[i].name;
        std::replace(name.begin(), name.end(), '/', '\\');
        if (entries[i].name != name)
            return "the bundle names " + entries[i].name + " wrong";
        try {
            const std::unique_ptr<platform::IFileStream> in = bundle->Read(entries[i]);
            std::ifstream source(items[i].source, std::ios::binary);
            std::vector<char> got(1 << 16), want(1 << 16);
            for (size_t n; (n = in->Read(got.data(), got.size())) > 0;) {
                source.read(want.data(), static_cast<std::streamsize>(n));
                if (static_cast<size_t>(source.gcount()) != n ||
                    !std::equal(got.begin(), got.begin() + n, want.begin()))
                    return "verification failed: " + items[i].name + " differs from its source";
            }
            if (source.peek() != EOF) return "verification failed: " + items[i].name + " is cut short";
        } catch (const platform::PlatformError& e) {
            return std::string("verification failed: ") + e.what();
        }
    }
    return std::string();
}

// Writes text to path through a new file beside it; an error text, or empty.
std::string WriteBeside(const fs::path& path, const std::string& text) {
    fs::path temp = path;
    temp += ".~new";
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) return "cannot write " + Shown(temp);
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return "cannot move " + Shown(path) + " into place: " + ec.message();
    }
    return std::string();
}

// The three manifests' files in dir: version, default locale, installer.
std::vector<fs::path> ManifestPaths(const fs::path& dir, const WingetFacts& facts,
                                    const WingetOptions& options) {
    const std::string id = WingetIdentifier(facts, options);
    std::vector<fs::path> paths;
    for (const std::string& kind :
         {std::string(), ".locale." + WingetLocale(options), std::string(".installer")})
        paths.push_back(dir / fs::u8path(id + kind + ".yaml"));
    return paths;
}

// The manifests of an installer whose address and digest facts hold; an error text, or empty.
std::string WriteManifests(const std::vector<fs::path>& paths, const WingetFacts& facts,
                           const WingetOptions& options) {
    const std::string texts[] = {WingetVersionManifest(facts, options),
                                 WingetLocaleManifest(facts, options),
                                 WingetInstallerManifest(facts, options)};
    std::string error;
    for (size_t i = 0; i < paths.size() && error.empty(); ++i) error = WriteBeside(paths[i], texts[i]);
    return error;
}

// The first of paths that exists, or empty.
fs::path Existing(const std::vector<fs::path>& paths) {
    std::error_code ec;
    for (const fs::path& path : paths)
        if (fs::exists(path, ec)) return path;
    return fs::path();
}

#ifndef _WIN32
// Where setup-pack itself lies, to find the Setup.exe shipped beside it.
fs::path ProgramFolder() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}
#else
fs::path ProgramFolder() {
    platform::ISystem& system = platform::Current().System();
    return fs::u8path(system.ExecutablePath()).parent_path();
}
#endif

// What a bundle is made of, found and judged before anything is written.
struct Inputs {
    fs::path stubPath, script, temp;
    std::vector<fs::path> manifests;  // version, locale, installer; none without --winget
    std::string stub;
    WingetFacts winget;
    std::vector<Item> items;
    uintmax_t totalBytes = 0;
};

// A Zstandard bundle's order. The files the script's [Dateien] installs go into one solid
// block in the order the wizard installs them. Entries of their own, readable at once: what the
// wizard needs before its first window (the script, the logo, the information text: files
// [Dateien] does not name) and the uninstaller, packed files (compressed already), and files
// with an identical twin: the first of them stays, the others name its bytes again (at the
// end). Returns an error text, or empty.
std::string ArrangeSolid(Inputs& in) {
    TIniList script;
    script.SetFileData(WholeFile(in.script));
    std::vector<std::string> keys;
    script.ReadSection("Dateien", &keys);
    std::map<std::string, size_t> installed;  // upper-case ANSI path: its first place
    for (size_t k = 0; k < keys.size(); ++k) installed.emplace(AnsiUpperCase(EntryFileName(keys[k])), k);
    std::map<std::pair<uintmax_t, std::string>, std::string> first;  // size and SHA-256: its name
    std::vector<Item> own, solid, copies;
    try {
        for (Item& item : in.items) {
            const auto [twin, fresh] = first.emplace(std::make_pair(item.size, Sha256Hex(ReadFile(item))),
                                                     item.name);
            if (!fresh) {
                item.copyOf = twin->second;
                copies.push_back(std::move(item));
                continue;
            }
            std::string ansi = Utf8ToAnsi(item.name);
            std::replace(ansi.begin(), ansi.end(), '/', '\\');
            item.solid = !item.store && installed.count(AnsiUpperCase(ansi));
            (item.solid ? solid : own).push_back(std::move(item));
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    // A twin of a solid file makes it one of its own, readable at any time.
    for (auto it = solid.begin(); it != solid.end();) {
        const bool twinned = std::any_of(copies.begin(), copies.end(),
                                         [&](const Item& c) { return c.copyOf == it->name; });
        if (twinned) {
            it->solid = false;
            own.push_back(std::move(*it));
            it = solid.erase(it);
        } else {
            ++it;
        }
    }
    auto place = [&](const Item& item) {
        std::string ansi = Utf8ToAnsi(item.name);
        std::replace(ansi.begin(), ansi.end(), '/', '\\');
        return installed.at(AnsiUpperCase(ansi));
    };
    std::stable_sort(solid.begin(), solid.end(),
                     [&](const Item& a, const Item& b) { return place(a) < place(b); });
    in.items = std::move(own);
    for (auto* part : {&solid, &copies})
        for (Item& item : *part) in.items.push_back(std::move(item));
    return std::string();
}

// The stub, the script and the results' places; 0, or the exit code of a refusal.
int FindInputs(const BundleOptions& options, Inputs& in) {
    const fs::path& product = options.product;
    const fs::path& output = options.output;
    std::error_code ec;
    if (!fs::is_directory(product, ec)) {
        Fail("no such folder: " + Shown(product));
        return 2;
    }
    in.stubPath = options.stub;
    if (in.stubPath.empty()) in.stubPath = FindNoCase(product, "Setup.exe");
    if (in.stubPath.empty()) in.stubPath = FindNoCase(ProgramFolder(), "Setup.exe");
    if (in.stubPath.empty()) {
        Fail("no Setup.exe in " + Shown(product) + " nor beside setup-pack: name it with --stub");
        return 2;
    }
    if (!fs::is_regular_file(in.stubPath, ec)) {
        Fail("no such file: " + Shown(in.stubPath));
        return 2;
    }
    // A result in the product folder would go into the next bundle, or replace a source.
    for (const fs::path& result : {output, options.wingetDir}) {
        if (!result.empty() && IsInside(result, product)) {
            Fail(Shown(result) + " lies in the product folder " + Shown(product) +
                 ": it would be bundled the next time");
            return 1;
        }
    }
    if (fs::exists(output, ec) && fs::equivalent(output, in.stubPath, ec)) {
        Fail(Shown(output) + " would replace the source " + Shown(in.stubPath));
        return 1;
    }
    in.script = FindNoCase(product, "Setup.ini");
    if (in.script.empty()) {
        Fail("no Setup.ini in " + Shown(product) + ": the wizard reads its script from there");
        return 1;
    }
    if (!options.wingetDir.empty()) {
        std::string notes;
        const std::string fault = ReadWingetFacts(WholeFile(in.script), in.winget, notes);
        if (!fault.empty()) {
            Fail(fault);
            return 1;
        }
        if (!notes.empty() && !options.quiet)
            std::fprintf(stderr, "setup-pack: note: %s", notes.c_str());
        in.manifests = ManifestPaths(options.wingetDir, in.winget, options.winget);
    }
    std::vector<fs::path> results = in.manifests;
    results.insert(results.begin(), output);
    const fs::path existing = Existing(results);
    if (!existing.empty() && !options.force) {
        Fail(Shown(existing) + " exists already (--force replaces it)");
        return 1;
    }
    in.temp = output;
    in.temp += ".~new";
    return 0;
}

// The stub, the product's files and its script judged; every reason that stops the bundle is
// named before it stops. 0, or the exit code of a refusal.
int Examine(const BundleOptions& options, Inputs& in) {
    in.stub = WholeFile(in.stubPath);
    std::error_code ec;
    fs::create_directories(options.output.parent_path(), ec);
    const std::string stubFault = StubFault(in.stub, in.temp);
    if (!stubFault.empty()) {
        Fail(Shown(in.stubPath) + " cannot carry a bundle: " + stubFault);
        return 1;
    }
    PeHeader header;
    ReadPeHeader(in.stub, header);
    in.winget.architecture = WingetArchitecture(header.machine);
    if (!in.manifests.empty() && in.winget.architecture.empty()) {
        Fail(Shown(in.stubPath) + " is a program for a machine winget does not name");
        return 1;
    }

    std::vector<Skip> skipped;
    in.items = Collect(options.product, skipped);
    for (const Skip& skip : skipped)
        std::fprintf(stderr, "setup-pack: skipped %s: %s\n", Shown(skip.path).c_str(),
                     skip.reason.c_str());
    std::ostringstream findings;
    const int checked =
        check::CheckScript(in.script.u8string(), true, check::Format::Findings, findings);
    if (checked != 0) {
        std::fprintf(stderr, "setup-pack: setup-check finds errors in %s:\n", Shown(in.script).c_str());
        std::istringstream lines(findings.str());
        for (std::string line; std::getline(lines, line);) std::fprintf(stderr, "  %s\n", line.c_str());
    }
    if (checked == 2) return 1;  // no script the wizard reads: the bundle could do nothing
    if (checked != 0 || !skipped.empty()) {
        if (options.force) {
            if (!options.quiet) std::fprintf(stderr, "setup-pack: bundling all the same (--force)\n");
        } else {
            Fail(skipped.empty() ? std::string("nothing bundled (--force bundles all the same)")
                                 : std::to_string(skipped.size()) + " skipped, nothing bundled " +
                                       (checked ? "(--force bundles the rest all the same)"
                                                : "(--force bundles the rest)"));
            return 1;
        }
    }

    // What certainly reaches the limit is refused before anything is read: stored files keep
    // their size, and every file has its two headers.
    uint64_t least = in.stub.size() + 22 + medium::CommentSize;
    bool tooLarge = false;
    for (const Item& item : in.items) {
        least += (item.store ? item.size : 0) + 30 + 46 + 2 * item.name.size();
        in.totalBytes += item.size;
        tooLarge = tooLarge || item.size >= ArchiveLimit;  // no zip entry holds it
    }
    if (least > ArchiveLimit || tooLarge) {
        Fail("the bundle would be larger than 4 GiB, which a zip archive without zip64 cannot hold "
             "and Authenticode cannot sign");
        return 1;
    }
    return 0;
}

// Writes the bundle beside its place, checks it and moves it there; an error text, or empty.
std::string WriteBundle(const BundleOptions& options, const Inputs& in, uint64_t& size,
                        std::string& digest) {
    const unsigned jobs = std::max(1u, std::min<unsigned>(
        options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency()),
        static_cast<unsigned>(std::max<size_t>(1, in.items.size()))));
    const bool progress = !options.quiet && ErrorIsTerminal() && in.totalBytes > (16u << 20);
    std::string error;
    try {
        OutFile out(in.temp, !in.manifests.empty());
        medium::BundleWriter writer(out, in.stub);
        error = AppendFiles(writer, in.items, jobs, progress, options.codec);
        if (error.empty()) {
            size = writer.Finish();
            out.Close();
            digest = out.Digest();
        }
    } catch (const platform::PlatformError& e) {
        error = e.what();
    }
    if (error.empty()) error = CheckBundle(in.temp, in.items, options.verify);
    std::error_code ec;
    if (error.empty()) {
        fs::rename(in.temp, options.output, ec);
        if (ec) error = "cannot move " + Shown(options.output) + " into place: " + ec.message();
    }
    if (!error.empty()) fs::remove(in.temp, ec);
    return error;
}

}  // namespace

int MakeBundle(const BundleOptions& options) {
    // setup-check's reading needs a machine: this one on Windows, a typical one on Linux.
#ifdef _WIN32
    std::unique_ptr<platform::Machine> machine = platform::win32::CreateMachine();
#else
    std::unique_ptr<platform::Machine> machine = platform::sim::SimMachine::CreateDefault();
#endif
    platform::ScopedMachine installed(*machine);
    const auto start = std::chrono::steady_clock::now();

    Inputs in;
    if (const int refused = FindInputs(options, in)) return refused;
    if (const int refused = Examine(options, in)) return refused;
    uint64_t size = 0;
    std::string digest;
    std::string error;
    if (options.codec == medium::BundleWriter::Codec::Zstd) error = ArrangeSolid(in);
    if (error.empty()) error = WriteBundle(options, in, size, digest);
    if (error.empty() && !in.manifests.empty()) {
        WingetFacts& winget = in.winget;
        winget.sha256 = AnsiUpperCase(digest);
        winget.url = options.winget.url;
        error = WriteManifests(in.manifests, winget, options.winget);
    }
    if (!error.empty()) {
        Fail(error);
        return 1;
    }
    if (!options.quiet) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %zu files%s, %s in the archive from %s, behind %s (%zu bytes), in %.2f s\n",
                    Shown(options.output).c_str(), in.items.size(), options.verify ? " (verified)" : "",
                    Megabytes(size - in.stub.size()).c_str(), Megabytes(in.totalBytes).c_str(),
                    Shown(in.stubPath.filename()).c_str(), in.stub.size(), seconds);
        for (const fs::path& manifest : in.manifests)
            std::printf("winget manifest: %s\n", Shown(manifest).c_str());
    }
    return 0;
}

int WingetForBundle(const fs::path& bundlePath, const fs::path& dir, const WingetOptions& options,
                    bool force, bool quiet) {
    std::error_code ec;
    if (!fs::is_regular_file(bundlePath, ec)) {
        Fail("no such file: " + Shown(bundlePath));
        return 2;
    }
    HostFiles files;
    medium::BundleState state = medium::BundleState::None;
    std::string why;
    const std::unique_ptr<medium::Bundle> bundle =
        medium::Bundle::Open(files, bundlePath.u8string(), state, why);
    // winget downloads one file: a Setup.exe without its product installs nothing.
    if (!bundle) {
        Fail(Shown(bundlePath) + (state == medium::BundleState::None
                                      ? " is no bundle (setup-pack --bundle makes one)"
                                      : " is a damaged bundle: " + why));
        return 1;
    }
    const medium::Entry* script = bundle->Find("Setup.ini");
    if (!script) {
        Fail("no Setup.ini in " + Shown(bundlePath));
        return 1;
    }
    WingetFacts facts;
    std::string notes, fault;
    try {
        std::string bytes(static_cast<size_t>(script->size), '\0');
        const std::unique_ptr<platform::IFileStream> in = bundle->Read(*script);
        size_t got = 0;
        for (size_t n; got < bytes.size() && (n = in->Read(&bytes[got], bytes.size() - got)) > 0;)
            got += n;
        bytes.resize(got);
        fault = ReadWingetFacts(bytes, facts, notes);
    } catch (const platform::PlatformError& e) {
        fault = std::string("cannot read Setup.ini in the bundle: ") + e.what();
    }
    const std::string image = WholeFile(bundlePath);
    PeHeader header;
    ReadPeHeader(image, header);
    facts.architecture = WingetArchitecture(header.machine);
    if (fault.empty() && facts.architecture.empty())
        fault = Shown(bundlePath) + " is a program for a machine winget does not name";
    if (!fault.empty()) {
        Fail(fault);
        return 1;
    }
    if (!notes.empty() && !quiet) std::fprintf(stderr, "setup-pack: note: %s", notes.c_str());
    const std::vector<fs::path> paths = ManifestPaths(dir, facts, options);
    const fs::path existing = Existing(paths);
    if (!existing.empty() && !force) {
        Fail(Shown(existing) + " exists already (--force replaces it)");
        return 1;
    }
    // The file as it is, signed or not: what winget downloads and compares.
    facts.sha256 = AnsiUpperCase(Sha256Hex(image));
    facts.url = options.url;
    const std::string error = WriteManifests(paths, facts, options);
    if (!error.empty()) {
        Fail(error);
        return 1;
    }
    if (!quiet)
        for (const fs::path& manifest : paths)
            std::printf("winget manifest: %s\n", Shown(manifest).c_str());
    return 0;
}

}  // namespace pack
