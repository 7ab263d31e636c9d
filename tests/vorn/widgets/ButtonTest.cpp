/*
 * Drives buttons with simulated touches and reads the result from the touch a button holds, the
 * opacity or frame of its display, and the ids its callback adds to clicks. press and lift each
 * send one event and step one frame, so a press and its lift land on different frames. Tests that
 * need several events within one frame talk to the headless engine directly. Touch coordinates
 * depend on the layout in widgets.xml and must change with it.
 */
#include <string>
#include <typeinfo>
#include <vector>

#include <gmock/gmock.h>

#include "engine/scene/TtfLabel.h"
#include "fixtures/ui/UiTest.h"
#include "vorn/params/XBProperty.h"
#include "vorn/params/XBUtils.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/widgets/XBText.h"

using namespace vorn;
using ::testing::ElementsAre;

namespace {

// Buttons of widgets.xml in a running field: "still" (a 100 x 50 still at
// 100,100 on the top layer) and "toggle" (a 40 x 40 two-frame animation at
// 300,100). Clicks are written down by button id.
class ButtonTest : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        field = XBGameField::create();
        field->loadSceneWithFile(std::string("widgets.xml"));
        run(field.get());
        // The result of button() is used unchecked here, so all three ids must be buttons in the
        // scene file.
        for (const char* id : {"still", "toggle", "sized"})
            button(id)->setCallback(&ButtonTest::onClick, this);
    }
    void TearDown() override {
        field.reset();
        UiTest::TearDown();
    }
    // Gives null both for an id that is not found and for an object that is not an XBButton.
    XBButton* button(const char* id) const { return dynamic_cast<XBButton*>(field->findObjectByIDD(id)); }
    void onClick(XBButton* clicked) { clicks.push_back(clicked->getIdd()->str()); }
    // The step delivers the event, so a test can check the button as soon as this returns.
    // Different ids stand for different fingers.
    void press(float x, float y, int id = 1) {
        headless->touchBegan(id, x, y);
        headless->step(1);
    }
    void lift(float x, float y, int id = 1) {
        headless->touchEnded(id, x, y);
        headless->step(1);
    }

    engine::Ptr<XBGameField> field;
    std::vector<std::string> clicks;
};

TEST_F(ButtonTest, SceneFilesMakeButtonsWithTheirProperties) {
    XBButton* still = button("still");
    ASSERT_NE(still, nullptr);
    XBGameObject* title = field->findObjectByIDD("title");
    // typeid of the object, not of the pointer, gives its real class, so a class derived from
    // XBText would not pass.
    EXPECT_EQ(typeid(*title), typeid(XBText));
    // Size from the frame, feedback by opacity for a still.
    EXPECT_EQ(still->getWidth(), 100);
    EXPECT_EQ(still->getHeight(), 50);
    EXPECT_TRUE(still->getAlphaAnim());
    EXPECT_TRUE(still->getListenEvents());
    // An animation shows a press by changing its frame, so feedback by opacity is off.
    EXPECT_FALSE(button("toggle")->getAlphaAnim());

    XBButton* sized = button("sized");
    EXPECT_EQ(sized->getWidth(), 64);
    EXPECT_EQ(sized->getHeight(), 32);
    EXPECT_TRUE(sized->getCreateText());
    EXPECT_EQ(sized->getTextSize(), 18);
    EXPECT_EQ(sized->getTextColor(), 7);
    ASSERT_NE(sized->getLabel(), nullptr);
    EXPECT_EQ(sized->getLabel()->getString(), "Play");
    // The middle of the 64 x 32 button: 64 / 2 = 32 and 32 / 2 = 16.
    EXPECT_EQ(sized->getLabel()->getPosition(), engine::Point(32, 16));
    EXPECT_EQ(sized->getLabel()->getParent(), sized->getMDisplay());
    EXPECT_FALSE(log.contains("unknown factoryName"));
}

struct SizeCase {
    const char* type;
    const char* text;
    int width;
};

TEST_F(ButtonTest, IntegerPropertiesTakeIntsNumbersAndBooleans) {
    // Fractions are cut toward zero: 32.7 gives 32 and -7.9 gives -7. 1e20 is too large for an int
    // and ends at 2147483520, which is 2^31 - 128, the largest float below 2^31. The string
    // changes nothing, so the width stays 5, yet the property still counts as accepted.
    const SizeCase cases[] = {{"int", "64", 64},   {"number", "32.7", 32},         {"number", "-7.9", -7},
                              {"boolean", "1", 1}, {"number", "1e20", 2147483520}, {"string", "wide", 5}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.text);
        XBButton* widget = XBButton::create();
        // No converted case expects 5, so an untouched width cannot pass for a converted one.
        widget->setWidth(5);
        XBProperty* property = XBProperty::create();
        XBUtils::extractParam(c.text, nullptr, property, c.type, nullptr);
        EXPECT_TRUE(widget->setPropertyByName("width", property));
        EXPECT_EQ(widget->getWidth(), c.width);
    }
    XBProperty* property = XBProperty::create();
    XBUtils::extractParam("1", nullptr, property, "int", nullptr);
    // False reports a name the button does not know, unlike a known name with an unusable value,
    // which returns true above.
    EXPECT_FALSE(button("still")->setPropertyByName("speed", property));
}

TEST_F(ButtonTest, StillButtonIsHalfTransparentWhilePressed) {
    XBMovicDisplay* display = button("still")->getMDisplay();
    press(150, 120);
    EXPECT_EQ(display->getOpacity(), XBButton::kPressedOpacity);
    lift(150, 120);
    EXPECT_EQ(display->getOpacity(), 255);
    EXPECT_THAT(clicks, ElementsAre("still"));

    // Released outside: the feedback goes, nothing is clicked.
    press(150, 120);
    // The button covers x 100 to 200 and y 100 to 150, so this move stays on it and only the lift
    // at 10,10 is outside.
    headless->touchMoved(1, 160, 125);
    lift(10, 10);
    EXPECT_EQ(display->getOpacity(), 255);
    EXPECT_THAT(clicks, ElementsAre("still"));
}

TEST_F(ButtonTest, AnimatedButtonShowsFrameOneWhilePressedUnlessMovicAnimIsOff) {
    XBButton* toggle = button("toggle");
    press(320, 120);
    // Frames count from 0, so 1 is the second of the two and shows the pressed state.
    EXPECT_EQ(shownFrame(toggle->getMDisplay()), 1);
    EXPECT_EQ(toggle->getMDisplay()->getOpacity(), 255);
    lift(320, 120);
    EXPECT_EQ(shownFrame(toggle->getMDisplay()), 0);

    toggle->setMovicAnim(false);
    press(320, 120);
    EXPECT_EQ(shownFrame(toggle->getMDisplay()), 0);
    lift(320, 120);
    // Switching the animation off removes only the feedback: the second press still clicks, hence
    // two entries.
    EXPECT_THAT(clicks, ElementsAre("toggle", "toggle"));
}

// In a paused field (the windows over a paused level) no frame step runs:
// the rule holds there as well.
TEST_F(ButtonTest, FingerThatSlidOffCannotPressAgainUntilLifted) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        // The tap at the end of the running pass leaves "still" in the list, which would fail the
        // empty check in the paused pass.
        clicks.clear();
        field->pause(paused);
        press(150, 120);
        ASSERT_NE(button("still")->getTouch(), nullptr);
        headless->touchMoved(1, 300, 250);
        headless->step(1);
        EXPECT_EQ(button("still")->getTouch(), nullptr);
        EXPECT_EQ(button("still")->getMDisplay()->getOpacity(), 255);
        // Back on: the field routes the move as a press, which is refused.
        headless->touchMoved(1, 150, 120);
        headless->step(1);
        // The finger is over the button again, but no touch may be held: if one were, the lift
        // below would click.
        EXPECT_EQ(button("still")->getTouch(), nullptr);
        lift(150, 120);
        EXPECT_TRUE(clicks.empty());

        // Lifted: the next press is a normal one.
        tap(150, 120);
        EXPECT_THAT(clicks, ElementsAre("still"));
    }
}

// Off and back on between two frames: the moves alone decide.
TEST_F(ButtonTest, SlidingOffAndBackWithinOneFrameDoesNotClick) {
    field->pause(true);
    headless->touchBegan(1, 150, 120);
    headless->touchMoved(1, 300, 250);
    // A check made once a frame would see only this last position, back on the button, and let the
    // click through. The move before it has to drop the touch.
    headless->touchMoved(1, 150, 120);
    headless->touchEnded(1, 150, 120);
    headless->step(1);
    EXPECT_TRUE(clicks.empty());
}

struct TimerCase {
    int framesHeld;
    bool clicks;
};

TEST_F(ButtonTest, WithTheTouchTimerALongPressDoesNotClick) {
    // The limit lies between two neighbouring cases: 19 frames still click, 20 do not.
    const TimerCase cases[] = {{1, true}, {19, true}, {20, false}, {40, false}};
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.framesHeld);
        clicks.clear();
        button("still")->enableTouchTimer(true);
        press(150, 120);
        // The lift steps the last frame itself, so one fewer is stepped here: for 20 held frames,
        // 19 here and the lift on the 20th.
        headless->step(c.framesHeld - 1);
        lift(150, 120); // delivered on frame framesHeld after the press
        EXPECT_EQ(clicks.size(), c.clicks ? 1u : 0u);
    }
    // Off again: any length clicks.
    clicks.clear();
    button("still")->enableTouchTimer(false);
    press(150, 120);
    // As long as the longest press refused above, so only the timer setting makes the difference.
    headless->step(40);
    lift(150, 120);
    EXPECT_THAT(clicks, ElementsAre("still"));
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouches) {
    XBButton* still = button("still");
    still->setEnabled(false);
    press(150, 120);
    // The touch is refused at the press itself, not just the click at the lift, so there is no
    // feedback either.
    EXPECT_EQ(still->getTouch(), nullptr);
    EXPECT_EQ(still->getMDisplay()->getOpacity(), 255);
    lift(150, 120);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonTest, SecondFingerIsIgnoredWhileOneIsHeld) {
    press(150, 120, 1);
    // Kept only to compare identity: the same pointer later means the first finger still holds the
    // button.
    engine::Touch* first = button("still")->getTouch();
    press(170, 130, 2);
    EXPECT_EQ(button("still")->getTouch(), first);
    lift(170, 130, 2);
    EXPECT_TRUE(clicks.empty());
    // Lifting the second finger does not end the press: the feedback stays until finger 1 goes.
    EXPECT_EQ(button("still")->getMDisplay()->getOpacity(), XBButton::kPressedOpacity);
    lift(150, 120, 1);
    EXPECT_THAT(clicks, ElementsAre("still"));
}

TEST_F(ButtonTest, PressPlaysTheButtonSoundWhenTheGameHasOne) {
    tap(150, 120);
    EXPECT_TRUE(effectsPlayed().empty());
    // The name is set without an extension, and the effect played is "button.mp3".
    XBGameManager::sharedGameManager()->setButtonSound(engine::String::create("button"));
    tap(150, 120);
    EXPECT_THAT(effectsPlayed(), ElementsAre("button.mp3"));
}

TEST_F(ButtonTest, CallbackMayClearOrReplaceItselfWhileItRuns) {
    XBButton* still = button("still");
    int calls = 0;
    // The callback removes itself while running, so the button has to keep the function alive
    // until it returns.
    still->setCallback([&calls, still](XBGameObject*) {
        ++calls;
        still->clearCallback();
    });
    tap(150, 120);
    tap(150, 120);
    EXPECT_EQ(calls, 1);

    still->setCallback([&calls, still](XBGameObject*) {
        still->setCallback([&calls](XBGameObject*) { calls += 10; });
        // Runs after the replacement and still uses the captured reference, so the old function
        // must outlive its own removal from the button.
        ++calls;
    });
    tap(150, 120);
    tap(150, 120);
    // 1 from the first part, 1 from the callback that replaces itself, 10 from its replacement on
    // the next tap. The replacement does not run on the tap that installed it, which would give
    // 22.
    EXPECT_EQ(calls, 12);
}

TEST_F(ButtonTest, ClearCallbackDropsTheHeldTouch) {
    XBButton* still = button("still");
    press(150, 120);
    // Clearing in the middle of a press also ends the press: without that the button would stay
    // half transparent and keep hold of the finger.
    still->clearCallback();
    EXPECT_EQ(still->getTouch(), nullptr);
    EXPECT_EQ(still->getMDisplay()->getOpacity(), 255);
    lift(150, 120);
    EXPECT_TRUE(clicks.empty());
}

} // namespace
