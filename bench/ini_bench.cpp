// Reading a whole list section of an INI document, as the file installation run does: the key
// list, then every key's value. Fails when 10 times the entries take over 15 times as long.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "RatioMain.h"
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

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, SmallCount, LargeCount, "entries",
                                {{"ReadSectionThenEveryKey", "ReadSection + ReadString of every key", MaxRatio}});
}
