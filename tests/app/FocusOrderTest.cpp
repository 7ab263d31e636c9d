// Keys and pads on every screen of the shipped game, phone and tablet: where
// the focus starts, where each arrow takes it, and Tab's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameKeys.h"
#include "app/HeadlessGame.h"
#include "app/RunningScene.h"
#include "app/report/LayoutReport.h"
#include "app/report/RunReport.h"
#include "engine/platform/Director.h"
#include "game/ui/XBGameUIController.h"
#include "game/world/XBGameWorld.h"
#include "fixtures/pictures/PictureWriter.h"
#include "scenes/MenuTest.h"
#include "support/EngineTest.h"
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
        game = std::make_unique<app::HeadlessGame>(GetParam() ? engine::kTabletProfile : engine::kPhoneProfile,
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
    // The first key shows the focus where it starts; then each move of the table.
    void expectFocus(const char* first, const std::vector<Move>& moves) {
        press(Navigation::Press);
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

INSTANTIATE_TEST_SUITE_P(Profiles, FocusOrderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tablet" : "Phone";
                         });

} // namespace
