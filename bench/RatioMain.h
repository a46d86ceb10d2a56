// The main of a benchmark that runs one operation at a small and a ten times larger size and
// fails when the larger one takes far more than ten times as long.
#pragma once

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace bench {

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

// Runs the registered benchmarks; 1 when the large size took over maxRatio times the small one.
inline int RunWithRatio(int argc, char** argv, long small, long large, double maxRatio,
                        const char* what, const char* unit) {
    // Interleaved repetitions let a burst of other load hit both sizes alike; flags given on the
    // command line come later and win.
    // Freed memory stays with the process: otherwise each large buffer comes fresh from the
    // system, and on a virtual machine its page faults grow faster than the work being measured.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto smallRun = reporter.fastest.find(std::to_string(small));
    auto largeRun = reporter.fastest.find(std::to_string(large));
    if (smallRun == reporter.fastest.end() || largeRun == reporter.fastest.end()) return 0;  // filtered
    const double ratio = largeRun->second / smallRun->second;
    std::printf("%s: %ld %s %.3f ms, %ld %s %.3f ms, ratio %.2f (linear %.0f, limit %.0f)\n", what,
                small, unit, smallRun->second, large, unit, largeRun->second, ratio,
                static_cast<double>(large) / static_cast<double>(small), maxRatio);
    return ratio > maxRatio ? 1 : 0;
}

}  // namespace bench
