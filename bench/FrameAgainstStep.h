#pragma once

// The frame budget of a game world: the world's onEnterFrame against Box2D's
// Step alone on the same world, one after the other each frame so that both
// see the same bodies. Counters: "frame_ratio" (the figure judged),
// "frame_ms", "step_ms".
//
// Times on a busy machine wander by tens of percent; instruction counts do
// not. Under valgrind --tool=callgrind the same ratio is the inclusive count
// of XBGameWorld::onEnterFrame over that of the b2World::Step called from
// here (callgrind_annotate --inclusive=yes, and --tree=caller for Step's
// two callers). Both sides include the contact call-backs Step makes.
//
// Sound goes to a silent backend installed for the run, as the game and its
// headless runs install theirs before a level starts: otherwise the first
// sound a contact plays would open the audio device inside a measured frame.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

#include "BenchSupport.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "game/world/XBGameWorld.h"
#include "vorn/physics/XBPhysics.h"

namespace bench {

inline void measureFrameAgainstStep(benchmark::State& state, vorn::XBGameWorld* world, float frame) {
    b2World* physics = world->getPhysics()->getWorld();
    int velocityIterations = world->getPhysics()->getVelocityIterations();
    int positionIterations = world->getPhysics()->getPositionIterations();
    engine::AudioEngine::install(std::make_unique<engine::SilentAudioEngine>());
    double frameSeconds = 0;
    double stepSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        world->onEnterFrame(frame);
        frameSeconds += secondsSince(start);
        start = Clock::now();
        physics->Step(frame, velocityIterations, positionIterations);
        stepSeconds += secondsSince(start);
        engine::AutoreleasePool::shared().drain();
    }
    engine::AudioEngine::install(nullptr);
    double frames = static_cast<double>(state.iterations());
    state.counters["frame_ratio"] = frameSeconds / stepSeconds;
    state.counters["frame_ms"] = frameSeconds * 1000 / frames;
    state.counters["step_ms"] = stepSeconds * 1000 / frames;
}

} // namespace bench
