#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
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
#include "engine/skeleton/ArmatureDataManager.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/world/XBGameWorld.h"
#include "support/EngineTest.h"
#include "vorn/XBAssetsCache.h"
#include "vorn/XBGameManager.h"
#include "vorn/XBMovicDisplay.h"
#include "vorn/XBPhysics.h"
#include "vorn/XBPhysicsUnits.h"
#include "vorn/XBPrefabCache.h"
#include "vorn/physics/PhysicsTest.h"

// Levels for the level objects' tests: scenes written from XML snippets into
// a temp folder and loaded into a game world with physics, run headless at 60
// frames a second with the random source seeded. The frame animations are
// one-texel frames of a frame list the tests write; the skeletons come from
// tests/fixtures/objects; the prefabs are the shipped ones.
namespace objects_test {

using physics_test::at;
using physics_test::box;
using physics_test::material;
using physics_test::object;
using physics_test::p;
using physics_test::rigidbody;
using physics_test::shape;

inline std::string idd(const std::string& value) { return p("idd", "string", value); }
inline std::string tag(const std::string& value) { return p("tag", "string", value); }
inline std::string alias(const std::string& value) { return p("alias", "string", value); }

inline std::string circle(int radius, const std::string& more = "") {
    return shape(1, p("radius", "int", std::to_string(radius)) + material(more));
}

inline std::string sensorBox(int w, int h) {
    return shape(2, p("w", "int", std::to_string(w)) + p("h", "int", std::to_string(h)) +
                        p("density", "number", "0") + p("isSensor", "boolean", "1"));
}

inline std::string display(const std::string& asset, int layer = 5) {
    return "<display assetName=\"" + asset + "\" layer=\"" + std::to_string(layer) + "\"/>";
}

inline std::string skeleton(const std::string& name, int layer = 5) {
    return "<display assetName=\"" + name + "\" isSkeleton=\"1\" layer=\"" + std::to_string(layer) + "\"/>";
}

inline std::string script(const std::string& name, const std::string& params = "") {
    return "<script name=\"" + name + "\">" + params + "</script>";
}

// The hero at (x, y): a dynamic circle of radius 16 with its controller.
inline std::string hero(float x, float y) {
    return object("wumpo", idd("Wumpo") + at(x, y),
                  rigidbody(false) + circle(16) + display("GWumpo", 10) + script("XBWumpoController"));
}

// A static floor whose top is at y = top, 3200 units wide.
inline std::string floorAt(const std::string& uid, float top, const std::string& fixtureIdd = "") {
    return object(uid, at(0, top - 16),
                  rigidbody(true) + box(3200, 32, fixtureIdd.empty() ? "" : idd(fixtureIdd)));
}

// Every frame animation the objects and the world show, with its frames.
inline std::vector<std::pair<std::string, int>> animations() {
    return {{"GWumpo_anim0_", 16},         {"GWumpo_anim1_", 16},
            {"GDust_anim0_", 1},           {"GWumpoDies_anim0_", 4},
            {"GKeyCollect_anim0_", 2},     {"GCagedBlob_anim0_", 2},
            {"GCagedBlob_anim1_", 3},      {"GBlobCollect_anim0_", 3},
            {"GBlob_anim0_", 3},           {"GBlob_anim1_", 3},
            {"GBlob_anim2_", 3},           {"GBlob_anim3_", 3},
            {"GBlob_anim4_", 3},           {"GAntBullet_anim0_", 1},
            {"GFrogTransform_anim0_", 5},  {"GAnt_anim0_", 2},
            {"GAntAttack_anim0_", 12},     {"GLizard_anim0_", 2},
            {"GLizardDig_anim0_", 4},      {"GCatchingFlower_anim0_", 100},
            {"GBounceMushroom_anim0_", 3}, {"GBrokenBridge_anim0_", 20},
            {"GBranchF_anim0_", 3},        {"GFlipPlatform_anim0_", 1},
            {"GHidingSpike_anim0_", 1},    {"GHouse_anim0_", 1}};
}

class ObjectsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetCaches();
        engine::FileUtils::shared().setSearchPaths({folder_.path().string(), WUMPO_FIXTURES "/objects"});
        writeAtlas();
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile("objects.plist");
        engine::ArmatureDataManager::shared().addArmatureFileInfo("sheet.png", "objects.plist",
                                                                  "creatures.xml");
        vorn::XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile(WUMPO_DATA "/scenes/prefabs.xml");
        manager()->isTablet = false;
        manager()->touchControls = 0;
        engine::Random::seed(1);
        headless.emplace();
    }
    void TearDown() override {
        headless.reset();
        resetCaches();
        engine::FileUtils::shared().reset();
        EngineTest::TearDown();
    }
    static void resetCaches() {
        vorn::XBPrefabCache::sharedPrefabCache()->reset();
        vorn::XBAssetsCache::sharedAssetsCache()->reset();
        engine::ArmatureDataManager::shared().reset();
        engine::AnimationCache::shared().removeAllAnimations();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().reset();
    }
    static vorn::XBGameManager* manager() { return vorn::XBGameManager::sharedGameManager(); }

    // The world in the running scene, started by its first frame.
    vorn::XBGameWorld* running(const std::string& objects) {
        std::string path = folder_.file("level" + std::to_string(++levels) + ".xml");
        pictures::writeFile(path, "<scene><objects>" + objects + "</objects></scene>");
        vorn::XBGameWorld* world = vorn::XBGameWorld::create();
        world->createPhysics();
        world->loadSceneWithFile(path);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(world);
        headless->director().runWithScene(scene);
        headless->step(1);
        return world;
    }
    void frames(int count) { headless->step(static_cast<unsigned>(count)); }

    long soundCount(const std::string& name) {
        long count = 0;
        for (const engine::AudioCall& call : headless->audio().callsTo("playEffect"))
            count += call.path == name + ".mp3" ? 1 : 0;
        return count;
    }
    static long effectCount(const vorn::XBGameWorld* world, const std::string& asset) {
        long count = 0;
        for (vorn::XBMovicDisplay* effect : world->getMovics())
            count += effect->getMainDisplayName() == asset ? 1 : 0;
        return count;
    }
    static long eventCount(const vorn::XBGameWorld* world, const std::string& name) {
        long count = 0;
        for (const auto& event : world->getEvents())
            count += event.name == name ? 1 : 0;
        return count;
    }
    static long objectsTagged(const vorn::XBGameWorld* world, const std::string& wanted) {
        long count = 0;
        for (vorn::XBGameObject* object : world->getObjects())
            count += object->getTag() && object->getTag()->str() == wanted && !object->getIsDeleted() ? 1 : 0;
        return count;
    }
    // Objects of the world whose first script is a T, in registry order.
    template <class T> static std::vector<vorn::XBGameObject*> objectsWith(const vorn::XBGameWorld* world) {
        std::vector<vorn::XBGameObject*> found;
        for (vorn::XBGameObject* object : world->getObjects())
            if (!object->getToDelete() && dynamic_cast<T*>(object->getScripts().front()))
                found.push_back(object);
        return found;
    }
    template <class T> static T* scriptOf(vorn::XBGameWorld* world, const char* uid) {
        vorn::XBGameObject* found = world->findObjectByUID(uid);
        return found ? found->componentBySimilarClass<T>() : nullptr;
    }
    static b2Body* bodyOf(vorn::XBGameWorld* world, const char* uid) {
        vorn::XBGameObject* found = world->findObjectByUID(uid);
        return found ? found->getxBody() : nullptr;
    }
    bool logged(const std::string& text) const {
        for (const std::string& line : log.lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    engine::LogCapture log;
    std::optional<engine::Headless> headless;

  private:
    void writeAtlas() const {
        std::vector<pictures::AtlasFrame> frames{
            {"creature.png", 0, 0}, {"GCagedBlobCC", 1, 0}, {"GLizardTongue", 2, 0}};
        for (const auto& [name, count] : animations()) {
            for (int frame = 0; frame < count; ++frame) {
                char number[16];
                std::snprintf(number, sizeof number, "%04d", frame);
                int texel = static_cast<int>(frames.size());
                frames.push_back({name + number, texel % 32, texel / 32});
            }
        }
        pictures::writeFile(folder_.file("objects.plist"), pictures::frameListPlist(frames, "sheet.png"));
        pictures::writeFilledPng(folder_.file("sheet.png"), 32, 32);
    }

    pictures::TempFolder folder_{"objects"};
    int levels = 0;
};

} // namespace objects_test
