#pragma once

// The menu scenes run headless over the shipped menu scene files, with the
// pictures and prefabs they name written into a temporary data folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/XBAppDelegate.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Values.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/store/UserDefaults.h"
#include "fixtures/pictures/PictureWriter.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "support/EngineTest.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/field/XBPrefabCache.h"

namespace menus {

// Every still and two-frame animation the menu scenes and the fixture
// prefabs name, 40 x 30 pixels each, in a row of "ui.plist".
inline const std::vector<std::string> kStills{"GUILogo", "GUIPanelSmall"};
inline const std::vector<std::string> kAnimations{
    "GUIButtonPlay",     "GUIButtonOptions", "GUIButtonCredits", "GUIButtonMore",  "GUIButtonFacebook",
    "GUIButtonBack",     "GUIButtonFwd",     "GUIButtonMenu",    "GUILevelButton", "GUIButtonSound",
    "GUIButtonControls", "GStarIcon_s",      "GStarIcon_m"};
inline constexpr int kPictureWidth = 40;
inline constexpr int kPictureHeight = 30;

// Forgets what a run of the game loaded into the process-wide caches, the
// game manager and the file search, so the next test starts as a fresh
// process would.
inline void forgetLoadedGame() {
    app::forgetLoadedGame();
    vorn::XBGameManager::sharedGameManager()->doInit();
    engine::FileUtils::shared().reset();
}

inline void writeAtlas(const pictures::TempFolder& data, const std::string& plist,
                       const std::vector<std::string>& frames) {
    std::vector<pictures::AtlasFrame> atlas;
    for (const std::string& name : frames)
        atlas.push_back(
            {name, kPictureWidth * static_cast<int>(atlas.size()), 0, kPictureWidth, kPictureHeight});
    std::string image = plist.substr(0, plist.size() - 6) + ".png";
    pictures::writeFilledPng(data.file(image), kPictureWidth * static_cast<int>(frames.size()),
                             kPictureHeight);
    pictures::writeFile(data.file(plist), pictures::frameListPlist(atlas, image));
}

class MenuTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        writeData();
        forgetLoadedGame();
        engine::FileUtils::shared().setResourceRoot(data.path().string());
        engine::FileUtils::shared().setSearchPaths(
            {data.path().string(), std::string(WUMPO_DATA) + "/scenes"});
        vorn::XBWMainMenu::forgetFirstVisit();
        vorn::XBWLevelSelect::setAssetsLoaded(false);
        useDevice(false);
    }

    void TearDown() override {
        runner.reset();
        forgetLoadedGame();
        EngineTest::TearDown();
    }

    // A fresh headless run on a phone (960 x 640, design 480 x 320) or a
    // tablet (1024 x 768), with the game manager set up as start-up does.
    void useDevice(bool tablet) {
        runner.reset();
        engine::Size design = tablet ? engine::Size(1024, 768) : engine::Size(480, 320);
        engine::Size frame = tablet ? engine::Size(1024, 768) : engine::Size(960, 640);
        runner =
            std::make_unique<engine::Headless>(engine::HeadlessOptions(1.0f / 60, design, data.file("save")));
        runner->director().setDesignSize(design, frame);
        vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
        manager->doInit();
        manager->isTablet = tablet;
        manager->designSize = design;
        manager->resourceProfile = tablet ? "ipad" : "iphone-hd";
        engine::Vector<vorn::XBLevel> levels;
        for (int i = 0; i < levelCount; ++i)
            levels.pushBack(vorn::XBLevel::nodeScene(("Level " + std::to_string(i) + ".xml").c_str(), 0, -1));
        manager->createPackWithLevels(levels);
        manager->setPack(0);
        manager->getPack()->setCurLevel(0);
        vorn::XBPrefabCache::sharedPrefabCache()->reset();
        vorn::XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile(WUMPO_FIXTURES
                                                                      "/menus/prefabs-menus.xml");
    }

    vorn::XBLevelPack* pack() const { return vorn::XBGameManager::sharedGameManager()->getPack(); }

    // Runs the scene (after a fade under way) up to its first frame.
    void start(engine::Scene* scene) {
        runner->director().runWithScene(scene);
        for (int frame = 0; frame < 200 && engine::Director::shared().getRunningScene() != scene; ++frame)
            runner->step(1);
    }
    void step(unsigned frames = 1) { runner->step(frames); }
    // The seconds of `seconds` as whole frames (rounded up).
    void wait(float seconds) { runner->step(static_cast<unsigned>(seconds * 60 + 0.999f)); }

  public:
    template <class Layer> Layer* runningLayer() const {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene && scene->childrenCount() ? dynamic_cast<Layer*>(scene->getChildren().at(0)) : nullptr;
    }

  protected:
    // Whether a fade has begun by the next frame (a change asked for in a
    // frame starts in the next).
    bool fadeStarts() {
        step();
        return engine::Director::shared().isInTransition();
    }
    // Waits out a scene change asked for in the last frame.
    void finishFade() {
        step();
        for (int frame = 0; frame < 200 && engine::Director::shared().isInTransition(); ++frame)
            step();
        step();
    }

    // A press and release at a point, one frame each.
    void tap(engine::Point at, int finger = 1) {
        runner->touchBegan(finger, at.x, at.y);
        step();
        runner->touchEnded(finger, at.x, at.y);
        step();
    }
    // The centre of an object's display on the screen.
    static engine::Point centreOf(const vorn::XBGameObject* object) {
        const engine::Node* display = object->getMDisplay();
        engine::Size size = display->getContentSize();
        return display->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    void tapObject(const vorn::XBGameObject* object) { tap(centreOf(object)); }

    int levelCount = 26;
    pictures::TempFolder data{"menus"};
    std::unique_ptr<engine::Headless> runner;

  private:
    void writeData() {
        std::vector<std::string> frames = kStills;
        for (const std::string& name : kAnimations)
            for (const char* number : {"0000", "0001"})
                frames.push_back(name + "_anim0_" + number);
        writeAtlas(data, "ui.plist", frames);
        std::vector<std::string> comics;
        for (int i = 1; i <= 8; ++i)
            comics.push_back("frame" + std::to_string(i));
        writeAtlas(data, "comics.plist", comics);
        pictures::writeFilledPng(data.file("main_menu_bg.jpg"), 48, 32);
        pictures::writeFilledPng(data.file("main_menu_hero.png"), 12, 6);
        pictures::writeFilledPng(data.file("tandro_splash.png"), 48, 32);
    }
};

} // namespace menus
