// The physics sync's cost: the field's frame loop over 1,000 dynamic bodies
// falling, colliding and coming to rest on static ground, against Box2D's
// Step alone on the same world. Each frame runs both, one after the other,
// so they see the same bodies in the same state; the counter "ratio" is the
// loop's time over the bare step's (target: at most 1.1).

#include <filesystem>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "BenchSupport.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "vorn/field/XBGameField.h"
#include "vorn/physics/XBPhysics.h"

namespace {

constexpr int kBodies = 1000;
constexpr int kColumns = 40;
constexpr float kFrame = 1.0f / 60;

// A wide static floor and kBodies crates and balls stacked loosely above
// it in columns, each with a display that follows its body.
std::string pileScene() {
    std::ostringstream xml;
    xml << "<scene><objects>"
        << "<object type=\"GameObject\" uid=\"floor\"><components><params>"
        << "<p name=\"px\" type=\"number\">0</p><p name=\"py\" type=\"number\">0</p></params>"
        << "<rigidbody><p name=\"isStatic\" type=\"boolean\">1</p></rigidbody>"
        << "<shape type=\"2\"><p name=\"w\" type=\"int\">2400</p><p name=\"h\" type=\"int\">32</p>"
        << "<p name=\"density\" type=\"number\">0</p><p name=\"friction\" type=\"number\">0.6</p>"
        << "<p name=\"restitution\" type=\"number\">0</p><p name=\"isSensor\" type=\"boolean\">0</p></shape>"
        << "</components><subobjects/></object>";
    for (int i = 0; i < kBodies; ++i) {
        int column = i % kColumns;
        int row = i / kColumns;
        float px = (column - kColumns / 2) * 36.0f + (row % 2) * 9.0f;
        float py = 40.0f + row * 36.0f;
        xml << "<object type=\"GameObject\" uid=\"b" << i << "\"><components><params>"
            << "<p name=\"px\" type=\"number\">" << px << "</p><p name=\"py\" type=\"number\">" << py
            << "</p></params><rigidbody><p name=\"isStatic\" type=\"boolean\">0</p>"
            << "<p name=\"initalRotation\" type=\"number\">" << (i * 37) % 90 << "</p></rigidbody>";
        if (i % 2 == 0) {
            xml << "<shape type=\"2\"><p name=\"w\" type=\"int\">30</p><p name=\"h\" type=\"int\">30</p>";
        } else {
            xml << "<shape type=\"1\"><p name=\"radius\" type=\"int\">15</p>";
        }
        xml << "<p name=\"density\" type=\"number\">1</p><p name=\"friction\" type=\"number\">0.5</p>"
            << "<p name=\"restitution\" type=\"number\">0.2</p><p name=\"isSensor\" type=\"boolean\">0</p>"
            << "</shape><display assetName=\"crate\" layer=\"0\"/></components><subobjects/></object>";
    }
    xml << "</objects></scene>";
    return xml.str();
}

void FrameLoopAgainstBareStep(benchmark::State& state) {
    engine::setLogToStderr(false);
    std::filesystem::path path = bench::writeTemporaryFile("wumpo_physics_bench.xml", pileScene());
    engine::Ptr<vorn::XBGameField> field = vorn::XBGameField::create();
    field->createPhysics();
    field->loadSceneWithFile(path.string());
    b2World* world = field->getPhysics()->getWorld();
    const auto& physics = *field->getPhysics();

    double loopSeconds = 0;
    double stepSeconds = 0;
    for (auto _ : state) {
        bench::Clock::time_point start = bench::Clock::now();
        field->onEnterFrame(kFrame);
        loopSeconds += bench::secondsSince(start);
        start = bench::Clock::now();
        world->Step(kFrame, physics.getVelocityIterations(), physics.getPositionIterations());
        stepSeconds += bench::secondsSince(start);
        engine::AutoreleasePool::shared().drain();
    }
    int awake = 0;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        awake += body->IsAwake() && body->GetType() == b2_dynamicBody ? 1 : 0;
    double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = loopSeconds / stepSeconds;
    state.counters["loop_ms"] = loopSeconds * 1000 / frames;
    state.counters["step_ms"] = stepSeconds * 1000 / frames;
    state.counters["awake_at_end"] = awake;
    field.reset();
    engine::AutoreleasePool::shared().drain();
    std::filesystem::remove(path);
}

// The world steps twice a frame. 300 frames: the pile falls and collides,
// nearly every body awake. 3000 frames: it has come to rest and most bodies
// sleep, so the bare step is cheap and the loop's own share shows most.
BENCHMARK(FrameLoopAgainstBareStep)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameLoopAgainstBareStep)->Iterations(3000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
