// The scene spine's speed: loading a scene file against bare tinyxml2
// parsing of the same bytes, and the field's frame loop over many updating
// objects.

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include "BenchSupport.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/objects/XBScriptComponent.h"

namespace {

// Keep this a multiple of 1 + kSubObjectsPerParent: the generator writes whole families only, so
// 5001 would yield 5004 objects and fail the count check after loading.
constexpr int kObjects = 5000;
constexpr int kSubObjectsPerParent = 3;

// Writes the object numbered index, with its sub-objects nested before its own closing tag. They
// take the numbers straight after it, so the caller must leave that many free.
void appendObject(std::ostringstream& xml, int index, int subObjects) {
    xml << "<object type=\"GameObject\" uid=\"o" << index << "\"><components><params>"
        << "<p name=\"idd\" type=\"string\">object" << index << "</p>"
        << "<p name=\"tag\" type=\"string\">crowd</p>"
        << "<p name=\"px\" type=\"number\">" << index * 3.5 << "</p>"
        << "<p name=\"py\" type=\"int\">" << index % 320 << "</p>"
        << "<p name=\"rotation\" type=\"number\">" << index % 360 << "</p>"
        << "</params><script name=\"XBScriptComponent\"><p name=\"idd\" type=\"string\">s" << index
        << "</p></script></components><subobjects>";
    // Sub-objects are written with a count of 0, so the recursion stops one level down.
    for (int i = 1; i <= subObjects; ++i)
        appendObject(xml, index + i, 0);
    xml << "</subobjects></object>";
}

// kObjects objects in all: parents with a few sub-objects each.
std::string generatedScene() {
    std::ostringstream xml;
    xml << "<scene aX=\"0\" aY=\"0\"><objects>";
    // Steps over a whole family at a time: parent 0 holds 1 to 3, parent 4 holds 5 to 7, and the
    // last parent, 4996, ends at 4999. That is 1250 parents and no uid used twice.
    for (int index = 0; index < kObjects; index += 1 + kSubObjectsPerParent)
        appendObject(xml, index, kSubObjectsPerParent);
    xml << "</objects></scene>";
    return xml.str();
}

class BenchField : public vorn::XBGameField {
  public:
    static BenchField* create() { return engine::autoreleased(new BenchField()); }
};

// Each round times a bare parse and then a full load. Only the load is handed to the benchmark as
// iteration time; the parse shows up in the counters alone.
void BM_SceneLoadAgainstParsing(benchmark::State& state) {
    engine::setLogToStderr(false);
    std::string bytes = generatedScene();
    std::filesystem::path file = bench::writeTemporaryFile("vorn_bench_scene.xml", bytes);
    double parseSeconds = 0, loadSeconds = 0;
    for (auto _ : state) {
        bench::Clock::time_point parseStart = bench::Clock::now();
        {
            // The inner block ends the document's life before the clock is read, so freeing its
            // nodes counts as parsing time.
            tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
            doc.Parse(bytes.data(), bytes.size());
            benchmark::DoNotOptimize(doc.FirstChild());
        }
        parseSeconds += bench::secondsSince(parseStart);

        engine::Ptr<vorn::XBGameField> field = BenchField::create();
        bench::Clock::time_point loadStart = bench::Clock::now();
        // Takes the path, not the bytes in memory, whereas the bare parse starts from a string
        // already loaded.
        field->loadSceneWithFile(file.string());
        double load = bench::secondsSince(loadStart);
        loadSeconds += load;
        state.SetIterationTime(load);
        // The expected size counts sub-objects as well as parents, so a load that dropped the
        // nested ones would be reported as an error.
        if (field->getObjects().size() != static_cast<std::size_t>(kObjects))
            state.SkipWithError("scene incomplete");
        // Released after the load time has been taken, so tearing down the scene is not measured,
        // and before the next round builds its own field.
        field.reset();
        engine::AutoreleasePool::shared().drain();
    }
    std::filesystem::remove(file);
    state.counters["parse_ms"] = 1000 * parseSeconds / state.iterations();
    state.counters["load_ms"] = 1000 * loadSeconds / state.iterations();
    // A ratio of the two totals, so the number of iterations cancels out.
    state.counters["load_over_parse"] = loadSeconds / parseSeconds;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SceneLoadAgainstParsing)->UseManualTime()->Unit(benchmark::kMillisecond);

// A script with a little state to advance every frame.
class Walker : public vorn::XBScriptComponent {
  public:
    static Walker* create() { return engine::autoreleased(new Walker()); }
    // Adds 10 per second of dt, about 0.17 for a frame of 1/60 s.
    void onEnterFrame(float& dt) override { travelled += dt * 10; }
    float travelled = 0;
};

void BM_FrameLoop(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::Ptr<vorn::XBGameField> field = BenchField::create();
    for (int i = 0; i < kObjects; ++i) {
        vorn::XBGameObject* object = vorn::XBGameObject::create();
        char uid[16];
        // The longest uid, "o4999", needs 6 bytes with its terminator, well within the buffer.
        std::snprintf(uid, sizeof uid, "o%d", i);
        object->setUid(engine::String::create(uid));
        object->setDoUpdate(true);
        field->addObject(object);
        object->createScript2(Walker::create());
    }
    field->onStart();
    // Empties the pool of what the set-up left there before timing starts; the Ptr keeps the field
    // itself alive.
    engine::AutoreleasePool::shared().drain();
    double seconds = 0;
    for (auto _ : state) {
        bench::Clock::time_point start = bench::Clock::now();
        field->onEnterFrame(1.0f / 60);
        double frame = bench::secondsSince(start);
        seconds += frame;
        state.SetIterationTime(frame);
    }
    double frameMs = 1000 * seconds / state.iterations();
    state.counters["frame_ms"] = frameMs;
    // The budget is 1 ms, so a frame of 0.5 ms gives 0.5 and anything above 1 is over budget.
    state.counters["frame_over_1ms_budget"] = frameMs / 1.0;
    state.counters["objects"] = kObjects;
    field.reset();
    engine::AutoreleasePool::shared().drain();
}
BENCHMARK(BM_FrameLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
