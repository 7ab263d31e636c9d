#include <cmath>

#include <gtest/gtest.h>

#include "engine/scene/ParallaxNode.h"
#include "game/scenario/LevelTest.h"
#include "vorn/screen/XBScreen.h"

using namespace scenario_test;
using Outcome = vorn::XBScenario::Outcome;

namespace {

// The fixture levels' layout (see tests/fixtures/scenario/make_levels.py).
constexpr float kDoorX = 1150;
constexpr float kDoorY = 48;
constexpr float kBottom = -300;
constexpr int kParTime = 60;
// Frames of the field's delayed calls, whose clock runs at 25/60 of real
// time: the failure window 0.1 s after the loss, the complete window 0.6 s
// after the door, the failure 1.1 s after the exit refused.
constexpr int kFailedFrames = 15;
constexpr int kCompleteFrames = 87;
constexpr int kRefusedFrames = 159;
// Enough for the hero to hop from its start to the door or off the ground.
constexpr int kSteeringFrames = 900;

class ScenarioTest : public LevelTest {
  protected:
    bool outcomeIs(Outcome outcome) const { return scenario()->getOutcome() == outcome; }
    bool stepUntilOutcome(Outcome outcome, int limit) {
        return stepUntil([&] { return outcomeIs(outcome); }, limit);
    }
    // Holds the hero still at (x, y): the frame loop leaves frozen objects alone.
    void holdHeroAt(float x, float y) {
        heroObject()->setFreeze(true);
        heroObject()->setPosition(x, y);
    }
};

TEST_F(ScenarioTest, StartBoundsTheCameraToTheLevelAndPlayBeginsOnTheFirstFrame) {
    play("level.xml");
    ASSERT_NE(scenario(), nullptr);
    EXPECT_EQ(scenario()->getState(), vorn::XBScenario::Playing);
    EXPECT_EQ(scenario()->getLevelTime(), kParTime);
    const vorn::XBScreen::Bounds& bounds = world->getScreen()->getBounds();
    EXPECT_FLOAT_EQ(bounds.left, 0);
    EXPECT_FLOAT_EQ(bounds.right, 3000);
    EXPECT_FLOAT_EQ(bounds.top, 900);
    EXPECT_FLOAT_EQ(bounds.bottom, kBottom);
    EXPECT_FALSE(log.contains("XBScenario"));
}

TEST_F(ScenarioTest, TheFourBackgroundLayersMoveAtTheirOwnRatesBehindTheLevel) {
    play("level.xml");
    engine::ParallaxNode* parallax = scenario()->getParallax();
    ASSERT_NE(parallax, nullptr);
    EXPECT_EQ(parallax->getParent(), world->getScreen()->getBottomLayer());
    ASSERT_EQ(parallax->getChildren().size(), 4u);

    // Steer right until the camera, and the background with it, moves.
    press(kRightFinger, 900);
    headless->step(240);
    float x = parallax->getPositionX();
    EXPECT_LT(x, 0);
    const float ratios[] = {0.05f, 0.12f, 0.18f, 0.23f};
    const int zOrders[] = {1, 1, 2, 3};
    for (int layer = 0; layer < 4; ++layer) {
        engine::Node* holder = parallax->getChildren().at(layer);
        // Where the layer shows, in the bottom layer's space.
        float shownX = parallax->getPositionX() + holder->getPositionX();
        EXPECT_NEAR(shownX, x * ratios[layer], 1e-3) << "layer " << layer;
        EXPECT_EQ(holder->getZOrder(), zOrders[layer]) << "layer " << layer;
    }
}

TEST_F(ScenarioTest, BackgroundPartsSitSideBySideAtTheScreensScale) {
    play("level.xml");
    // A 768-pixel-high screen draws the art at its own size.
    EXPECT_FLOAT_EQ(scenario()->getBgScale(), 1.0f);
    engine::Node* nearest = scenario()->getParallax()->getChildren().at(3);
    ASSERT_EQ(nearest->getChildren().size(), 3u);
    for (int part = 0; part < 3; ++part) {
        engine::Node* sprite = nearest->getChildren().at(part);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), 512.0f * static_cast<float>(part));
        EXPECT_FLOAT_EQ(sprite->getPositionY(), 0);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
    }
    // Twice the nearest part's width less half the screen, at the nearest rate.
    EXPECT_NEAR(scenario()->getMaxParallaxX(), (2 * 512.0f - kScreenWidth / 2) / 0.23f, 1e-2);
}

TEST_F(ScenarioTest, TheBackgroundNeverMovesFurtherThanItsLimit) {
    play("level.xml");
    // Seen from a level edge far to the left, the offset is beyond the limit
    // to the right: the background is held at the limit to the left.
    scenario()->getLeftTop()->x = -4000;
    headless->step(1);
    EXPECT_FLOAT_EQ(scenario()->getParallax()->getPositionX(), -scenario()->getMaxParallaxX());
}

TEST_F(ScenarioTest, FallingMoreThanFiftyBelowTheLevelFailsItOnce) {
    play("level.xml");
    holdHeroAt(250, kBottom - 50);
    headless->step(1);
    EXPECT_EQ(scenario()->getState(), vorn::XBScenario::Playing);

    holdHeroAt(250, kBottom - 50.1f);
    headless->step(1);
    EXPECT_EQ(scenario()->getState(), vorn::XBScenario::Over);
    EXPECT_TRUE(world->getLevelOver());
    headless->step(kFailedFrames);
    EXPECT_TRUE(outcomeIs(Outcome::Failed));
    EXPECT_TRUE(world->isPaused());

    headless->step(60);
    EXPECT_EQ(effectsPlayed("lost"), 1u);
    EXPECT_EQ(eventsRecorded("failed"), 1u);
}

TEST_F(ScenarioTest, SteeringOffTheGroundLosesTheLevel) {
    play("level.xml");
    press(kLeftFinger, 100);
    ASSERT_TRUE(stepUntilOutcome(Outcome::Failed, kSteeringFrames));
    EXPECT_LT(heroObject()->py(), kBottom - 50);
    EXPECT_EQ(scenario()->getStars(), 0);
    EXPECT_EQ(effectsPlayed("lost"), 1u);
}

TEST_F(ScenarioTest, SteeringToTheDoorWithNoCagesWinsTheLevel) {
    play("level.xml");
    press(kRightFinger, 900);
    ASSERT_TRUE(stepUntil([&] { return scenario()->getWumpoReached(); }, kSteeringFrames));
    EXPECT_FLOAT_EQ(scenario()->getDoorPos().x, kDoorX);
    EXPECT_FLOAT_EQ(scenario()->getDoorPos().y, kDoorY);
    EXPECT_EQ(scenario()->getState(), vorn::XBScenario::Over);
    EXPECT_NE(hero()->getState(), vorn::XBWumpoController::kPlaying);
    EXPECT_EQ(effectsPlayed("last_key"), 1u);
    EXPECT_TRUE(outcomeIs(Outcome::Running));

    headless->step(kCompleteFrames);
    ASSERT_TRUE(outcomeIs(Outcome::Complete));
    EXPECT_EQ(scenario()->getStars(), 3);
    EXPECT_EQ(effectsPlayed("level_completed"), 1u);
    EXPECT_EQ(effectsPlayed("lost"), 0u);
    EXPECT_EQ(eventsRecorded("complete"), 1u);
}

TEST_F(ScenarioTest, AnExitWithBlobsStillCagedRefusesAndFailsTheLevelAfterItsDelay) {
    play("two_cages.xml");
    EXPECT_EQ(world->getTotalBlobs(), 2);
    press(kRightFinger, 900);
    ASSERT_TRUE(stepUntil([&] { return scenario()->getBlobsMissedShown(); }, kSteeringFrames));
    EXPECT_TRUE(scenario()->isFinished());
    EXPECT_FALSE(scenario()->getWumpoReached());
    EXPECT_EQ(hero()->getState(), vorn::XBWumpoController::kPlaying);
    // The popup leaves the player steering.
    EXPECT_TRUE(input()->isEnabled());
    release(kRightFinger, 900);

    headless->step(kRefusedFrames - 2);
    EXPECT_TRUE(outcomeIs(Outcome::Running));
    EXPECT_TRUE(stepUntilOutcome(Outcome::Failed, kFailedFrames + 4));
    headless->step(120);
    EXPECT_EQ(effectsPlayed("lost"), 1u);
    EXPECT_EQ(effectsPlayed("last_key"), 0u);
}

TEST_F(ScenarioTest, ALevelEndsOnce) {
    play("level.xml");
    press(kRightFinger, 900);
    ASSERT_TRUE(stepUntil([&] { return scenario()->getWumpoReached(); }, kSteeringFrames));
    // A hurt in the same step as the door reaches the failure afterwards.
    world->doWumpoLoss();
    scenario()->doFailed();
    scenario()->doComplete();
    headless->step(kCompleteFrames + kFailedFrames);
    EXPECT_TRUE(outcomeIs(Outcome::Complete));
    EXPECT_EQ(effectsPlayed("level_completed"), 1u);
    EXPECT_EQ(effectsPlayed("lost"), 0u);
    EXPECT_EQ(eventsRecorded("failed"), 0u);
}

TEST_F(ScenarioTest, TheWorldsCompletionEndsTheLevelThroughTheScenarioOnce) {
    play("level.xml");
    world->doLevelComplete();
    EXPECT_TRUE(world->getLevelOver());
    EXPECT_EQ(scenario()->getState(), vorn::XBScenario::Over);
    headless->step(kCompleteFrames);
    EXPECT_TRUE(outcomeIs(Outcome::Complete));
    EXPECT_EQ(eventsRecorded("complete"), 1u);
}

TEST_F(ScenarioTest, ALevelWithoutBoundsOrExitRunsUnbounded) {
    play("no_bounds.xml");
    EXPECT_EQ(log.count("XBScenario: no \"leftTop\" and \"rightBottom\"; the camera is not bounded"), 1u);
    EXPECT_EQ(log.count("XBScenario: no \"end house\" object; the level has no exit"), 1u);
    EXPECT_EQ(scenario()->getState(), vorn::XBScenario::Playing);
    EXPECT_LT(world->getScreen()->getBounds().left, -1.0e6f);

    // Nothing to fall out of.
    press(kLeftFinger, 100);
    headless->step(300);
    EXPECT_LT(heroObject()->py(), kBottom - 50);
    EXPECT_EQ(scenario()->getState(), vorn::XBScenario::Playing);
    EXPECT_TRUE(outcomeIs(Outcome::Running));
}

class MissingLayersTest : public ScenarioTest {
  protected:
    std::string framesFile() const override { return "no_far_layers.plist"; }
};

TEST_F(MissingLayersTest, ALayerWithoutItsFramesIsLeftOutWithOneLine) {
    play("level.xml");
    EXPECT_EQ(
        log.count("XBScenario: background frame GBGLayer0_part0, GBGLayer0_part1 missing; layer 0 left out"),
        1u);
    EXPECT_EQ(
        log.count("XBScenario: background frame GBGLayer1_part0, GBGLayer1_part1 missing; layer 1 left out"),
        1u);
    EXPECT_EQ(scenario()->getParallax()->getChildren().size(), 2u);
    EXPECT_EQ(scenario()->getState(), vorn::XBScenario::Playing);
}

} // namespace
