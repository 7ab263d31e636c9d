// Drawing a full frame with the software renderer at 1024x768: the scene is
// visited into the render queue and the queue drawn on an offscreen surface,
// as headless screenshots do.
//
// - OneAtlas: 2,000 upright sprites (32x32 texels, transparent corners)
//   from one atlas, judged against 8 ms a frame: "ms_per_frame",
//   "budget_ratio" = ms_per_frame / 8 ms, "draw_calls" (1 expected).
// - OneAtlasEighthTurned: the same with every 8th sprite turned, judged
//   against the same 8 ms: the renderer turns each such sprite's picture
//   once and blits it, where SDL's software renderer would rasterise it as
//   blended triangles every frame (about 20 us a sprite).
// - TwentyAtlases: the upright sprites drawn from 20 atlases, in runs of 1
//   to 7, judged by "calls_per_texture_change" = draw calls / (texture
//   changes + 1), which must stay 1.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr engine::Size kScreen{1024, 768};
constexpr int kSprites = 2000;
constexpr int kSpriteTexels = 32;
constexpr int kAtlasTexels = 256; // 8 x 8 frames
constexpr double kBudgetMs = 8;

Texture* makeAtlas(int seed) {
    Image image;
    image.width = image.height = kAtlasTexels;
    image.rgba.resize(image.pixelCount() * 4);
    for (int y = 0; y < kAtlasTexels; ++y)
        for (int x = 0; x < kAtlasTexels; ++x) {
            std::uint8_t* p = &image.rgba[(std::size_t(y) * kAtlasTexels + std::size_t(x)) * 4];
            // A soft disc in each frame: transparent corners, as game sprites have.
            int fx = x % kSpriteTexels - kSpriteTexels / 2, fy = y % kSpriteTexels - kSpriteTexels / 2;
            bool inside = fx * fx + fy * fy < (kSpriteTexels / 2) * (kSpriteTexels / 2);
            p[0] = std::uint8_t(x + seed * 40);
            p[1] = std::uint8_t(y);
            p[2] = std::uint8_t(seed * 12);
            p[3] = inside ? 255 : 0;
        }
    return Texture::create(std::move(image), 1.0f);
}

// Sprite i takes its atlas from `atlasOf(i)` and a frame from it; positions
// spread deterministically over the screen.
template <class AtlasOf>
void fillScene(Scene* scene, const std::vector<Ptr<Texture>>& atlases, AtlasOf atlasOf, int turnedEvery) {
    for (int i = 0; i < kSprites; ++i) {
        int frame = i % 64;
        Rect rect(float(frame % 8 * kSpriteTexels), float(frame / 8 * kSpriteTexels), kSpriteTexels,
                  kSpriteTexels);
        Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(atlases[atlasOf(i)], rect));
        sprite->setPosition(float((i * 97) % int(kScreen.width)), float((i * 61) % int(kScreen.height)));
        if (turnedEvery && i % turnedEvery == 0) sprite->setRotation(float(i % 360));
        scene->addChild(sprite);
    }
}

struct Frame {
    double ms;
    std::size_t drawCalls;
    std::size_t textureChanges;
};

template <class AtlasOf>
void drawFrames(benchmark::State& state, int atlasCount, AtlasOf atlasOf, int turnedEvery = 0) {
    setLogToStderr(false);
    Headless headless({1.0f / 60, kScreen});
    std::vector<Ptr<Texture>> atlases;
    for (int i = 0; i < atlasCount; ++i)
        atlases.emplace_back(makeAtlas(i));
    Scene* scene = Scene::create();
    fillScene(scene, atlases, atlasOf, turnedEvery);
    headless.director().runWithScene(scene);
    auto surface = OffscreenSurface::create(int(kScreen.width), int(kScreen.height));
    if (!surface) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    SdlRenderer renderer(surface->renderer());
    Viewport viewport = Viewport::fixedHeight(kScreen, kScreen);
    double totalMs = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        auto start = bench::Clock::now();
        headless.step();
        renderer.drawFrame(headless.renderQueue(), viewport);
        SDL_RenderFlush(surface->renderer());
        totalMs += bench::millisecondsSince(start);
        ++frames;
    }
    const RenderQueue& queue = headless.renderQueue();
    std::size_t changes = 0;
    for (std::size_t b = 1; b < queue.batches().size(); ++b)
        if (queue.batches()[b].texture != queue.batches()[b - 1].texture) ++changes;
    double msPerFrame = frames ? totalMs / double(frames) : 0;
    state.counters["ms_per_frame"] = msPerFrame;
    state.counters["budget_ratio"] = msPerFrame / kBudgetMs;
    state.counters["quads"] = double(queue.quadCount());
    state.counters["draw_calls"] = double(renderer.lastDrawCalls());
    state.counters["texture_changes"] = double(changes);
    state.counters["calls_per_texture_change"] = double(renderer.lastDrawCalls()) / double(changes + 1);
    setLogToStderr(true);
}

void OneAtlas(benchmark::State& state) {
    drawFrames(state, 1, [](int) { return 0; });
}

void OneAtlasEighthTurned(benchmark::State& state) {
    drawFrames(
        state, 1, [](int) { return 0; }, 8);
}

// Runs of 1 to 7 sprites per atlas, cycling through the 20.
void TwentyAtlases(benchmark::State& state) {
    std::vector<int> atlasOf;
    for (int run = 0; int(atlasOf.size()) < kSprites; ++run)
        atlasOf.insert(atlasOf.end(), std::size_t(1 + run % 7), run % 20);
    drawFrames(state, 20, [&](int i) { return atlasOf[std::size_t(i)]; });
}

} // namespace

BENCHMARK(OneAtlas)->Unit(benchmark::kMillisecond);
BENCHMARK(OneAtlasEighthTurned)->Unit(benchmark::kMillisecond);
BENCHMARK(TwentyAtlases)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
