// The check a bundle gets before the first window: a bundle of 200 MB (200 files of 1 MB, stored
// as packed files are) is opened and verified, its structure and the CRC-32 of every byte, five
// times; prints the median. Fails when it exceeds a quarter of a second, the wait the first
// window may have. Built for the host and for Windows (run under Wine).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "medium/Bundle.h"
#include "platform/Platform.h"
#ifdef _WIN32
#include "platform/win32/Win32Machine.h"
#else
#include "platform/sim/SimMachine.h"
#endif

int main(int argc, char** argv) {
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 200;
    const double limitMs = 250;
#ifdef _WIN32
    std::unique_ptr<platform::Machine> machine = platform::win32::CreateMachine();
    const std::string dir = std::string(std::getenv("TEMP") ? std::getenv("TEMP") : "C:\\windows\\temp");
#else
    auto machine = platform::sim::SimMachine::CreateDefault();
    const std::string dir = "C:\\";
#endif
    platform::ScopedMachine scoped(*machine);
    platform::IFiles& files = machine->Files();
    const std::string path = dir + "\\bundle_check_bench.exe";

    // The smallest PE image, then the archive.
    std::string stub(0x400, '\0');
    auto set32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) stub[at + i] = static_cast<char>(v >> (8 * i));
    };
    stub[0] = 'M', stub[1] = 'Z';
    set32(0x3C, 0x40);
    stub.replace(0x40, 4, std::string("PE\0\0", 4));
    stub[0x46] = 1, stub[0x54] = static_cast<char>(0xF0), stub[0x58] = 0x0B, stub[0x59] = 0x02;
    set32(0x58 + 60, 0x200), set32(0x58 + 108, 16), set32(0x58 + 0xF0 + 16, 0x200), set32(0x58 + 0xF0 + 20, 0x200);
    {
        auto out = files.Open(path, platform::OpenMode::Create);
        medium::BundleWriter writer(*out, stub);
        std::string data(1 << 20, '\0');
        uint32_t seed = 1;
        for (int f = 0; f < megabytes; ++f) {
            for (char& c : data) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
            writer.Add("d" + std::to_string(f % 20) + "/f" + std::to_string(f) + ".bin_", data,
                       platform::LocalTime{2024, 1, 2, 12, 0, 0}, true);
        }
        writer.Finish();
    }
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        medium::BundleState state;
        std::string why;
        auto bundle = medium::Bundle::Open(files, path, state, why);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (state != medium::BundleState::Whole) {
            std::printf("the bundle does not check: %s\n", why.c_str());
            files.RemoveFile(path);
            return 1;
        }
        times.push_back(took.count());
    }
    files.RemoveFile(path);
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("Check of a %d MB bundle before the first window: median %.1f ms (min %.1f, max %.1f; "
                "limit %.0f ms)\n",
                megabytes, median, times.front(), times.back(), limitMs);
    return median <= limitMs ? 0 : 1;
}
