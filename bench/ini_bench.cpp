// Reading a whole list section of an INI document, as the file installation run does: the key
// list, then every key's value. Fails when 10 times the entries take over 15 times as long.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "script/IniList.h"

namespace {

const int SmallCount = 2000;
const int LargeCount = 20000;
const double MaxRatio = 15.0;

std::vector<std::string> Script(int entries) {
    std::vector<std::string> lines = {"; Installation", "[ProgInfos]", "Name=Demo", "Version=2.0",
                                      "", "[Auswahl]", "Basis=1", "Hilfe=0", "", "[Dateien]"};
    for (int i = 0; i < entries; ++i)
        lines.push_back("Modul" + std::to_string(i % 7) + "#bin\\Datei" + std::to_string(i) +
                        ".dll@1=@@INSTDIR@@bin\\");
    lines.insert(lines.end(), {"", "[ShortCuts]", "@@PRGGRP@@Demo.exe=Demo", "", "[Starten]",
                               "@@INSTDIR@@Demo.exe=1"});
    return lines;
}

void ReadSectionThenEveryKey(benchmark::State& state) {
    const std::vector<std::string> lines = Script(static_cast<int>(state.range(0)));
    TIniList doc;
    std::vector<std::string> keys;
    for (auto _ : state) {
        state.PauseTiming();
        doc.SetLines(lines);  // a freshly loaded script: nothing looked up yet
        state.ResumeTiming();
        doc.ReadSection("Dateien", &keys);
        size_t total = 0;
        for (const std::string& key : keys) total += doc.ReadString("Dateien", key, "").size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["entries"] = static_cast<double>(keys.size());
}
BENCHMARK(ReadSectionThenEveryKey)
    ->Arg(SmallCount)
    ->Arg(LargeCount)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.05)
    ->Repetitions(15)
    ->ReportAggregatesOnly(false);

// Prints as usual and keeps the fastest repetition of each size: other load on the machine only
// ever adds time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, double> fastest;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto it = fastest.emplace(run.run_name.args, std::numeric_limits<double>::max()).first;
            it->second = std::min(it->second, run.GetAdjustedCPUTime());
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Interleaved repetitions let a burst of other load hit both sizes alike; flags given on the
    // command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto small = reporter.fastest.find(std::to_string(SmallCount));
    auto large = reporter.fastest.find(std::to_string(LargeCount));
    if (small == reporter.fastest.end() || large == reporter.fastest.end()) return 0;  // filtered
    double ratio = large->second / small->second;
    std::printf("ReadSection + ReadString of every key: %d entries %.3f ms, %d entries %.3f ms, "
                "ratio %.2f (linear 10, limit %.0f)\n",
                SmallCount, small->second, LargeCount, large->second, ratio, MaxRatio);
    return ratio > MaxRatio ? 1 : 0;
}
