// Saving the player's progress while frames run: the game's settings (a
// pack's ratings, scores and best times among thirty keys) saved after a
// change, as a level's end saves them.
// - SaveInBackground: the frame's part of a save, UserDefaults::flushInBackground
//   (the values taken, the file written on the store's writer thread);
//   counters "slowest_ms" over the saves and "budget_ratio" = slowest / 2 ms.
// - SaveOnTheFrame: the same saves written on the calling thread (flush, two
//   fsyncs each), for reference: "slowest_ms".
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/store/UserDefaults.h"

namespace {

constexpr double kFrameBudgetMs = 2;

class Store {
  public:
    Store() {
        engine::setLogToStderr(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "wumpo-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        store.setStorageFolder(folder_);
        for (int pack = 0; pack < 8; ++pack)
            for (const char* kind : {"_ratings", "_scores", "_best_times"})
                store.setStringForKey(
                    "pack" + std::to_string(pack) + kind,
                    "3|2|1|3|3|2|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|");
        store.setIntegerForKey("touch_controls", 1);
        store.flush();
    }
    ~Store() {
        store.finishSaves();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    engine::UserDefaults store;

  private:
    std::string folder_;
};

template <class Save> void measureSaves(benchmark::State& state, Save save) {
    Store saved;
    double slowest = 0;
    int round = 0;
    for (auto _ : state) {
        saved.store.setIntegerForKey("current_pack", ++round);
        bench::Clock::time_point start = bench::Clock::now();
        save(saved.store);
        slowest = std::max(slowest, bench::millisecondsSince(start));
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["budget_ratio"] = slowest / kFrameBudgetMs;
}

void SaveInBackground(benchmark::State& state) {
    measureSaves(state, [](engine::UserDefaults& store) { store.flushInBackground(); });
}

void SaveOnTheFrame(benchmark::State& state) {
    measureSaves(state, [](engine::UserDefaults& store) { store.flush(); });
}

} // namespace

BENCHMARK(SaveInBackground)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveOnTheFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
