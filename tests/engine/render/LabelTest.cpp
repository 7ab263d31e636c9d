/*
 * Checks both label kinds by their measured sizes, by the quads they put into a render queue and
 * by what they log, with no renderer involved. A label is created, its size read, and then drawn()
 * visits it into a fresh queue whose vertices and batches can be compared with numbers worked out
 * from the tiny.fnt metrics. For the TrueType font the tests mostly compare sizes with each other
 * or with bounds, since its exact metrics aren't fixed here.
 */
#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TtfText.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/TtfLabel.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Fixture fonts found through a search path; the shipped fallback at the
// data folder's top, as the game lays it out.
class LabelTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::shared().setResourceRoot(WUMPO_DATA);
        FileUtils::shared().setSearchPaths({WUMPO_FIXTURES "/render"});
    }
    // Fonts and textures are kept in shared caches, so they are emptied before the file settings
    // they were found with are reset.
    void TearDown() override {
        closeTtfFonts();
        BitmapLabel::purgeFontCache();
        TextureCache::shared().reset();
        FileUtils::shared().reset();
        EngineTest::TearDown();
    }
    // Visits the node directly, with no scene or director, so the vertices carry just the node's
    // own transform and those below it.
    static RenderQueue drawn(Node& node) {
        RenderQueue queue;
        node.visit(&queue);
        return queue;
    }
};

TEST_F(LabelTest, BitmapLabelDrawsAGlyphQuadPerCharacterBatchedByPage) {
    BitmapLabel* label = BitmapLabel::create("AB\nD", "tiny.fnt");
    ASSERT_FALSE(label->usesFallbackFont());
    EXPECT_EQ(label->getContentSize(), Size(12, 24)); // "AB" advances 12; two lines of 12
    // With the anchor at the bottom left, a vertex is simply the label's position plus the glyph's
    // place inside it.
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(100, 50);
    RenderQueue queue = drawn(*label);
    ASSERT_EQ(queue.quadCount(), 3u);
    ASSERT_EQ(queue.batches().size(), 2u); // page 0 (A, B), then page 1 (D)
    EXPECT_EQ(queue.batches()[0].quadCount, 2u);
    EXPECT_NE(queue.batches()[0].texture, queue.batches()[1].texture);
    // "A": 6x10 at the top line, 1 below its top: bottom-left at (0, 24 - 1 - 10).
    EXPECT_EQ(queue.vertices()[0].position, Point(100, 63));
    // Vertex 3 is the top right corner, opposite vertex 0: 6 to the right and 10 up.
    EXPECT_EQ(queue.vertices()[3].position, Point(106, 73));
    // Its texels: the left 6 of 32 columns, the top 10 of 16 rows.
    EXPECT_EQ(queue.vertices()[0].texCoord, Point(0, 10.0f / 16));
    // Texture rows count downwards while positions count upwards, so the top of the quad has the
    // smaller second coordinate.
    EXPECT_EQ(queue.vertices()[3].texCoord, Point(6.0f / 32, 0));
    // "B" kerned 2 closer: starts at 5.
    EXPECT_EQ(queue.vertices()[4].position.x, 105);
}

TEST_F(LabelTest, LabelsTakeColourAndCascadedOpacity) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    BitmapLabel* bitmap = BitmapLabel::create("A", "tiny.fnt");
    TtfLabel* ttf = TtfLabel::create("A", "fonts/DejaVuSans.ttf", 12);
    // The casts give both list entries one type; without them the braced list couldn't be deduced.
    for (Node* label : {static_cast<Node*>(bitmap), static_cast<Node*>(ttf)}) {
        label->setColor(Color3B{255, 0, 10});
        label->setOpacity(128);
        parent->addChild(label);
    }
    RenderQueue queue = drawn(*parent);
    ASSERT_EQ(queue.quadCount(), 2u);
    for (std::size_t quad = 0; quad < 2; ++quad) {
        Color4B color = queue.vertices()[quad * 4].color;
        EXPECT_EQ(color.r, 255);
        // Opacity goes into the alpha channel and must not darken the colour, so 10 stays 10.
        EXPECT_EQ(color.b, 10);
        // 128 * 128 / 255 is 64.25; the tolerance allows for rounding at either step.
        EXPECT_NEAR(color.a, 64, 1);
    }
}

TEST_F(LabelTest, BitmapLabelWrapsAndCentresWithinItsWidth) {
    BitmapLabel* label = BitmapLabel::create("AB C", "tiny.fnt", 16, TextAlignment::Center);
    EXPECT_EQ(label->getContentSize(), Size(16, 24));
    label->setAnchorPoint(Point(0, 0));
    RenderQueue queue = drawn(*label);
    ASSERT_EQ(queue.quadCount(), 3u);
    // "C" alone on the second line, 8 wide of 16: shifted by 4 (and its own offset 1).
    EXPECT_EQ(queue.vertices()[8].position, Point(5, 1));
}

TEST_F(LabelTest, MissingBitmapFontFallsBackToTheShippedFontWithOneLine) {
    LogCapture capture;
    BitmapLabel* first = BitmapLabel::create("LOADING...", "gone.fnt");
    BitmapLabel* second = BitmapLabel::create("again", "gone.fnt");
    EXPECT_TRUE(first->usesFallbackFont());
    // Two labels ask for the same absent font, but the failure is logged once.
    EXPECT_EQ(capture.count("gone.fnt"), 1u);
    EXPECT_GT(first->getContentSize().width, 0);
    EXPECT_GT(second->getContentSize().height, 0);
    // The fallback draws the whole ten-character text as one quad, not one quad per glyph.
    EXPECT_EQ(drawn(*first).quadCount(), 1u);
}

TEST_F(LabelTest, MissingGlyphsAreLoggedAndSkipped) {
    LogCapture capture;
    BitmapLabel* label = BitmapLabel::create("AxB", "tiny.fnt");
    EXPECT_EQ(drawn(*label).quadCount(), 2u);
    // U+0078 is the "x" that the font has no glyph for; "A" and "B" around it are still drawn.
    EXPECT_TRUE(capture.contains("U+0078"));
}

TEST_F(LabelTest, TtfLabelFallsBackOnceAndRendersText) {
    LogCapture capture;
    TtfLabel* first = TtfLabel::create("Hello", "HoboStd.ttf", 20);
    TtfLabel* second = TtfLabel::create("World", "HoboStd.ttf", 20);
    // Just the end of the path is compared, because the part before it depends on where the data
    // folder lies.
    EXPECT_TRUE(first->getFontPath().ends_with("fonts/DejaVuSans.ttf"));
    EXPECT_EQ(second->getFontPath(), first->getFontPath());
    EXPECT_EQ(capture.count("HoboStd.ttf"), 1u);
    EXPECT_GT(first->getContentSize().width, 20);
    EXPECT_GE(first->getContentSize().height, 20);
}

TEST_F(LabelTest, TtfLabelWrapsWithinItsWidthAndFollowsItsString) {
    const char* font = "fonts/DejaVuSans.ttf";
    TtfLabel* line = TtfLabel::create("one two three four", font, 16);
    TtfLabel* wrapped = TtfLabel::create("one two three four", font, 16, Size(80, 0), TextAlignment::Center);
    // The unwrapped text has to be wider than 80, or the wrapping checks below would prove
    // nothing.
    EXPECT_GT(line->getContentSize().width, 80);
    EXPECT_EQ(wrapped->getContentSize().width, 80);
    EXPECT_GE(wrapped->getContentSize().height, 2 * line->getContentSize().height);
    float before = line->getContentSize().width;
    line->setString("one");
    EXPECT_LT(line->getContentSize().width, before);
    line->setString("");
    // An empty string gives a zero size and no quad at all.
    EXPECT_EQ(line->getContentSize(), Size());
    EXPECT_EQ(drawn(*line).quadCount(), 0u);
}

} // namespace
