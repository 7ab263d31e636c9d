#include <cmath>
#include <vector>

#include "ScreenTest.h"
#include "vorn/screen/XBScreenFollower.h"
#include "vorn/screen/XBSmoothFollower.h"
#include "vorn/screen/XBSmoothFollowerHelper.h"

using vorn::XBSmoothFollower;
using vorn::XBSmoothFollowerHelper;

namespace {

constexpr float kDt = 1.0f / 60; // 25 x dt = 5/12
constexpr int kResting = XBSmoothFollowerHelper::kResting;
constexpr int kFollowing = XBSmoothFollowerHelper::kFollowing;

XBSmoothFollowerHelper helper(float normalDistance, int mode = XBSmoothFollowerHelper::kResting,
                              float lastStep = 0) {
    XBSmoothFollowerHelper made;
    made.normalDistance = normalDistance;
    made.mode = mode;
    made.lastStep = lastStep;
    return made;
}

struct RestCase {
    const char* name;
    float goal, position;
    int modeAfter;
};

TEST(SmoothFollowerHelperTest, RestingHelperWakesWhenGoalOrTargetLeavesTheDeadZone) {
    const RestCase cases[] = {
        {"both inside", 90, -90, kResting},
        {"goal outside", 91, 0, kFollowing},
        {"goal outside below", -91, 0, kFollowing},
        {"target outside", 0, 90.5f, kFollowing},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        XBSmoothFollowerHelper axis = helper(90);
        // The camera does not move on the step that wakes it.
        EXPECT_FLOAT_EQ(axis.update(kDt, 0, c.goal, 0, c.position), 0);
        EXPECT_EQ(axis.mode, c.modeAfter);
        EXPECT_EQ(axis.lastStep, 0);
    }
}

struct ChaseCase {
    const char* name;
    float goal, velocity, lastStep;
    float step; // the camera's move, scene units
};

TEST(SmoothFollowerHelperTest, FollowingStepsAreEasedAndLimited) {
    const float perFrame = 25 * kDt;
    const ChaseCase cases[] = {
        {"eased", 24, 0, 0, 10 * perFrame},             // 5 x (24 - 2) / 11
        {"eased, negative", -24, 0, 0, -10 * perFrame}, //
        {"at least half", 2.5f, 0, 0, 0.5f * perFrame}, // 5 x 0.5 / 11 is less
        {"at least half, negative", -2.5f, 0, 0, -0.5f * perFrame},
        {"limited", 100, 0, 0, 11 * perFrame},             // 44.5 differs from 0 by more than 11
        {"limited, negative", -100, 0, 0, -11 * perFrame}, //
        {"close to the last step", 100, 0, 40, 5 * 98.0f / 11 * perFrame},
        {"fast target raises the limit", 100, 50, 0, 5 * 98.0f / 11 * perFrame},
        {"fast but not enough", 100, 20, 0, 11 * perFrame},
        {"fast the other way", 100, -50, 0, 11 * perFrame}, // only positive motion counts
    };
    for (const ChaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        XBSmoothFollowerHelper axis = helper(2, kFollowing, c.lastStep);
        EXPECT_NEAR(axis.update(kDt, 0, c.goal, c.velocity, c.goal), c.step, 1e-4);
        EXPECT_NEAR(axis.lastStep, c.step, 1e-4);
        EXPECT_EQ(axis.mode, kFollowing);
    }
}

TEST(SmoothFollowerHelperTest, FollowingStopsInsideTheDeadZoneAndTheCameraCoastsToAHalt) {
    XBSmoothFollowerHelper axis = helper(2, kFollowing, 0);
    float cam = 0;
    cam = axis.update(kDt, cam, 100, 0, 100); // 11 x 5/12: 4.583
    const float lastStep = axis.lastStep;
    EXPECT_NEAR(lastStep, 11 * 25 * kDt, 1e-5);
    float stopped = axis.update(kDt, cam, cam + 1, 0, cam + 1);
    EXPECT_EQ(axis.mode, kResting);
    EXPECT_FLOAT_EQ(stopped, cam);

    // Coasting: the step shrinks by 25 x dt each update until it is gone.
    std::vector<float> steps;
    for (int i = 0; i < 14; ++i) {
        float next = axis.update(kDt, cam, cam, 0, cam);
        steps.push_back(next - cam);
        cam = next;
    }
    EXPECT_NEAR(steps.front(), (lastStep - 25 * kDt) * 25 * kDt, 1e-4);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_LE(steps[i], steps[i - 1]);
        EXPECT_GE(steps[i], 0);
    }
    EXPECT_EQ(steps.back(), 0);
    EXPECT_EQ(axis.lastStep, 0);
}

struct SettleCase {
    float dt;
    float lastStep;
};

TEST(SmoothFollowerHelperTest, SmallestStepSettlesInsteadOfSwingingRound) {
    // A last step just over 0.2 but under 25 x dt (the smallest following
    // step at 60 steps a second, at the field's longest frame, or any step in
    // that band): slowing it by 25 x dt must end at rest, not on the other
    // sign, where it would swing round for ever.
    const SettleCase cases[] = {
        {kDt, 0.5f * 25 * kDt},
        {0.033333f, 0.5f * 25 * 0.033333f},
        {0.033333f, -0.6f},
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " last step " << c.lastStep);
        XBSmoothFollowerHelper axis = helper(2, kResting, c.lastStep);
        std::vector<float> cams;
        float cam = 0;
        for (int i = 0; i < 4; ++i)
            cams.push_back(cam = axis.update(c.dt, cam, cam, 0, cam));
        EXPECT_EQ(axis.lastStep, 0);
        EXPECT_EQ(axis.mode, kResting);
        // Never a step back against the way the camera was going.
        EXPECT_GE(cams[0] * c.lastStep, 0);
        EXPECT_EQ(cams[1], cams[0]);
        EXPECT_EQ(cams[3], cams[0]);
    }
}

TEST(SmoothFollowerHelperTest, NothingIsNearTheBorders) { EXPECT_FALSE(helper(2).nearBorders(1e6f)); }

// --- Followers on a screen ---

using FollowerTest = ScreenTest;

TEST_F(FollowerTest, SmoothFollowerStartsWithDeadZonesOf70AndCopiesThemOnFollow) {
    engine::Ptr<XBSmoothFollower> follower = XBSmoothFollower::create();
    EXPECT_FLOAT_EQ(follower->normalDistanceX(), 70);
    EXPECT_FLOAT_EQ(follower->getHelperY().normalDistance, 70);
    follower->setNormalDistanceX(2);
    follower->setNormalDistanceY(90);
    EXPECT_FLOAT_EQ(follower->getHelperX().normalDistance, 2);
    EXPECT_FLOAT_EQ(follower->getHelperY().normalDistance, 90);
    EXPECT_EQ(follower->offsetX, 0);
    EXPECT_EQ(follower->offsetY, 0);
}

TEST_F(FollowerTest, ScreenFollowsThroughItsFollowerWithTheGameSettings) {
    screen->setBounds(-5000, 5000, 5000, -5000);
    engine::Ptr<BodyObject> hero = movingObject(0, 0);
    hero->setPosition(200, 0);
    engine::Ptr<XBSmoothFollower> follower = XBSmoothFollower::create();
    follower->offsetX = 90;
    follower->offsetY = -50;
    follower->setNormalDistanceX(2);
    follower->setNormalDistanceY(90);
    screen->setFollower(follower);
    EXPECT_EQ(follower->getScreen(), screen);
    screen->setCam(200, 0);
    screen->follow(hero);
    EXPECT_EQ(follower->getTarget(), hero.get());
    EXPECT_EQ(screen->getFollowed(), nullptr);

    // x: the goal is 90 ahead, beyond the dead zone of 2: it wakes, then moves
    // by the limited step. y: the goal is 50 below, inside 90: it rests.
    screen->onEnterFrame(kDt);
    EXPECT_FLOAT_EQ(screen->camX(), 200);
    screen->onEnterFrame(kDt);
    EXPECT_NEAR(screen->camX(), 200 + 11 * 25 * kDt, 1e-4);
    EXPECT_FLOAT_EQ(screen->camY(), 0);
    EXPECT_EQ(follower->getHelperY().mode, kResting);

    // The camera moves on from the requested centre, not the clamped one.
    screen->setBounds(0, 100, 300, 0);
    float before = screen->camX();
    screen->onEnterFrame(kDt);
    EXPECT_NEAR(screen->camX(), before + 11 * 25 * kDt, 1e-4);
    EXPECT_FLOAT_EQ(screen->realCamX(), 240);
}

TEST_F(FollowerTest, TargetWithoutABodyLeavesTheCamera) {
    engine::Ptr<XBSmoothFollower> follower = XBSmoothFollower::create();
    screen->setFollower(follower);
    engine::Ptr<vorn::XBGameObject> ghost = vorn::XBGameObject::create();
    ghost->setPosition(900, 900);
    screen->follow(ghost);
    for (int i = 0; i < 3; ++i)
        screen->onEnterFrame(kDt);
    EXPECT_EQ(screen->camX(), 0);
    EXPECT_EQ(screen->camY(), 0);
}

TEST_F(FollowerTest, PlainFollowerPutsTheCameraOnTheTarget) {
    screen->setBounds(0, 1000, 1000, 0);
    engine::Ptr<vorn::XBScreenFollower> follower = vorn::XBScreenFollower::create();
    screen->setFollower(follower);
    engine::Ptr<vorn::XBGameObject> hero = vorn::XBGameObject::create();
    hero->setPosition(400, 300);
    screen->follow(hero);
    screen->onEnterFrame(kDt);
    EXPECT_FLOAT_EQ(screen->camX(), 400);
    EXPECT_FLOAT_EQ(screen->camY(), 300);
}

TEST_F(FollowerTest, ReplacedFollowerLetsGoOfTheScreen) {
    engine::Ptr<vorn::XBScreenFollower> first = vorn::XBScreenFollower::create();
    engine::Ptr<vorn::XBScreenFollower> second = vorn::XBScreenFollower::create();
    screen->setFollower(first);
    screen->setFollower(second);
    EXPECT_EQ(first->getScreen(), nullptr);
    EXPECT_EQ(second->getScreen(), screen);
    EXPECT_EQ(screen->getFollower(), second.get());
    field.reset(); // the screen goes with its field
    drain();
    EXPECT_EQ(second->getScreen(), nullptr);
}

} // namespace
