/*
 * Drives a scroll view with simulated touches and timed offsets, one headless frame at a time, and
 * reads back its content offset. The offset moves from 0 down to a negative minimum as the content
 * slides left. Touches are followed by a step before the result is read, while setting an offset
 * without animation takes effect at once. The last test looks at the render queue instead, for the
 * clip that the view puts around its content.
 */
#include <gtest/gtest.h>

#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A 480x320 screen with a horizontal scroll view of three pages.
class ScrollViewTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene* scene = Scene::create();
        view = ScrollView::create(Size(480, 320));
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setContentSize(Size(1440, 320));
        view->getContainer()->addChild(ColorLayer::create(Color4B{255, 0, 0, 255}, 1440, 320));
        scene->addChild(view);
        headless.director().runWithScene(scene);
        // Runs the first frame, so the scene is on stage before a test sends touches.
        headless.step();
    }

    Headless headless;
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, DraggingScrollsAlongItsDirectionWithinTheContent) {
    headless.touchBegan(1, 300, 100);
    headless.touchMoved(1, 200, 150); // 100 left, 50 up: only x counts
    headless.step();
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), Point(-100, 0));
    // The finger is now 1700 to the right of where it began, yet the offset stops at 0.
    headless.touchMoved(1, 2000, 150); // far right: stops at the left edge of the content
    headless.step();
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    headless.touchMoved(1, -5000, 150);
    headless.touchEnded(1, -5000, 150);
    headless.step(30);
    EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());
    // The view's width less the content's: 480 - 1440 = -960.
    EXPECT_EQ(view->minContainerOffset(), Point(-960, 0));
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, AFlickGlidesOnAndSlowsToAStop) {
    // Starts on the middle page, which leaves room for the glide before an edge could stop it.
    view->setContentOffset(Point(-480, 0));
    headless.touchBegan(1, 300, 100);
    headless.step();
    headless.touchMoved(1, 290, 100);
    headless.touchEnded(1, 290, 100);
    headless.step(); // the drag's 10 points, then the glide's first frame
    float released = view->getContentOffset().x;
    // The drag alone would reach -490, so anything further shows that the glide has begun.
    EXPECT_LT(released, -490);
    headless.step(10);
    EXPECT_LT(view->getContentOffset().x, released);
    headless.step(300);
    float stopped = view->getContentOffset().x;
    // The glide is a geometric series of the last frame's 10 points.
    EXPECT_GT(stopped, -490 - 10 / (1 - ScrollView::kGlideFactor) - 1);
    EXPECT_LT(stopped, -490 - 100);
    headless.step(10);
    // Exact equality: after the stop the offset must not creep on by small fractions.
    EXPECT_EQ(view->getContentOffset().x, stopped);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewDoNotDrag) {
    view->setViewSize(Size(240, 320));
    headless.touchBegan(1, 300, 100);
    // The finger moves inside the narrowed view, but the touch began at x = 300, outside its 240,
    // and that decides.
    headless.touchMoved(1, 200, 100);
    headless.step();
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAfterItsDuration) {
    view->setContentOffsetInDuration(Point(-480, 0), 1.0f);
    headless.step(30);
    // Half the time is half the way. A frame moves 480 / 60 = 8 points, so a tolerance of 10
    // allows for being about one frame off.
    EXPECT_NEAR(view->getContentOffset().x, -240, 10);
    // 61 frames in total, one more than the full second needs, to absorb rounding in the summed
    // frame times.
    headless.step(31);
    EXPECT_EQ(view->getContentOffset(), Point(-480, 0));
    view->setContentOffset(Point(-960, 0), true);
    headless.step(int(ScrollView::kAnimatedDuration * 60) + 1);
    EXPECT_EQ(view->getContentOffset(), Point(-960, 0));
    view->setContentOffset(Point(0, 0)); // not animated: at once
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, ContentIsClippedToTheView) {
    view->setViewSize(Size(200, 100));
    view->setPosition(10, 20);
    headless.step();
    const RenderQueue& queue = headless.renderQueue();
    ASSERT_EQ(queue.batches().size(), 1u);
    EXPECT_TRUE(queue.batchClips()[0].enabled);
    // The clip is the view's own position and size, not that of the 1440-wide content.
    EXPECT_EQ(queue.batchClips()[0].rect, Rect(10, 20, 200, 100));
}

} // namespace
