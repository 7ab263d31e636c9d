// The shipped levels' budgets. Each level starts as the game starts it on
// the phone HD device (960 x 640, app::HeadlessGame), with the loading
// screen's graphics loaded before anything is measured:
// - LoadEveryLevel: every level, from asking for its scene to the end of its
//   first frame (world, bodies, scripts and tile map built and started);
//   counters "slowest_load_ms", "slowest_level" (0 is the tutorial) and
//   "budget_ratio" = slowest / 30 ms.
// - BusiestLevelFrame: the level with the most bodies, the hero steered
//   right; a frame is the world's update (with the scene's visit into the
//   render queue) and the software renderer drawing it at 960 x 640.
//   Counters "frame_ms" (with its parts "update_ms" and "draw_ms"),
//   "bodies", "quads" and "budget_ratio" = frame_ms / 6 ms.
// - ThousandRestarts: the busiest level restarted 1,000 times as the pause
//   window's restart does (without its fade), ten frames played each time;
//   resident memory after the 10th and the 1,000th restart: "rss_10th_mb",
//   "rss_1000th_mb", "growth_mb" and "budget_ratio" = growth / 2 MB.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "app/HeadlessGame.h"
#include "app/RunningScene.h"
#include "app/XBAppDelegate.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Scene.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBNavigation.h"
#include "vorn/physics/XBPhysics.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kLoadBudgetMs = 30, kFrameBudgetMs = 6, kGrowthBudgetMb = 2;
constexpr int kRestarts = 1000, kEarlyRestart = 10, kFramesPerRestart = 10;
constexpr int kRightFinger = 2;

// The game over the shipped data, with the loading screen's graphics loaded
// (by starting the tutorial once); its settings and progress go to a folder
// of its own, removed with it.
class StartedGame {
  public:
    StartedGame() {
        engine::setLogToStderr(false);
        engine::FileUtils::shared().setResourceRoot(bench::shippedData().string());
        std::string pattern = (std::filesystem::temp_directory_path() / "wumpo-levels-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        game = std::make_unique<app::HeadlessGame>(engine::kPhoneProfile, kFrame, folder, "1");
        game->startLevel(0);
        game->runner().step();
    }
    ~StartedGame() {
        game.reset();
        std::error_code error;
        if (!folder.empty()) std::filesystem::remove_all(folder, error);
    }
    app::HeadlessGame& operator*() { return *game; }
    app::HeadlessGame* operator->() { return game.get(); }

  private:
    std::string folder;
    std::unique_ptr<app::HeadlessGame> game;
};

std::size_t levelCount() { return app::levelFileNames().size(); }

int bodyCount() {
    vorn::XBGameWorld* world = app::runningWorld();
    return world ? world->getPhysics()->getWorld()->GetBodyCount() : 0;
}

// The running level let go, so that the next load does not pay for it.
void leaveLevel(app::HeadlessGame& game) {
    engine::Director::shared().replaceScene(engine::Scene::create());
    game.runner().step();
}

// Starts the level and runs its first frame; the milliseconds it took, or
// a negative number when no level with bodies came of it.
double loadMs(app::HeadlessGame& game, std::size_t level) {
    leaveLevel(game);
    bench::Clock::time_point start = bench::Clock::now();
    bool started = game.startLevel(level);
    game.runner().step();
    double taken = bench::millisecondsSince(start);
    return started && bodyCount() > 0 ? taken : -1;
}

std::size_t busiestLevel(app::HeadlessGame& game) {
    std::size_t busiest = 0;
    int most = -1;
    for (std::size_t level = 0; level < levelCount(); ++level) {
        loadMs(game, level);
        if (bodyCount() > most) most = bodyCount(), busiest = level;
    }
    return busiest;
}

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void LoadEveryLevel(benchmark::State& state) {
    StartedGame game;
    double slowest = 0;
    std::size_t slowestLevel = 0;
    for (auto _ : state) {
        for (std::size_t level = 0; level < levelCount(); ++level) {
            double taken = loadMs(*game, level);
            if (taken < 0) {
                state.SkipWithError(("level " + std::to_string(level) + " did not start").c_str());
                return;
            }
            if (taken > slowest) slowest = taken, slowestLevel = level;
        }
    }
    state.counters["slowest_load_ms"] = slowest;
    state.counters["slowest_level"] = double(slowestLevel);
    state.counters["budget_ratio"] = slowest / kLoadBudgetMs;
}

void BusiestLevelFrame(benchmark::State& state) {
    StartedGame game;
    engine::Headless& runner = game->runner();
    loadMs(*game, busiestLevel(*game));
    engine::Director& director = engine::Director::shared();
    engine::Size frame = game->device().frame;
    runner.touchBegan(kRightFinger, director.getWinSize().width * 0.9f, director.getWinSize().height * 0.5f);
    auto surface = engine::OffscreenSurface::create(int(frame.width), int(frame.height));
    if (!surface) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    engine::SdlRenderer renderer(surface->renderer());
    engine::Viewport viewport = engine::Viewport::fixedHeight(frame, director.getWinSize());
    double updateMs = 0, drawMs = 0;
    for (auto _ : state) {
        bench::Clock::time_point start = bench::Clock::now();
        runner.step();
        updateMs += bench::millisecondsSince(start);
        start = bench::Clock::now();
        renderer.drawFrame(runner.renderQueue(), viewport, engine::kClearColor);
        SDL_RenderFlush(surface->renderer());
        drawMs += bench::millisecondsSince(start);
    }
    double frames = double(state.iterations()), frameMs = (updateMs + drawMs) / frames;
    state.counters["frame_ms"] = frameMs;
    state.counters["update_ms"] = updateMs / frames;
    state.counters["draw_ms"] = drawMs / frames;
    state.counters["quads"] = double(runner.renderQueue().quadCount());
    state.counters["bodies"] = bodyCount();
    state.counters["budget_ratio"] = frameMs / kFrameBudgetMs;
}

void ThousandRestarts(benchmark::State& state) {
    StartedGame game;
    loadMs(*game, busiestLevel(*game));
    double early = 0, last = 0, longestPlay = 0;
    for (auto _ : state) {
        for (int restart = 1; restart <= kRestarts; ++restart) {
            vorn::XBNavigation::current().restartLevel(0);
            game->runner().step(kFramesPerRestart);
            if (restart == kEarlyRestart) early = residentMb();
            vorn::XBGameWorld* world = app::runningWorld();
            longestPlay = std::max(longestPlay, world ? double(world->getTimeSpent()) : 1e9);
        }
        last = residentMb();
    }
    // Every restart a fresh world: none has run longer than its ten frames.
    if (bodyCount() == 0 || longestPlay > kFramesPerRestart * kFrame * 1.01)
        state.SkipWithError("a restart did not start the level afresh");
    state.counters["rss_10th_mb"] = early;
    state.counters["rss_1000th_mb"] = last;
    state.counters["growth_mb"] = last - early;
    state.counters["budget_ratio"] = (last - early) / kGrowthBudgetMb;
}

BENCHMARK(LoadEveryLevel)->Iterations(3)->Unit(benchmark::kMillisecond);
// Ten seconds of play.
BENCHMARK(BusiestLevelFrame)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(ThousandRestarts)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
