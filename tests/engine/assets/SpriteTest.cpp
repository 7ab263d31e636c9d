/*
 * Checks the quads that sprites produce: corner positions, texture coordinates, colour and
 * texture. Tests either call quad() with a transform and read the four corners, or pass a node
 * tree through drawn() and read the resulting RenderQueue. Corners come in the order bottom-left,
 * bottom-right, top-left, top-right, while texture coordinates grow downwards from the image's top
 * row, so the bottom of an unflipped, unturned picture has the larger v. Pictures and frame lists
 * must be written and loaded before a sprite is made from them.
 */
#include <cmath>

#include "AssetTest.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

const std::string kFixtures = std::string(WUMPO_FIXTURES) + "/pictures/";

class SpriteTest : public AssetTest {
  protected:
    // The quads a node tree draws.
    RenderQueue drawn(Node* root) {
        RenderQueue queue;
        root->visit(&queue);
        return queue;
    }
    // The texel a quad corner shows: half a texel inwards from the corner's
    // texture coordinate, towards the quad's centre.
    static Color4B texelAtCorner(const Texture& texture, const Vertex* corners, int corner) {
        // The mean of the four coordinates lies inside the quad however it is flipped or turned,
        // so comparing with it tells which way is inwards.
        Point centre;
        for (int i = 0; i < 4; ++i)
            centre += corners[i].texCoord * 0.25f;
        Point tc = corners[corner].texCoord;
        // On an atlas 5 texels wide, a left edge at 0.2 gives 1 + 0.5 = 1.5, which is column 1; a
        // right edge at 0.8 gives 4 - 0.5 = 3.5, column 3. Without the half texel the right edge
        // would read column 4, outside the frame.
        float x = tc.x * texture.getPixelsWide() + (centre.x > tc.x ? 0.5f : -0.5f);
        float y = tc.y * texture.getPixelsHigh() + (centre.y > tc.y ? 0.5f : -0.5f);
        // floor() rounds negative values down, where a bare cast would turn -0.5 into 0 and hide a
        // coordinate outside the texture.
        return texture.pixelAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }
};

TEST_F(SpriteTest, SpriteFromAFileCoversItsImageAroundItsPosition) {
    ASSERT_TRUE(pictures::writeFilledPng(file("box.png"), 4, 2));
    Sprite* sprite = Sprite::create("box.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    EXPECT_EQ(sprite->getAnchorPoint(), Point(0.5f, 0.5f));
    sprite->setPosition(100, 50);
    RenderQueue queue = drawn(sprite);
    ASSERT_EQ(queue.quadCount(), 1u);
    const Vertex* v = queue.vertices().data();
    // The centre anchor puts half of the 4 x 2 size on either side of (100, 50).
    EXPECT_EQ(v[0].position, Point(98, 49));
    EXPECT_EQ(v[3].position, Point(102, 51));
    EXPECT_EQ(v[0].texCoord, Point(0, 1)); // bottom-left shows the last row
    EXPECT_EQ(v[3].texCoord, Point(1, 0));
    EXPECT_EQ(queue.batches()[0].texture, sprite->getTexture());
}

TEST_F(SpriteTest, TextureRectSelectsPartOfTheImageInPoints) {
    ASSERT_TRUE(pictures::writeFilledPng(file("wide.png"), 8, 4));
    TextureCache::shared().setContentScaleFactor(2); // 4 x 2 points
    // x from 1 to 3 out of 4 points maps to u 0.25 to 0.75, and y from 0 to 1 out of 2 maps to v 0
    // to 0.5.
    Sprite* sprite = Sprite::create("wide.png", Rect(1, 0, 2, 1));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 1));
    Vertex corners[4];
    ASSERT_TRUE(sprite->quad(AffineTransform::identity(), corners));
    EXPECT_EQ(corners[0].texCoord, Point(0.25f, 0.5f));
    EXPECT_EQ(corners[3].texCoord, Point(0.75f, 0));
    // This is the lower half: v runs from 0.5 to 1, with the larger value at the bottom corner.
    // The content size has to follow the new rectangle.
    sprite->setTextureRect(Rect(0, 1, 4, 1));
    ASSERT_TRUE(sprite->quad(AffineTransform::identity(), corners));
    EXPECT_EQ(corners[0].texCoord, Point(0, 1));
    EXPECT_EQ(corners[3].texCoord, Point(1, 0.5f));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 1));
}

// A 2 x 3 picture with a colour per texel, stored turned clockwise at (1, 1)
// of a 5 x 4 atlas (so it covers 3 x 2 texels there).
class RotatedFrameTest : public SpriteTest {
  protected:
    // Red is 1, 2, 3 down the left column and 11, 12, 13 down the right one. The values differ
    // from one another and from the zero-filled atlas, so a wrong texel can be recognised by its
    // number.
    static Color4B picture(int x, int y) { return {static_cast<std::uint8_t>(10 * x + y + 1), 0, 0, 255}; }
    void SetUp() override {
        SpriteTest::SetUp();
        // Four bytes per texel. Texels outside the frame stay zero, so reading past its edge shows
        // up.
        std::vector<std::uint8_t> atlas(5 * 4 * 4, 0);
        // Row 0 of the turned area receives the reds 3, 2, 1 and row 1 receives 13, 12, 11.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                Color4B c = picture(y, 2 - x); // clockwise: the picture's left column runs along the top
                // The area starts at (1, 1), so its first texel is number 1 * 5 + 1 = 6, at byte
                // 24.
                std::uint8_t* texel = &atlas[((1 + y) * 5 + 1 + x) * 4];
                texel[0] = c.r, texel[1] = c.g, texel[2] = c.b, texel[3] = c.a;
            }
        ASSERT_TRUE(pictures::writePng(file("turned.png"), 5, 4, atlas));
        // Width and height are given upright, 2 x 3, although the area in the atlas is 3 wide and
        // 2 high.
        pictures::AtlasFrame frame{"turned", 1, 1, 2, 3, true};
        write("turned.plist", pictures::frameListPlist({frame}, "turned.png"));
        // The frame has to be in the cache before the test body asks for it by name.
        SpriteFrameCache::shared().addSpriteFramesWithFile("turned.plist");
    }
};

TEST_F(RotatedFrameTest, CornersShowThePictureUprightAndFlipped) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getContentSize(), Size(2, 3));
    // Corners: bottom-left, bottom-right, top-left, top-right of the picture.
    const Color4B upright[4] = {picture(0, 2), picture(1, 2), picture(0, 0), picture(1, 0)};
    const Color4B flippedX[4] = {picture(1, 2), picture(0, 2), picture(1, 0), picture(0, 0)};
    const Color4B flippedY[4] = {picture(0, 0), picture(1, 0), picture(0, 2), picture(1, 2)};
    const struct {
        bool flipX, flipY;
        const Color4B* expected;
    } cases[] = {{false, false, upright}, {true, false, flippedX}, {false, true, flippedY}};
    for (const auto& view : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << view.flipX << " flipY " << view.flipY);
        // Both flags are set for each view because the sprite is reused: the last view must also
        // undo the earlier flipX.
        sprite->setFlipX(view.flipX);
        sprite->setFlipY(view.flipY);
        Vertex corners[4];
        ASSERT_TRUE(sprite->quad(AffineTransform::identity(), corners));
        // Upright corner 0, for instance, has texture coordinate (0.2, 0.25) and reads atlas texel
        // (1, 1) with red 3, which is picture(0, 2).
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(texelAtCorner(*sprite->getTexture(), corners, corner), view.expected[corner]) << corner;
    }
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInsideTheUntrimmedSize) {
    ASSERT_TRUE(pictures::writeFilledPng(file("sheet.png"), 64, 64));
    SpriteFrameCache::shared().addSpriteFramesWithFile(kFixtures + "format2.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(sprite, nullptr);
    // The size is the untrimmed 14 x 16, not the 10 x 12 that is drawn.
    EXPECT_EQ(sprite->getContentSize(), Size(14, 16));
    EXPECT_EQ(sprite->getOffsetPosition(), Point(3, 1)); // (14 - 10) / 2 + 1, (16 - 12) / 2 - 1
    // With the anchor at the origin, the corners show the offset inside the untrimmed box: from
    // (3, 1) to (3 + 10, 1 + 12).
    sprite->setAnchorPoint(Point(0, 0));
    Vertex corners[4];
    ASSERT_TRUE(sprite->quad(sprite->nodeToWorldTransform(), corners));
    EXPECT_EQ(corners[0].position, Point(3, 1));
    EXPECT_EQ(corners[3].position, Point(13, 13));
    sprite->setFlipX(true); // the trim mirrors with the picture
    // The trim offset changes sign in x, giving (14 - 10) / 2 - 1 = 1, while y is untouched.
    EXPECT_EQ(sprite->getOffsetPosition(), Point(1, 1));
}

TEST_F(SpriteTest, DrawUsesWorldTransformAndDisplayedColour) {
    ASSERT_TRUE(pictures::writeFilledPng(file("dot.png"), 2, 2));
    Node* parent = Node::create();
    parent->setPosition(10, 10);
    parent->setScale(2);
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    Sprite* sprite = Sprite::create("dot.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(1, 0);
    sprite->setColor({255, 0, 64});
    parent->addChild(sprite);
    RenderQueue queue = drawn(parent);
    ASSERT_EQ(queue.quadCount(), 1u);
    const Vertex* v = queue.vertices().data();
    // The child's x of 1 is doubled by the parent's scale: 10 + 2 * 1 = 12. The 2-texel width
    // doubles to 4, which puts the far corner at 16.
    EXPECT_EQ(v[0].position, Point(12, 10));
    EXPECT_EQ(v[3].position, Point(16, 14));
    // The parent's opacity reaches the vertex alpha through the cascade, while red, green and blue
    // are not multiplied by it.
    EXPECT_EQ(v[0].color, (Color4B{255, 0, 64, 128}));
}

TEST_F(SpriteTest, DisplayFrameSwitchesTextureAndRectangle) {
    ASSERT_TRUE(pictures::writeFilledPng(file("a.png"), 4, 4));
    ASSERT_TRUE(pictures::writeFilledPng(file("b.png"), 8, 8));
    write("a.plist", pictures::frameListPlist({{"a1", 0, 0, 2, 2}}, "a.png"));
    // This rectangle lies outside the 4 x 4 a.png, so switching frames has to change the texture
    // together with the rectangle.
    write("b.plist", pictures::frameListPlist({{"b1", 4, 4, 4, 2}}, "b.png"));
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    cache.addSpriteFramesWithFile("a.plist");
    cache.addSpriteFramesWithFile("b.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("a1");
    ASSERT_NE(sprite, nullptr);
    SpriteFrame* b1 = cache.spriteFrameByName("b1");
    sprite->setDisplayFrame(b1);
    EXPECT_TRUE(sprite->isFrameDisplayed(b1));
    EXPECT_EQ(sprite->getTexture(), b1->getTexture());
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 4, 4, 2));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    sprite->setTextureRect(Rect(0, 0, 1, 1));
    // The rectangle set by hand no longer matches b1, so that frame must not be reported as
    // displayed.
    EXPECT_EQ(sprite->displayFrame(), nullptr);
}

TEST_F(SpriteTest, MissingImageOrFrameGivesNoSprite) {
    LogCapture capture;
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing_frame"), nullptr);
    EXPECT_TRUE(capture.contains("missing.png"));
    EXPECT_TRUE(capture.contains("sprite frame missing_frame not found"));
    // An empty sprite draws nothing.
    EXPECT_EQ(drawn(Sprite::create()).quadCount(), 0u);
}

TEST_F(SpriteTest, BatchNodeChildrenDrawAsOneRun) {
    ASSERT_TRUE(pictures::writeFilledPng(file("tiles.png"), 4, 4));
    ASSERT_TRUE(pictures::writeFilledPng(file("other.png"), 4, 4));
    SpriteBatchNode* batch = SpriteBatchNode::create("tiles.png");
    ASSERT_NE(batch, nullptr);
    for (int i = 0; i < 3; ++i) {
        Sprite* tile = Sprite::createWithTexture(batch->getTexture(), Rect(static_cast<float>(i), 0, 1, 1));
        tile->setPosition(static_cast<float>(10 * i), 0);
        // z runs 2, 1, 0 against the order of adding, so sorting by z reverses the tiles.
        batch->addChild(tile, 2 - i);
    }
    LogCapture capture;
    // A sprite with another texture and a node that is no sprite are both refused, with one log
    // line for each, and the child count stays at 3.
    batch->addChild(Sprite::create("other.png"));
    batch->addChild(Node::create());
    EXPECT_EQ(capture.count("SpriteBatchNode"), 2u);
    EXPECT_EQ(batch->childrenCount(), 3u);

    RenderQueue queue = drawn(batch);
    ASSERT_EQ(queue.batches().size(), 1u);
    EXPECT_EQ(queue.batches()[0].quadCount, 3u);
    EXPECT_EQ(queue.batches()[0].texture, batch->getTexture());
    // The tile with i = 2 has z 0 and stands at x = 20; half its width of 1 to the left gives
    // 19.5.
    EXPECT_EQ(queue.vertices()[0].position.x, 19.5f); // z order: the last tile comes first
}

} // namespace
