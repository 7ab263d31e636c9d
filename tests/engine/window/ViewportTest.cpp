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

TEST(ViewportTest, FixedHeightKeepsDesignHeightAndRoundsWidthUp) {
    const FixedHeightCase cases[] = {
        {{1024, 768}, {1024, 768}, {1024, 768}, 1.0f},            // exact fit
        {{2048, 1536}, {1024, 768}, {1024, 768}, 2.0f},           // exact quotient stays whole
        {{1280, 800}, {1024, 768}, {1229, 768}, 800.0f / 768.0f}, // 1228.8 rounds up
        {{960, 640}, {480, 320}, {480, 320}, 2.0f},
        {{1366, 768}, {480, 320}, {570, 320}, 2.4f},            // 569.17 rounds up
        {{1024, 1024}, {480, 320}, {427, 320}, 1024.0f / 427.0f}, // square: the 4:3 layout
        {{2560, 1080}, {480, 320}, {747, 320}, 1080.0f / 320.0f},  // 21.3:9 holds at 21:9
        {{2520, 1080}, {1024, 768}, {1792, 768}, 1080.0f / 768.0f}, // exactly 21:9 fills the frame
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

namespace {

// Beyond the shapes the layouts are drawn for, the design keeps the nearer
// limit, centred, and the bands around it are visible points outside it.
TEST(ViewportTest, ShapesBeyondTheLayoutsLeaveCentredBands) {
    struct Band {
        Size frame, design;
        Size expectedDesign;
        Point expectedOffset;
        Rect expectedVisible;
    };
    const Band cases[] = {
        // Portrait tablet: 1024 x 768 across 720 pixels, 210 pixels above and below.
        {{720, 960}, {1024, 768}, {1024, 768}, {0, 210}, {{0, -298.6667f}, {1024, 1365.3334f}}},
        // A 32:9 screen on a phone layout: 747 points wide, bands left and right.
        {{3840, 1080}, {480, 320}, {747, 320}, {659.4375f, 0}, {{-195.3889f, 0}, {1137.7778f, 320}}},
        // Just beyond 21:9 (2.37): a band of ten pixels each side.
        {{1280, 540}, {480, 320}, {747, 320}, {9.71875f, 0}, {{-5.7593f, 0}, {758.5185f, 320}}},
        // In range: no bands, the whole frame is the design (rounded up a little past it).
        {{1200, 540}, {480, 320}, {712, 320}, {0, 0}, {{0, 0}, {711.1111f, 320}}},
    };
    for (const auto& c : cases) {
        Viewport view = Viewport::fixedHeight(c.frame, c.design);
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        EXPECT_EQ(view.designSize(), c.expectedDesign);
        EXPECT_NEAR(view.offset().x, c.expectedOffset.x, 1e-2f);
        EXPECT_NEAR(view.offset().y, c.expectedOffset.y, 1e-2f);
        Rect visible = view.visibleRect();
        EXPECT_NEAR(visible.origin.x, c.expectedVisible.origin.x, 1e-2f);
        EXPECT_NEAR(visible.origin.y, c.expectedVisible.origin.y, 1e-2f);
        EXPECT_NEAR(visible.size.width, c.expectedVisible.size.width, 1e-2f);
        EXPECT_NEAR(visible.size.height, c.expectedVisible.size.height, 1e-2f);
        // The design's corners land inside the frame, the frame's on the visible rectangle's.
        Point topLeft = view.designToPixel({0, c.expectedDesign.height});
        Point bottomRight = view.designToPixel({c.expectedDesign.width, 0});
        EXPECT_GE(topLeft.x, -1e-3f);
        EXPECT_GE(topLeft.y, -1e-3f);
        EXPECT_LE(bottomRight.x, c.frame.width + view.scale());
        EXPECT_LE(bottomRight.y, c.frame.height + 1e-2f);
        Point corner = view.pixelToDesign({0, c.frame.height});
        EXPECT_NEAR(corner.x, visible.origin.x, 1e-2f);
        EXPECT_NEAR(corner.y, visible.origin.y, 1e-2f);
    }
}

} // namespace
