// The game's peak memory in a window, as a tablet player meets it.
// - PeakMemory/<replay>: the game in a 2048 x 1536 window on a private Xvfb
//   with the high-density tablet profile, playing the replay as fast as it
//   can and closing; one run each (a whole program's life). Counters
//   "peak_mb" (the child's peak resident set as the kernel keeps it) and
//   "budget_ratio" = peak_mb / 300 MB.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tests/window/XDisplay.h"
#include "BenchSupport.h"
#include "ChildProcess.h"

namespace {

constexpr double kBudgetMb = 300;
const char* const kScreen = "2048x1536x24";

void PeakMemory(benchmark::State& state, const std::string& replay) {
    if (!xdisplay::Xvfb::available()) {
        state.SkipWithError("Xvfb is not installed: no display to open the game's window on");
        return;
    }
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "wumpo-peak-memory";
    std::filesystem::create_directories(folder / "saves");
    xdisplay::Xvfb server(kScreen, (folder / "xvfb.log").string());
    if (server.name().empty()) {
        state.SkipWithError("Xvfb did not come up");
        return;
    }
    std::filesystem::path replayFile = bench::shippedData().parent_path() / "content" / "replays" / replay;
    const std::vector<std::string> arguments = {"--renderer",
                                                "software",
                                                "--window",
                                                "2048x1536",
                                                "--profile",
                                                "2048x1536@264",
                                                "--fast",
                                                "--replay",
                                                replayFile.string(),
                                                "--data",
                                                bench::shippedData().string(),
                                                "--save-dir",
                                                (folder / "saves").string()};
    double peakMb = 0;
    for (auto _ : state) {
        rusage usage{};
        if (!bench::runProgram(WUMPO_BIN, arguments, {"DISPLAY=" + server.name(), "SDL_VIDEODRIVER=x11"},
                               (folder / "game.log").string(), &usage)) {
            state.SkipWithError(("the game failed; see " + (folder / "game.log").string()).c_str());
            return;
        }
        peakMb = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    }
    state.counters["peak_mb"] = peakMb;
    state.counters["budget_ratio"] = peakMb / kBudgetMb;
}

} // namespace

int main(int argc, char** argv) {
    for (const char* replay : {"Forest 13m", "Forest 22m", "Tutorial"})
        benchmark::RegisterBenchmark((std::string("PeakMemory/") + replay).c_str(), PeakMemory,
                                     std::string(replay) + ".replay")
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
