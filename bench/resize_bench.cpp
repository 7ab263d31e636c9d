// A resize against building the scene, on the phone HD device with the
// shipped data (app::HeadlessGame), the window switched between 960 x 640 and
// 1280 x 540: the main menu and the level select (every menu scene's layOut
// runs through the director) against making a new one at that size, and a
// level (its camera, HUD, windows and banner re-placed) with its next frame
// against starting it with its first frame.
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

const engine::Size kShapes[] = {{960, 640}, {1280, 540}};

std::unique_ptr<app::HeadlessGame> startGame() {
    engine::setLogToStderr(false);
    engine::FileUtils::shared().setResourceRoot(bench::shippedData().string());
    auto folder = std::filesystem::temp_directory_path() / "wumpo-resize-bench";
    std::filesystem::create_directories(folder);
    auto game = std::make_unique<app::HeadlessGame>(engine::kPhoneProfile, 1.0f / 60, folder.string(), "1");
    engine::Director::shared().replaceScene(vorn::XBWMainMenu::scene()); // loads the buttons' art
    game->runner().step(2);
    return game;
}

void report(benchmark::State& state, double resizeSeconds, double buildSeconds, long rounds) {
    state.counters["resize_us"] = resizeSeconds / double(rounds) * 1e6;
    state.counters["build_us"] = buildSeconds / double(rounds) * 1e6;
    state.counters["budget_ratio"] = resizeSeconds / buildSeconds;
}

template <engine::Scene* (*Make)()> void MenuResizeAgainstBuild(benchmark::State& state) {
    auto game = startGame();
    engine::Director::shared().replaceScene(Make());
    game->runner().step(2);
    double resizeSeconds = 0, buildSeconds = 0;
    long rounds = 0;
    for (auto _ : state) {
        auto start = bench::Clock::now();
        game->runner().setFrameSize(kShapes[rounds % 2]);
        resizeSeconds += bench::secondsSince(start);
        start = bench::Clock::now();
        engine::Scene* built = Make();
        benchmark::DoNotOptimize(built);
        buildSeconds += bench::secondsSince(start);
        engine::AutoreleasePool::shared().drain();
        ++rounds;
    }
    report(state, resizeSeconds, buildSeconds, rounds);
}
BENCHMARK_TEMPLATE(MenuResizeAgainstBuild, vorn::XBWMainMenu::scene)
    ->Name("ResizeAgainstBuild/main_menu")
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(MenuResizeAgainstBuild, vorn::XBWLevelSelect::scene)
    ->Name("ResizeAgainstBuild/level_select")
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// The first level, its banner still flying: a resize and the frame after it
// against starting the level again and its first frame (both draw a frame).
void LevelResizeAgainstStart(benchmark::State& state) {
    auto game = startGame();
    game->startLevel(1);
    game->runner().step(2);
    double resizeSeconds = 0, buildSeconds = 0;
    long rounds = 0;
    for (auto _ : state) {
        auto start = bench::Clock::now();
        game->runner().setFrameSize(kShapes[rounds % 2]);
        game->runner().step(1);
        resizeSeconds += bench::secondsSince(start);
        start = bench::Clock::now();
        game->startLevel(1);
        game->runner().step(1);
        buildSeconds += bench::secondsSince(start);
        engine::AutoreleasePool::shared().drain();
        ++rounds;
    }
    report(state, resizeSeconds, buildSeconds, rounds);
}
BENCHMARK(LevelResizeAgainstStart)
    ->Name("ResizeAgainstBuild/level")
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
