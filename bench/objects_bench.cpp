// The level objects' frame budget: a level with the hero, 40 free blobs, 10
// of each enemy (frogs, ants with their arrows, lizards, catching flowers)
// and 20 of each platform or hazard (mushrooms, bridges, branches, flip
// platforms, hiding spikes) over a floor, shown with the shipped art: the
// world's frame against Box2D's Step alone (FrameAgainstStep.h); the counter
// "instruction_ratio" (target: at most 1.2), which bench/instruction_counts.py
// takes under callgrind where the processor counts no instructions.

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "BenchSupport.h"
#include "FrameAgainstStep.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/core/Random.h"
#include "game/XBGameScripts.h"
#include "game/world/XBGameWorld.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/field/XBPrefabCache.h"
#include "vorn/physics/XBPhysics.h"

namespace {

constexpr float kFrame = 1.0f / 60;
// The spread of every row and the floor's width both come from this, so changing it moves the
// pieces and their ground together.
constexpr float kLevelWidth = 6400;

// The value goes into the XML as it stands, with no escaping, so callers must pass text free of
// markup characters such as "<" and "&".
std::string p(const std::string& name, const std::string& type, const std::string& value) {
    return "<p name=\"" + name + "\" type=\"" + type + "\">" + value + "</p>";
}

// A sensor gets density 0 and so adds no mass to its body; a solid shape gets density 1.
std::string material(bool sensor) {
    return p("density", "number", sensor ? "0" : "1") + p("friction", "number", "0.5") +
           p("restitution", "number", "0") + p("isSensor", "boolean", sensor ? "1" : "0");
}

// The offset is passed as "x,y" text, which lets one body carry several boxes at different places,
// such as a solid one and a sensor beside it.
std::string boxShape(int w, int h, bool sensor, const std::string& offset = "0,0") {
    return "<shape type=\"2\">" + p("w", "int", std::to_string(w)) + p("h", "int", std::to_string(h)) +
           p("localPosition", "point", offset) + material(sensor) + "</shape>";
}

std::string circleShape(int radius) {
    return "<shape type=\"1\">" + p("radius", "int", std::to_string(radius)) + material(false) + "</shape>";
}

// One object element: its params (position, identifiers), body, shapes,
// display and script.
struct Piece {
    std::string uid;
    float x, y;
    bool isStatic;
    // Ready-made shape XML, pasted in unchanged; several shapes for one body are simply joined end
    // to end.
    std::string shapes;
    std::string asset;
    std::string script;
    // The defaults from here on let a plain piece's initialiser stop at its script. Initialisers
    // are positional, so the order of these fields matters.
    std::string params = "";
    bool skeleton = false;
};

// Numbers are written by std::to_string, which gives a float six decimals: 3200 becomes
// "3200.000000".
std::string element(const Piece& piece) {
    std::ostringstream xml;
    xml << "<object type=\"GameObject\" uid=\"" << piece.uid << "\"><components><params>"
        << p("px", "number", std::to_string(piece.x)) << p("py", "number", std::to_string(piece.y))
        << piece.params << "</params><rigidbody>" << p("isStatic", "boolean", piece.isStatic ? "1" : "0")
        << "</rigidbody>" << piece.shapes;
    // An empty asset leaves the display out altogether, and the skeleton flag then has no effect.
    // The floor relies on this, and on the same rule for its script.
    if (!piece.asset.empty())
        xml << "<display assetName=\"" << piece.asset << "\" layer=\"5\""
            << (piece.skeleton ? " isSkeleton=\"1\"" : "") << "/>";
    if (!piece.script.empty()) xml << "<script name=\"" << piece.script << "\"/>";
    xml << "</components><subobjects/></object>";
    return xml.str();
}

// count pieces spread along the level at height y.
void row(std::ostringstream& xml, int count, const std::function<Piece(int, float)>& make) {
    // Pieces start at 100 and stand 6200 / count apart. With 40 pieces the step is 155, giving
    // 100, 255 and so on up to 6145, so the last one stays short of the level's right end. A count
    // of 0 writes nothing and never reaches the division.
    for (int i = 0; i < count; ++i)
        xml << element(
            make(i, 100 + (kLevelWidth - 200) * static_cast<float>(i) / static_cast<float>(count)));
}

std::string levelScene() {
    std::ostringstream xml;
    xml << "<scene><objects>";
    // Centred on y -16 and 32 high, the floor has its top at y 0, the height from which the other
    // pieces' positions are reckoned.
    xml << element(
        {"floor", kLevelWidth / 2, -16, true, boxShape(static_cast<int>(kLevelWidth), 32, false), "", ""});
    xml << element({"wumpo", kLevelWidth / 2, 40, false, circleShape(28), "GWumpo", "XBWumpoController",
                    p("idd", "string", "Wumpo")});
    // The lambdas below capture this by reference, which holds because row calls them before it
    // returns.
    std::string enemy = p("alias", "string", "enemy");
    row(xml, 40, [](int i, float x) {
        return Piece{"blob" + std::to_string(i), x + 40, 20, false, circleShape(14), "GBlob", "XBBlob"};
    });
    // The four rows of 10 share the same base positions, 620 apart. Their offsets of 0, 60, 120
    // and 180 set the frog, ant, lizard and flower of each group side by side instead of on one
    // spot.
    row(xml, 10, [&](int i, float x) {
        return Piece{"frog" + std::to_string(i),
                     x,
                     16,
                     true,
                     boxShape(96, 32, false) + boxShape(96, 40, true, "0,40"),
                     "GFrog",
                     "XBFrog",
                     enemy,
                     true};
    });
    row(xml, 10, [&](int i, float x) {
        return Piece{"ant" + std::to_string(i), x + 60, 30,      true,
                     boxShape(40, 60, false),   "GAnt", "XBAnt", enemy};
    });
    // The sensor reaches to one side only: 200 wide and centred 200 to the left, it covers -300 to
    // -100 from the lizard, clear of the solid box's 32 either way.
    row(xml, 10, [&](int i, float x) {
        return Piece{"lizard" + std::to_string(i),
                     x + 120,
                     16,
                     true,
                     boxShape(64, 32, false) + boxShape(200, 200, true, "-200,80"),
                     "GLizard",
                     "XBLizard",
                     enemy};
    });
    // The flower's one shape is a sensor, so bodies pass through it and it only reports contact.
    row(xml, 10, [&](int i, float x) {
        return Piece{"flower" + std::to_string(i),
                     x + 180,
                     0,
                     true,
                     boxShape(160, 300, true, "0,150"),
                     "GCatchingFlower",
                     "XBCatchingFlower",
                     enemy};
    });
    const char* platforms[] = {"XBBounceMushroom", "XBBrokenBridge", "XBBranchF", "XBFlipPlatform",
                               "XBHidingSpike"};
    const char* assets[] = {"GBounceMushroom", "GBrokenBridge", "GBranchF", "GFlipPlatform", "GHidingSpike"};
    // The index picks the asset and its script together, so both arrays must keep the same order
    // and hold at least as many entries as this bound. Each kind is moved 20 along and 60 up from
    // the last: kind 3 stands at x + 60, y 380.
    for (int kind = 0; kind < 5; ++kind) {
        row(xml, 20, [&](int i, float x) {
            return Piece{std::string(assets[kind]) + std::to_string(i),
                         x + 20 * kind,
                         200.0f + 60 * kind,
                         true,
                         boxShape(120, 16, false),
                         assets[kind],
                         platforms[kind]};
        });
    }
    xml << "</objects></scene>";
    return xml.str();
}

// The static makes the first call build and write the scene; later calls return the same path
// without writing again.
const std::filesystem::path& levelFile() {
    static const std::filesystem::path path =
        bench::writeTemporaryFile("wumpo_objects_bench.xml", levelScene());
    return path;
}

// The search paths are set first because the loads after them give bare file names.
void loadShippedArt() {
    engine::FileUtils::shared().setSearchPaths({(bench::shippedData() / "gameassets/medium").string(),
                                                (bench::shippedData() / "assets").string(),
                                                (bench::shippedData() / "scenes").string()});
    vorn::XBAssetsCache* cache = vorn::XBAssetsCache::sharedAssetsCache();
    cache->loadAnimationsDX("assets.xml");
    cache->loadAnimationsFromFiles("common.plist", "magicforest0.plist", "magicforest1.plist",
                                   "magicforest2.plist");
    vorn::XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile("prefabs.xml");
}

// The fixed seed makes runs repeatable. Art and scripts are loaded before the scene that names
// them, and physics is created before the scene brings in its bodies.
void FrameAgainstBareStep(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::Random::seed(1);
    loadShippedArt();
    vorn::XBGameScripts::install();
    engine::Ptr<vorn::XBGameWorld> world = vorn::XBGameWorld::create();
    world->createPhysics();
    world->loadSceneWithFile(levelFile().string());
    world->onStart();
    bench::measureFrameAgainstStep(state, world.get(), kFrame);
    // Read while the world still exists, since the physics is reached through it.
    state.counters["bodies"] = world->getPhysics()->getWorld()->GetBodyCount();
    // Our reference is dropped first, then the pool is drained to let go of the objects still
    // waiting in it.
    world.reset();
    engine::AutoreleasePool::shared().drain();
}

// 1800 frames (half a minute of play): blobs hop and follow, ants shoot, the hero bounces among the
// platforms, spikes fade in and out.
BENCHMARK(FrameAgainstBareStep)->Iterations(1800)->Unit(benchmark::kMillisecond);

} // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
