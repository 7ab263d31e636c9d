/*
 * Checks that a display takes its anchor from the point stored for the frame it shows. The points
 * come from an XML file in thousandths with x negated, so -500,400 becomes the anchor 0.5, 0.4,
 * while setAnimationDXS takes them as plain fractions. A frame without a point falls back to 0, 0.
 */
#include "DisplayTest.h"
#include "engine/core/Log.h"

using vorn::XBMovicDisplay;

namespace {

void expectAnchor(const XBMovicDisplay* display, float x, float y) {
    EXPECT_NEAR(display->getAnchor().x, x, 1e-6);
    EXPECT_NEAR(display->getAnchor().y, y, 1e-6);
    EXPECT_NEAR(display->getAnchorPoint().x, x, 1e-6);
    EXPECT_NEAR(display->getAnchorPoint().y, y, 1e-6);
}

// "hero" has three frames, DX points for the first two; "tree.png" is a
// still with a single DX point; "rock.png" a still without.
class AnchorTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        write("assets.xml",
              "<assets>"
              "<as n=\"hero\" m=\"1\"><v type=\"array\" subtype=\"point\">-500,400|-500,450</v></as>"
              "<as n=\"tree.png\" m=\"0\"><v type=\"point\">-500,0</v></as>"
              "</assets>");
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsDX("assets.xml");
        std::vector<std::string> keys = animationKeys("hero", 0, 3);
        keys.push_back("tree.png");
        keys.push_back("rock.png");
        loadAtlas("anchors.plist", keys);
    }
};

TEST_F(AnchorTest, EachFrameShownSetsItsOwnAnchorFirst) {
    XBMovicDisplay* hero = XBMovicDisplay::create();
    hero->setMainDisplay("hero", true);
    expectAnchor(hero, 0.5f, 0.4f);
    hero->play(true, false);
    // Each 0.05 s step is long enough for one new frame, so the four checks see frames 0, 1, 2 and
    // 0 again.
    hero->update(0.05f);
    expectAnchor(hero, 0.5f, 0.45f);
    hero->update(0.05f);
    expectAnchor(hero, 0, 0); // no point for the third frame: bottom-left
    hero->update(0.05f);
    expectAnchor(hero, 0.5f, 0.4f);
}

TEST_F(AnchorTest, StillsTakeTheirSingleEntry) {
    XBMovicDisplay* tree = XBMovicDisplay::create();
    tree->setMainDisplay("tree.png", false);
    EXPECT_FALSE(tree->isAnimation());
    EXPECT_EQ(tree->totalFrames(), 1);
    expectAnchor(tree, 0.5f, 0); // the middle of the bottom edge

    XBMovicDisplay* rock = XBMovicDisplay::create();
    rock->setMainDisplay("rock.png", false);
    expectAnchor(rock, 0, 0);
    // Without this check, a still that failed to load would pass too, as its anchor would also be
    // 0, 0.
    EXPECT_NE(rock->displayFrame(), nullptr);
}

TEST_F(AnchorTest, NewDXPairsReachEveryDisplayOfTheAnimationOnItsNextFrame) {
    XBMovicDisplay* first = XBMovicDisplay::create();
    XBMovicDisplay* second = XBMovicDisplay::create();
    first->setMainDisplay("hero", true);
    second->setMainDisplay("hero", true);
    // The pair belongs to animation 0 and not to this display, so the second display picks it up
    // as well. It replaces the points of all frames tried here: frame 1 had 0.45 for y, and frame
    // 2 had no point.
    first->setAnimationDXS(0, -0.25f, 0.75f);
    expectAnchor(first, 0.5f, 0.4f); // the frame shown keeps its anchor
    first->gotoAndStop(2);
    second->gotoAndStop(1);
    expectAnchor(first, 0.25f, 0.75f);
    expectAnchor(second, 0.25f, 0.75f);

    engine::LogCapture log;
    first->setAnimationDXS(4, 0, 0);
    EXPECT_EQ(log.count("animation hero_anim4_ not found!"), 1u);
}

} // namespace
