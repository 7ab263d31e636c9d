// A resize against building the scene: the level select of the shipped data
// on the phone HD device (app::HeadlessGame), the window switched between
// 960 x 640 and 1280 x 540 (every menu scene's layOut runs through the
// director), against making a new level select scene at that size.
// Counters "resize_us", "build_us" and "budget_ratio" = resize / build.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchSupport.h"
#include "app/HeadlessGame.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"

namespace {

std::unique_ptr<app::HeadlessGame> startGame() {
    engine::setLogToStderr(false);
    engine::FileUtils::shared().setResourceRoot(bench::shippedData().string());
    auto folder = std::filesystem::temp_directory_path() / "wumpo-resize-bench";
    std::filesystem::create_directories(folder);
    auto game = std::make_unique<app::HeadlessGame>(engine::kPhoneProfile, 1.0f / 60, folder.string(), "1");
    engine::Director::shared().replaceScene(vorn::XBWMainMenu::scene()); // loads the buttons' art
    game->runner().step(2);
    engine::Director::shared().replaceScene(vorn::XBWLevelSelect::scene());
    game->runner().step(2);
    return game;
}

void ResizeAgainstBuild(benchmark::State& state) {
    auto game = startGame();
    const engine::Size shapes[] = {{960, 640}, {1280, 540}};
    double resizeSeconds = 0, buildSeconds = 0;
    long rounds = 0;
    for (auto _ : state) {
        auto start = bench::Clock::now();
        game->runner().setFrameSize(shapes[rounds % 2]);
        resizeSeconds += bench::secondsSince(start);
        start = bench::Clock::now();
        engine::Scene* built = vorn::XBWLevelSelect::scene();
        benchmark::DoNotOptimize(built);
        buildSeconds += bench::secondsSince(start);
        engine::AutoreleasePool::shared().drain();
        ++rounds;
    }
    state.counters["resize_us"] = resizeSeconds / double(rounds) * 1e6;
    state.counters["build_us"] = buildSeconds / double(rounds) * 1e6;
    state.counters["budget_ratio"] = resizeSeconds / buildSeconds;
}
BENCHMARK(ResizeAgainstBuild)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
