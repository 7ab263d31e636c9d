/*
 * Gives the HUD tests a running game world whose outgoing calls can be read back. The fixture
 * loads the interface prefabs, fills a pack of levels and installs recorders for navigation and
 * bridge; start then builds a world for one level and returns its interface controller. Tests act
 * through taps or direct calls on that controller, move time on with wait, and then read the
 * recorded moves, the settings file or the effects played. Call start before anything that uses
 * world or ui, since both are null until then.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/store/UserDefaults.h"
#include "fixtures/ui/UiTest.h"
#include "game/XBGameScripts.h"
#include "game/ui/XBGameUIController.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBNavigation.h"
#include "vorn/bridge/XBPlatformBridge.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/manager/XBLevelPack.h"

namespace hud_test {

// Writes down every scene move the interface asks for, with its fade.
class RecordingNavigation : public vorn::XBNavigation {
  public:
    void restartLevel(float fade) override { note("restart level", fade); }
    void levelSelect(float fade) override { note("level select", fade); }
    void mainMenu(float fade) override { note("main menu", fade); }
    void adSceneBeforeLevel(float fade) override { note("ad scene, then the level", fade); }
    void adSceneBeforeLevelSelect(float fade) override { note("ad scene, then the level select", fade); }

    // In call order, each as name and fade, such as "restart level 0.7". A test that loops over
    // cases clears it for each one.
    std::vector<std::string> moves;

  private:
    // The fade is rounded to one decimal, so tests compare whole strings and need no float
    // tolerance.
    void note(const char* move, float fade) {
        char text[80];
        std::snprintf(text, sizeof text, "%s %.1f", move, fade);
        moves.emplace_back(text);
    }
};

class RecordingBridge : public vorn::XBPlatformBridge {
  public:
    void onLevelStarted() override { ++levelStarts; }
    int levelStarts = 0;
};

// A level (hud_level.xml: two caged blobs, no hero, no scenario) in the game
// world with the interface prefabs of hud_prefabs.xml, a pack of 26 levels,
// and recording navigation and bridge installed.
class HudTest : public ui_test::UiTest {
  protected:
    static constexpr int kLevels = 26;

    void SetUp() override {
        UiTest::SetUp();
        vorn::XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile("hud_prefabs.xml");
        manager->doInit();
        engine::Vector<vorn::XBLevel> levels;
        for (int i = 0; i < kLevels; ++i)
            levels.pushBack(vorn::XBLevel::nodeScene("hud_level.xml", 0, -1));
        manager->createPackWithLevels(levels);
        manager->setPack(0);
        // Only the addresses of these members are handed over, so TearDown has to uninstall them
        // before the fixture dies.
        vorn::XBNavigation::install(&navigation);
        vorn::XBPlatformBridge::install(&bridge);
        vorn::XBGameScripts::install();
    }
    void TearDown() override {
        // The world goes first, while the recorders are still installed for anything it calls on
        // its way out.
        world.reset();
        vorn::XBNavigation::install(nullptr);
        vorn::XBPlatformBridge::install(nullptr);
        UiTest::TearDown();
        manager->doInit();
    }

    // Starts the level of that index in a new world.
    vorn::XBGameUIController* start(int levelIndex = 3) {
        // Each call replaces the world, so objects fetched after an earlier start must not be used
        // again.
        pack()->setCurLevel(levelIndex);
        world = vorn::XBGameWorld::create();
        world->createPhysics();
        world->loadSceneWithFile(std::string("hud_level.xml"));
        run(world.get());
        ui = vorn::XBGameUIController::of(world.get());
        return ui;
    }
    vorn::XBLevelPack* pack() const { return manager->getPack(); }

    static void seconds(engine::Headless& run, float time) {
        // Sixty frames make a second: wait(1.1f) is 66 steps. Rounding keeps a product just below
        // a whole number from losing a frame.
        run.step(static_cast<unsigned>(std::lround(time * 60)));
    }
    void wait(float time) { seconds(*headless, time); }

    // Taps the middle of the object's display where it is on screen.
    void tapOn(const vorn::XBGameObject* object) {
        engine::Point at = centreOf(object);
        tap(at.x, at.y);
    }
    // The bounding box is in the parent's coordinates, so the parent does the conversion. The
    // display must therefore still be attached to one.
    static engine::Point centreOf(const vorn::XBGameObject* object) {
        const vorn::XBMovicDisplay* display = object->getMDisplay();
        engine::Rect box = display->boundingBox();
        engine::Point middle(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
        return display->getParent()->convertToWorldSpace(middle);
    }
    // A missing child, or a null window, fails the test but does not stop it, and null comes back
    // to the caller.
    vorn::XBGameObject* child(vorn::XBGameObject* window, const char* id) const {
        vorn::XBGameObject* found = window ? window->findSubObject(id) : nullptr;
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    // A file that does not exist reads as an empty string, so a search in it finds nothing.
    std::string settingsFile() const {
        engine::UserDefaults::shared().finishSaves(); // the game saves in the background
        std::ifstream in(folder.file("settings") + "/settings.xml");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int effectCount(const std::string& file) {
        int count = 0;
        for (const std::string& played : effectsPlayed())
            count += played == file;
        return count;
    }

    vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    RecordingNavigation navigation;
    RecordingBridge bridge;
    engine::Ptr<vorn::XBGameWorld> world;
    // Held without a reference: not to be used once world is replaced or released.
    vorn::XBGameUIController* ui = nullptr;
};

} // namespace hud_test
