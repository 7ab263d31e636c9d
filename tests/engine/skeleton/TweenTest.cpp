/*
 * Checks the maths behind a bone's pose at a given time. A fraction between two keys is bent by
 * ease, two sets of values are blended by interpolate, sampleTimeline gives the pose at a frame
 * position, and placementOf turns values into position, rotation and scales.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/Tween.h"

using namespace engine;

namespace {

TEST(SkeletonTween, EaseKeepsEndsAndBendsTheMiddle) {
    struct Case {
        float easing;
        float atHalf;
    };
    // 0 linear; 1 full ease out (1 - (1-t)^2); -1 full ease in (t^2); 2 full
    // in-out (sine); 0.5 halfway between linear and ease out; beyond 2 clamped.
    for (Case c : {Case{0, 0.5f}, Case{1, 0.75f}, Case{-1, 0.25f}, Case{2, 0.5f}, Case{0.5f, 0.625f},
                   Case{-3, 0.25f}}) {
        SCOPED_TRACE(c.easing);
        EXPECT_FLOAT_EQ(ease(0, c.easing), 0);
        EXPECT_FLOAT_EQ(ease(1, c.easing), 1);
        // An easing of 0.5 gives the mean of 0.5 and 0.75, which is 0.625; -3 counts as -1 and
        // gives 0.5 squared.
        EXPECT_NEAR(ease(0.5f, c.easing), c.atHalf, 1e-6);
    }
    // Sine and linear agree at the middle, so a quarter is checked too: (1 - cos 45°) / 2 is about
    // 0.146.
    EXPECT_NEAR(ease(0.25f, 2), (1 - std::cos(0.25f * 3.14159265f)) / 2, 1e-6);
}

TEST(SkeletonTween, AnglesTurnTheShortWay) {
    BoneValues from{0, 0, 170, -170, 1, 1, 0, 0};
    BoneValues to{10, 20, -170, 170, 3, 0, 4, -4};
    BoneValues mid = interpolate(from, to, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 5);
    EXPECT_FLOAT_EQ(mid.y, 10);
    // From 170 to -170 is 20 degrees by way of 180, so the middle is 180 and not 0.
    EXPECT_FLOAT_EQ(mid.skewX, 180);
    EXPECT_FLOAT_EQ(mid.skewY, -180);
    EXPECT_FLOAT_EQ(mid.scaleX, 2);
    EXPECT_FLOAT_EQ(mid.scaleY, 0.5f);
    EXPECT_FLOAT_EQ(mid.pivotX, 2);
    EXPECT_FLOAT_EQ(mid.pivotY, -2);
}

// The first key covers frames 0 to 4 and the second 4 to 8, while x goes from 0 to 8.
BoneTimeline twoKeys(std::optional<float> firstEasing) {
    KeyFrame a;
    a.values.x = 0;
    a.duration = 4;
    a.easing = firstEasing;
    KeyFrame b;
    b.values.x = 8;
    b.displayIndex = 1;
    b.z = 5;
    b.duration = 4;
    return {"bone", {a, b}};
}

TEST(SkeletonTween, SampleInterpolatesAtTheMidpointAndHoldsTheLastKey) {
    BoneTimeline timeline = twoKeys(std::nullopt);
    EXPECT_FLOAT_EQ(sampleTimeline(timeline, 2, std::nullopt).values.x, 4);
    // The display is not blended: the first key's index holds until the second key starts.
    EXPECT_EQ(sampleTimeline(timeline, 2, std::nullopt).displayIndex, 0);
    BonePose atSecond = sampleTimeline(timeline, 4, std::nullopt);
    EXPECT_FLOAT_EQ(atSecond.values.x, 8);
    EXPECT_EQ(atSecond.displayIndex, 1);
    EXPECT_EQ(atSecond.z, 5);
    EXPECT_FLOAT_EQ(sampleTimeline(timeline, 7.9f, std::nullopt).values.x, 8);
    EXPECT_FLOAT_EQ(sampleTimeline(timeline, 100, std::nullopt).values.x, 8);
}

TEST(SkeletonTween, KeyFrameEasingComesBeforeTheMovementEasing) {
    // Ease out at the midpoint: 0.75 of the way.
    EXPECT_FLOAT_EQ(sampleTimeline(twoKeys(std::nullopt), 2, 1.0f).values.x, 6);
    EXPECT_FLOAT_EQ(sampleTimeline(twoKeys(-1.0f), 2, 1.0f).values.x, 2);
    // An easing of 0 on the key counts as set, so the movement's 1 is not used.
    EXPECT_FLOAT_EQ(sampleTimeline(twoKeys(0.0f), 2, 1.0f).values.x, 4);
}

TEST(SkeletonTween, PlacementRotatesAndKeepsMirroring) {
    NodePlacement plain = placementOf({3, 4, 30, 30, 2, 0.5f, 0, 0});
    EXPECT_EQ(plain.position, Point(3, 4));
    EXPECT_FLOAT_EQ(plain.rotation, 30);
    EXPECT_FLOAT_EQ(plain.scaleX, 2);
    EXPECT_FLOAT_EQ(plain.scaleY, 0.5f);
    // A horizontal mirror is written as x axis at 180 degrees, y axis at 0.
    NodePlacement mirrored = placementOf({0, 0, 0, 180, 1, 1, 0, 0});
    EXPECT_FLOAT_EQ(mirrored.rotation, 180);
    EXPECT_FLOAT_EQ(mirrored.scaleX, 1);
    EXPECT_FLOAT_EQ(mirrored.scaleY, -1);
    // A sheared bone keeps its direction and its area.
    NodePlacement sheared = placementOf({0, 0, 0, 60, 1, 1, 0, 0});
    // The rotation follows skewY, and the product of the scales is cos 60° = 0.5.
    EXPECT_FLOAT_EQ(sheared.rotation, 60);
    EXPECT_NEAR(sheared.scaleX * sheared.scaleY, std::cos(60 * 3.14159265f / 180), 1e-6);
}

} // namespace
