/*
 * Checks affine transforms and rectangles against values worked out by hand. Results that go
 * through a rotation are compared within 1e-4, since the float quarter turn is inexact; the
 * inverse of a singular transform is compared exactly.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/core/Geometry.h"

using namespace engine;

namespace {

void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(GeometryTest, TransformsComposeInNodeOrder) {
    // Translate to (10, 0), then rotate a quarter turn counter-clockwise, then scale x by 2:
    // a point (1, 0) in the innermost space lands at (10, 2).
    AffineTransform t =
        AffineTransform::identity().translated(10, 0).rotated(std::numbers::pi_v<float> / 2).scaled(2, 1);
    expectNear(t.apply(Point(1, 0)), Point(10, 2));
    expectNear(t.inverted().apply(Point(10, 2)), Point(1, 0));
    AffineTransform outer = AffineTransform::identity().translated(0, 5);
    // t applies first and outer last: (1, 0) goes to (10, 2), then 5 up to (10, 7).
    expectNear(t.concat(outer).apply(Point(1, 0)), Point(10, 7));
}

TEST(GeometryTest, TransformedRectIsTheBoxAroundItsCorners) {
    AffineTransform quarter = AffineTransform::identity().rotated(std::numbers::pi_v<float> / 2);
    // The corners land on (0, 0), (0, 4), (-2, 4) and (-2, 0), so width and height trade places.
    Rect box = quarter.apply(Rect(0, 0, 4, 2));
    EXPECT_NEAR(box.getMinX(), -2, 1e-4f);
    EXPECT_NEAR(box.getMaxX(), 0, 1e-4f);
    EXPECT_NEAR(box.getMinY(), 0, 1e-4f);
    EXPECT_NEAR(box.getMaxY(), 4, 1e-4f);
}

TEST(GeometryTest, SingularTransformInvertsToIdentity) {
    AffineTransform flat = AffineTransform::identity().scaled(0, 1);
    EXPECT_EQ(flat.inverted(), AffineTransform::identity());
}

TEST(GeometryTest, RectContainsItsEdges) {
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.containsPoint({10, 5}));
    EXPECT_FALSE(r.containsPoint({10.01f, 2}));
    // The rectangles share just the corner (10, 5), and touching counts as intersecting.
    EXPECT_TRUE(r.intersectsRect(Rect(10, 5, 1, 1)));
    EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 1, 1)));
}

} // namespace
