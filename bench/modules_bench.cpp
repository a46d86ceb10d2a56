// The module page with many modules: filling both lists as the page appears, and "Alles wählen"
// and an arrow in each direction, as a user moving every module over and back does. Fails when
// 10 times the modules take over 15 times as long to move, or over 20 times as long to fill:
// filling sorts the script's modules, and a sort alone grows 13-fold from 2,000 to 20,000.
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
const double MaxMoveRatio = 15.0;
const double MaxFillRatio = 20.0;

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

// The page as one of the benchmarks below uses it: the script's modules, then the form.
struct ModulePage {
    explicit ModulePage(int modules) {
        machine->SetCommandLine("C:\\CD\\Setup.exe", {});
        machine->PutFile("C:\\CD\\Setup.ini", Script(modules));
        form = std::make_unique<TSetMainForm>();
    }
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scoped{*machine};
    ui::headless::HeadlessBackend backend;
    ui::Application app{backend};
    std::unique_ptr<TSetMainForm> form;
};

void FillModuleLists(benchmark::State& state) {
    ModulePage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        page.form->FillModuleLists();
        benchmark::DoNotOptimize(page.form->ListeNotInstall.Count());
    }
    const TSetMainForm& form = *page.form;
    if (form.ListeInstall.Count() + form.ListeNotInstall.Count() != state.range(0))
        state.SkipWithError("modules were lost");
}

void MoveEveryModuleOverAndBack(benchmark::State& state) {
    ModulePage page(static_cast<int>(state.range(0)));
    TSetMainForm& form = *page.form;
    for (auto _ : state) {
        state.PauseTiming();
        form.FillModuleLists();
        state.ResumeTiming();
        form.SBAlleLinksClick();
        form.SBRechtsClick();
        form.SBAllesRechtsClick();
        form.SBLinksClick();
        benchmark::DoNotOptimize(form.ListeNotInstall.Count());
    }
    if (form.ListeNotInstall.Count() != state.range(0)) state.SkipWithError("modules were lost");
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(SmallCount)->Arg(LargeCount)->Unit(benchmark::kMillisecond)->MinTime(0.05)->Repetitions(10)
        ->ReportAggregatesOnly(false);
}
BENCHMARK(FillModuleLists)->Apply(Sizes);
BENCHMARK(MoveEveryModuleOverAndBack)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, SmallCount, LargeCount, "modules",
                                {{"FillModuleLists", "Fill the module lists", MaxFillRatio},
                                 {"MoveEveryModuleOverAndBack", "Move every module over and back", MaxMoveRatio}});
}
