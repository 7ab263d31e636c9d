// Advancing many skeletons per frame: 200 armatures of 12 bones each, every
// bone animated and showing a sprite, is judged against a budget of 1 ms a
// frame ("ms_per_frame", "budget_ratio" = ms_per_frame / 1 ms).
#include <benchmark/benchmark.h>


#include "BenchSupport.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"

using namespace engine;

namespace {

constexpr int kArmatures = 200;
constexpr int kBones = 12;
constexpr float kFrameTime = 1.0f / 60;

std::string boneName(int index) {
    std::string name = "b"; // built in steps: GCC 12 misreads "b" + to_string (-Wrestrict)
    name += std::to_string(index);
    return name;
}

KeyFrame key(float x, float angle, float duration) {
    KeyFrame frame;
    frame.values.x = x;
    frame.values.skewX = frame.values.skewY = angle;
    frame.duration = duration;
    frame.easing = 1;
    return frame;
}

// A root with two limbs of four bones and three single bones: 12 bones, each
// with one sprite, all moving in one looped movement of 24 frames.
void registerBenchArmature() {
    Image image;
    image.width = image.height = 8;
    image.rgba.assign(image.pixelCount() * 4, 255);
    SpriteFrameCache::shared().addSpriteFrame(
        SpriteFrame::create(Texture::create(image, 1), Rect(0, 0, 8, 8)), "part.png");
    ArmatureData data;
    data.name = "bench";
    MovementData movement;
    movement.name = "wave";
    movement.duration = 24;
    movement.loop = true;
    for (int i = 0; i < kBones; ++i) {
        BoneData bone;
        bone.name = boneName(i);
        bone.parent = i == 0 ? "" : boneName(i % 4 == 1 || i > 9 ? 0 : i - 1);
        bone.rest.x = 10;
        bone.z = i;
        bone.displays.push_back({"part.png", false});
        data.bones.push_back(bone);
        movement.timelines.push_back(
            {bone.name, {key(10, 0, 6), key(12, 20.0f + i, 6), key(8, -15, 6), key(10, 0, 6)}});
    }
    data.movements.push_back(movement);
    ArmatureDataManager::shared().addArmatureData({data}, "bench");
}

void advanceArmatures(benchmark::State& state, bool visit) {
    setLogToStderr(false);
    registerBenchArmature();
    Ptr<Node> root = Node::create();
    std::vector<Armature*> armatures;
    for (int i = 0; i < kArmatures; ++i) {
        Armature* armature = Armature::create("bench");
        armature->getAnimation()->play(0);
        armature->getAnimation()->gotoAndPlay(i % 24); // not all in step
        root->addChild(armature);
        armatures.push_back(armature);
    }
    AutoreleasePool::shared().drain();

    double seconds = 0;
    for (auto _ : state) {
        auto start = bench::Clock::now();
        for (Armature* armature : armatures)
            armature->update(kFrameTime);
        if (visit) root->visit(nullptr);
        seconds += bench::secondsSince(start);
    }
    const double msPerFrame = seconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = msPerFrame;
    state.counters["budget_ratio"] = msPerFrame / 1.0;
    state.counters["bones"] = kArmatures * kBones;

    root.reset();
    AutoreleasePool::shared().drain();
    ArmatureDataManager::shared().reset();
    SpriteFrameCache::shared().removeAllSpriteFrames();
}

// The animation step alone: clocks, key frames, bone nodes placed.
void BM_AdvanceArmatures(benchmark::State& state) { advanceArmatures(state, false); }
// The step and the transform walk that drawing does first (no drawing).
void BM_AdvanceAndVisitArmatures(benchmark::State& state) { advanceArmatures(state, true); }

} // namespace

BENCHMARK(BM_AdvanceArmatures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceAndVisitArmatures)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
