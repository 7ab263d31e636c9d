/*
 * Drives a fly-to-point script frame by frame and checks its timetable: twenty frames of spinning
 * on the spot, then twenty equal steps to the target, at the end of which the display is doubled
 * in size and hidden. The fixture attaches the script to a running object, and the tests then
 * restart the flight, mirror the display or pause the field midway.
 */
#include "WorldTest.h"
#include "game/world/XBFlyToPoint.h"

using namespace world_test;
using vorn::XBFlyToPoint;

namespace {

class FlyToPointTest : public WorldTest {
  protected:
    // A bodiless object with a display at (0, 0) and its fly-to-point.
    void SetUp() override {
        WorldTest::SetUp();
        vorn::XBGameWorld* world = running(object("blob", at(0, 0), display("key", 8)));
        flyer = world->findObjectByUID("blob");
        fly = XBFlyToPoint::create();
        flyer->createScript2(fly);
    }
    vorn::XBMovicDisplay* shown() const { return flyer->getMDisplay(); }

    vorn::XBGameObject* flyer = nullptr;
    XBFlyToPoint* fly = nullptr;
};

TEST_F(FlyToPointTest, SpinsTwentyFramesThenFliesTwentyEqualSteps) {
    // The object gets no updates until a flight is asked for.
    EXPECT_FALSE(flyer->getDoUpdate());
    fly->flyToPoint(200, 100);
    EXPECT_TRUE(flyer->getDoUpdate());
    frames(20);
    EXPECT_EQ(fly->getState(), XBFlyToPoint::kFlying);
    // Twenty frames of -15 degrees each; the object has not moved yet.
    EXPECT_FLOAT_EQ(shown()->getRotation(), -300.0f);
    EXPECT_EQ(flyer->px(), 0.0f);
    frames(1);
    // One twentieth of the way: 200 / 20 = 10 and 100 / 20 = 5.
    EXPECT_FLOAT_EQ(flyer->px(), 10.0f);
    EXPECT_FLOAT_EQ(flyer->py(), 5.0f);
    frames(19);
    EXPECT_EQ(fly->getState(), XBFlyToPoint::kIdle);
    EXPECT_NEAR(flyer->px(), 200.0f, 1e-3f);
    EXPECT_NEAR(flyer->py(), 100.0f, 1e-3f);
    EXPECT_NEAR(shown()->getScaleX(), 2.0f, 1e-4f);
    EXPECT_NEAR(shown()->getScaleY(), 2.0f, 1e-4f);
    EXPECT_FALSE(shown()->isVisible());
    // Further frames must not carry it past the target.
    frames(5);
    EXPECT_NEAR(flyer->px(), 200.0f, 1e-3f);
}

TEST_F(FlyToPointTest, MirroredDisplayGrowsMirrored) {
    shown()->setScaleX(-1.0f);
    fly->flyToPoint(200, 100);
    frames(40);
    // The growth keeps the sign of the scale, so the mirrored side goes from -1 to -2.
    EXPECT_NEAR(shown()->getScaleX(), -2.0f, 1e-4f);
    EXPECT_NEAR(shown()->getScaleY(), 2.0f, 1e-4f);
}

TEST_F(FlyToPointTest, SecondCallRestartsTheSpinAndAddsToTheOldStep) {
    fly->flyToPoint(200, 100);
    frames(25);
    // 25 frames are 20 of spinning and 5 steps of 10.
    EXPECT_NEAR(flyer->px(), 50.0f, 1e-3f);
    // The old step is added to the distance before the division: (150 + 10) / 20 = 8 a frame, and
    // 50 + 20 * 8 = 210.
    fly->flyToPoint(200, 100);
    EXPECT_EQ(fly->getState(), XBFlyToPoint::kSpinning);
    frames(40);
    // (10, 5) + (150, 75), in twenty steps from (50, 25).
    EXPECT_NEAR(flyer->px(), 210.0f, 1e-3f);
    EXPECT_NEAR(flyer->py(), 105.0f, 1e-3f);
}

TEST_F(FlyToPointTest, PausedFieldStopsTheShow) {
    fly->flyToPoint(200, 100);
    frames(25);
    flyer->getField()->pause(true);
    frames(10);
    EXPECT_NEAR(flyer->px(), 50.0f, 1e-3f);
    flyer->getField()->pause(false);
    // The ten paused frames do not count: 25 + 15 makes the full 40.
    frames(15);
    EXPECT_NEAR(flyer->px(), 200.0f, 1e-3f);
}

} // namespace
