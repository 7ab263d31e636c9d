/*
 * Runs the game scene in a headless director and checks what it builds. A test first fills the
 * shared game manager with levels, because XBWGame::scene() takes the current level's file from
 * there when it makes the layer. The layer has no world until the director has run the scene for a
 * frame; then the world hangs under the layer, with its physics, already started. The manager
 * outlives a test, so SetUp empties it, while the headless run is built and dropped per test.
 */
#include <gmock/gmock.h>

#include <optional>

#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/core/Vector.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"
#include "game/world/XBGameWorld.h"
#include "scenes/XBWGame.h"
#include "support/EngineTest.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/manager/XBLevelPack.h"
#include "vorn/physics/XBPhysics.h"

using vorn::XBWGame;

namespace {

class XBWGameTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager.doInit();
        headless.emplace();
    }
    void TearDown() override {
        // The run goes before the base class drains the autorelease pool, so objects it lets go
        // into the pool are still released within this test.
        headless.reset();
        EngineTest::TearDown();
    }
    // The cast is unchecked: the scene's first child must be the game layer.
    static XBWGame* layerOf(engine::Scene* scene) {
        return static_cast<XBWGame*>(scene->getChildren().front());
    }

    // The shared manager the game scene reads, emptied for each test.
    vorn::XBGameManager& manager = *vorn::XBGameManager::sharedGameManager();
    std::optional<engine::Headless> headless;
    engine::LogCapture log;
};

TEST_F(XBWGameTest, EveryVisitLoadsTheCurrentLevelIntoAFreshWorld) {
    engine::Vector<vorn::XBLevel> levels;
    levels.pushBack(vorn::XBLevel::nodeScene(WUMPO_FIXTURES "/world/hero_level.xml", 0, 0));
    levels.pushBack(vorn::XBLevel::nodeScene("Forest 1.xml", 1, 0));
    manager.createPackWithLevels(levels)->setCurLevel(0);
    manager.setPack(0);

    engine::Scene* first = XBWGame::scene();
    XBWGame* layer = layerOf(first);
    EXPECT_EQ(layer->getLevelFile(), WUMPO_FIXTURES "/world/hero_level.xml");
    EXPECT_EQ(layer->getWorld(), nullptr);
    headless->director().runWithScene(first);
    headless->step(1);
    vorn::XBGameWorld* world = layer->getWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getParent(), layer);
    ASSERT_NE(world->getPhysics(), nullptr);
    EXPECT_NE(world->findObjectByIDD("Wumpo"), nullptr);
    EXPECT_TRUE(world->isStarted());

    // A restart: the current level has not changed, so the same file, in a new world.
    engine::Scene* again = XBWGame::scene();
    EXPECT_EQ(layerOf(again)->getLevelFile(), layer->getLevelFile());
    // The switch takes effect in the step that follows, so the running scene and its world are
    // looked at after it.
    headless->director().replaceScene(again);
    headless->step(1);
    EXPECT_EQ(headless->director().getRunningScene(), again);
    ASSERT_NE(layerOf(again)->getWorld(), nullptr);
    EXPECT_EQ(layerOf(again)->getWorld()->getParent(), layerOf(again));
}

TEST_F(XBWGameTest, InterfaceAnimationsAndTextureSettingsArePreparedOncePerProcess) {
    // An earlier test in the same process may already have triggered the preparation. The checks
    // after this call therefore look at the resulting settings, not at the log.
    XBWGame::sceneWithFile("a.xml");
    EXPECT_EQ(engine::TextureCache::shared().getDefaultPixelFormat(), engine::PixelFormat::RGBA8888);
    EXPECT_TRUE(engine::TextureCache::shared().getPvrImagesHavePremultipliedAlpha());
    // Leaves just the messages of later scenes in the log, where a second load of "ui.plist" would
    // show.
    log.clear();
    XBWGame::sceneWithFile("a.xml");
    XBWGame::scene();
    EXPECT_FALSE(log.contains("ui.plist"));
    // Without a current level there is nothing to load, and it says so.
    EXPECT_TRUE(log.contains("no current level"));
}

} // namespace
