#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Controls.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/XBGameScripts.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBPlayerInput.h"
#include "game/world/XBScenario.h"
#include "game/world/XBWumpoController.h"
#include "support/EngineTest.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/field/XBPrefabCache.h"
#include "vorn/manager/XBGameManager.h"

// Levels of tests/fixtures/scenario played headless in a game world, on a
// 1024 x 768 screen, with the fixture frames of the parallax background and
// the levels' stills.
namespace scenario_test {

class LevelTest : public EngineTest {
  protected:
    static constexpr float kScreenWidth = 1024;
    static constexpr float kScreenHeight = 768;
    // Touch ids of the tests' fingers.
    static constexpr int kLeftFinger = 1;
    static constexpr int kRightFinger = 2;
    static constexpr int kMiddleFinger = 3;

    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::shared().setSearchPaths({WUMPO_FIXTURES "/scenario"});
        vorn::XBPrefabCache::sharedPrefabCache()->reset();
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsDX("assets.xml");
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile(framesFile().c_str());
        headless.emplace(
            engine::HeadlessOptions(1.0f / 60, {kScreenWidth, kScreenHeight}, folder.file("settings")));
        vorn::XBGameScripts::install();
    }

    void TearDown() override {
        headless.reset();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        vorn::XBAssetsCache::sharedAssetsCache()->reset();
        vorn::XBPrefabCache::sharedPrefabCache()->reset();
        engine::FileUtils::shared().reset();
        manager()->touchControls = 0;
        engine::setControlMode(engine::ControlMode::Tap);
        EngineTest::TearDown();
    }

    // The frame list loaded before every test.
    virtual std::string framesFile() const { return "scenario.plist"; }

    static vorn::XBGameManager* manager() { return vorn::XBGameManager::sharedGameManager(); }

    // Loads the level into a world with physics, enters it as the running
    // scene and runs its first frame: the scenario is then playing.
    vorn::XBGameWorld* play(const std::string& level) {
        world = vorn::XBGameWorld::create();
        world->createPhysics();
        world->loadSceneWithFile(std::string(WUMPO_FIXTURES "/scenario/") + level);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(world);
        headless->director().runWithScene(scene);
        headless->step(2);
        return world;
    }

    vorn::XBScenario* scenario() const { return world->getScenario(); }
    vorn::XBWumpoController* hero() const { return world->getWumpo(); }
    vorn::XBGameObject* heroObject() const { return world->getWumpoObject(); }
    vorn::XBPlayerInput* input() const { return world->getPlayerInput(); }

    // Runs frames until done answers true, at most limit; whether it did.
    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            headless->step(1);
        }
        return done();
    }

    // Holds a finger at x (screen points) from the next frame on.
    void press(int finger, float x) { headless->touchBegan(finger, x, kScreenHeight / 2); }
    void release(int finger, float x) { headless->touchEnded(finger, x, kScreenHeight / 2); }

    // How often the sound effect was started.
    std::size_t effectsPlayed(const std::string& name) {
        std::size_t count = 0;
        for (const engine::AudioCall& call : headless->audio().callsTo("playEffect"))
            if (call.path.find(name) != std::string::npos) ++count;
        return count;
    }

    // How often the world recorded the event.
    std::size_t eventsRecorded(const std::string& name) const {
        std::size_t count = 0;
        for (const vorn::XBGameWorld::Event& event : world->getEvents())
            if (event.name == name) ++count;
        return count;
    }

    // Holds the settings a level's end saves.
    pictures::TempFolder folder{"scenario"};
    engine::LogCapture log;
    std::optional<engine::Headless> headless;
    vorn::XBGameWorld* world = nullptr;
};

} // namespace scenario_test
