// The intro's splash and the advertisement scene between levels.
#include "engine/platform/Director.h"
#include "scenes/MenuTest.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWIntro.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWShowAds.h"
#include "vorn/bridge/XBPlatformBridge.h"

namespace {

using menus::MenuTest;

// A platform whose advertisement answers when the test says so.
class AdPlatform : public vorn::XBPlatformBridge {
  public:
    AdPlatform() { install(this); }
    ~AdPlatform() override { install(nullptr); }
    bool showAdsNextInterstitial(const char* location) override {
        asked.push_back(location);
        shown = false;
        return true;
    }
    bool isAdShown() const override { return shown; }

    std::vector<std::string> asked;
    bool shown = false;
};

TEST_F(MenuTest, IntroShowsTheSplashOnWhiteThenTheMainMenuAtThreeSecondsWithoutAFade) {
    start(vorn::XBWIntro::scene());
    step(178); // 179 frames: just under 3 s
    ASSERT_NE(runningLayer<vorn::XBWIntro>(), nullptr);
    EXPECT_EQ(runningLayer<vorn::XBWIntro>()->childrenCount(), 2u); // white, splash
    step(2);
    EXPECT_NE(runningLayer<vorn::XBWMainMenu>(), nullptr);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
}

TEST_F(MenuTest, AdSceneWithNoAnswerLeavesAfterThreeSecondsForTheLevelSelect) {
    AdPlatform platform;
    engine::Scene* scene = vorn::XBWShowAds::scene();
    vorn::XBWShowAds::layerOf(scene)->toLevelSelect = true;
    start(scene);
    EXPECT_EQ(platform.asked, std::vector<std::string>{"main"});
    step(178);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    step(2);
    EXPECT_TRUE(fadeStarts());
    finishFade();
    EXPECT_NE(runningLayer<vorn::XBWLevelSelect>(), nullptr);
}

TEST_F(MenuTest, AdSceneLeavesOnTheFrameAfterAReportAndOnlyOnce) {
    AdPlatform platform;
    start(vorn::XBWShowAds::scene()); // toLevelSelect starts false: a game scene next
    step(10);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    platform.shown = true; // shown or failed: the same report
    step();
    EXPECT_TRUE(fadeStarts());
    engine::Scene* next = nullptr;
    for (int frame = 0; frame < 200 && !next; ++frame) {
        step();
        if (runningLayer<vorn::XBWGame>()) next = engine::Director::shared().getRunningScene();
    }
    ASSERT_NE(next, nullptr);
    // The three-second timer fires later but changes nothing.
    wait(3);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), next);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
}

} // namespace
