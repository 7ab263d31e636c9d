// Stepping the displays of a level: 2,000 displays playing 12-frame
// animations whose frames carry DX anchors, judged against a budget of
// 0.5 ms a frame ("ms_per_frame", "budget_ratio" = ms_per_frame / 0.5 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "engine/assets/Animation.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "vorn/display/XBMovicDisplay.h"

using namespace engine;
using vorn::XBMovicDisplay;

namespace {

constexpr int kDisplays = 2000;
constexpr int kFrames = 12;
constexpr float kFrameTime = 1.0f / 60;
constexpr double kBudgetMs = 0.5;

// "bench_anim0_": 12 frames of an 8 x 8 texture, each with its own anchor.
void cacheBenchAnimation() {
    Image image;
    image.width = image.height = 8;
    image.rgba.assign(image.pixelCount() * 4, 255);
    Texture* texture = Texture::create(image, 1);
    Vector<SpriteFrame> frames;
    for (int i = 0; i < kFrames; ++i) {
        SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 8, 8));
        frame->setDXPair({-0.5f, 0.1f * static_cast<float>(i % 5)});
        frames.pushBack(frame);
    }
    AnimationCache::shared().addAnimation(Animation::create(std::move(frames), 0), "bench_anim0_");
}

// Speed 1 at 60 updates a second shows a new frame every third update,
// speed 3 one every update.
void stepDisplays(benchmark::State& state, float speed) {
    setLogToStderr(false);
    cacheBenchAnimation();
    Ptr<Node> layer = Node::create();
    std::vector<XBMovicDisplay*> displays;
    for (int i = 0; i < kDisplays; ++i) {
        XBMovicDisplay* display = XBMovicDisplay::create();
        display->setMainDisplay("bench", true);
        display->gotoAndStop(i % kFrames); // not all in step
        display->setSpeed(speed);
        display->play(true, false);
        layer->addChild(display);
        displays.push_back(display);
    }
    AutoreleasePool::shared().drain();

    double seconds = 0;
    for (auto _ : state) {
        auto start = bench::Clock::now();
        for (XBMovicDisplay* display : displays)
            display->update(kFrameTime);
        seconds += bench::secondsSince(start);
    }
    const double msPerFrame = seconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = msPerFrame;
    state.counters["budget_ratio"] = msPerFrame / kBudgetMs;
    state.counters["displays"] = kDisplays;

    layer.reset();
    AutoreleasePool::shared().drain();
    AnimationCache::shared().removeAllAnimations();
}

void BM_StepPlayingDisplays(benchmark::State& state) { stepDisplays(state, 1); }
void BM_StepPlayingDisplaysFrameEveryUpdate(benchmark::State& state) { stepDisplays(state, 3); }

} // namespace

BENCHMARK(BM_StepPlayingDisplays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPlayingDisplaysFrameEveryUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
