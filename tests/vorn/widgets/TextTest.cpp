/*
 * Checks how text objects loaded from a scene file turn into labels on screen. The fixture loads a
 * fresh field for each test without starting it, so a test can change a text first and then call
 * run. Labels exist only after that start, so what is asserted before run concerns the stored
 * string and what follows concerns the label and its display.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/BitmapLabel.h"
#include "engine/scene/TtfLabel.h"
#include "fixtures/ui/UiTest.h"
#include "vorn/screen/XBScreen.h"
#include "vorn/widgets/XBText.h"

using namespace vorn;

namespace {

// Texts of widgets.xml: "title" (TTF, top layer), "sign" (TTF, game layer
// 2) and "counter" (bitmap font, 120 wide), in a field of world scale 1.
class TextTest : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Set before the scene loads and the field starts, so that the labels are made with a
        // factor other than 1 and scaled sizes differ from unscaled ones.
        XBGameManager::sharedGameManager()->setTtfFontScale(2.0f);
        field = XBGameField::create();
        field->loadSceneWithFile(std::string("widgets.xml"));
    }
    void TearDown() override {
        field.reset();
        // The manager is shared and outlives the field, so a factor left at 2 would carry over
        // into later tests.
        XBGameManager::sharedGameManager()->setTtfFontScale(1.0f);
        UiTest::TearDown();
    }
    // Null when the object found under the id is not an XBText.
    XBText* text(const char* id) const { return dynamic_cast<XBText*>(field->findObjectByIDD(id)); }

    engine::Ptr<XBGameField> field;
};

TEST_F(TextTest, TtfSizeIsScaledOnTheGameLayersOnly) {
    run(field.get());
    ASSERT_NE(text("title")->getTtfLabel(), nullptr);
    EXPECT_FLOAT_EQ(text("title")->getTtfLabel()->getFontSize(), 20);
    EXPECT_EQ(text("title")->getTtfLabel()->getString(), "Hello");
    EXPECT_EQ(text("title")->getTtfLabel()->getFontName(), "HoboStd.ttf");
    ASSERT_NE(text("sign")->getTtfLabel(), nullptr);
    // The factor 2 shows here: 20 * 2 = 40, while the title above stays at 20.
    EXPECT_FLOAT_EQ(text("sign")->getTtfLabel()->getFontSize(), 40);
    EXPECT_EQ(text("sign")->getBmLabel(), nullptr);
}

TEST_F(TextTest, TextMakesItsDisplayOnItsLayerWithTheLabelsTopLeftAtItsPosition) {
    run(field.get());
    XBScreen* screen = field->getScreen();
    XBMovicDisplay* title = text("title")->getMDisplay();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getParent(), screen->getTopLayer());
    EXPECT_EQ(title->getPosition(), engine::Point(20, 300));
    EXPECT_TRUE(title->isCascadeOpacityEnabled());
    EXPECT_EQ(text("title")->getLabel()->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(text("title")->getLabel()->getParent(), title);

    XBMovicDisplay* sign = text("sign")->getMDisplay();
    EXPECT_EQ(sign->getParent(), screen->getGameLayer());
    EXPECT_EQ(sign->getZOrder(), 2);
}

TEST_F(TextTest, BitmapTextShowsTextGivenBeforeAndAfterTheStart) {
    XBText* counter = text("counter");
    counter->setText(std::string("3/12"));
    // No label yet: the string has to be kept until the start makes one.
    EXPECT_EQ(counter->getLabel(), nullptr);
    run(field.get());
    ASSERT_NE(counter->getBmLabel(), nullptr);
    EXPECT_EQ(counter->getTtfLabel(), nullptr);
    EXPECT_EQ(counter->getBmLabel()->getString(), "3/12");
    EXPECT_EQ(counter->getBmLabel()->getFntFile(), "font.fnt");

    counter->setText(std::string("4/12"));
    EXPECT_EQ(counter->getBmLabel()->getString(), "4/12");
    EXPECT_EQ(counter->getText()->str(), "4/12");
    counter->setColor(255, 255, 102);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(counter->getBmLabel()->getColor(), (engine::Color3B{255, 255, 102}));
}

TEST_F(TextTest, TextKeepsItsOwnCopyOfTheString) {
    engine::String* given = engine::String::create("x3");
    text("title")->setText(given);
    // Compares pointers, not contents: the text must hold another object with equal characters.
    EXPECT_NE(text("title")->getText(), given);
    EXPECT_EQ(text("title")->getText()->str(), "x3");
    // A null string replaces the scene's text too, and the label then starts empty.
    text("title")->setText(nullptr);
    run(field.get());
    EXPECT_EQ(text("title")->getTtfLabel()->getString(), "");
}

} // namespace
