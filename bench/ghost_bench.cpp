// What racing a ghost costs: the tutorial played with the hero steered right for ten seconds, once with
// the ghost of the player's best run beside the hero and once without (ghosts hidden), alternately, on
// the phone HD device with the software renderer drawing every frame at 960 x 640. A frame is the
// world's update and the draw. Counters "frame_ms_without", "frame_ms_with", "ghost_ratio" = with /
// without and "budget_ratio" = (ghost_ratio - 1) / 0.02 (the ghost may cost at most 2 %).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BenchSupport.h"
#include "app/HeadlessGame.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/RunningScene.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Viewport.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBGhostRace.h"
#include "vorn/manager/XBGameManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerRun = 600;
constexpr double kGhostBudget = 0.02;
constexpr int kRightFinger = 2;

// The tutorial won once by its replay, so that its ghost is in the save folder.
std::unique_ptr<app::HeadlessGame> gameWithATutorialGhost(const std::string& folder) {
    auto game = std::make_unique<app::HeadlessGame>(engine::kPhoneProfile, kFrame, folder, "1");
    std::ifstream in(bench::shippedData().parent_path() / "content" / "replays" / "Tutorial.replay");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<app::Replay> replay = app::parseReplay(text.str(), error);
    if (!replay) return nullptr;
    game->startLevel(0);
    app::ReplayPlayer player(*replay, [] {});
    while (!player.isOver()) {
        player.beforeFrame();
        game->runner().step();
    }
    return std::filesystem::exists(std::filesystem::path(folder) / "pack0_level0.ghost") ? std::move(game) : nullptr;
}

// Milliseconds of update and draw for one run of the tutorial steered right; whether a ghost ran.
double runMs(app::HeadlessGame& game, engine::SdlRenderer& renderer, SDL_Renderer* target, bool ghost,
             bool& ghostRan) {
    vorn::XBGameManager::sharedGameManager()->ghostsShown = ghost;
    game.startLevel(0);
    game.runner().step();
    engine::Director& director = engine::Director::shared();
    engine::Viewport viewport = engine::Viewport::fixedHeight(game.device().frame, director.getWinSize());
    game.runner().touchBegan(kRightFinger, director.getWinSize().width * 0.9f, director.getWinSize().height * 0.5f);
    bench::Clock::time_point start = bench::Clock::now();
    for (int frame = 0; frame < kFramesPerRun; ++frame) {
        game.runner().step();
        renderer.drawFrame(game.runner().renderQueue(), viewport, engine::kClearColor);
        SDL_RenderFlush(target);
    }
    double taken = bench::millisecondsSince(start);
    game.runner().touchEnded(kRightFinger, 0, 0);
    vorn::XBGameWorld* world = app::runningWorld();
    ghostRan = world && world->getGhostRace() && world->getGhostRace()->getGhost();
    return taken;
}

void LevelFrameWithAGhost(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::FileUtils::shared().setResourceRoot(bench::shippedData().string());
    std::string folder = (std::filesystem::temp_directory_path() / "wumpo-ghost-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no save folder");
        return;
    }
    std::unique_ptr<app::HeadlessGame> game = gameWithATutorialGhost(folder);
    engine::Size frame = engine::kPhoneProfile.frame;
    auto surface = engine::OffscreenSurface::create(int(frame.width), int(frame.height));
    if (!game || !surface) {
        state.SkipWithError(game ? "no offscreen surface" : "the tutorial left no ghost");
        return;
    }
    engine::SdlRenderer renderer(surface->renderer());
    double withoutMs = 0, withMs = 0;
    bool ranWithout = false, ranWith = false;
    for (auto _ : state) {
        withoutMs += runMs(*game, renderer, surface->renderer(), false, ranWithout);
        withMs += runMs(*game, renderer, surface->renderer(), true, ranWith);
    }
    if (ranWithout || !ranWith) state.SkipWithError("the ghost did not run only where shown");
    double frames = double(state.iterations()) * kFramesPerRun;
    double ratio = withMs / withoutMs;
    state.counters["frame_ms_without"] = withoutMs / frames;
    state.counters["frame_ms_with"] = withMs / frames;
    state.counters["ghost_ratio"] = ratio;
    state.counters["budget_ratio"] = (ratio - 1) / kGhostBudget;
    game.reset();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

BENCHMARK(LevelFrameWithAGhost)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
