// Keys and pads on every screen of the shipped game, phone and tablet: where
// the focus starts, where each arrow takes it, and Tab's order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameKeys.h"
#include "app/HeadlessGame.h"
#include "app/RunningScene.h"
#include "app/report/LayoutReport.h"
#include "app/report/RunReport.h"
#include "engine/platform/Director.h"
#include "engine/scene/ScrollView.h"
#include "engine/store/UserDefaults.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/ui/XBGameUIController.h"
#include "game/world/XBGameWorld.h"
#include "scenes/MenuTest.h"
#include "scenes/XBWLevelSelect.h"
#include "support/EngineTest.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevelPack.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/widgets/XBFocusNavigator.h"

namespace {

using engine::Navigation;

struct Move {
    const char* from;
    Navigation direction;
    const char* to;
};

std::string idOf(const vorn::XBButton* button) {
    return button && button->getIdd() ? button->getIdd()->str() : "(none)";
}

class FocusOrderTest : public EngineTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        menus::forgetLoadedGame();
        engine::FileUtils::shared().setResourceRoot(WUMPO_DATA);
        game =
            std::make_unique<app::HeadlessGame>(GetParam() ? engine::kTabletProfile : engine::kPhoneProfile,
                                                1.0f / 60, save.path().string(), "1");
    }
    void TearDown() override {
        game.reset();
        menus::forgetLoadedGame();
        EngineTest::TearDown();
    }

    void step(unsigned frames) { game->runner().step(frames); }
    bool reach(const std::string& scene) {
        for (int frame = 0; frame < 60 * 8; ++frame) {
            if (app::RunReport::sceneName(engine::Director::shared().getRunningScene()) == scene &&
                !engine::Director::shared().isInTransition())
                return true;
            step(1);
        }
        return false;
    }
    vorn::XBFocusNavigator& navigator() { return vorn::XBFocusNavigator::shared(); }
    void press(Navigation navigation) {
        engine::Director::shared().queueInputDevice(engine::InputDevice::Keyboard);
        engine::Director::shared().queueNavigation(navigation);
        step(1);
    }
    vorn::XBButton* button(const std::string& id) {
        for (vorn::XBButton* candidate : navigator().focusableButtons())
            if (idOf(candidate) == id) return candidate;
        return nullptr;
    }
    std::vector<std::string> order() {
        std::vector<std::string> ids;
        for (vorn::XBButton* candidate : navigator().focusableButtons())
            ids.push_back(idOf(candidate));
        return ids;
    }
    // The first key shows the focus where it starts (a screen reached by keys
    // shows it at once); then each move of the table.
    void expectFocus(const char* first, const std::vector<Move>& moves) {
        if (!navigator().isShown()) press(Navigation::Press);
        EXPECT_EQ(idOf(navigator().getFocused()), first) << "where the focus starts";
        for (const Move& move : moves) {
            vorn::XBButton* from = button(move.from);
            ASSERT_TRUE(from) << move.from << " is not among " << ::testing::PrintToString(order());
            navigator().focusOn(from);
            press(move.direction);
            EXPECT_EQ(idOf(navigator().getFocused()), move.to)
                << "from " << move.from << " " << engine::navigationName(move.direction);
        }
    }
    // Tab goes through `ids` and round to the first; Shift+Tab back.
    void expectTabOrder(const std::vector<std::string>& ids) {
        EXPECT_EQ(order(), ids);
        navigator().focusOn(button(ids.front()));
        for (std::size_t i = 1; i <= ids.size(); ++i) {
            press(Navigation::Next);
            EXPECT_EQ(idOf(navigator().getFocused()), ids[i % ids.size()]);
        }
        press(Navigation::Previous);
        EXPECT_EQ(idOf(navigator().getFocused()), ids.back());
    }
    // From the main menu by keys: the first press shows the focus on "play", the next presses it.
    bool openLevelSelect() {
        if (!reach("XBWMainMenu")) return false;
        step(150);
        press(Navigation::Press);
        press(Navigation::Press);
        if (!reach("XBWLevelSelect")) return false;
        step(30); // the buttons have faded in
        return true;
    }
    // The level select's page at rest now, from 0.
    int shownPage() {
        auto* select = dynamic_cast<vorn::XBWLevelSelect*>(app::runningLayer());
        if (!select) return -1;
        float width = engine::Director::shared().getWinSize().width;
        return static_cast<int>(std::lround(-select->getScrollView()->getContentOffset().x / width));
    }
    // Levels up to `index` (from 0) finished, as a stored progress would have them.
    void finishUpTo(int index) {
        vorn::XBLevelPack* pack = vorn::XBGameManager::sharedGameManager()->getPack();
        pack->completeLevel(pack->levelAtIndex(static_cast<std::size_t>(index)));
    }
    // The options window's buttons (the options scene and the in-game
    // controls window show the same): where the focus starts and goes.
    void expectOptionsOrder() {
        expectFocus("sound", {{"sound", Navigation::Right, "controls"},
                              {"controls", Navigation::Right, "ghosts"},
                              {"ghosts", Navigation::Right, "ghosts"},
                              {"ghosts", Navigation::Left, "controls"},
                              {"controls", Navigation::Left, "sound"},
                              {"sound", Navigation::Left, "sound"},
                              {"sound", Navigation::Up, "sound"},
                              {"sound", Navigation::Down, "music volume"},
                              {"controls", Navigation::Down, "back"},
                              {"ghosts", Navigation::Down, "fx volume"},
                              {"music volume", Navigation::Right, "back"},
                              {"back", Navigation::Right, "fx volume"},
                              {"fx volume", Navigation::Left, "back"},
                              {"back", Navigation::Left, "music volume"},
                              {"music volume", Navigation::Up, "sound"},
                              {"back", Navigation::Up, "controls"},
                              {"fx volume", Navigation::Up, "ghosts"},
                              {"back", Navigation::Down, "back"}});
        expectTabOrder({"sound", "controls", "ghosts", "music volume", "back", "fx volume"});
    }
    vorn::XBGameUIController* hud() {
        vorn::XBGameWorld* world = app::runningWorld();
        return world ? vorn::XBGameUIController::of(world) : nullptr;
    }

    pictures::TempFolder save{"focus-order"};
    std::unique_ptr<app::HeadlessGame> game;
};

TEST_P(FocusOrderTest, MainMenu) {
    ASSERT_TRUE(reach("XBWMainMenu"));
    step(150); // the buttons have bounced in
    EXPECT_FALSE(navigator().wantsSteering());
    expectFocus("play", {{"play", Navigation::Down, "options"},
                         {"options", Navigation::Up, "play"},
                         {"play", Navigation::Up, "play"}, // nothing above: it stays
                         {"options", Navigation::Right, "credits"},
                         {"credits", Navigation::Left, "options"},
                         {"credits", Navigation::Up, "options"}});
    expectTabOrder({"play", "options", "credits"});
}

TEST_P(FocusOrderTest, BackOnTheMainMenuAsksWhetherToQuit) {
    ASSERT_TRUE(reach("XBWMainMenu"));
    step(150);
    EXPECT_TRUE(app::pressBack());
    step(1);
    expectFocus("no", {{"no", Navigation::Left, "yes"}, {"yes", Navigation::Right, "no"}});
    EXPECT_EQ(order(), (std::vector<std::string>{"yes", "no"})) << "only the window's buttons";
    // The run report names the focused button.
    std::vector<std::string> focused;
    for (const app::ButtonPlace& place : app::shownButtons())
        if (place.focused) focused.push_back(place.id);
    EXPECT_EQ(focused, std::vector<std::string>{"no"});
    press(Navigation::Press); // "no"
    step(1);
    EXPECT_EQ(order(), (std::vector<std::string>{"play", "options", "credits"}));
    EXPECT_FALSE(engine::Director::shared().isQuitRequested());
    EXPECT_TRUE(app::pressBack());
    EXPECT_TRUE(app::pressBack()); // a second back closes it
    step(1);
    EXPECT_EQ(order().size(), 3u);
    EXPECT_TRUE(app::pressBack());
    step(1);
    navigator().focusOn(button("yes"));
    press(Navigation::Press);
    EXPECT_TRUE(engine::Director::shared().isQuitRequested());
}

TEST_P(FocusOrderTest, InALevelTheKeysSteerUntilAWindowOpens) {
    ASSERT_TRUE(game->startLevel(0));
    step(120);
    EXPECT_TRUE(navigator().wantsSteering());
    EXPECT_TRUE(order().empty()) << "the pause button is for touches";
    hud()->pauseKey();
    step(100); // in place
    EXPECT_FALSE(navigator().wantsSteering());
    expectFocus("continue", {{"continue", Navigation::Down, "menu"},
                             {"reset", Navigation::Right, "menu"},
                             {"menu", Navigation::Right, "options"},
                             {"options", Navigation::Right, "home"},
                             {"home", Navigation::Down, "fx icon"},
                             {"music icon", Navigation::Right, "fx icon"},
                             {"fx icon", Navigation::Up, "options"}});
    press(Navigation::Up);
    press(Navigation::Up); // on "continue"
    press(Navigation::Press);
    EXPECT_TRUE(navigator().wantsSteering()) << "the keys steer as soon as the window leaves";
}

TEST_P(FocusOrderTest, TheFailedWindowOffersTheLevelSelectBesideRetry) {
    ASSERT_TRUE(game->startLevel(1));
    step(60);
    hud()->showLevelFailed();
    step(200);
    expectFocus("retry", {{"retry", Navigation::Right, "menu"}, {"menu", Navigation::Left, "retry"}});
    press(Navigation::Right);
    press(Navigation::Press);
    ASSERT_TRUE(reach("XBWShowAds"));
}

// The first page: the level to play first is where the focus starts; the
// arrows' row has no "back" there.
TEST_P(FocusOrderTest, LevelSelectFirstPage) {
    ASSERT_TRUE(openLevelSelect());
    expectFocus("1", {{"1", Navigation::Up, "1"},
                      {"1", Navigation::Left, "1"}, // no page before
                      {"1", Navigation::Right, "2"},
                      {"1", Navigation::Down, "4"},
                      {"2", Navigation::Down, "5"},
                      {"3", Navigation::Left, "2"},
                      {"3", Navigation::Down, "6"},
                      {"4", Navigation::Up, "1"},
                      {"4", Navigation::Right, "5"},
                      {"4", Navigation::Down, "menu"},
                      {"5", Navigation::Down, "menu"},
                      {"6", Navigation::Down, "fwd"},
                      {"menu", Navigation::Up, "5"},
                      {"menu", Navigation::Left, "5"}, // no "back": up and a little left is nearest
                      {"menu", Navigation::Right, "fwd"},
                      {"fwd", Navigation::Up, "6"},
                      {"fwd", Navigation::Left, "menu"}});
    EXPECT_EQ(shownPage(), 0) << "no move above turned the page";
    expectTabOrder({"1", "2", "3", "4", "5", "6", "menu", "fwd"});
}

// The last page holds two levels in its top row and no "fwd".
TEST_P(FocusOrderTest, LevelSelectLastPage) {
    finishUpTo(23);
    ASSERT_TRUE(openLevelSelect());
    EXPECT_EQ(shownPage(), 4);
    expectFocus("25", {{"25", Navigation::Right, "26"},
                       {"26", Navigation::Right, "menu"}, // no page after: below and a little right
                       {"26", Navigation::Left, "25"},
                       {"25", Navigation::Up, "25"},
                       {"25", Navigation::Down, "back"},
                       {"26", Navigation::Down, "menu"},
                       {"back", Navigation::Up, "25"},
                       {"back", Navigation::Right, "menu"},
                       {"menu", Navigation::Left, "back"},
                       {"menu", Navigation::Right, "menu"},
                       {"menu", Navigation::Up, "26"}});
    EXPECT_EQ(shownPage(), 4);
    expectTabOrder({"25", "26", "back", "menu"});
}

// Right past a page's last column turns to the next page with the focus on
// the level beside it there (same row, first column), left past the first
// column back; while the page turns the keys wait. On the last page, whose
// bottom row is empty, the nearest level takes the focus. The arrows still
// turn pages.
TEST_P(FocusOrderTest, TheFocusTurnsTheLevelSelectsPages) {
    finishUpTo(20); // every page's levels unlocked but the last's second
    ASSERT_TRUE(openLevelSelect());
    const float turn = vorn::XBWLevelSelect::kPageScrollSeconds * 60 + 2;
    ASSERT_EQ(shownPage(), 3) << "the page of level 22, the next to play";
    struct Turn {
        const char* from;
        Navigation direction;
        const char* to;
        int page;
    };
    for (const Turn& test : {Turn{"24", Navigation::Right, "25", 4}, // its bottom row is empty
                             Turn{"25", Navigation::Left, "21", 3}, Turn{"19", Navigation::Left, "15", 2},
                             Turn{"15", Navigation::Right, "19", 3}, Turn{"22", Navigation::Left, "18", 2}}) {
        SCOPED_TRACE(std::string(test.from) + " " + engine::navigationName(test.direction));
        vorn::XBButton* from = button(test.from);
        ASSERT_TRUE(from) << ::testing::PrintToString(order());
        navigator().focusOn(from);
        press(test.direction);
        EXPECT_EQ(idOf(navigator().getFocused()), test.to) << "the focus goes with the page";
        press(test.direction == Navigation::Left ? Navigation::Right : Navigation::Left);
        EXPECT_EQ(idOf(navigator().getFocused()), test.to) << "the keys wait while the page turns";
        step(static_cast<unsigned>(turn));
        EXPECT_EQ(shownPage(), test.page);
        EXPECT_EQ(idOf(navigator().getFocused()), test.to);
        EXPECT_FALSE(button(test.from)) << "the page left is off the screen";
    }
    // The arrows: "back" turns a page and keeps the focus.
    navigator().focusOn(button("back"));
    press(Navigation::Press);
    step(static_cast<unsigned>(turn));
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(idOf(navigator().getFocused()), "back");
    navigator().focusOn(button("fwd"));
    press(Navigation::Press);
    step(static_cast<unsigned>(turn));
    EXPECT_EQ(shownPage(), 2);
}

// Credits: its one button, "back", and nothing of the main menu under it.
// Back from the level select by keys, the focus shown there goes on to "play"
// once it has flown in, not to the button already standing in the corner; a
// key moved on from there stays where it went.
TEST_P(FocusOrderTest, BackOnTheMainMenuTheFocusWaitsForPlay) {
    ASSERT_TRUE(openLevelSelect());
    EXPECT_TRUE(app::pressBack());
    ASSERT_TRUE(reach("XBWMainMenu"));
    step(150);
    EXPECT_EQ(idOf(navigator().getFocused()), "play");
    press(Navigation::Down);
    step(30);
    EXPECT_EQ(idOf(navigator().getFocused()), "options");
}

TEST_P(FocusOrderTest, Credits) {
    ASSERT_TRUE(reach("XBWMainMenu"));
    step(150);
    navigator().focusOn(button("credits"));
    press(Navigation::Press);
    ASSERT_TRUE(reach("XBWCredits"));
    step(30);
    expectFocus("back", {{"back", Navigation::Up, "back"},
                         {"back", Navigation::Down, "back"},
                         {"back", Navigation::Left, "back"},
                         {"back", Navigation::Right, "back"}});
    expectTabOrder({"back"});
}

TEST_P(FocusOrderTest, TheCompleteWindowStartsOnNext) {
    ASSERT_TRUE(game->startLevel(1));
    step(60);
    hud()->showLevelCompleted(3, 20, 3);
    step(200);
    EXPECT_FALSE(navigator().wantsSteering());
    expectFocus("next", {{"next", Navigation::Left, "reset"},
                         {"reset", Navigation::Left, "menu"},
                         {"menu", Navigation::Left, "menu"},
                         {"menu", Navigation::Right, "reset"},
                         {"reset", Navigation::Right, "next"},
                         {"next", Navigation::Right, "next"},
                         {"reset", Navigation::Up, "reset"},
                         {"reset", Navigation::Down, "reset"}});
    expectTabOrder({"menu", "reset", "next"});
}

// A tip takes the keys from the steering until "continue" closes it.
TEST_P(FocusOrderTest, TheTipWindowHasOnlyContinue) {
    ASSERT_TRUE(game->startLevel(1));
    step(60);
    hud()->showTipWindow("Bounce into a cage to break it");
    step(200); // in place
    EXPECT_FALSE(navigator().wantsSteering());
    expectFocus("continue", {{"continue", Navigation::Up, "continue"},
                             {"continue", Navigation::Down, "continue"},
                             {"continue", Navigation::Left, "continue"},
                             {"continue", Navigation::Right, "continue"}});
    expectTabOrder({"continue"});
    press(Navigation::Press);
    step(60);
    EXPECT_TRUE(navigator().wantsSteering());
}

// The pause window's "options": the options window's buttons, in its order.
TEST_P(FocusOrderTest, TheChooseControlsWindow) {
    ASSERT_TRUE(game->startLevel(1));
    step(60);
    hud()->pauseKey();
    step(100);
    navigator().focusOn(button("options"));
    press(Navigation::Press);
    step(100);
    expectOptionsOrder();
}

// From the main menu: the sound, controls and ghosts toggles in a row over
// the music volume, "back" and the effects volume.
TEST_P(FocusOrderTest, OptionsWindow) {
    ASSERT_TRUE(reach("XBWMainMenu"));
    step(150);
    press(Navigation::Press); // shows the focus on "play"
    press(Navigation::Down);
    press(Navigation::Press);
    ASSERT_TRUE(reach("XBWOptions"));
    expectOptionsOrder();
    // Return steps the focused volume round from full; back saves it.
    navigator().focusOn(button("music volume"));
    press(Navigation::Press);
    press(Navigation::Press);
    EXPECT_EQ(vorn::XBGameManager::sharedGameManager()->getMusicVolumeStep(), 1);
    nlohmann::json report = app::RunReport().toJson(); // the settings as the run report tells them
    EXPECT_EQ(report["settings"]["musicVolume"], 1);
    EXPECT_EQ(report["settings"]["fxVolume"], vorn::XBGameManager::kVolumeSteps);
    navigator().focusOn(button("back"));
    press(Navigation::Press);
    ASSERT_TRUE(reach("XBWMainMenu"));
    engine::UserDefaults::shared().finishSaves();
    engine::UserDefaults stored;
    stored.setStorageFolder(save.path().string());
    EXPECT_EQ(stored.getIntegerForKey("music_volume", -1), 1);
    vorn::XBGameManager::sharedGameManager()->setMusicVolumeStep(vorn::XBGameManager::kVolumeSteps);
}

INSTANTIATE_TEST_SUITE_P(Profiles, FocusOrderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tablet" : "Phone";
                         });

} // namespace
