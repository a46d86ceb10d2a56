// The module page with many modules: filling both lists, then "Alles wählen" and an arrow in
// each direction, as a user moving every module over and back does. Fails when 10 times the
// modules take over 15 times as long.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "RatioMain.h"
#include "platform/Platform.h"
#include "platform/sim/SimMachine.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"
#include "wizard/SetMainForm.h"

namespace {

const int SmallCount = 2000;
const int LargeCount = 20000;
const double MaxRatio = 15.0;

// Every other module preselected; names in no particular order, some equal ignoring case.
std::string Script(int modules) {
    std::string script = "[ProgInfos]\r\nFirma=Muster\r\nName=Demo\r\nAuswahl=1\r\n\r\n[Auswahl]\r\n";
    for (int i = 0; i < modules; ++i) {
        const unsigned scrambled = static_cast<unsigned>(i) * 2654435761u % 1000003u;
        script += (i % 3 ? "Modul" : "MODUL") + std::to_string(scrambled % (modules / 2 + 1)) +
                  (i % 2 ? "=1\r\n" : "=0\r\n");
    }
    return script;
}

void MoveEveryModuleOverAndBack(benchmark::State& state) {
    auto machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scoped(*machine);
    ui::headless::HeadlessBackend backend;
    ui::Application app(backend);
    machine->SetCommandLine("C:\\CD\\Setup.exe", {});
    machine->PutFile("C:\\CD\\Setup.ini", Script(static_cast<int>(state.range(0))));
    TSetMainForm form;
    for (auto _ : state) {
        form.FillModuleLists();
        form.SBAlleLinksClick();
        form.SBRechtsClick();
        form.SBAllesRechtsClick();
        form.SBLinksClick();
        benchmark::DoNotOptimize(form.ListeNotInstall.Count());
    }
    if (form.ListeNotInstall.Count() != state.range(0)) state.SkipWithError("modules were lost");
}
BENCHMARK(MoveEveryModuleOverAndBack)
    ->Arg(SmallCount)
    ->Arg(LargeCount)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.05)
    ->Repetitions(10)
    ->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatio(argc, argv, SmallCount, LargeCount, MaxRatio,
                               "Fill the module lists, move all over and back", "modules");
}
