#pragma once

// The frame budget of a game world: the world's onEnterFrame against Box2D's
// Step alone on the same world, one after the other each frame so that both
// see the same bodies. Both sides include the contact call-backs Step makes.
// Counters: "frame_ratio", "frame_ms", "step_ms" from the clock and, where the
// processor's counter is there (InstructionCounter.h), "instruction_ratio"
// (the figure judged: a busy machine cannot move it), "frame_instructions"
// and "step_instructions" a frame. Without the counter the label says so;
// bench/instruction_counts.py takes the same counts under callgrind, from
// the two functions that hold the sides.
//
// Sound goes to a silent backend installed for the run, as the game and its
// headless runs install theirs before a level starts: otherwise the first
// sound a contact plays would open the audio device inside a measured frame.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

#include "BenchSupport.h"
#include "InstructionCounter.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "game/world/XBGameWorld.h"
#include "vorn/physics/XBPhysics.h"

namespace bench {

// The two sides, each in a function never inlined so that callgrind names it (the world's frame calls
// Step too, so Step's own count would mix both).
[[gnu::noinline]] inline void measuredFrame(vorn::XBGameWorld* world, float frame) {
    world->onEnterFrame(frame);
}

[[gnu::noinline]] inline void measuredStep(b2World* physics, float frame, int velocityIterations,
                                           int positionIterations) {
    physics->Step(frame, velocityIterations, positionIterations);
}

// What one side took over the run.
struct SideTally {
    double seconds = 0;
    std::uint64_t instructions = 0;

    // Runs `side`, timed, and counted around the clock's reads so that the
    // counter's own reads stay out of the time.
    template <typename Side> void add(InstructionCounter& counter, Side side) {
        std::uint64_t before = counter.count();
        Clock::time_point start = Clock::now();
        side();
        seconds += secondsSince(start);
        instructions += counter.count() - before;
    }
};

inline void reportInstructions(benchmark::State& state, InstructionCounter& counter, const SideTally& frame,
                               const SideTally& step) {
    if (!counter.available()) {
        state.SetLabel(
            runningOnValgrind()
                ? "instructions: callgrind's counts of bench::measuredFrame and bench::measuredStep"
                : "no instruction count (no processor counter to read here): bench/instruction_counts.py "
                  "counts under callgrind");
        return;
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["instruction_ratio"] =
        static_cast<double>(frame.instructions) / static_cast<double>(step.instructions);
    state.counters["frame_instructions"] = static_cast<double>(frame.instructions) / frames;
    state.counters["step_instructions"] = static_cast<double>(step.instructions) / frames;
}

inline void measureFrameAgainstStep(benchmark::State& state, vorn::XBGameWorld* world, float frame) {
    b2World* physics = world->getPhysics()->getWorld();
    int velocityIterations = world->getPhysics()->getVelocityIterations();
    int positionIterations = world->getPhysics()->getPositionIterations();
    engine::AudioEngine::install(std::make_unique<engine::SilentAudioEngine>());
    InstructionCounter counter;
    SideTally worldFrame;
    SideTally bareStep;
    for (auto _ : state) {
        worldFrame.add(counter, [&] { measuredFrame(world, frame); });
        bareStep.add(counter, [&] { measuredStep(physics, frame, velocityIterations, positionIterations); });
        engine::AutoreleasePool::shared().drain();
    }
    engine::AudioEngine::install(nullptr);
    double frames = static_cast<double>(state.iterations());
    state.counters["frame_ratio"] = worldFrame.seconds / bareStep.seconds;
    state.counters["frame_ms"] = worldFrame.seconds * 1000 / frames;
    state.counters["step_ms"] = bareStep.seconds * 1000 / frames;
    reportInstructions(state, counter, worldFrame, bareStep);
}

} // namespace bench
