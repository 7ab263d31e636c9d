/*
 * Builds small levels out of XML snippets and runs them headless, for tests of the game world. The
 * free functions return pieces of scene XML that a test joins into one string; level() writes that
 * string to a file and loads it into a world with physics, and running() also puts the world into
 * a scene and plays its first frame. After that, frames() moves time on, and the remaining helpers
 * read back sounds, effects, events and bodies. Caches, search paths and the game manager are
 * shared by the whole program, so each test sets them up afresh and clears up after itself.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/XBGameScripts.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBWumpoController.h"
#include "game/world/XBWumpoDisplay.h"
#include "support/EngineTest.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/field/XBPrefabCache.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/physics/PhysicsTest.h"
#include "vorn/physics/XBPhysics.h"
#include "vorn/physics/XBPhysicsUnits.h"

// Levels for the world's tests: scenes written from XML snippets into a temp
// folder (searched before tests/fixtures/world, which holds the atlas with
// the hero's frames and the effects) and loaded into a game world with
// physics, run headless at 60 frames a second.
namespace world_test {

using physics_test::at;
using physics_test::box;
using physics_test::material;
using physics_test::object;
using physics_test::p;
using physics_test::rigidbody;
using physics_test::shape;

// `more` goes in with the material's properties, which is how the hero's circle gets its idd.
inline std::string circle(int radius, const std::string& more = "") {
    return shape(1, p("radius", "int", std::to_string(radius)) + physics_test::material(more));
}

// Density 0 gives the sensor no mass, so it does not change how its body moves.
inline std::string sensorCircle(int radius) {
    return shape(1, p("radius", "int", std::to_string(radius)) + p("density", "number", "0") +
                        p("isSensor", "boolean", "1"));
}

inline std::string display(const std::string& asset, int layer) {
    return "<display assetName=\"" + asset + "\" layer=\"" + std::to_string(layer) + "\"/>";
}

inline std::string script(const std::string& name) { return "<script name=\"" + name + "\"/>"; }

inline std::string idd(const std::string& value) { return p("idd", "string", value); }

// The hero at (x, y): a dynamic circle of radius 16 whose fixture has the
// idd "body", its display and its controller.
inline std::string hero(float x, float y) {
    // The fixture's idd is separate from the object's: "Wumpo" names the object, "body" the circle
    // within it.
    return object("wumpo", idd("Wumpo") + at(x, y),
                  rigidbody(false) + circle(16, idd("body")) + display("GWumpo", 10) +
                      script("XBWumpoController"));
}

// A static floor whose top is at y = top, 1600 units wide.
inline std::string floorAt(const std::string& uid, float top, const std::string& fixtureIdd = "") {
    // The box is 32 high and placed by its centre, so a top of 0 puts the centre at -16 and the
    // floor from -32 to 0. It is centred on x = 0 and so reaches from -800 to 800.
    std::string more = fixtureIdd.empty() ? "" : idd(fixtureIdd);
    return object(uid, at(0, top - 16), rigidbody(true) + box(1600, 32, more));
}

class WorldTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clears what an earlier test may have left before anything is loaded, so no test sees
        // another's pictures or prefabs.
        resetCaches();
        engine::FileUtils::shared().setSearchPaths({folder_.path().string(), WUMPO_FIXTURES "/world"});
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsDX("assets.xml");
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile("world-atlas.plist");
        manager()->isTablet = false;
        manager()->touchControls = 0;
        // A fixed seed makes each run draw the same random numbers, which tests that count frames
        // need.
        engine::Random::seed(1);
        headless.emplace();
        // Worlds can only make the game's scripts once the parts are installed. Doing it for each
        // test also puts them back after a test that took them out.
        vorn::XBGameScripts::install();
    }
    void TearDown() override {
        // The run ends first, so its scene is gone before the caches it draws from are emptied.
        // The base class comes last, in reverse of SetUp.
        headless.reset();
        resetCaches();
        engine::FileUtils::shared().reset();
        manager()->isTablet = false;
        EngineTest::TearDown();
    }
    static void resetCaches() {
        vorn::XBPrefabCache::sharedPrefabCache()->reset();
        vorn::XBAssetsCache::sharedAssetsCache()->reset();
        engine::AnimationCache::shared().removeAllAnimations();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().reset();
    }
    static vorn::XBGameManager* manager() { return vorn::XBGameManager::sharedGameManager(); }

    // A world loaded from the objects, not started.
    vorn::XBGameWorld* level(const std::string& objects) {
        // Each level gets its own file, level1.xml, level2.xml and so on, so a test that loads
        // several in a loop never reads an earlier one again under the same name.
        std::string path = folder_.file("level" + std::to_string(++levels) + ".xml");
        pictures::writeFile(path, "<scene><objects>" + objects + "</objects></scene>");
        vorn::XBGameWorld* world = vorn::XBGameWorld::create();
        // Physics must exist before the scene is loaded, so that the bodies described there have a
        // world to be made in.
        world->createPhysics();
        world->loadSceneWithFile(path);
        return world;
    }
    // The world in the running scene, started by its first frame.
    vorn::XBGameWorld* running(const std::string& objects) {
        vorn::XBGameWorld* world = level(objects);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(world);
        headless->director().runWithScene(scene);
        // The first step is what starts the world, so the hero and the follower can be looked up
        // as soon as this returns. Objects have also moved for one frame by then.
        headless->step(1);
        return world;
    }
    void frames(int count) { headless->step(static_cast<unsigned>(count)); }

    // The sounds played so far, without their extension.
    std::vector<std::string> sounds() {
        std::vector<std::string> names;
        // Cuts off four characters, a dot and three letters, so the sound files must have
        // extensions of that length. The calls are kept in the order they were made.
        for (const engine::AudioCall& call : headless->audio().callsTo("playEffect"))
            names.push_back(call.path.substr(0, call.path.size() - 4));
        return names;
    }
    // Counts from the start of the test, so a sound repeated later raises the number and does not
    // begin again at 1.
    long soundCount(const std::string& name) {
        std::vector<std::string> played = sounds();
        return std::count(played.begin(), played.end(), name);
    }
    // The one-shot effects playing now, by asset.
    static long effectCount(const vorn::XBGameWorld* world, const std::string& asset) {
        // An effect that has finished is no longer in the world's list, so ask soon after the
        // moment that starts it.
        long count = 0;
        for (vorn::XBMovicDisplay* effect : world->getMovics())
            count += effect->getMainDisplayName() == asset ? 1 : 0;
        return count;
    }
    static std::vector<std::string> eventNames(const vorn::XBGameWorld* world) {
        std::vector<std::string> names;
        for (const auto& event : world->getEvents())
            names.push_back(event.name);
        return names;
    }
    static b2Body* bodyOf(vorn::XBGameWorld* world, const char* uid) {
        vorn::XBGameObject* found = world->findObjectByUID(uid);
        // Gives null for an unknown uid. The body belongs to the world's physics and must not be
        // deleted or kept beyond it.
        return found ? found->getxBody() : nullptr;
    }

    engine::LogCapture log;
    // Optional so that SetUp can create it after the settings are in place and TearDown can end it
    // before the caches go.
    std::optional<engine::Headless> headless;

  private:
    pictures::TempFolder folder_{"world"};
    int levels = 0;
};

} // namespace world_test
