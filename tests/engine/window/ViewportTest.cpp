/*
 * Checks how a fixed-height viewport derives its scale and design width from a window size, and
 * how it converts between window pixels, with y down, and design points, with y up. Tables of
 * cases cover the size rule and the point conversion in both directions; single cases cover
 * rectangles and an empty window.
 */
#include <gtest/gtest.h>

#include "engine/render/Viewport.h"

using namespace engine;

namespace {

struct FixedHeightCase {
    Size frame;
    Size design;
    Size expectedDesign;
    float expectedScale;
};

// The scale is frame height / design height, and the width is frame width / scale, rounded up. A
// 1366x768 window on a 320 high design gives 768 / 320 = 2.4 and 1366 / 2.4 = 569.17, so 570. The
// requested design width has no effect on the result.
TEST(ViewportTest, FixedHeightKeepsDesignHeightAndRoundsWidthUp) {
    const FixedHeightCase cases[] = {
        {{1024, 768}, {1024, 768}, {1024, 768}, 1.0f},            // exact fit
        {{2048, 1536}, {1024, 768}, {1024, 768}, 2.0f},           // exact quotient stays whole
        {{1280, 800}, {1024, 768}, {1229, 768}, 800.0f / 768.0f}, // 1228.8 rounds up
        {{960, 640}, {480, 320}, {480, 320}, 2.0f},
        {{1366, 768}, {480, 320}, {570, 320}, 2.4f},            // 569.17 rounds up
        {{800, 800}, {1024, 768}, {768, 768}, 800.0f / 768.0f}, // narrower than the design
    };
    for (const auto& c : cases) {
        Viewport view = Viewport::fixedHeight(c.frame, c.design);
        EXPECT_EQ(view.designSize(), c.expectedDesign) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(view.scale(), c.expectedScale);
    }
}

TEST(ViewportTest, WindowPixelsMapToDesignPointsWithYUp) {
    struct Conversion {
        Size frame;
        Size designHeightFrom;
        Point pixel;
        Point design;
    };
    // Conversion uses the scale alone, not the rounded width: the right edge of the 1366 pixel
    // window is at 569.17 points, although the design is 570 wide.
    const Conversion cases[] = {
        {{480, 320}, {480, 320}, {0, 0}, {0, 320}}, // top-left pixel is the top of the design
        {{480, 320}, {480, 320}, {480, 320}, {480, 0}},
        {{960, 640}, {480, 320}, {480, 320}, {240, 160}}, // double density: the centre
        {{1366, 768}, {480, 320}, {1366, 0}, {1366 / 2.4f, 320}},
        {{1280, 800}, {1024, 768}, {640, 400}, {614.4f, 384}},
    };
    for (const auto& c : cases) {
        Viewport view = Viewport::fixedHeight(c.frame, c.designHeightFrom);
        Point design = view.pixelToDesign(c.pixel);
        EXPECT_NEAR(design.x, c.design.x, 1e-3f);
        EXPECT_NEAR(design.y, c.design.y, 1e-3f);
        Point back = view.designToPixel(design);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    }
}

TEST(ViewportTest, DesignRectMapsToItsPixelRectangle) {
    Viewport view = Viewport::fixedHeight({960, 640}, {480, 320});
    // The origin moves from the bottom-left to the top-left corner. The top edge is at 20 + 50 =
    // 70 points, so y = (320 - 70) * 2 = 500, and the size doubles.
    EXPECT_EQ(view.designToPixel(Rect(10, 20, 100, 50)), Rect(20, 500, 200, 100));
}

// By the usual rule a zero height would give scale 0, and the width would be 0 / 0.
TEST(ViewportTest, DegenerateFrameKeepsAUsableMapping) {
    Viewport view = Viewport::fixedHeight({0, 0}, {480, 320});
    EXPECT_GT(view.scale(), 0);
    EXPECT_GT(view.designSize().height, 0);
}

} // namespace
