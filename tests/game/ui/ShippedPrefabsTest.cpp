/*
 * Runs the HUD on the prefab files the game ships instead of the small test ones, once for the
 * phone and once for the tablet profile. The tests open the windows so that the interface does its
 * lookups, then require that nothing about them was logged. Each outcome gets its own start, as a
 * level takes only one result.
 */
#include <string>

#include <gmock/gmock.h>

#include "HudTestSupport.h"
#include "vorn/widgets/XBButton.h"

using namespace vorn;
using ::testing::ElementsAre;

namespace {

// The interface prefabs the game ships, phone and tablet: every window the
// HUD opens has the children and ids it looks up (the art itself is checked
// with the data).
class ShippedPrefabsTest : public hud_test::HudTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        manager->isTablet = GetParam();
        // The base SetUp has loaded hud_prefabs.xml. The cache is reset so that a test prefab
        // cannot hide a gap in the shipped file.
        XBPrefabCache::sharedPrefabCache()->reset();
        // The fixtures stay on the path behind the shipped scenes, because start still loads
        // hud_level.xml.
        engine::FileUtils::shared().setSearchPaths(
            {folder.path().string(), WUMPO_DATA "/scenes", WUMPO_FIXTURES "/ui"});
        XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile(GetParam() ? "prefabs-ui-ipad.xml"
                                                                           : "prefabs-ui.xml");
    }
    void TearDown() override {
        // The manager is shared, so the profile is put back for the tests that follow.
        manager->isTablet = false;
        HudTest::TearDown();
    }
    // What the interface said about the prefabs.
    std::vector<std::string> complaints() const {
        std::vector<std::string> found;
        for (const std::string& line : log.lines())
            if (line.rfind("XBGameUIController:", 0) == 0 || line.rfind("XBOptionsController:", 0) == 0 ||
                line.find("prefab") != std::string::npos)
                found.push_back(line);
        return found;
    }
};

TEST_P(ShippedPrefabsTest, EveryWindowHasWhatTheInterfaceLooksUp) {
    start(0);
    ASSERT_NE(ui->getBlobsCounter(), nullptr);
    ui->pauseClick(nullptr);
    ASSERT_NE(ui->getPauseWindow(), nullptr);
    for (const char* id : {"continue", "options", "reset", "menu", "music icon", "fx icon", "home"})
        EXPECT_EQ(child(ui->getPauseWindow(), id)->getTag()->str(), "button") << id;
    // The pause window has to go first, or the result below would be refused.
    ui->waitForEvent();
    ui->showBlobsMissed(2, engine::Point());
    ui->showLevelCompleted(3, 30, 2);
    // The list does not follow the order of opening: the popup was shown first.
    EXPECT_THAT(ui->openWindows(), ElementsAre("level complete", "blobs missed"));
    EXPECT_THAT(complaints(), ElementsAre());

    start(1);
    ui->showTipWindow("Ants shoot when Wumpo is near", "GAnt");
    // This clears the tip away too, so only the failed window is listed below.
    ui->waitForEvent();
    ui->setPlainFailure(false);
    ui->showLevelFailed();
    EXPECT_THAT(ui->openWindows(), ElementsAre("level failed"));
    EXPECT_THAT(complaints(), ElementsAre());

    start(2);
    ui->pauseClick(nullptr);
    wait(1.5f);
    tapOn(child(ui->getPauseWindow(), "continue"));
    ui->pauseClick(nullptr);
    EXPECT_EQ(ui->getState(), XBGameUIController::kPlaying); // the first one still slides out
    wait(1.1f);
    // Now that the first window is gone, pausing opens a second one, whose lookups are covered by
    // the check as well.
    ui->pauseClick(nullptr);
    EXPECT_THAT(complaints(), ElementsAre());
}

TEST_P(ShippedPrefabsTest, LevelButtonAndOptionsWindowHaveWhatTheMenusLookUp) {
    start();
    XBGameObject* button =
        world->createPrefabByName(GetParam() ? "mac level button-ipad" : "mac level button", 0, 0);
    ASSERT_NE(dynamic_cast<XBButton*>(button), nullptr);
    XBGameObject* options =
        world->createPrefabByName(GetParam() ? "game options-ipad" : "game options", 0, 0);
    ASSERT_NE(options, nullptr);
    // The prefab names differ between the profiles, but the id inside is the same for both.
    EXPECT_EQ(options->getIdd()->str(), "game options");
    for (const char* id : {"sound", "controls", "back"})
        EXPECT_NE(dynamic_cast<XBButton*>(child(options, id)), nullptr) << id;
    EXPECT_THAT(complaints(), ElementsAre());
}

// Names the two runs Phone and Tablet in the test output in place of bare parameter numbers.
INSTANTIATE_TEST_SUITE_P(Profiles, ShippedPrefabsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tablet" : "Phone";
                         });

} // namespace
