/*
 * Checks how touches and tilt readings become the hero's left and right flags. A test starts a
 * level, feeds touches or accelerations to the headless engine and steps a frame, after which
 * steering() reads the flags from the hero. The touch tests cover the zones' edges, the order of
 * held fingers and disabling the input. The tilt tests switch the manager's touchControls before
 * the level starts and also check the factor that scales the hero's push.
 */
#include <gtest/gtest.h>

#include "game/scenario/LevelTest.h"

using namespace scenario_test;

namespace {

// Which way the hero is being steered.
enum class Steer { None, Left, Right };

class PlayerInputTest : public LevelTest {
  protected:
    // None covers both flags being clear and both being set, so a test for Left or Right also
    // proves that the opposite flag is off.
    Steer steering() const {
        if (hero()->getGoLeft() && !hero()->getGoRight()) return Steer::Left;
        if (hero()->getGoRight() && !hero()->getGoLeft()) return Steer::Right;
        return Steer::None;
    }
};

TEST_F(PlayerInputTest, PlayBeginsWithTheInputEnabledInTapZones) {
    play("level.xml");
    ASSERT_NE(input(), nullptr);
    EXPECT_TRUE(input()->isEnabled());
    EXPECT_EQ(input()->getInputType(), vorn::XBPlayerInput::TapZones);
    EXPECT_EQ(engine::controlMode(), engine::ControlMode::Tap);
}

struct ZoneCase {
    float x;
    Steer steer;
};

class TapZoneTest : public PlayerInputTest, public ::testing::WithParamInterface<ZoneCase> {};

// 35 % of 1024 is 358.4: the left zone ends below it, the right one begins
// at 1024 - 358.4 = 665.6.
TEST_P(TapZoneTest, TheOuterThirdsSteerAndTheMiddleDoesNot) {
    play("level.xml");
    press(kLeftFinger, GetParam().x);
    headless->step(1);
    EXPECT_EQ(steering(), GetParam().steer) << "touch at x " << GetParam().x;
}

// The cases sit on both sides of each edge: 358 is below 358.4 and steers left while 359 does not,
// and 665 is short of 665.6 while 666 steers right.
INSTANTIATE_TEST_SUITE_P(Screen1024, TapZoneTest,
                         ::testing::Values(ZoneCase{10, Steer::Left}, ZoneCase{358, Steer::Left},
                                           ZoneCase{359, Steer::None}, ZoneCase{400, Steer::None},
                                           ZoneCase{665, Steer::None}, ZoneCase{666, Steer::Right},
                                           ZoneCase{1014, Steer::Right}));

// The left finger stays down throughout, which is why steering returns to it once the right one
// lifts.
TEST_F(PlayerInputTest, TheLatestTouchWinsAndReleasingItFallsBackToTheOtherSide) {
    play("level.xml");
    press(kLeftFinger, 100);
    headless->step(1);
    EXPECT_EQ(steering(), Steer::Left);

    press(kRightFinger, 900);
    headless->step(1);
    EXPECT_EQ(steering(), Steer::Right);

    release(kRightFinger, 900);
    headless->step(1);
    EXPECT_EQ(steering(), Steer::Left);

    release(kLeftFinger, 100);
    headless->step(1);
    EXPECT_EQ(steering(), Steer::None);
}

// The middle touch is the later one, yet neither its start nor its end may displace the left
// finger that is still held.
TEST_F(PlayerInputTest, ATouchOfTheMiddleBandChangesNothingWhenItEnds) {
    play("level.xml");
    press(kLeftFinger, 100);
    press(kMiddleFinger, 500);
    headless->step(1);
    release(kMiddleFinger, 500);
    headless->step(1);
    EXPECT_EQ(steering(), Steer::Left);
}

TEST_F(PlayerInputTest, DisablingForgetsHeldTouchesAndStopsTheHero) {
    play("level.xml");
    press(kLeftFinger, 100);
    headless->step(1);
    input()->setEnabled(false);
    // Checked without stepping a frame: disabling has to clear the flags at once.
    EXPECT_EQ(steering(), Steer::None);

    input()->setEnabled(true);
    // This release belongs to a touch that was already forgotten, so it must have no effect on the
    // touch that follows.
    release(kLeftFinger, 100);
    press(kRightFinger, 900);
    headless->step(1);
    release(kRightFinger, 900);
    headless->step(1);
    // The left touch was forgotten: nothing to fall back to.
    EXPECT_EQ(steering(), Steer::None);
}

class TiltTest : public PlayerInputTest {
  protected:
    void SetUp() override {
        PlayerInputTest::SetUp();
        // Set before the tests call play(), so that the level starts with tilt chosen. The base
        // TearDown puts it back to 0.
        manager()->touchControls = 1;
    }
    // Each call is one reading followed by one frame, so the number of calls is the number of
    // readings the input has seen.
    void tilt(double x) {
        headless->accelerate(x, 0, -1);
        headless->step(1);
    }
};

TEST_F(TiltTest, TiltControlsPutTheDesktopArrowsIntoTilt) {
    play("level.xml");
    EXPECT_EQ(input()->getInputType(), vorn::XBPlayerInput::Tilt);
    EXPECT_EQ(engine::controlMode(), engine::ControlMode::Tilt);
}

// The expected factors follow from a = 10 * x, with its size capped at 2.3, as (a + 0.85) / 2.3. A
// reading of 0.2 gives a = 2 and 2.85 / 2.3 = 1.239, while 0.5 gives 5, held at 2.3.
TEST_F(TiltTest, TheFirstTwoStrongReadingsAreDroppedThenTheTiltSteersAndScalesThePush) {
    play("level.xml");
    tilt(0.2);
    tilt(0.2);
    EXPECT_EQ(steering(), Steer::None);
    EXPECT_FLOAT_EQ(hero()->getHForceFactor(), 1.0f);

    tilt(0.2);
    EXPECT_EQ(steering(), Steer::Right);
    EXPECT_NEAR(hero()->getHForceFactor(), (2.0f + 0.85f) / 2.3f, 1e-5); // 1.239

    tilt(0.5);
    EXPECT_NEAR(hero()->getHForceFactor(), (2.3f + 0.85f) / 2.3f, 1e-5); // capped: 1.370

    // The sign only picks the side; the factor uses the size, so a = 1 gives 1.85 / 2.3 = 0.804, a
    // weaker push than the neutral 1.
    tilt(-0.1);
    EXPECT_EQ(steering(), Steer::Left);
    EXPECT_NEAR(hero()->getHForceFactor(), (1.0f + 0.85f) / 2.3f, 1e-5);

    // Here a = 0.5 lies in the dead zone, which stops the hero and also puts the factor back to 1.
    tilt(0.05);
    EXPECT_EQ(steering(), Steer::None);
    EXPECT_FLOAT_EQ(hero()->getHForceFactor(), 1.0f);
}

TEST_F(TiltTest, WeakReadingsPassAtOnceAndTheDeadZoneStops) {
    play("level.xml");
    tilt(0.1); // a = 1: not strong, not in the dead zone
    EXPECT_EQ(steering(), Steer::Right);
    // The edge value itself counts as dead zone, so steering needs more than 0.85.
    tilt(0.085); // a = 0.85: the dead zone's edge stops
    EXPECT_EQ(steering(), Steer::None);
    EXPECT_FLOAT_EQ(hero()->getHForceFactor(), 1.0f);
}

TEST_F(TiltTest, TouchesDoNothingInTiltAndReadingsNothingInTapZones) {
    play("level.xml");
    press(kLeftFinger, 100);
    headless->step(1);
    EXPECT_EQ(steering(), Steer::None);

    // Changes the controls in mid-level, so the same input object has to swap which kind of event
    // it listens to.
    scenario()->onChooseControls(true);
    EXPECT_EQ(input()->getInputType(), vorn::XBPlayerInput::TapZones);
    EXPECT_EQ(engine::controlMode(), engine::ControlMode::Tap);
    EXPECT_TRUE(input()->isEnabled());
    tilt(0.3);
    EXPECT_EQ(steering(), Steer::None);
}

} // namespace
