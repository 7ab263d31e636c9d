#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include "engine/skeleton/ArmatureDataManager.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/world/WorldTest.h"
#include "vorn/display/XBMovicDisplay.h"

// Levels for the level objects' tests: the world's test levels, with the
// frame animations of the level objects as one-texel frames of a frame list
// the tests write, the skeletons of tests/fixtures/objects and the shipped
// prefabs.
namespace objects_test {

using physics_test::at;
using physics_test::box;
using physics_test::object;
using physics_test::p;
using physics_test::rigidbody;
using physics_test::shape;
using world_test::circle;
using world_test::display;
using world_test::hero;
using world_test::idd;
using world_test::script;

inline std::string tag(const std::string& value) { return p("tag", "string", value); }
inline std::string alias(const std::string& value) { return p("alias", "string", value); }

inline std::string sensorBox(int w, int h) {
    return shape(2, p("w", "int", std::to_string(w)) + p("h", "int", std::to_string(h)) +
                        p("density", "number", "0") + p("isSensor", "boolean", "1"));
}

inline std::string skeleton(const std::string& name, int layer = 5) {
    return "<display assetName=\"" + name + "\" isSkeleton=\"1\" layer=\"" + std::to_string(layer) + "\"/>";
}

// A display on game layer 5.
inline std::string display(const std::string& asset) { return world_test::display(asset, 5); }

// A script element with its parameters.
inline std::string script(const std::string& name, const std::string& params) {
    return "<script name=\"" + name + "\">" + params + "</script>";
}

// A static floor whose top is at y = top, 3200 units wide.
inline std::string floorAt(const std::string& uid, float top, const std::string& fixtureIdd = "") {
    return object(uid, at(0, top - 16),
                  rigidbody(true) + box(3200, 32, fixtureIdd.empty() ? "" : idd(fixtureIdd)));
}

// Every frame animation the level objects show, with its frames (the
// world's atlas has the hero's and the world's effects).
inline std::vector<std::pair<std::string, int>> animations() {
    return {{"GCagedBlob_anim0_", 2},      {"GBareCage_anim0_", 1},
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

class ObjectsTest : public world_test::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::FileUtils::shared().setSearchPaths(
            {folder_.path().string(), WUMPO_FIXTURES "/objects", WUMPO_FIXTURES "/world"});
        writeAtlas();
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile("objects.plist");
        engine::ArmatureDataManager::shared().addArmatureFileInfo("sheet.png", "objects.plist",
                                                                  "creatures.xml");
        vorn::XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile(WUMPO_DATA "/scenes/prefabs.xml");
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::ArmatureDataManager::shared().reset();
    }

    // Steps until the check holds, at most limit frames; the frames stepped,
    // or -1.
    template <class F> int framesUntil(F&& check, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (check()) return frame;
        }
        return -1;
    }
    static long eventCount(const vorn::XBGameWorld* world, const std::string& name) {
        std::vector<std::string> names = eventNames(world);
        return std::count(names.begin(), names.end(), name);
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
    bool logged(const std::string& text) const {
        for (const std::string& line : log.lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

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
};

} // namespace objects_test
