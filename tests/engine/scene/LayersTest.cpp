/*
 * Checks what size, colour and position scenes, layers, colour quads and parallax children end up
 * with. The tests build a small tree, mostly walk it with visit, and then read the queued vertices
 * or the resulting positions. Default sizes come from the 200 x 100 window of the fixture's
 * headless setup, which is built before a test body runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class LayersTest : public EngineTest {
  protected:
    Headless headless{{1.0f / 60, Size(200, 100)}};
};

TEST_F(LayersTest, ScenesAndLayersTakeTheWindowSize) {
    EXPECT_EQ(Scene::create()->getContentSize(), Size(200, 100));
    EXPECT_EQ(Layer::create()->getContentSize(), Size(200, 100));
    EXPECT_EQ(ColorLayer::create(Color4B{1, 2, 3, 4})->getContentSize(), Size(200, 100));
    EXPECT_EQ(ColorLayer::create(Color4B{1, 2, 3, 4}, 30, 40)->getContentSize(), Size(30, 40));
}

TEST_F(LayersTest, AColorLayerDrawsOneFlatQuadInItsDisplayedColour) {
    Ptr<Node> parent = Node::create();
    parent->setPosition(10, 20);
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    ColorLayer* layer = ColorLayer::create(Color4B{255, 0, 0, 255}, 30, 40);
    layer->setPosition(1, 2);
    parent->addChild(layer);

    RenderQueue queue;
    parent->visit(&queue);
    ASSERT_EQ(queue.quadCount(), 1u);
    ASSERT_EQ(queue.batches().size(), 1u);
    EXPECT_EQ(queue.batches()[0].texture, nullptr);
    const std::vector<Vertex>& v = queue.vertices();
    // The positions add up to (10 + 1, 20 + 2) for the first corner, and the opposite corner adds
    // the 30 x 40 size. The parent passes its opacity on, so the alpha is 255 x 128 / 255 = 128.
    EXPECT_EQ(v[0].position, Point(11, 22));
    EXPECT_EQ(v[3].position, Point(41, 62));
    EXPECT_EQ(v[0].color, (Color4B{255, 0, 0, 128}));
}

TEST_F(LayersTest, ParallaxChildrenMoveByTheirRatio) {
    Ptr<ParallaxNode> parallax = ParallaxNode::create();
    Node* near = Node::create();
    Node* far = Node::create();
    parallax->addChild(near, 1, Point(1, 0.5f), Point(0, 0));
    parallax->addChild(far, 0, Point(0.25f, 0), Point(5, 7));
    parallax->setPosition(-100, 40);
    // The child positions are read after this walk, which has to place the children even though
    // there is no queue to draw into.
    parallax->visit(nullptr);

    // Where each shows in the parallax node's parent space: position × ratio + offset.
    EXPECT_EQ(parallax->convertToWorldSpace(near->getPosition()), Point(-100, 20));
    // x is -100 x 0.25 + 5 = -20; the zero ratio pins y to the offset 7.
    EXPECT_EQ(parallax->convertToWorldSpace(far->getPosition()), Point(-20, 7));
    EXPECT_EQ(far->getZOrder(), 0);
    // Added last, but its z of 0 sorts it before the child at z 1.
    EXPECT_EQ(parallax->getChildren().at(0), far);

    parallax->removeChild(near);
    parallax->setPosition(-200, 0);
    parallax->visit(nullptr);
    // The remaining child must keep its own ratio and offset after its sibling has gone: -200 x
    // 0.25 + 5 = -45.
    EXPECT_EQ(parallax->convertToWorldSpace(far->getPosition()), Point(-45, 7));
}

TEST_F(LayersTest, ParallaxRefusesChildrenWithoutARatio) {
    LogCapture capture;
    Ptr<ParallaxNode> parallax = ParallaxNode::create();
    parallax->addChild(Node::create());
    EXPECT_EQ(parallax->childrenCount(), 0u);
    EXPECT_TRUE(capture.contains("ParallaxNode: addChild needs a ratio"));
}

} // namespace
