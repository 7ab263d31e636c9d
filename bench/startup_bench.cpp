// The game's start-up, as a player or a tool starting it headless meets it.
// - HeadlessToFirstFrame: `wumpo --headless --frames 1` from exec to exit
//   (the libraries loaded, the data found, the first frame run and drawn,
//   the program closed: an upper bound of the time to the first frame);
//   counters "ms" (the fastest of the runs, the least disturbed by other
//   work on the machine), "libraries" (shared objects the loader maps
//   before any game code: a count that does not depend on the load) and
//   "budget_ratio" = ms / 10 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ChildProcess.h"

namespace {

constexpr double kBudgetMs = 10;

// Runs the game with `arguments`, its output discarded; true when it exits with 0.
bool runGame(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
             const std::string& output = "/dev/null") {
    return bench::runProgram(WUMPO_BIN, arguments, extraEnvironment, output);
}

// The shared objects the loader maps for the game, as it lists them when asked to trace.
int librariesLoaded() {
    std::filesystem::path listing = std::filesystem::temp_directory_path() / "wumpo-startup-libraries.txt";
    if (!runGame({}, {"LD_TRACE_LOADED_OBJECTS=1"}, listing.string())) return -1;
    int lines = 0;
    std::FILE* file = std::fopen(listing.c_str(), "r");
    for (int c; file && (c = std::fgetc(file)) != EOF;)
        lines += c == '\n';
    if (file) std::fclose(file);
    return lines;
}

void HeadlessToFirstFrame(benchmark::State& state) {
    std::filesystem::path saves = std::filesystem::temp_directory_path() / "wumpo-startup-saves";
    std::filesystem::create_directories(saves);
    const std::vector<std::string> arguments = {"--headless", "--frames",   "1",           "--data",
                                                WUMPO_DATA,   "--save-dir", saves.string()};
    double fastest = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        bench::Clock::time_point start = bench::Clock::now();
        if (!runGame(arguments, {"SDL_AUDIODRIVER=dummy"})) {
            state.SkipWithError("wumpo --headless --frames 1 failed");
            return;
        }
        double ms = bench::millisecondsSince(start);
        state.SetIterationTime(ms / 1000);
        fastest = std::min(fastest, ms);
    }
    state.counters["ms"] = fastest;
    state.counters["libraries"] = librariesLoaded();
    state.counters["budget_ratio"] = fastest / kBudgetMs;
}

} // namespace

BENCHMARK(HeadlessToFirstFrame)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
