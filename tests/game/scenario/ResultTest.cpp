// The scenario's endings as the HUD receives them, with the interface
// prefabs of the HUD's own tests and a pack of one level.
#include <string>

#include <gtest/gtest.h>

#include "game/scenario/LevelTest.h"
#include "game/ui/XBGameUIController.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/manager/XBLevelPack.h"
#include "vorn/widgets/XBText.h"

using namespace scenario_test;

namespace {

// A limit for stepUntil, not a fixed wait: a level that never reaches its outcome fails the test's
// ASSERT.
constexpr int kSteeringFrames = 900;

class ResultTest : public LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        vorn::XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile(WUMPO_FIXTURES "/ui/hud_prefabs.xml");
        manager()->doInit();
        engine::Vector<vorn::XBLevel> levels;
        // The pack has to exist before setPack(0) can choose it, and has to be chosen before
        // getPack() hands it out for setCurLevel(0). A won level is recorded in this same entry.
        levels.pushBack(vorn::XBLevel::nodeScene("level.xml", 0, -1));
        manager()->createPackWithLevels(levels);
        manager()->setPack(0);
        manager()->getPack()->setCurLevel(0);
    }
    // The tests leave marks on the manager, such as the pack, the level's rating and
    // touchControls, so doInit runs once more after the level is torn down.
    void TearDown() override {
        LevelTest::TearDown();
        manager()->doInit();
    }

    // Looked up from the world on each call, so it follows the level that play() loaded. The tests
    // use it only after play().
    vorn::XBGameUIController* hud() const { return vorn::XBGameUIController::of(world); }
    bool stepUntilOutcome(const std::string& outcome) {
        return stepUntil([&] { return hud()->outcome() == outcome; }, kSteeringFrames);
    }
    // A missing object, one that is not a text, and a text without a string all give "", so the
    // comparison fails instead of crashing. The result window itself must be open already.
    std::string resultText(const char* id) const {
        auto* text = dynamic_cast<vorn::XBText*>(hud()->getResultWindow()->findSubObject(id));
        return text && text->getText() ? text->getText()->str() : "";
    }
    bool windowOpen(const std::string& name) const {
        for (const std::string& open : hud()->openWindows())
            if (open == name) return true;
        return false;
    }
};

// rfind with position 0 can match only at the start of the string, so it gives 0 exactly when the
// text begins with the prefix; the seconds that follow are left open.
TEST_F(ResultTest, ACompletedLevelReachesTheHudWithItsStarsTimeAndBlobsAndIsRecorded) {
    play("level.xml");
    ASSERT_NE(hud(), nullptr);
    press(kRightFinger, 900);
    ASSERT_TRUE(stepUntilOutcome("complete"));
    EXPECT_EQ(hud()->getStars(), 3);
    ASSERT_NE(hud()->getResultWindow(), nullptr);
    // The hops to the door take a few seconds.
    EXPECT_EQ(resultText("time").rfind("Time Spent - 0:", 0), 0u) << resultText("time");
    EXPECT_EQ(resultText("saved"), "Wumpos saved: 0");

    // The rating matches the HUD's three stars, and the finished level is an index: 0 is the
    // pack's only level.
    const vorn::XBLevel* level = manager()->getPack()->getLevels().at(0);
    EXPECT_EQ(level->getRating(), 3);
    EXPECT_EQ(manager()->getPack()->getFinishedLevel(), 0);
}

TEST_F(ResultTest, AFallIsAPlainFailure) {
    play("level.xml");
    press(kLeftFinger, 100);
    ASSERT_TRUE(stepUntilOutcome("failed"));
    EXPECT_TRUE(hud()->getPlainFailure());
    EXPECT_TRUE(windowOpen("level failed"));
    EXPECT_TRUE(world->isPaused());
}

// Two steps are told apart here: the popup opens while the outcome is still "running", and the
// failure comes later. getPlainFailure() is false for it, unlike after a fall.
TEST_F(ResultTest, TheExitRefusedShowsTheMissingBlobsThenFailsAtTheDoor) {
    play("two_cages.xml");
    press(kRightFinger, 900);
    ASSERT_TRUE(stepUntil([&] { return windowOpen("blobs missed"); }, kSteeringFrames));
    EXPECT_EQ(hud()->outcome(), std::string("running"));
    // The popup leaves the player steering.
    EXPECT_TRUE(input()->isEnabled());
    release(kRightFinger, 900);
    ASSERT_TRUE(stepUntilOutcome("failed"));
    EXPECT_FALSE(hud()->getPlainFailure());
    EXPECT_TRUE(windowOpen("level failed"));
}

TEST_F(ResultTest, TheHeldSideDimsItsTapCircle) {
    play("level.xml");
    vorn::XBMovicDisplay* left = hud()->getLeftTap();
    vorn::XBMovicDisplay* right = hud()->getRightTap();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    press(kLeftFinger, 100);
    // The circles are read after a frame has run with the new touch: opacity 125 while held, 255
    // otherwise.
    headless->step(1);
    EXPECT_EQ(left->getOpacity(), 125);
    EXPECT_EQ(right->getOpacity(), 255);

    press(kRightFinger, 900);
    headless->step(1);
    EXPECT_EQ(right->getOpacity(), 125);

    release(kRightFinger, 900);
    headless->step(1);
    // Both released by the stop, the left one held again.
    EXPECT_EQ(left->getOpacity(), 125);
    EXPECT_EQ(right->getOpacity(), 255);

    release(kLeftFinger, 100);
    headless->step(1);
    EXPECT_EQ(left->getOpacity(), 255);
}

// With touchControls at 1 the circles exist but have no parent, so they are not drawn. Choosing
// tap controls puts both into the top layer, and the hero must not start moving in either
// direction from it.
TEST_F(ResultTest, ChoosingTapControlsAfterTiltShowsTheCirclesWithNoTouchHeld) {
    manager()->touchControls = 1;
    play("level.xml");
    ASSERT_NE(hud()->getRightTap(), nullptr);
    EXPECT_EQ(hud()->getRightTap()->getParent(), nullptr);

    scenario()->onChooseControls(true);
    EXPECT_EQ(hud()->getRightTap()->getParent(), world->getScreen()->getTopLayer());
    EXPECT_EQ(hud()->getLeftTap()->getParent(), world->getScreen()->getTopLayer());
    EXPECT_TRUE(input()->isEnabled());
    EXPECT_FALSE(hero()->getGoLeft());
    EXPECT_FALSE(hero()->getGoRight());
}

} // namespace
