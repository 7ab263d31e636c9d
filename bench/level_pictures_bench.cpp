// The pictures a level's first start loads (the loading scene's steps): the
// three backgrounds and the forest atlases of a profile, decoded from the
// shipped data into empty caches.
// - LevelPictures/<profile>: as the loading scene loads them, each list's
//   textures decoded at once on worker threads; counters "ms" and, for the
//   same files decoded one after another on this thread, "serial_ms" and
//   "speedup" = serial_ms / ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/XBDisplayProfile.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "scenes/XBWAssets.h"

namespace {

const std::vector<std::string> kBackgrounds{"bgs/bg0.plist", "bgs/bg1.plist", "bgs/bg2.plist"};

void useProfile(engine::Size frame, float dpi) {
    app::XBDisplayProfile profile = app::chooseDisplayProfile(frame, dpi);
    engine::FileUtils::shared().setResourceRoot(bench::shippedData().string());
    engine::FileUtils::shared().setSearchPaths(profile.searchPaths);
    engine::TextureCache::shared().setContentScaleFactor(profile.contentScale);
}

void emptyCaches() {
    engine::SpriteFrameCache::shared().removeAllSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
}

// Loads the lists, each with its pixel format as the loading scene sets it;
// `together` loads a list at once, else file by file.
double loadMs(const std::vector<std::string>& atlases, bool together) {
    emptyCaches();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    bench::Clock::time_point start = bench::Clock::now();
    for (const auto& [list, format] : {std::pair{kBackgrounds, engine::PixelFormat::RGBA5551},
                                       std::pair{atlases, engine::PixelFormat::RGBA4444}}) {
        engine::TextureCache::shared().setDefaultPixelFormat(format);
        if (together)
            frames.addSpriteFramesWithFiles(list);
        else
            for (const std::string& plist : list)
                frames.addSpriteFramesWithFile(plist);
    }
    return bench::millisecondsSince(start);
}

void LevelPictures(benchmark::State& state, engine::Size frame, float dpi) {
    engine::setLogToStderr(false);
    useProfile(frame, dpi);
    std::vector<std::string> atlases =
        vorn::XBWAssets::forestAtlases(app::chooseDisplayProfile(frame, dpi).resourceProfile);
    double together = 0, serial = 0;
    for (auto _ : state) {
        together += loadMs(atlases, true);
        serial += loadMs(atlases, false);
    }
    if (engine::TextureCache::shared().textureCount() != kBackgrounds.size() + atlases.size())
        state.SkipWithError("not every picture loaded");
    double runs = double(state.iterations());
    state.counters["ms"] = together / runs;
    state.counters["serial_ms"] = serial / runs;
    state.counters["speedup"] = serial / together;
    emptyCaches();
}

} // namespace

BENCHMARK_CAPTURE(LevelPictures, phone_hd, engine::Size(960, 640), 326.0f)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelPictures, tablet_hd, engine::Size(2048, 1536), 264.0f)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
