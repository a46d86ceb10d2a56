// A large information file: the page loads it (read, split into lines) and the memo's window
// wraps it into rows at its width, as the information page does with a text of 2 and of 20 MB.
// Fails when 10 times the text takes over 15 times as long.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "RatioMain.h"
#include "platform/Platform.h"
#include "platform/sim/SimMachine.h"
#include "ui/Application.h"
#include "ui/MessageLayout.h"
#include "ui/headless/HeadlessBackend.h"
#include "wizard/SetMainForm.h"

namespace {

const int SmallMegabytes = 2;
const int LargeMegabytes = 20;
const double MaxRatio = 15.0;

// Lines of varied length, some longer than the memo is wide, a few empty.
std::string InfoText(int megabytes) {
    std::string text;
    const size_t size = static_cast<size_t>(megabytes) * 1000 * 1000;
    for (unsigned i = 0; text.size() < size; ++i) {
        text += "Zeile " + std::to_string(i) + ":";
        for (unsigned words = i * 7 % 40; words > 0; --words) text += " Kassenbuch";
        text += i % 9 ? "\r\n" : "\r\n\r\n";
    }
    return text;
}

void LoadAndWrapTheInformationFile(benchmark::State& state) {
    auto machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scoped(*machine);
    ui::headless::HeadlessBackend backend;
    ui::Application app(backend);
    machine->SetCommandLine("C:\\CD\\Setup.exe", {});
    machine->PutFile("C:\\CD\\Setup.ini", "[ProgInfos]\r\nFirma=Muster\r\n");
    machine->PutFile("C:\\CD\\Info.txt", InfoText(static_cast<int>(state.range(0))));
    TSetMainForm form;
    int charWidth[256];
    for (int c = 0; c < 256; ++c) charWidth[c] = c == 'i' || c == 'l' ? 2 : 6;
    size_t rows = 0;
    for (auto _ : state) {
        form.ShowInfoFile("Info.txt", true, false, false, false);
        rows = ui::WrapRows(form.MemoInfos.Lines, form.MemoInfos.Width - 24, charWidth).size();
        benchmark::DoNotOptimize(rows);
    }
    if (rows <= form.MemoInfos.Lines.size()) state.SkipWithError("the text was not wrapped");
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(LoadAndWrapTheInformationFile)
    ->Arg(SmallMegabytes)
    ->Arg(LargeMegabytes)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.05)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, SmallMegabytes, LargeMegabytes, "MB",
                                {{"LoadAndWrapTheInformationFile", "Load and wrap the information file", MaxRatio}});
}
