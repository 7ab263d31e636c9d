// A tile map of 5,000 tiles of the shipped forest tile set in one batch, on
// the tablet (1024x768, the medium art):
// - BuildTiles: the tile map placing all 5,000 tiles into its batch (what
//   its first frame does); "build_ms" judged against 5 ms as
//   "build_budget_ratio".
// - DrawTiles: a frame of the level drawn with the software renderer at
//   1024x768, as headless screenshots draw it: the scene visited into the
//   render queue and the queue drawn on an offscreen surface. The map is a
//   level's ground 100 columns wide and 50 rows deep whose top-left corner
//   sits at the view's, so every pixel of the view shows tiles while the rest
//   lie beyond it; all 5,000 are visited, queued and handed to the renderer
//   every frame. "frame_ms" judged against 8 ms as "draw_budget_ratio";
//   "tile_draw_calls" are the renderer's calls for the tile atlas (1
//   expected), "draw_calls" all of the frame's (the batch's holder shows a
//   still of its own).
#include <filesystem>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Array.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/XBGameScripts.h"
#include "game/world/XBGameWorld.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/batch/XBBatchNode.h"
#include "vorn/batch/XBBatchTileMap.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/params/XBPoint.h"
#include "vorn/screen/XBScreen.h"

namespace {

constexpr engine::Size kScreen{1024, 768};
constexpr int kColumns = 100;
constexpr int kRows = 50;
constexpr int kTiles = kColumns * kRows;
constexpr int kTileNumbers = 8; // forest/forest_anim0_0000 to 0007
constexpr double kBuildBudgetMs = 5;
constexpr double kDrawBudgetMs = 8;

// The batch's holder and an empty tile map; the cells are handed to the map
// by giveCells() before each placing.
std::string levelScene() {
    std::ostringstream xml;
    xml << "<scene><objects>"
        << "<object type=\"GameObject\" uid=\"tiles\"><components><params>"
        << "<p name=\"idd\" type=\"string\">tiles</p></params>"
        << "<display assetName=\"GBlueCrystal\" layer=\"2\"/>"
        << "<script name=\"XBBatchNode\"><p name=\"textureFile\" type=\"string\">forest</p></script>"
        << "</components><subobjects/></object>"
        << "<object type=\"GameObject\" uid=\"map\"><components><params/>"
        << "<script name=\"XBBatchTileMap\"><p name=\"layer\" type=\"string\">tiles</p>"
        << "<p name=\"tileName\" type=\"string\">forest</p></script>"
        << "</components><subobjects/></object></objects></scene>";
    return xml.str();
}

const std::filesystem::path& levelFile() {
    static const std::filesystem::path path =
        bench::writeTemporaryFile("wumpo_tiles_bench.xml", levelScene());
    return path;
}

// Columns to the right, rows downwards from the map's corner.
void giveCells(vorn::XBBatchTileMap* map) {
    engine::Array* coordinates = engine::Array::createWithCapacity(kTiles);
    engine::Array* colors = engine::Array::createWithCapacity(kTiles);
    for (int i = 0; i < kTiles; ++i) {
        coordinates->addObject(vorn::XBPoint::nodeX(float(i % kColumns), float(-(i / kColumns))));
        colors->addObject(engine::Integer::create(i % kTileNumbers));
    }
    map->setCoordinates(coordinates);
    map->setColors(colors);
}

// The tablet's level of one batch and one tile map, running headless.
class TileLevel {
  public:
    TileLevel() : headless({1.0f / 60, kScreen}) {
        engine::setLogToStderr(false);
        vorn::XBGameManager::sharedGameManager()->isTablet = true;
        engine::FileUtils::shared().setSearchPaths({(bench::shippedData() / "gameassets/medium").string()});
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFiles(
            "magicforest0.plist", "magicforest1.plist", "magicforest2.plist");
        vorn::XBGameScripts::install();
        world = vorn::XBGameWorld::create();
        world->createPhysics();
        world->loadSceneWithFile(levelFile().string());
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(world.get());
        headless.director().runWithScene(scene);
        headless.step(); // the batch loads its atlas; the empty map places nothing
        putMapAtTheViewsCorner();
    }
    ~TileLevel() {
        world = nullptr;
        engine::AutoreleasePool::shared().drain();
        vorn::XBGameManager::sharedGameManager()->isTablet = false;
        engine::setLogToStderr(true);
    }
    TileLevel(const TileLevel&) = delete;
    TileLevel& operator=(const TileLevel&) = delete;

    vorn::XBBatchTileMap* map() const {
        return world->findObjectByUID("map")->componentByClass<vorn::XBBatchTileMap>();
    }
    engine::SpriteBatchNode* batch() const {
        return world->findObjectByUID("tiles")->componentByClass<vorn::XBBatchNode>()->getBatchNode();
    }
    // The map placing its cells, as on its first frame.
    void placeTiles() {
        giveCells(map());
        map()->firstFrame();
    }

    engine::Headless headless;
    engine::Ptr<vorn::XBGameWorld> world;

  private:
    // The view's top-left corner, in scene units, with the camera held
    // where the level's bounds let it be.
    void putMapAtTheViewsCorner() {
        vorn::XBScreen* screen = world->getScreen();
        screen->setCam(0, 0);
        float scale = world->getWorldScale();
        world->findObjectByUID("map")->setPosition(screen->getViewLeft() / scale,
                                                   screen->getViewTop() / scale);
    }
};

void BuildTiles(benchmark::State& state) {
    TileLevel level;
    if (!level.batch()) {
        state.SkipWithError("no forest batch");
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level.batch()->removeAllChildren();
        giveCells(level.map());
        state.ResumeTiming();
        auto start = bench::Clock::now();
        level.map()->firstFrame();
        totalMs += bench::millisecondsSince(start);
    }
    double buildMs = totalMs / double(state.iterations());
    state.counters["tiles"] = double(level.batch()->getChildren().size());
    state.counters["build_ms"] = buildMs;
    state.counters["build_budget_ratio"] = buildMs / kBuildBudgetMs;
}

// Draw calls of the last frame for the batch's texture: the renderer draws
// each batch of the queue in one call.
std::size_t tileDrawCalls(const engine::RenderQueue& queue, const engine::SpriteBatchNode* tiles) {
    std::size_t calls = 0;
    for (const engine::RenderQueue::Batch& batch : queue.batches())
        if (batch.texture == tiles->getTexture()) ++calls;
    return calls;
}

void DrawTiles(benchmark::State& state) {
    TileLevel level;
    if (!level.batch()) {
        state.SkipWithError("no forest batch");
        return;
    }
    level.placeTiles();
    auto surface = engine::OffscreenSurface::create(int(kScreen.width), int(kScreen.height));
    if (!surface) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    engine::SdlRenderer renderer(surface->renderer());
    engine::Viewport viewport = engine::Viewport::fixedHeight(kScreen, kScreen);
    double totalMs = 0;
    for (auto _ : state) {
        auto start = bench::Clock::now();
        level.headless.step();
        renderer.drawFrame(level.headless.renderQueue(), viewport);
        SDL_RenderFlush(surface->renderer());
        totalMs += bench::millisecondsSince(start);
    }
    const engine::RenderQueue& queue = level.headless.renderQueue();
    if (renderer.lastDrawCalls() != queue.batches().size()) {
        state.SkipWithError("the renderer did not draw every batch of the queue");
        return;
    }
    double frameMs = totalMs / double(state.iterations());
    state.counters["tiles"] = double(level.batch()->getChildren().size());
    state.counters["quads"] = double(queue.quadCount());
    state.counters["draw_calls"] = double(renderer.lastDrawCalls());
    state.counters["tile_draw_calls"] = double(tileDrawCalls(queue, level.batch()));
    state.counters["frame_ms"] = frameMs;
    state.counters["draw_budget_ratio"] = frameMs / kDrawBudgetMs;
}

} // namespace

BENCHMARK(BuildTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawTiles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
