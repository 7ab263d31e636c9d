// The desktop's keys on the menu scenes: Esc goes back to the main menu.
#include "app/GameKeys.h"
#include "engine/platform/Director.h"
#include "engine/store/UserDefaults.h"
#include "scenes/MenuTest.h"
#include "scenes/XBWCredits.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWOptions.h"

namespace {

using menus::MenuTest;

TEST_F(MenuTest, BackLeadsFromTheLevelSelectOptionsAndCreditsToTheMainMenu) {
    // The array holds the scenes' factory functions, not scenes, so each scene is made only when
    // its turn comes in the loop.
    engine::Scene* (*const scenes[])() = {vorn::XBWLevelSelect::scene, vorn::XBWOptions::scene,
                                          vorn::XBWCredits::scene};
    for (auto makeScene : scenes) {
        start(makeScene());
        EXPECT_TRUE(app::pressBack());
        // Back begins a fade, so the running layer is looked at only after the fade has ended.
        finishFade();
        EXPECT_NE(runningLayer<vorn::XBWMainMenu>(), nullptr);
    }
}

TEST_F(MenuTest, BackFromTheOptionsSavesTheSettingsAsTheirBackButtonDoes) {
    start(vorn::XBWOptions::scene());
    // Set straight on the manager without touching the options' own controls, so the value can
    // reach the store only through what Back does.
    vorn::XBGameManager::sharedGameManager()->touchControls = 1;
    EXPECT_TRUE(app::pressBack());
    engine::UserDefaults::shared().setStorageFolder(data.file("save")); // read back from the file
    // The fallback is 0 and the value set above is 1, so a key that was never written fails here
    // too.
    EXPECT_EQ(engine::UserDefaults::shared().getIntegerForKey("touch_controls", 0), 1);
}

TEST_F(MenuTest, BackAndTheLevelKeysDoNothingWhereNoSceneTakesThem) {
    start(vorn::XBWMainMenu::scene());
    // A browser page cannot end itself: the main menu does not ask to quit.
    engine::Director::shared().setQuitAvailable(false);
    EXPECT_FALSE(app::pressBack());
    EXPECT_EQ(runningLayer<vorn::XBWMainMenu>()->getQuitWindow(), nullptr);
    EXPECT_FALSE(app::togglePause());
    EXPECT_FALSE(app::reloadLevel());
    // One frame lets a scene change begun by the keys above show itself before the checks below.
    step();
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    EXPECT_NE(runningLayer<vorn::XBWMainMenu>(), nullptr);
}

TEST_F(MenuTest, InALevelPTogglesThePauseAndF5LoadsTheLevelAgain) {
    start(vorn::XBWGame::scene());
    step();
    // Looks the field up anew at each call. The cast on the last return gives both returns the
    // same pointer type, which the lambda's deduced return type needs.
    auto world = [this] {
        for (engine::Node* child : runningLayer<vorn::XBWGame>()->getChildren())
            if (auto* field = dynamic_cast<vorn::XBGameField*>(child)) return field;
        return static_cast<vorn::XBGameField*>(nullptr);
    };
    ASSERT_NE(world(), nullptr);
    EXPECT_TRUE(app::togglePause()); // a level without its interface pauses itself
    EXPECT_TRUE(world()->isPaused());
    // In a paused level Back is taken as well, and it resumes the play.
    EXPECT_TRUE(app::pressBack());
    EXPECT_FALSE(world()->isPaused());

    // Kept only to compare addresses after the reload, never to reach into the old scene.
    engine::Scene* before = engine::Director::shared().getRunningScene();
    EXPECT_TRUE(app::reloadLevel());
    step();
    EXPECT_NE(engine::Director::shared().getRunningScene(), before);
    EXPECT_NE(runningLayer<vorn::XBWGame>(), nullptr);
}

} // namespace
