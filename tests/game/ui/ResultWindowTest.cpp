/*
 * Tests the windows that end a level: when they may open, what is recorded, how their parts move
 * in and where their buttons lead. A result passes from the call on ui into the pack and the
 * settings file and is shown in the window; a button press then turns into a navigation move
 * shortly afterwards, so tests step a few frames before reading the moves. A started level accepts
 * one result, which is why tests with several cases call start again for each. Buttons are tapped
 * only after the window has had time to settle.
 */
#include <map>

#include <gmock/gmock.h>

#include "HudTestSupport.h"
#include "engine/scene/BitmapLabel.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/widgets/XBText.h"

using namespace vorn;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ResultWindowTest : public hud_test::HudTest {
  protected:
    // Gives an empty string when the child is missing or is no text; a missing child also fails
    // the test through child.
    std::string textOf(const char* id) const {
        auto* text = dynamic_cast<XBText*>(child(ui->getResultWindow(), id));
        return text && text->getText() ? text->getText()->str() : "";
    }
    // Opens the complete window and lets it settle in.
    void complete(int stars = 3, float timeSpent = 42, int saved = 2) {
        ui->showLevelCompleted(stars, timeSpent, saved);
        // A failure here leaves only this helper, and the calling test carries on.
        ASSERT_NE(ui->getResultWindow(), nullptr);
        wait(1.1f);
    }
};

TEST_F(ResultWindowTest, ResultWindowsOpenOnlyWhilePlayingOrWaiting) {
    start();
    ui->pauseClick(nullptr);
    // With the pause window up the result is refused entirely: no window opens and the pack's
    // finished level stays at -1.
    ui->showLevelCompleted(3, 10, 2);
    EXPECT_THAT(ui->openWindows(), ElementsAre("pause"));
    EXPECT_EQ(pack()->getFinishedLevel(), -1);

    // Waiting for an event closes the pause window, after which the same call goes through.
    ui->waitForEvent();
    ui->showLevelCompleted(3, 10, 2);
    EXPECT_THAT(ui->openWindows(), ElementsAre("level complete"));
    EXPECT_EQ(ui->getState(), XBGameUIController::kCompleteWindow);
    EXPECT_STREQ(ui->outcome(), "complete");
    EXPECT_EQ(ui->getStars(), 3);

    // Once per level: neither another result nor a later wait reopens one.
    ui->showLevelFailed();
    ui->waitForEvent();
    ui->showLevelFailed();
    EXPECT_THAT(ui->openWindows(), ElementsAre("level complete"));
    EXPECT_EQ(ui->getState(), XBGameUIController::kCompleteWindow);
}

TEST_F(ResultWindowTest, ChooseControlsWindowIsClosedBeforeTheFailedWindowOpens) {
    start();
    ui->pauseClick(nullptr);
    wait(1.5f);
    tapOn(child(ui->getPauseWindow(), "options"));
    ASSERT_NE(ui->getChooseWindow(), nullptr);
    // Refused as long as the other two windows are open; both stay as they are.
    ui->showLevelFailed();
    EXPECT_THAT(ui->openWindows(), ElementsAre("pause", "choose controls"));

    // Waiting closes both windows and lets the world run again, but does not bring up the failure
    // refused before. It has to be reported anew.
    ui->waitForEvent();
    EXPECT_THAT(ui->openWindows(), IsEmpty());
    EXPECT_FALSE(world->isPaused());
    ui->showLevelFailed();
    EXPECT_THAT(ui->openWindows(), ElementsAre("level failed"));
}

TEST_F(ResultWindowTest, CompletedLevelIsRecordedAndSavedBeforeTheWindowShows) {
    start(3);
    // Three stars are on record before the replay ends with one.
    pack()->levelAtIndex(3)->recordRating(3);
    ui->showLevelCompleted(1, 50, 2);
    EXPECT_EQ(pack()->getFinishedLevel(), 3);
    EXPECT_TRUE(pack()->levelAtIndex(3)->finished);
    // A weaker replay keeps the stars earned before.
    EXPECT_EQ(pack()->levelAtIndex(3)->getRating(), 3);
    // No frame has been stepped since the result came in, so the save cannot depend on the
    // window's animation.
    std::string saved = settingsFile();
    EXPECT_NE(saved.find("<integer key=\"pack0_finished_level\">3</integer>"), std::string::npos);
    // Ratings are listed by level index with -1 for a level without one: three of those for levels
    // 0 to 2, then the 3 of level 3.
    EXPECT_NE(saved.find("<string key=\"pack0_ratings\">-1|-1|-1|3|-1|"), std::string::npos);
}

TEST_F(ResultWindowTest, CompleteWindowPopsItsPartsInWithOneStarSoundPerStar) {
    start();
    ui->showLevelCompleted(2, 75, 2);
    XBGameObject* window = ui->getResultWindow();
    // The window starts 1000 to the left of its resting place.
    EXPECT_EQ(window->getMDisplay()->getPositionX(), 25 - 1000);
    // Seconds from opening until each part starts to grow from scale 0.
    const std::vector<std::pair<const char*, float>> pops = {
        {"text", 1.0f}, {"time", 1.5f}, {"saved", 2.0f}, {"star1", 2.3f}, {"star2", 2.6f}, {"star3", 2.9f}};
    std::map<std::string, int> firstGrown;
    // Stepping single frames gives the exact frame in which a part first shows. The 240 frames are
    // four seconds, well past the last part at 2.9.
    for (int frame = 1; frame <= 240; ++frame) {
        headless->step(1);
        for (const auto& [id, delay] : pops)
            if (!firstGrown.count(id) && child(window, id)->getMDisplay()->getScale() > 0)
                firstGrown[id] = frame;
    }
    for (const auto& [id, delay] : pops) {
        SCOPED_TRACE(id);
        // The first star, for example, is due at 2.3 * 60 = 138, give or take two frames. A part
        // that never grew counts as frame 0 and fails.
        EXPECT_NEAR(firstGrown[id], delay * 60, 2);
        EXPECT_FLOAT_EQ(child(window, id)->getMDisplay()->getScale(), 1.0f);
    }
    EXPECT_EQ(window->getMDisplay()->getPosition(), engine::Point(25, 50));
    // Frame 0 is an earned star and frame 1 an empty one. The empty star pops in like the others
    // but has no star sound, hence two sounds below.
    EXPECT_EQ(shownFrame(child(window, "star1")->getMDisplay()), 0);
    EXPECT_EQ(shownFrame(child(window, "star2")->getMDisplay()), 0);
    EXPECT_EQ(shownFrame(child(window, "star3")->getMDisplay()), 1);
    EXPECT_EQ(effectCount("star.mp3"), 2);
    EXPECT_EQ(effectCount("collect2.mp3"), 2);
    EXPECT_EQ(effectCount("popup_window.mp3"), 1);
    EXPECT_EQ(textOf("saved"), "Wumpos saved: 2");
    EXPECT_EQ(textOf("text"), "Well done");
}

struct TimeCase {
    float seconds;
    const char* shown;
};

// Seconds are cut, not rounded, and not padded: 125.7 is two minutes and 5.7 seconds and reads
// 2:5, while 59.9 stays at 0:59.
TEST_F(ResultWindowTest, TimeIsMinutesAndWholeSeconds) {
    const TimeCase cases[] = {{59.9f, "Time Spent - 0:59"},
                              {60.0f, "Time Spent - 1:0"},
                              {125.7f, "Time Spent - 2:5"},
                              {0.5f, "Time Spent - 0:0"}};
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        // A new world for each case, because a level takes only one result.
        start();
        ui->showLevelCompleted(3, c.seconds, 2);
        EXPECT_EQ(textOf("time"), c.shown);
    }
}

// The level played, the move expected with its fade, and the pack's current level afterwards.
struct NextCase {
    int from;
    const char* move;
    int to;
};

TEST_F(ResultWindowTest, NextGoesThroughTheAdSceneBeforeEveryFifthLevel) {
    // Levels 0, 5 and 20 lead on through the ad scene, 2 and 6 do not. Level 25 is the last of the
    // 26, so next wraps to 0, and it goes without the ad scene although 25 is a multiple of five
    // too.
    const NextCase cases[] = {{0, "ad scene, then the level 0.7", 1},
                              {5, "ad scene, then the level 0.7", 6},
                              {20, "ad scene, then the level 0.7", 21},
                              {2, "restart level 0.7", 3},
                              {6, "restart level 0.7", 7},
                              {25, "restart level 0.7", 0}};
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.from);
        navigation.moves.clear();
        start(c.from);
        complete();
        tapOn(child(ui->getResultWindow(), "next"));
        EXPECT_THAT(navigation.moves, IsEmpty()); // the press acts a frame later
        headless->step(2);
        EXPECT_THAT(navigation.moves, ElementsAre(c.move));
        // The pack has already moved on when the move is asked for, so "restart level" here starts
        // the next level.
        EXPECT_EQ(pack()->getCurrentLevel()->index, c.to);
        EXPECT_TRUE(world->isPaused());
    }
}

TEST_F(ResultWindowTest, ResultButtonsActOnce) {
    start(2);
    complete();
    XBGameObject* next = child(ui->getResultWindow(), "next");
    // All three taps land before the frames that carry out the first. Only that one may count: a
    // single move, and the level goes from 2 to 3 and no further.
    tapOn(next);
    tapOn(next);
    tapOn(child(ui->getResultWindow(), "menu"));
    headless->step(5);
    EXPECT_THAT(navigation.moves, ElementsAre("restart level 0.7"));
    EXPECT_EQ(pack()->getCurrentLevel()->index, 3);
}

struct CompleteButtonCase {
    const char* button;
    const char* move;
};

TEST_F(ResultWindowTest, ResetAndMenuLeaveWithTheirFades) {
    const CompleteButtonCase cases[] = {{"reset", "restart level 1.5"},
                                        {"menu", "ad scene, then the level select 0.1"}};
    for (const CompleteButtonCase& c : cases) {
        SCOPED_TRACE(c.button);
        navigation.moves.clear();
        start(4);
        complete();
        tapOn(child(ui->getResultWindow(), c.button));
        headless->step(2);
        EXPECT_THAT(navigation.moves, ElementsAre(c.move));
        // Unlike next, these two leave the pack at the level just played.
        EXPECT_EQ(pack()->getCurrentLevel()->index, 4);
        EXPECT_EQ(ui->getState(), XBGameUIController::kBusy);
    }
}

TEST_F(ResultWindowTest, FailedWindowFallsInAndRetriesOnce) {
    start();
    ui->waitForEvent();
    ui->showLevelFailed();
    XBGameObject* window = ui->getResultWindow();
    EXPECT_STREQ(ui->outcome(), "failed");
    EXPECT_FALSE(world->findObjectByIDD("pause")->getMDisplay()->isVisible());
    // The window starts above the 320 high screen, at 850.
    EXPECT_EQ(window->getMDisplay()->getPosition(), engine::Point(25, 320 + 530));
    wait(1.7f);
    // It falls past its resting place, from 850 down to -100, and then comes back up to 50. The
    // button can be tapped reliably only after both parts.
    EXPECT_NEAR(window->getMDisplay()->getPositionY(), 50 - 150, 1);
    wait(1.4f);
    EXPECT_EQ(window->getMDisplay()->getPosition(), engine::Point(25, 50));
    // A plain failure hides the text about missing blobs.
    EXPECT_FALSE(child(window, "text2")->getMDisplay()->isVisible());

    tapOn(child(window, "retry"));
    tapOn(child(window, "retry"));
    headless->step(2);
    EXPECT_THAT(navigation.moves, ElementsAre("restart level 0.5"));
    EXPECT_TRUE(world->isPaused());
}

TEST_F(ResultWindowTest, FailureAtTheDoorKeepsItsSecondText) {
    start();
    // Set before the window opens, since the text is shown or hidden by then.
    ui->setPlainFailure(false);
    ui->showLevelFailed();
    EXPECT_TRUE(child(ui->getResultWindow(), "text2")->getMDisplay()->isVisible());
}

TEST_F(ResultWindowTest, WindowWithoutItsChildrenStillOpensAndClosesOnATouch) {
    XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile("hud_bare.xml");
    start();
    ui->showLevelCompleted(2, 30, 1);
    EXPECT_THAT(ui->openWindows(), ElementsAre("level complete"));
    EXPECT_EQ(log.count("XBGameUIController: window mac_level_complete has no star1"), 1u);
    EXPECT_EQ(log.count("XBGameUIController: window mac_level_complete has no next"), 1u);
    // The result is recorded for level 3, the default of start, even though the window lacks its
    // parts.
    EXPECT_EQ(pack()->getFinishedLevel(), 3);
    // With no next button, a touch anywhere leaves the window. The test asks for exactly one move
    // and leaves open which.
    tap(10, 10);
    headless->step(2);
    EXPECT_EQ(navigation.moves.size(), 1u);
}

} // namespace
