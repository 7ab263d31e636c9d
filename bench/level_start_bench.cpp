// A level's first start in a run as the player meets it: the tap on a level
// button of the level select, the fade to the loading screen, its steps, the
// fade to the game scene, up to the level's first frame drawn. Every frame
// is the game's update and the software renderer drawing it at the device's
// pixels (textures uploaded as they are first drawn), from empty caches.
//
// Only the work counts. A frame is work when input reaches the scene (the
// tap), when the running scene changes (the new scene entered and first
// drawn) or when the loading screen runs one of its steps. The frames in
// between only advance a fade or count the loading screen's wait: that is
// frame pacing, the same whatever the loading costs, and is left out (its
// frames and their mean are counters of their own).
//
// - LevelStart/<profile>_level_<button>: counters "ms" (the work, the
//   fastest of the runs), "work_frames", "pacing_frames", "pacing_frame_ms",
//   "textures" (loaded when the level is drawn) and "budget_ratio" = ms /
//   150 ms on the phone, 400 ms on the tablet.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "app/HeadlessGame.h"
#include "app/RunningScene.h"
#include "app/XBAppDelegate.h"
#include "app/report/RunReport.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Viewport.h"
#include "scenes/XBWAssets.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevelPack.h"

namespace {

struct Profile {
    const char* name;
    engine::DeviceProfile device;
    double budgetMs;
};

const Profile kPhone{"phone-hd", {{960, 640}, 326}, 150};
const Profile kTablet{"tablet-hd", {{2048, 1536}, 264}, 400};

std::string runningSceneName() {
    return app::RunReport::sceneName(engine::Director::shared().getRunningScene());
}

// A frame of the game drawn at the device's pixels, as a window's would be.
class DrawnRun {
  public:
    DrawnRun(const Profile& profile, const std::string& saveFolder)
        : game(profile.device, 1.0f / 60, saveFolder, "1"),
          surface(engine::OffscreenSurface::create(int(profile.device.frame.width),
                                                   int(profile.device.frame.height))) {
        if (surface) renderer = std::make_unique<engine::SdlRenderer>(surface->renderer());
    }
    bool ready() const { return renderer != nullptr; }

    double step() {
        bench::Clock::time_point start = bench::Clock::now();
        game.runner().step();
        engine::Viewport viewport =
            engine::Viewport::fixedHeight(game.device().frame, engine::Director::shared().getWinSize());
        renderer->drawFrame(game.runner().renderQueue(), viewport, engine::kClearColor);
        SDL_RenderFlush(surface->renderer());
        return bench::millisecondsSince(start);
    }
    // Runs frames until `scene` runs with no fade over it; false when it does not within `frames`.
    bool reach(const std::string& scene, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (runningSceneName() == scene && !engine::Director::shared().isInTransition()) return true;
            step();
        }
        return false;
    }
    app::HeadlessGame game;

  private:
    std::unique_ptr<engine::OffscreenSurface> surface;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

// The loading screen's state, or -1 when it does not run.
int loadingState() {
    auto* loading = dynamic_cast<vorn::XBWAssets*>(app::runningLayer());
    return loading ? loading->getState() : -1;
}

struct Measured {
    double workMs = 0, pacingMs = 0;
    int workFrames = 0, pacingFrames = 0;
};

// Taps level button `number` on the level select and runs to the level's first frame drawn.
bool startFromLevelSelect(DrawnRun& run, int number, Measured& measured) {
    auto* select = dynamic_cast<vorn::XBWLevelSelect*>(app::runningLayer());
    vorn::XBGameObject* button =
        select ? select->getField()->findObjectByIDD(std::to_string(number).c_str()) : nullptr;
    if (!button || !button->getMDisplay()) return false;
    const engine::Node* display = button->getMDisplay();
    engine::Size size = display->getContentSize();
    engine::Point at = display->convertToWorldSpace({size.width / 2, size.height / 2});
    run.game.runner().touchBegan(1, at.x, at.y);
    measured.workMs += run.step();
    run.game.runner().touchEnded(1, at.x, at.y);
    measured.workMs += run.step();
    measured.workFrames += 2;
    for (int frame = 0; frame < 600; ++frame) {
        const engine::Scene* before = engine::Director::shared().getRunningScene();
        int state = loadingState();
        bool stepRuns = state > vorn::XBWAssets::kDone && state < vorn::XBWAssets::kWaiting;
        double ms = run.step();
        bool entered = engine::Director::shared().getRunningScene() != before;
        if (entered || stepRuns) {
            measured.workMs += ms;
            ++measured.workFrames;
        } else {
            measured.pacingMs += ms;
            ++measured.pacingFrames;
        }
        if (entered && runningSceneName() == "XBWGame") return true;
    }
    return false;
}

void LevelStart(benchmark::State& state, const Profile& profile, int number) {
    engine::setLogToStderr(false);
    double fastest = std::numeric_limits<double>::infinity();
    Measured kept;
    std::size_t textures = 0;
    for (auto _ : state) {
        // Each run starts as the first: the game's start-up forgets what an earlier one loaded.
        engine::FileUtils::shared().setResourceRoot(bench::shippedData().string());
        bench::TemporaryFolder folder("wumpo-level-start");
        DrawnRun run(profile, folder.path());
        if (!run.ready()) {
            state.SkipWithError("no offscreen surface");
            return;
        }
        vorn::XBLevelPack* pack = vorn::XBGameManager::sharedGameManager()->getPack();
        for (int i = 0; i + 1 < number; ++i)
            pack->completeLevel(pack->levelAtIndex(static_cast<std::size_t>(i)));
        vorn::XBWMainMenu::setUpSoundOnce();
        engine::Director::shared().replaceScene(vorn::XBWLevelSelect::scene());
        Measured measured;
        if (!run.reach("XBWLevelSelect", 120) || !startFromLevelSelect(run, number, measured)) {
            state.SkipWithError("the level did not start from the level select");
            return;
        }
        state.SetIterationTime(measured.workMs / 1000);
        if (measured.workMs < fastest) {
            fastest = measured.workMs;
            kept = measured;
        }
        textures = engine::TextureCache::shared().textureCount();
    }
    app::forgetLoadedGame();
    state.counters["ms"] = fastest;
    state.counters["work_frames"] = kept.workFrames;
    state.counters["pacing_frames"] = kept.pacingFrames;
    state.counters["pacing_frame_ms"] = kept.pacingFrames ? kept.pacingMs / kept.pacingFrames : 0;
    state.counters["textures"] = double(textures);
    state.counters["budget_ratio"] = fastest / profile.budgetMs;
}

} // namespace

BENCHMARK_CAPTURE(LevelStart, phone_hd_level_2, kPhone, 2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelStart, phone_hd_level_22, kPhone, 22)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelStart, tablet_hd_level_2, kTablet, 2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelStart, tablet_hd_level_22, kTablet, 22)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
