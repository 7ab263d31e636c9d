// The game world's two budgets on a level of 2,000 objects, each with a body,
// a shape and one script (a branch, a typical level script that listens to
// contacts), over a static floor:
// - loading: the world's loadSceneWithFile against tinyxml2 alone parsing the
//   same bytes; the counter "load_ratio" (target: at most 2.5);
// - the frame: the world's onEnterFrame against Box2D's Step alone on the
//   same world, one after the other each frame, so both see the same bodies;
//   the counter "frame_ratio" (target: at most 1.15), and the instruction
//   counts beside it (FrameAgainstStep.h).

#include <filesystem>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "BenchSupport.h"
#include "FrameAgainstStep.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "game/XBGameScripts.h"
#include "game/world/XBGameWorld.h"
#include "vorn/physics/XBPhysics.h"

namespace {

constexpr int kObjects = 2000;
constexpr int kColumns = 50;
constexpr float kFrame = 1.0f / 60;

std::string floorObject() {
    return "<object type=\"GameObject\" uid=\"floor\"><components><params>"
           "<p name=\"px\" type=\"number\">0</p><p name=\"py\" type=\"number\">0</p></params>"
           "<rigidbody><p name=\"isStatic\" type=\"boolean\">1</p></rigidbody>"
           "<shape type=\"2\"><p name=\"w\" type=\"int\">4000</p><p name=\"h\" type=\"int\">32</p>"
           "<p name=\"density\" type=\"number\">0</p><p name=\"friction\" type=\"number\">0.6</p>"
           "<p name=\"restitution\" type=\"number\">0</p><p name=\"isSensor\" type=\"boolean\">0</p></shape>"
           "</components><subobjects/></object>";
}

// Crates and balls stacked loosely in columns above the floor.
std::string levelScene() {
    std::ostringstream xml;
    xml << "<scene><objects>" << floorObject();
    for (int i = 0; i < kObjects; ++i) {
        float px = (i % kColumns - kColumns / 2) * 36.0f + (i / kColumns % 2) * 9.0f;
        float py = 40.0f + (i / kColumns) * 36.0f;
        xml << "<object type=\"GameObject\" uid=\"o" << i << "\"><components><params>"
            << "<p name=\"idd\" type=\"string\">piece" << i << "</p>"
            << "<p name=\"px\" type=\"number\">" << px << "</p><p name=\"py\" type=\"number\">" << py
            << "</p></params><rigidbody><p name=\"isStatic\" type=\"boolean\">0</p></rigidbody>";
        if (i % 2 == 0) {
            xml << "<shape type=\"2\"><p name=\"w\" type=\"int\">30</p><p name=\"h\" type=\"int\">30</p>";
        } else {
            xml << "<shape type=\"1\"><p name=\"radius\" type=\"int\">15</p>";
        }
        xml << "<p name=\"density\" type=\"number\">1</p><p name=\"friction\" type=\"number\">0.5</p>"
            << "<p name=\"restitution\" type=\"number\">0.2</p><p name=\"isSensor\" type=\"boolean\">0</p>"
            << "</shape><script name=\"XBBranchF\"><p name=\"right\" type=\"boolean\">" << i % 2
            << "</p></script></components><subobjects/></object>";
    }
    xml << "</objects></scene>";
    return xml.str();
}

// A level file written once for the whole program.
const std::filesystem::path& levelFile() {
    static const std::filesystem::path path =
        bench::writeTemporaryFile("wumpo_world_bench.xml", levelScene());
    return path;
}

engine::Ptr<vorn::XBGameWorld> loadedWorld() {
    vorn::XBGameScripts::install();
    engine::Ptr<vorn::XBGameWorld> world = vorn::XBGameWorld::create();
    world->createPhysics();
    world->loadSceneWithFile(levelFile().string());
    return world;
}

void LoadAgainstBareParse(benchmark::State& state) {
    engine::setLogToStderr(false);
    std::string bytes = engine::FileUtils::readFile(levelFile().string());
    double loadSeconds = 0;
    double parseSeconds = 0;
    for (auto _ : state) {
        bench::Clock::time_point start = bench::Clock::now();
        {
            tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
            doc.Parse(bytes.data(), bytes.size());
            benchmark::DoNotOptimize(doc.FirstChild());
        }
        parseSeconds += bench::secondsSince(start);
        start = bench::Clock::now();
        engine::Ptr<vorn::XBGameWorld> world = loadedWorld();
        loadSeconds += bench::secondsSince(start);
        world.reset();
        engine::AutoreleasePool::shared().drain();
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["load_ratio"] = loadSeconds / parseSeconds;
    state.counters["load_ms"] = loadSeconds * 1000 / runs;
    state.counters["parse_ms"] = parseSeconds * 1000 / runs;
}

void FrameAgainstBareStep(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::Ptr<vorn::XBGameWorld> world = loadedWorld();
    world->onStart();
    bench::measureFrameAgainstStep(state, world.get(), kFrame);
    world.reset();
    engine::AutoreleasePool::shared().drain();
}

BENCHMARK(LoadAgainstBareParse)->Iterations(10)->Unit(benchmark::kMillisecond);
// 300 frames: the pile falls and collides, nearly every body awake.
BENCHMARK(FrameAgainstBareStep)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
