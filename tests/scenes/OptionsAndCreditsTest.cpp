// The options and credits scenes of the main menu.
#include "engine/platform/Director.h"
#include "engine/store/UserDefaults.h"
#include "game/ui/XBOptionsController.h"
#include "scenes/MenuTest.h"
#include "scenes/XBWCredits.h"
#include "scenes/XBWOptions.h"
#include "vorn/widgets/XBButton.h"

namespace {

using menus::MenuTest;

TEST_F(MenuTest, OptionsShowTheWindowCentredAndBackSavesAndLeavesOnce) {
    start(vorn::XBWOptions::scene());
    auto* options = runningLayer<vorn::XBWOptions>();
    ASSERT_NE(options, nullptr);
    vorn::XBGameObject* window = options->getField()->findObjectByIDD("game options");
    ASSERT_NE(window, nullptr);
    float width = engine::Director::shared().getWinSize().width;
    // The window is taken as 400 wide, so on the 480-wide phone its left edge is at (480 - 400) /
    // 2 = 40.
    EXPECT_FLOAT_EQ(window->px(), (width - 400) / 2);
    EXPECT_FLOAT_EQ(window->py(), 5);
    ASSERT_NE(options->getController(), nullptr);

    vorn::XBGameObject* sound = window->findSubObject("sound");
    tapObject(sound); // mutes music and effects
    EXPECT_TRUE(vorn::XBGameManager::sharedGameManager()->getFxMuted());
    // The tap asks for the change of scene, and the fadeStarts below steps the frame in which the
    // fade begins. The second "back" therefore arrives while the fade is under way.
    tapObject(window->findSubObject("back"));
    EXPECT_TRUE(fadeStarts());
    options->onBackButton(options->getController()); // a second "back" during the fade
    finishFade();
    // Kept to compare by pointer after two more seconds. Had the second "back" queued another
    // change, a different scene object would be running by then, even if it were a main menu too.
    engine::Scene* menu = engine::Director::shared().getRunningScene();
    EXPECT_NE(runningLayer<vorn::XBWMainMenu>(), nullptr);
    wait(2);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), menu);

    // Saved: a fresh read of the store sees the mute.
    engine::UserDefaults::shared().setStorageFolder(data.file("save"));
    EXPECT_TRUE(engine::UserDefaults::shared().getBoolForKey("fx_muted"));
}

TEST_F(MenuTest, OptionsOnATabletUseTheTabletWindow) {
    // Replaces the phone run that SetUp made. It must come before the scene is created, since it
    // also sets the manager's tablet flag and design size.
    useDevice(true);
    start(vorn::XBWOptions::scene());
    vorn::XBGameObject* window =
        runningLayer<vorn::XBWOptions>()->getField()->findObjectByIDD("game options");
    ASSERT_NE(window, nullptr);
    // The tablet window is taken as 936 wide, which leaves (1024 - 936) / 2 = 44 on each side.
    EXPECT_FLOAT_EQ(window->px(), (1024.0f - 936) / 2);
    EXPECT_FLOAT_EQ(window->py(), 30);
}

TEST_F(MenuTest, CreditsAreCentredWithTheLogosHungOnTheirObjects) {
    start(vorn::XBWCredits::scene());
    auto* credits = runningLayer<vorn::XBWCredits>();
    ASSERT_NE(credits, nullptr);
    vorn::XBGameField* field = credits->getField();
    // A 480-wide window: 40 to the right, 10 up.
    EXPECT_FLOAT_EQ(field->findObjectByIDD("game credits")->px(), 40);
    EXPECT_FLOAT_EQ(field->findObjectByIDD("game credits")->py(), 10);
    // The logo holders move with the credits by the same (40, 10): x goes from 40 to 80 and y from
    // 112 to 122. The back button below keeps its x of 20.
    EXPECT_FLOAT_EQ(field->findObjectByIDD("korlip")->px(), 40 + 40); // as written, then centred
    EXPECT_FLOAT_EQ(field->findObjectByIDD("korlip")->py(), 112 + 10);
    EXPECT_FLOAT_EQ(field->findObjectByIDD("back")->px(), 20); // not part of the credits
    EXPECT_EQ(field->findObjectByIDD("korlip")->getMDisplay()->childrenCount(),
              0u); // "korlip_logo.png" missing here
}

TEST_F(MenuTest, CreditsLogosAndBackWhenThePicturesExist) {
    // Both pictures must exist before the scene is made. SetUp does not write them, and the test
    // above shows that a holder stays without a child when its picture is missing.
    pictures::writeFilledPng(data.file("korlip_logo.png"), 20, 10);
    pictures::writeFilledPng(data.file("tandro_logo.png"), 20, 10);
    start(vorn::XBWCredits::scene());
    vorn::XBGameField* field = runningLayer<vorn::XBWCredits>()->getField();
    for (const char* holder : {"korlip", "tandro"}) {
        engine::Node* display = field->findObjectByIDD(holder)->getMDisplay();
        // An assertion that stops the test, because at(0) below needs a child. The count of
        // exactly one also rules out a logo hung twice.
        ASSERT_EQ(display->childrenCount(), 1u) << holder;
        EXPECT_EQ(display->getChildren().at(0)->getAnchorPoint(), engine::Point(0, 1));
    }
    auto* back = static_cast<vorn::XBButton*>(field->findObjectByIDD("back"));
    tapObject(back);
    // The press takes the callback off the button, so a second press during the fade has nothing
    // to call.
    EXPECT_FALSE(back->hasCallback());
    EXPECT_TRUE(fadeStarts());
    finishFade();
    EXPECT_NE(runningLayer<vorn::XBWMainMenu>(), nullptr);
}

} // namespace
