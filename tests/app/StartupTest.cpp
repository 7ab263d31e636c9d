// Start-up: the profile it applies, the levels, the stored progress, the
// prefabs, the first scene; the background and foreground handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/HeadlessGame.h"
#include "app/XBAppDelegate.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"
#include "engine/store/BackgroundWriter.h"
#include "engine/store/UserDefaults.h"
#include "fixtures/pictures/PictureWriter.h"
#include "scenes/XBWIntro.h"
#include "support/EngineTest.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/field/XBPrefabCache.h"
#include "vorn/manager/XBGameManager.h"

namespace {

// The one placeholder is the prefab's name. Each probe file gets its own name through
// probePrefabs, so a later lookup by name tells which files were loaded.
const char* const kProbePrefab =
    "<prefabs><objects><object type=\"GameObject\" uid=\"p\" prefabName=\"%s\">"
    "<components><params><p name=\"px\" type=\"number\">0</p></params></components>"
    "<subobjects/></object></objects></prefabs>";

// The template takes about 180 characters without the name, so short names fit the 512-byte
// buffer; snprintf would cut a longer text and leave broken XML.
std::string probePrefabs(const char* name) {
    char text[512];
    std::snprintf(text, sizeof text, kProbePrefab, name);
    return text;
}

class StartupTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::shared().reset();
        engine::FileUtils::shared().setResourceRoot(data.path().string());
        // One shared file and one file for each kind of device. A start should load the shared one
        // and just one of the two ui files, so tests check both that the right ui prefab is there
        // and that the other is not.
        pictures::writeFile(data.file("scenes/prefabs.xml"), probePrefabs("from prefabs"));
        pictures::writeFile(data.file("scenes/prefabs-ui.xml"), probePrefabs("from phone ui"));
        pictures::writeFile(data.file("scenes/prefabs-ui-ipad.xml"), probePrefabs("from tablet ui"));
    }
    void TearDown() override {
        // The game goes first, while the caches, the manager and the file settings it was started
        // with are still in place; the shared objects outlive a test, so they are then reset one
        // by one for the next.
        game.reset();
        vorn::XBPrefabCache::sharedPrefabCache()->reset();
        vorn::XBAssetsCache::sharedAssetsCache()->reset();
        vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
        manager->doInit();
        // A tablet start leaves the text scale at 2, so it is put back to 1 here for the tests
        // that follow.
        manager->setTtfFontScale(1);
        engine::FileUtils::shared().reset();
        EngineTest::TearDown();
    }

    // Start-up on a device, as the headless program runs it.
    void launch(engine::DeviceProfile device) {
        // The new game is built before the assignment destroys an old one. A test that starts
        // twice must therefore reset `game` itself first, or the two would overlap. The save
        // folder lies inside `data`, so a test can fill it before the start and read it after.
        game = std::make_unique<app::HeadlessGame>(device, 1.0f / 60, data.file("save"), "1");
    }

    // Declared before `game` and so destroyed after it: the folder is still there when the game
    // ends and its last saves are written.
    pictures::TempFolder data{"startup"};
    std::unique_ptr<app::HeadlessGame> game;
};

TEST_F(StartupTest, ATabletFrameGetsTheTabletProfileEverywhere) {
    // The capture has to exist before the launch, as the lines looked for are logged during
    // start-up.
    engine::LogCapture log;
    launch({{1280, 800}, 160.4f});
    // The log names the density as a whole number, then the choice.
    const std::vector<std::string>& lines = log.lines();
    auto dpi = std::find(lines.begin(), lines.end(), "dpi: 160");
    ASSERT_NE(dpi, lines.end());
    // The density line and the two after it make three; without this check dpi[1] and dpi[2] could
    // read past the end of the log.
    ASSERT_GE(lines.end() - dpi, 3);
    EXPECT_EQ(dpi[1], "isTablet");
    EXPECT_EQ(dpi[2], "Tablet: Large resource directory");

    vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    EXPECT_TRUE(manager->isTablet);
    EXPECT_FALSE(manager->isHD);
    EXPECT_EQ(manager->resourceProfile, "ipad");
    EXPECT_EQ(manager->designSize, engine::Size(1024, 768));
    EXPECT_FLOAT_EQ(manager->getTtfFontScale(), 2.0f);
    EXPECT_FLOAT_EQ(engine::Director::shared().getContentScaleFactor(), 1.0f);
    // The height of 768 is kept and the width follows the frame's shape: 768 * 1280 / 800 =
    // 1228.8, which comes out as 1229. The design size above stays 1024 by 768.
    EXPECT_EQ(engine::Director::shared().getWinSize(), engine::Size(1229, 768)); // widened to the frame
    EXPECT_EQ(engine::FileUtils::shared().searchPaths(), game->application().getProfile().searchPaths);
    EXPECT_NE(vorn::XBPrefabCache::sharedPrefabCache()->getPrefabByName("from prefabs"), nullptr);
    EXPECT_NE(vorn::XBPrefabCache::sharedPrefabCache()->getPrefabByName("from tablet ui"), nullptr);
    EXPECT_EQ(vorn::XBPrefabCache::sharedPrefabCache()->getPrefabByName("from phone ui"), nullptr);
    EXPECT_TRUE(log.contains("assets.xml")); // asked for (none in this data)
}

TEST_F(StartupTest, APhoneGetsThePhoneUiAndTheHighDensityScale) {
    launch(engine::kPhoneProfile);
    vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    EXPECT_FALSE(manager->isTablet);
    EXPECT_TRUE(manager->isHD);
    EXPECT_EQ(manager->resourceProfile, "iphone-hd");
    // The two scales are the reverse of the tablet's: text at 1 and content at 2 here, text at 2
    // and content at 1 there.
    EXPECT_FLOAT_EQ(manager->getTtfFontScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Director::shared().getContentScaleFactor(), 2.0f);
    EXPECT_NE(vorn::XBPrefabCache::sharedPrefabCache()->getPrefabByName("from phone ui"), nullptr);
    EXPECT_EQ(vorn::XBPrefabCache::sharedPrefabCache()->getPrefabByName("from tablet ui"), nullptr);
}

// A start after another starts as the first of a process: the prefab files of the earlier
// start's profile, which name the same prefabs, are forgotten and the new profile's loaded
// again, and the text is sized for the new profile.
TEST_F(StartupTest, AStartAfterOthersOnOtherProfilesHasOnlyItsOwnProfilesPrefabsAndTextSize) {
    vorn::XBPrefabCache* prefabs = vorn::XBPrefabCache::sharedPrefabCache();
    // Three starts cover both changes, tablet to phone and phone to tablet, so leftovers of either
    // profile would show.
    for (bool tablet : {true, false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        game.reset();
        launch(tablet ? engine::kTabletProfile : engine::kPhoneProfile);
        EXPECT_NE(prefabs->getPrefabByName("from prefabs"), nullptr);
        // Comparing "was found" with the flag checks presence and absence in one line: in the
        // phone round the tablet prefab must be missing and the phone one found.
        EXPECT_EQ(prefabs->getPrefabByName("from tablet ui") != nullptr, tablet);
        EXPECT_EQ(prefabs->getPrefabByName("from phone ui") != nullptr, !tablet);
        EXPECT_FLOAT_EQ(vorn::XBGameManager::sharedGameManager()->getTtfFontScale(), tablet ? 2.0f : 1.0f);
    }
}

// A run's saves go to the background writer; the run's end waits for them, so that the save
// folder holds them (and can be removed) once the game is gone.
TEST_F(StartupTest, WhatARunSavedIsWrittenWhenItEnds) {
    launch(engine::kPhoneProfile);
    // The writer is still busy with an earlier file when the settings are saved.
    engine::BackgroundWriter::shared().queue(data.file("earlier"), [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return true;
    });
    engine::UserDefaults::shared().setIntegerForKey("probe", 7);
    engine::UserDefaults::shared().flushInBackground();
    // The queued job holds the writer for 200 ms, so the settings are still unwritten at this
    // point. If the game's end did not wait, the read below would come too early and miss the key.
    game.reset();
    // The closing quote and the "<" pin down both the whole key and the whole value, so a stored
    // 70 would not match.
    EXPECT_NE(engine::FileUtils::readFile(data.file("save/settings.xml")).find("\"probe\">7<"),
              std::string::npos);
}

TEST_F(StartupTest, AnUnusableDensityIsLoggedAndCountsAsAPhone) {
    engine::LogCapture log;
    // The frame is larger than the one that counts as a tablet above, so its size in pixels cannot
    // be what decides; the density of 0 is.
    launch({{2048, 1536}, 0});
    EXPECT_TRUE(log.contains("dpi: 0"));
    EXPECT_TRUE(log.contains("is not a screen density"));
    EXPECT_FALSE(vorn::XBGameManager::sharedGameManager()->isTablet);
}

TEST_F(StartupTest, BuildsTheTwentySixLevelsInOrderAndReadsTheStoredProgress) {
    // This is the folder launch() hands to the game. The values are flushed to disk before the
    // start, which then has to read them back from there.
    engine::UserDefaults::shared().setStorageFolder(data.file("save"));
    engine::UserDefaults::shared().setIntegerForKey("pack0_finished_level", 4);
    // The current level differs from the finished one, so swapping the two keys would fail the
    // checks at the end.
    engine::UserDefaults::shared().setIntegerForKey("pack0_current_level", 3);
    ASSERT_TRUE(engine::UserDefaults::shared().flush());
    launch(engine::kPhoneProfile);

    std::vector<std::string> expected{"Tutorial.xml", "Forest 1.xml", "Forest 2.xml",
                                      "Forest 3.xml", "Forest 4.xml", "Forest 5.xml"};
    // Six names are listed above and this adds 20 more, 6 to 25, which makes the 26 levels; from 6
    // on the file names carry an "m".
    for (int n = 6; n <= 25; ++n)
        expected.push_back("Forest " + std::to_string(n) + "m.xml");
    EXPECT_EQ(app::levelFileNames(), expected);

    vorn::XBLevelPack* pack = vorn::XBGameManager::sharedGameManager()->getPack();
    ASSERT_NE(pack, nullptr);
    // Asserted rather than expected, because the loop below indexes `expected` by the pack's
    // count.
    ASSERT_EQ(pack->count(), 26u);
    EXPECT_EQ(vorn::XBGameManager::sharedGameManager()->getWorldLevels().size(), 1u);
    for (std::size_t i = 0; i < pack->count(); ++i)
        EXPECT_EQ(pack->levelAtIndex(i)->fileName, expected[i]);
    EXPECT_EQ(pack->getFinishedLevel(), 4);
    ASSERT_NE(pack->getCurrentLevel(), nullptr);
    EXPECT_EQ(pack->getCurrentLevel()->index, 3);
}

TEST_F(StartupTest, TheIntroIsTheFirstScene) {
    launch(engine::kPhoneProfile);
    game->runner().step();
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    ASSERT_NE(scene, nullptr);
    // The intro is the scene's first child, not the scene itself; the cast gives null for a child
    // of another type.
    EXPECT_NE(dynamic_cast<vorn::XBWIntro*>(scene->getChildren().at(0)), nullptr);
}

TEST_F(StartupTest, BackgroundStopsFramesAndSoundAndForegroundBringsThemBack) {
    launch(engine::kPhoneProfile);
    engine::LogCapture log;
    // Start-up may have called the audio engine already; clearing the list makes the counts of 1
    // below belong to the two handlers alone.
    game->runner().audio().clearCalls();
    game->application().applicationDidEnterBackground();
    EXPECT_TRUE(log.contains("Background"));
    EXPECT_FALSE(engine::Director::shared().isAnimating());
    EXPECT_EQ(game->runner().audio().callsTo("pauseBackgroundMusic").size(), 1u);
    EXPECT_EQ(game->runner().audio().callsTo("pauseAllEffects").size(), 1u);
    game->application().applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::shared().isAnimating());
    EXPECT_EQ(game->runner().audio().callsTo("resumeBackgroundMusic").size(), 1u);
    EXPECT_EQ(game->runner().audio().callsTo("resumeAllEffects").size(), 1u);
}

} // namespace
