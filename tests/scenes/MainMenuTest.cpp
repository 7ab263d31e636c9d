// The title screen: sound set-up on the first visit, placement, entrance and buttons.
#include <cmath>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/platform/Director.h"
#include "scenes/MenuTest.h"
#include "scenes/XBWCredits.h"
#include "scenes/XBWOptions.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/bridge/XBPlatformBridge.h"

namespace {

using menus::MenuTest;
using vorn::XBWMainMenu;

// Counts the calls the menu makes to the platform. It installs itself for as long as it lives, so
// a test must create it before starting the menu or miss onGameStarted. The destructor installs
// null, so the bridge keeps no pointer to a dead local object.
class PagesPlatform : public vorn::XBPlatformBridge {
  public:
    PagesPlatform() { install(this); }
    ~PagesPlatform() override { install(nullptr); }
    void onGameStarted() override { ++started; }
    void showFacebook() override { ++facebook; }
    void showMoreGames() override { ++moreGames; }
    int started = 0, facebook = 0, moreGames = 0;
};

class MainMenuTest : public MenuTest {
  protected:
    XBWMainMenu* startMenu() {
        start(XBWMainMenu::scene());
        return runningLayer<XBWMainMenu>();
    }
    // Looks the object up afresh in the layer now running. The main menu must be that layer:
    // runningLayer gives null for another type, and the result is used unchecked.
    vorn::XBGameObject* object(const char* idd) {
        return runningLayer<XBWMainMenu>()->getField()->findObjectByIDD(idd);
    }
    std::vector<std::string> audioOperations() const {
        std::vector<std::string> operations;
        for (const engine::AudioCall& call : runner->audio().calls())
            operations.push_back(call.operation + (call.path.empty() ? "" : " " + call.path));
        return operations;
    }
};

TEST_F(MainMenuTest, FirstVisitAppliesTheStoredMuteBeforeTheVolumeAndStartsTheMusicOnce) {
    // The key must be in the store before loadUser, which brings the mute into the manager, and
    // both must come before the menu starts. MenuTest::SetUp has called forgetFirstVisit, so this
    // start counts as the first.
    engine::UserDefaults::shared().setBoolForKey("music_muted", true);
    vorn::XBGameManager::sharedGameManager()->loadUser();
    startMenu();
    std::vector<engine::AudioCall> volumes = runner->audio().callsTo("setBackgroundMusicVolume");
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front().number, 0.0f); // muted first: the menu's 0.25 changes nothing
    EXPECT_EQ(runner->audio().callsTo("playBackgroundMusic").size(), 1u);
    EXPECT_EQ(runner->audio().callsTo("playBackgroundMusic").front().path, "bg1_out.mp3");
    EXPECT_STREQ(vorn::XBGameManager::sharedGameManager()->getButtonSound()->getCString(), "button");
    EXPECT_TRUE(XBWMainMenu::hasSetUpSound());

    EXPECT_EQ(runner->audio().getBackgroundMusicVolume(), 0.0f);
    vorn::XBGameManager::sharedGameManager()->muteBackgroundMusic(false);
    // The menu's volume, set while muted, is the one unmuting gives back.
    EXPECT_EQ(runner->audio().getBackgroundMusicVolume(), vorn::XBGameManager::kMusicVolume);

    // Drops the calls of the first visit, so the two empty lists below speak for the second one
    // alone.
    runner->audio().clearCalls();
    start(XBWMainMenu::scene()); // back from a level
    EXPECT_TRUE(runner->audio().callsTo("playBackgroundMusic").empty());
    EXPECT_TRUE(runner->audio().callsTo("setBackgroundMusicVolume").empty());
}

// The stored volume steps are heard from the first menu on: the music at its volume times its step,
// the effects at theirs.
TEST_F(MainMenuTest, FirstVisitPlaysAtTheStoredVolumeSteps) {
    // Two different steps, so that mixing up music and effects would show. Both go into the store
    // before loadUser reads it.
    engine::UserDefaults::shared().setIntegerForKey("music_volume", 2);
    engine::UserDefaults::shared().setIntegerForKey("fx_volume", 3);
    vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    manager->loadUser();
    startMenu();
    EXPECT_FLOAT_EQ(runner->audio().getBackgroundMusicVolume(),
                    vorn::XBGameManager::kMusicVolume * vorn::XBGameManager::volumeFactor(2));
    EXPECT_FLOAT_EQ(runner->audio().getEffectsVolume(), vorn::XBGameManager::volumeFactor(3));
    // The manager is one shared object that outlives the test, so both steps are put back to
    // kVolumeSteps.
    manager->setMusicVolumeStep(vorn::XBGameManager::kVolumeSteps);
    manager->setFxVolumeStep(vorn::XBGameManager::kVolumeSteps);
}

TEST_F(MainMenuTest, PlacesTheButtonsAcrossTheWindow) {
    for (bool tablet : {false, true}) {
        // Builds a new headless run and sets the manager up again, so it has to come before
        // startMenu. The window is 480 wide on the phone and 1024 on the tablet: "more2" is
        // expected at 480 - 100 = 380 and at 1024 - 180 = 844. The streamed flag tells which
        // device failed.
        useDevice(tablet);
        startMenu();
        float width = engine::Director::shared().getWinSize().width;
        EXPECT_FLOAT_EQ(object("more2")->px(), width - (tablet ? 180 : 100)) << tablet;
        EXPECT_FLOAT_EQ(object("facebook")->px(), width - (tablet ? 140 : 70)) << tablet;
        EXPECT_FLOAT_EQ(object("credits")->px(), width - (tablet ? 310 : 155)) << tablet;
        EXPECT_FALSE(object("more")->getMDisplay()->isVisible());
        EXPECT_TRUE(object("more2")->getMDisplay()->isVisible());
    }
}

TEST_F(MainMenuTest, PlayAndOptionsComeInFromTheLeftAfterTheirDelays) {
    PagesPlatform platform;
    startMenu();
    EXPECT_EQ(platform.started, 1);
    float width = engine::Director::shared().getWinSize().width;
    engine::Node* play = object("play")->getMDisplay();
    engine::Node* options = object("options")->getMDisplay();
    EXPECT_FLOAT_EQ(play->getPositionX(), -200);
    EXPECT_FLOAT_EQ(options->getPositionX(), -200);
    // 15 frames of 1/60 s, which falls between the two delays: play has left its start at -200
    // while options still stands there. With the waits of 6 and 102 frames below, the total is 123
    // frames or 2.05 s, just past the end of both slides.
    wait(0.25f);
    EXPECT_GT(play->getPositionX(), -200);          // under way after 0.2 s
    EXPECT_FLOAT_EQ(options->getPositionX(), -200); // waits 0.3 s
    wait(0.1f);
    EXPECT_GT(options->getPositionX(), -200);
    wait(1.7f); // play in place at 1.9 s, options at 2.0 s
    // On the 480-wide phone window this is 480 * 0.77 / 2 = 184.8, the same x for both buttons.
    EXPECT_NEAR(play->getPositionX(), width * 0.77f / 2, 1e-3);
    EXPECT_NEAR(options->getPositionX(), width * 0.77f / 2, 1e-3);
}

TEST_F(MainMenuTest, TheLogoBobsTwoPointsUpAndDownForever) {
    startMenu();
    engine::Node* logo = object("logo")->getMDisplay();
    float restY = object("logo")->py(); // the display is already moving
    float lowest = restY, highest = restY;
    // 240 frames are 4 s. The extremes are sampled once a frame and can fall just short of the
    // true peak, hence the tolerance of 0.05 below.
    for (int frame = 0; frame < 240; ++frame) {
        step();
        lowest = std::min(lowest, logo->getPositionY());
        highest = std::max(highest, logo->getPositionY());
    }
    EXPECT_NEAR(lowest, restY - 2, 0.05);
    EXPECT_NEAR(highest, restY + 2, 0.05);
    // After 4 s one action is still running, so the bob neither ends nor piles up further actions
    // on the logo.
    EXPECT_EQ(logo->numberOfRunningActions(), 1u);
}

TEST_F(MainMenuTest, PagesOfThePlatformLeaveTheMenuOnScreen) {
    PagesPlatform platform;
    startMenu();
    wait(2.1f);
    tapObject(object("facebook"));
    tapObject(object("more2"));
    EXPECT_EQ(platform.facebook, 1);
    EXPECT_EQ(platform.moreGames, 1);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    // The cast in runningLayer gives null for another kind of layer, so a non-null result means
    // the main menu is still the running scene.
    EXPECT_NE(runningLayer<XBWMainMenu>(), nullptr);
}

// A button's IDD and the check that its scene is running. The lambdas in the table capture
// nothing, so they convert to this plain function pointer. They are not members of the fixture,
// which is why they need runningLayer to be public in MenuTest.
struct Destination {
    const char* button;
    bool (*reached)(const MenuTest&);
};

TEST_F(MainMenuTest, EachButtonLeadsToItsSceneOnceThroughAFade) {
    const Destination destinations[] = {
        {"play", [](const MenuTest& t) { return t.runningLayer<vorn::XBWLevelSelect>() != nullptr; }},
        {"options", [](const MenuTest& t) { return t.runningLayer<vorn::XBWOptions>() != nullptr; }},
        {"credits", [](const MenuTest& t) { return t.runningLayer<vorn::XBWCredits>() != nullptr; }},
    };
    for (const Destination& destination : destinations) {
        // Each round ends in another scene, so the next one needs a new menu before it can look up
        // its button.
        startMenu();
        // 126 frames, past the 2.0 s at which the last button arrives, so tapObject aims at a
        // button at rest.
        wait(2.1f);
        auto* button = static_cast<vorn::XBButton*>(object(destination.button));
        tapObject(button);
        // fadeStarts itself steps one frame, because a scene change asked for during the tap
        // begins in the frame after.
        EXPECT_TRUE(fadeStarts()) << destination.button;
        EXPECT_FALSE(button->hasCallback()) << destination.button; // a second press does nothing
        finishFade();
        EXPECT_TRUE(destination.reached(*this)) << destination.button;
    }
}

} // namespace
