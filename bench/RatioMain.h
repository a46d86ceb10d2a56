// The main of a benchmark that runs one operation at a small and a ten times larger size and
// fails when the larger one takes far more than ten times as long.
#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Median.h"

namespace bench {

// Prints as usual and keeps every repetition's time of each benchmark and size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, std::vector<double>> times;  // by "function/size"

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name + "/" + run.run_name.args].push_back(
                    run.GetAdjustedCPUTime());
    }

    // The median repetition (-1 when the benchmark was filtered out).
    double Median(const std::string& key) const {
        auto it = times.find(key);
        return it == times.end() ? -1 : bench::Median(it->second);
    }
};

// One registered benchmark and how much longer its large size may take than its small one.
struct RatioLimit {
    const char* benchmark;
    const char* what;
    double maxRatio;
};

// Runs the registered benchmarks; 1 when any large size took over its limit times the small one.
inline int RunWithRatios(int argc, char** argv, long small, long large, const char* unit,
                         const std::vector<RatioLimit>& limits) {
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

    int failed = 0;
    for (const RatioLimit& limit : limits) {
        const std::string name = std::string(limit.benchmark) + "/";
        const double smallTime = reporter.Median(name + std::to_string(small));
        const double largeTime = reporter.Median(name + std::to_string(large));
        if (smallTime <= 0 || largeTime <= 0) continue;  // filtered out
        const double ratio = largeTime / smallTime;
        std::printf("%s: %ld %s %.3f ms, %ld %s %.3f ms, ratio %.2f (linear %.0f, limit %.0f)\n",
                    limit.what, small, unit, smallTime, large, unit, largeTime, ratio,
                    static_cast<double>(large) / static_cast<double>(small), limit.maxRatio);
        if (ratio > limit.maxRatio) failed = 1;
    }
    return failed;
}

}  // namespace bench
