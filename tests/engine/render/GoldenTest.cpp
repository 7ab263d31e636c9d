/*
 * Draws small scenes without a window and compares the pictures with committed PNGs. A test adds
 * nodes to the scene that SetUp has started and ends with expectGolden, which steps the director,
 * renders its queue offscreen, saves the result and has the two files compared. Fonts, sprite
 * frames, textures and search paths are shared beyond one fixture object, so TearDown empties them
 * before the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TtfText.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TtfLabel.h"
#include "support/EngineTest.h"
#include "support/GoldenImage.h"

using namespace engine;

namespace {

// Golden screenshots: fixture scenes drawn headless with the software
// renderer and compared with the committed pictures in
// tests/fixtures/render/golden. A missing golden fails, unless
// WUMPO_UPDATE_GOLDENS=1 asks for it to be written (then look at it and
// commit it on purpose).
constexpr Size kDesign{240, 160};
constexpr Size kFrame{480, 320}; // two pixels a point, so small details show

class GoldenTest : public EngineTest {
  protected:
    // The search path has to be set before a test body runs, since the tests name arrow.png,
    // atlas.plist and tiny.fnt without a folder.
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::shared().setResourceRoot(WUMPO_DATA);
        FileUtils::shared().setSearchPaths({WUMPO_FIXTURES "/render"});
        scene = Scene::create();
        headless.director().runWithScene(scene);
    }
    void TearDown() override {
        // The director is reset first, then the fonts and caches its scene drew from, and the base
        // class comes last.
        headless.director().reset();
        closeTtfFonts();
        BitmapLabel::purgeFontCache();
        SpriteFrameCache::shared().removeAllSpriteFrames();
        TextureCache::shared().reset();
        FileUtils::shared().reset();
        EngineTest::TearDown();
    }

    // The position is in the parent's own points: under a parent at (60, 80) scaled by 1.5, (-20,
    // 20) lands at (30, 110) of the design.
    Sprite* arrow(Node* parent, Point position, int z = 0) {
        Sprite* sprite = Sprite::create("arrow.png");
        sprite->setPosition(position);
        parent->addChild(sprite, z);
        return sprite;
    }

    // The name picks both the golden and the temporary file. A failed ASSERT returns from this
    // helper only, not from the calling test, so checks that need the picture cannot simply follow
    // the call.
    void expectGolden(const std::string& name) {
        headless.step();
        auto surface = renderOffscreen(headless.renderQueue(), kDesign, kFrame);
        ASSERT_TRUE(surface);
        std::string actual = ::testing::TempDir() + "golden-" + name + ".png";
        ASSERT_TRUE(surface->savePng(actual));
        expectMatchesGolden(actual, std::string(WUMPO_FIXTURES) + "/render/golden/" + name + ".png");
    }

    Headless headless{{1.0f / 60, kDesign}};
    Scene* scene = nullptr;
};

TEST_F(GoldenTest, RotatedAndFlippedSpritesUnderScaledParents) {
    Node* scaled = Node::create();
    scaled->setPosition(60, 80);
    scaled->setScale(1.5f);
    scene->addChild(scaled);
    arrow(scaled, {-20, 20})->setRotation(30);
    arrow(scaled, {0, 20})->setFlipX(true);
    arrow(scaled, {20, 20})->setFlipY(true);
    Node* stretched = Node::create();
    stretched->setPosition(60, 30);
    stretched->setScaleX(2);
    // The child's quarter turn applies before this node's doubled x, so the stretch falls along
    // the arrow's own y axis.
    stretched->setRotation(-20);
    scene->addChild(stretched);
    Sprite* inner = arrow(stretched, {0, 0});
    inner->setRotation(90);
    inner->setFlipX(true);
    // The same picture from an atlas, stored upright and stored turned.
    SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist");
    const char* frames[] = {"upright.png", "turned.png"};
    for (int i = 0; i < 2; ++i) {
        Sprite* framed = Sprite::createWithSpriteFrameName(frames[i]);
        ASSERT_NE(framed, nullptr);
        framed->setScale(3);
        framed->setPosition(150 + 50 * i, 120);
        scene->addChild(framed);
    }
    // Here the frame's stored quarter turn has to combine with a turn and a flip of the node
    // itself.
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    turned->setScale(3);
    turned->setRotation(45);
    turned->setFlipX(true);
    turned->setPosition(175, 60);
    scene->addChild(turned);
    expectGolden("sprites");
}

// Turned sprites among upright ones, as a level has them: every eighth turned,
// some of them flipped, tinted or half transparent, from a file and from an
// atlas frame stored upright.
TEST_F(GoldenTest, EveryEighthSpriteTurned) {
    SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist");
    for (int i = 0; i < 48; ++i) {
        Sprite* sprite =
            (i / 8) % 2 ? Sprite::createWithSpriteFrameName("upright.png") : Sprite::create("arrow.png");
        ASSERT_NE(sprite, nullptr);
        // Eight columns by six rows, from (20, 20) to (216, 140), which keeps the centres inside
        // the 240 x 160 design. Rows alternate between the file and the atlas.
        sprite->setPosition(float(20 + (i % 8) * 28), float(20 + (i / 8) * 24));
        if (i % 8 == 3) {
            // Sprites 3, 11, 19, 27, 35 and 43 come here. Number 11, for one, turns by 407 % 360 =
            // 47 degrees, grows to 1.5 and is not flipped, as 11 % 16 is 11.
            sprite->setRotation(float(i * 37 % 360));
            sprite->setScale(1.0f + float(i % 3) * 0.25f);
            sprite->setFlipX(i % 16 == 3);
            if (i == 19) sprite->setColor(Color3B{255, 120, 60});
            if (i == 27) sprite->setOpacity(128);
        }
        scene->addChild(sprite);
    }
    expectGolden("turned");
}

TEST_F(GoldenTest, BatchNodeDrawsItsSpritesInOneRun) {
    SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist");
    SpriteBatchNode* batch = SpriteBatchNode::create("atlas.png");
    ASSERT_NE(batch, nullptr);
    batch->setPosition(120, 80);
    batch->setScale(2);
    scene->addChild(batch);
    for (int i = 0; i < 6; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(i % 2 ? "turned.png" : "upright.png");
        // With the batch at (120, 80) and scaled by 2, the six sprites run from x 40 to 200 and
        // between y 56 and 104.
        sprite->setPosition(-40 + 16 * i, (i % 3 - 1) * 12.0f);
        sprite->setRotation(15.0f * i);
        batch->addChild(sprite, 5 - i); // drawn right to left
    }
    // The counts below are read from the queue, so it has to be filled before expectGolden steps
    // again. Both frames come from atlas.png, so alternating between them must not split the
    // batch.
    headless.step();
    EXPECT_EQ(headless.renderQueue().batches().size(), 1u);
    EXPECT_EQ(headless.renderQueue().quadCount(), 6u);
    expectGolden("batch");
}

TEST_F(GoldenTest, CascadingOpacityAndColour) {
    scene->addChild(ColorLayer::create(Color4B{240, 240, 240, 255}, 240, 160));
    Node* cascading = Node::create();
    cascading->setCascadeOpacityEnabled(true);
    cascading->setOpacity(128);
    scene->addChild(cascading);
    arrow(cascading, {30, 110});
    Sprite* halfOfHalf = arrow(cascading, {60, 110});
    // 128 of 255 taken twice leaves about 64, so this arrow shows at a quarter of full strength.
    halfOfHalf->setOpacity(128);
    Node* own = Node::create(); // does not pass its opacity on
    own->setOpacity(128);
    scene->addChild(own);
    arrow(own, {90, 110});
    Sprite* tintedParent = arrow(scene, {150, 110});
    tintedParent->setCascadeColorEnabled(true);
    tintedParent->setColor(Color3B{255, 255, 0});
    arrow(tintedParent, {30, 12}); // yellow times its own colours
    scene->addChild(ColorLayer::create(Color4B{0, 0, 255, 96}, 200, 40));
    expectGolden("opacity");
}

TEST_F(GoldenTest, EqualZDrawsInTheOrderOfAdding) {
    Node* parent = Node::create();
    scene->addChild(parent);
    const Color4B colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 3; ++i) {
        ColorLayer* square = ColorLayer::create(colors[i], 60, 60);
        // Each square is 60 points wide and moves 25 right and 15 up, so neighbours overlap and
        // the picture shows which one was drawn later.
        square->setPosition(40 + 25 * i, 30 + 15 * i);
        parent->addChild(square, 1);
    }
    ColorLayer* behind = ColorLayer::create(Color4B{255, 255, 255, 255}, 60, 60);
    behind->setPosition(20, 60);
    parent->addChild(behind, 0); // added last, lower z: under all three
    ColorLayer* reordered = ColorLayer::create(Color4B{255, 0, 255, 255}, 40, 40);
    reordered->setPosition(160, 40);
    parent->addChild(reordered, 1);
    ColorLayer* top = ColorLayer::create(Color4B{0, 255, 255, 255}, 40, 40);
    top->setPosition(175, 55);
    parent->addChild(top, 1);
    // The z stays 1, yet the call must still move the node behind its equals in the drawing order.
    // Magenta then covers cyan where the two overlap, 25 x 25 points from (175, 55); skipping the
    // call for an unchanged z would leave cyan on top.
    parent->reorderChild(reordered, 1); // reordered: now after its equals
    expectGolden("zorder");
}

TEST_F(GoldenTest, BitmapLabelAndWrappedCentredTtfLabel) {
    BitmapLabel* bitmap = BitmapLabel::create("ABC D\nDCBA", "tiny.fnt");
    bitmap->setScale(2);
    bitmap->setColor(Color3B{255, 200, 0});
    bitmap->setPosition(60, 120);
    scene->addChild(bitmap);
    // Lines wrap at 110 points; the height of 0 sets no limit, and the box below reads the
    // resulting height back.
    TtfLabel* wrapped = TtfLabel::create("Tap circles to move the hero", "fonts/DejaVuSans.ttf", 14,
                                         Size(110, 0), TextAlignment::Center);
    wrapped->setPosition(170, 60);
    wrapped->setColor(Color3B{120, 220, 255});
    scene->addChild(wrapped);
    ColorLayer* box = ColorLayer::create(Color4B{80, 80, 80, 255}, 110, wrapped->getContentSize().height);
    // The label is placed by its middle and the layer by its lower-left corner, hence half the
    // width and half the height taken off. The box marks the label's area, so text off centre
    // shows.
    box->setPosition(170 - 55, 60 - wrapped->getContentSize().height / 2);
    scene->addChild(box, -1);
    expectGolden("labels");
}

TEST_F(GoldenTest, ParallaxNodeAfterAMove) {
    ParallaxNode* parallax = ParallaxNode::create();
    scene->addChild(parallax);
    const Color4B colors[] = {{90, 90, 200, 255}, {90, 200, 90, 255}, {200, 90, 90, 255}};
    const float ratios[] = {0.25f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        ColorLayer* band = ColorLayer::create(colors[i], 40, 30);
        parallax->addChild(band, i, Point(ratios[i], 0), Point(100, 20 + 45 * i));
    }
    // One frame at rest first, so the golden shows bands that followed a move rather than their
    // starting places.
    headless.step();
    // The ratios turn 80 points into 20, 40 and 80, so from x = 100 the bands belong at 80, 60 and
    // 20.
    parallax->setPosition(-80, 0);
    expectGolden("parallax");
}

} // namespace
