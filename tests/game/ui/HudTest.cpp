/*
 * Runs the HUD controller in a started level and checks the level banner, the steering hint, the
 * pause button, the blobs counter and the windows. A test calls start(), taps objects or calls the
 * controller directly, then lets frames pass with wait() or step() before it reads the result.
 * Windows slide in and out, so one closed by its button is still held by the controller for a
 * while, whereas waitForEvent() removes it at once. Moves to another screen are read back as text
 * from navigation.moves. The last test needs no level: it compares the places the window layouts
 * compute.
 */
#include <gmock/gmock.h>

#include "HudTestSupport.h"
#include "engine/scene/BitmapLabel.h"
#include "game/ui/XBOptionsController.h"
#include "vorn/screen/XBScreen.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/widgets/XBText.h"

using namespace vorn;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class HudStartTest : public hud_test::HudTest {
  protected:
    // The hint's row as drawn, left to right: "[asset]" for a glyph, the
    // words for a label.
    std::vector<std::string> shownHint() const {
        // Without a hint the list is empty. A child that is neither a label nor a glyph is passed
        // over and leaves no piece.
        std::vector<std::string> pieces;
        engine::Node* hint = ui ? ui->getTutorialHint() : nullptr;
        if (!hint) return pieces;
        for (engine::Node* child : hint->getChildren()) {
            if (auto* label = dynamic_cast<engine::BitmapLabel*>(child))
                pieces.push_back(label->getString());
            else if (auto* glyph = dynamic_cast<XBMovicDisplay*>(child))
                pieces.push_back("[" + glyph->getMainDisplayName() + "]");
        }
        return pieces;
    }
    // The change of device is only queued, so a frame has to run before the HUD can show it.
    void useDevice(engine::InputDevice device) {
        headless->director().queueInputDevice(device);
        headless->step(1);
    }
};

// Levels count from 0, so start(3) shows "LEVEL 4". The banner rests at the centre of the 480x320
// screen and is gone 4.6 s after the start. This level has no tutorial hint, unlike level 0.
TEST_F(HudStartTest, LevelStartIsReportedOnceAndTheBannerFliesOff) {
    start(3);
    // Started by the world's createScript2 and again by the field's start.
    EXPECT_EQ(bridge.levelStarts, 1);
    // Held by a Ptr so that its parent can still be asked for once the HUD has let go of it.
    engine::Ptr<engine::BitmapLabel> banner = dynamic_cast<engine::BitmapLabel*>(ui->getLevelBanner());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getString(), "LEVEL 4");
    EXPECT_EQ(banner->getPosition(), engine::Point(240, 160));
    EXPECT_EQ(banner->getParent(), world->getScreen()->getTopLayer());
    wait(1.4f);
    EXPECT_EQ(banner->getPosition(), engine::Point(240, 160));
    wait(3.2f);
    EXPECT_EQ(ui->getLevelBanner(), nullptr);
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_EQ(ui->getTutorialHint(), nullptr);
}

// Resized while it rests and while it flies, the banner is where it is in a
// level started at the new size at the same time.
TEST_F(HudStartTest, TheBannerGoesOnAcrossAResizedWindowFromWhereItWouldBe) {
    const engine::Size wide{700, 320};
    // At 1.0 s the banner still rests, at 2.5 s it is flying. Both runs are compared at 3.5 s
    // after the start: 1.0 + 2.5 and 2.5 + 1.0.
    for (float resizeAt : {1.0f, 2.5f}) {
        SCOPED_TRACE(resizeAt);
        // The reference run comes first, started at the new width. Its centre is x = 350, so a
        // larger x shows that the banner has left its resting place.
        headless->setFrameSize(wide);
        start(3);
        wait(3.5f);
        ASSERT_NE(ui->getLevelBanner(), nullptr);
        engine::Point startedWide = ui->getLevelBanner()->getPosition();
        EXPECT_GT(startedWide.x, 350); // on its way out

        headless->setFrameSize({480, 320});
        start(3);
        wait(resizeAt);
        headless->setFrameSize(wide);
        wait(3.5f - resizeAt);
        ASSERT_NE(ui->getLevelBanner(), nullptr);
        EXPECT_NEAR(ui->getLevelBanner()->getPosition().x, startedWide.x, 0.01f);
        EXPECT_NEAR(ui->getLevelBanner()->getPosition().y, startedWide.y, 0.01f);
        // This is 5.1 s after the start: the resize must not begin the banner's time anew.
        wait(1.6f);
        EXPECT_EQ(ui->getLevelBanner(), nullptr);
    }
}

TEST_F(HudStartTest, TutorialHintShowsAfterTwoAndAHalfSecondsAndFadesOut) {
    start(0);
    engine::Node* hint = ui->getTutorialHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_THAT(shownHint(), ElementsAre("Tap circles to move"));
    EXPECT_EQ(hint->getPosition(), engine::Point(240, 40));
    EXPECT_EQ(hint->getParent(), world->getScreen()->getTopLayer());
    // Counted from the start, the hint is hidden at 2.4 s, full at 2.9 s, still full at 5.2 s and
    // hidden again at 5.7 s. Only the opacity changes; the node stays in place.
    wait(2.4f);
    EXPECT_EQ(hint->getOpacity(), 0);
    wait(0.5f);
    EXPECT_EQ(hint->getOpacity(), 255);
    wait(2.3f);
    EXPECT_EQ(hint->getOpacity(), 255);
    wait(0.5f);
    EXPECT_EQ(hint->getOpacity(), 0);
}

// What the hint shows for each kind of input and control mode: glyphs by
// their pictures' names, words as they read.
TEST_F(HudStartTest, TutorialHintNamesTheInputInUse) {
    struct Case {
        engine::InputDevice device;
        int touchControls;
        std::vector<std::string> pieces;
    };
    using engine::InputDevice;
    const std::vector<std::string> keys{"[GUIKeyLeft]", "[GUIKeyRight]", "or",
                                        "[GUIKeyA]",    "[GUIKeyD]",     "to move"};
    const std::vector<std::string> pad{"[GUIPadDpad]", "or", "[GUIPadStick]", "to move"};
    // The control mode matters for touch alone, where 1 and 2 both read as tilt. Keys and pad are
    // each tried under two modes to show that their row stays the same.
    for (const Case& test : {Case{InputDevice::Touch, 0, {"Tap circles to move"}},
                             Case{InputDevice::Touch, 1, {"[GUIHintTilt]", "Tilt to move"}},
                             Case{InputDevice::Touch, 2, {"[GUIHintTilt]", "Tilt to move"}},
                             Case{InputDevice::Keyboard, 0, keys}, Case{InputDevice::Keyboard, 1, keys},
                             Case{InputDevice::Gamepad, 0, pad}, Case{InputDevice::Gamepad, 1, pad}}) {
        SCOPED_TRACE(std::string(engine::inputDeviceName(test.device)) + " " +
                     std::to_string(test.touchControls));
        // Mode and device are both set before start(0), so the row is checked as first built, not
        // as changed by a later switch.
        manager->touchControls = test.touchControls;
        headless->director().queueInputDevice(test.device);
        headless->step(1);
        start(0);
        EXPECT_EQ(shownHint(), test.pieces);
    }
}

// A switch shows at once; a way of steering not yet shown in the level fades
// in again, one shown before does not.
TEST_F(HudStartTest, SwitchingInputChangesTheHint) {
    start(0);
    // By now the hint has come and gone on its own, so an opacity seen from here on is caused by a
    // switch.
    wait(6);
    engine::Node* hint = ui->getTutorialHint();
    ASSERT_EQ(hint->getOpacity(), 0);
    useDevice(engine::InputDevice::Keyboard);
    EXPECT_EQ(shownHint().front(), "[GUIKeyLeft]");
    // A switch has no 2.5 s delay before it: the new row is full within 0.4 s, and hidden again 3
    // s later.
    wait(0.4f);
    EXPECT_EQ(hint->getOpacity(), 255) << "the keys' hint fades in";
    wait(3);
    EXPECT_EQ(hint->getOpacity(), 0);
    useDevice(engine::InputDevice::Touch);
    EXPECT_THAT(shownHint(), ElementsAre("Tap circles to move"));
    wait(0.4f);
    EXPECT_EQ(hint->getOpacity(), 0) << "shown before: it changes, hidden";
    // The controls chosen in the window count too.
    manager->touchControls = 1;
    // Nothing tells the HUD that touchControls was written; it finds the new value in the next
    // frame. Tilt has not been shown in this level yet, so it fades in.
    headless->step(1);
    EXPECT_THAT(shownHint(), ElementsAre("[GUIHintTilt]", "Tilt to move"));
    wait(0.4f);
    EXPECT_EQ(hint->getOpacity(), 255);
}

// Centred at the foot whatever the window, and scaled down where the space
// between the tap circles is narrower than the row.
TEST_F(HudStartTest, TutorialHintKeepsBetweenTheTapCirclesOnResize) {
    manager->touchControls = 0;
    useDevice(engine::InputDevice::Keyboard);
    start(0);
    engine::Node* hint = ui->getTutorialHint();
    const XBSteeringHintRow* row = ui->getSteeringHint();
    ASSERT_GT(row->getNaturalWidth(), 0);
    // The space between the circles is the width less 4 * 39 = 156, so 480 leaves 324. The third
    // width leaves 40 less than the row's natural width, which forces a scale below 1 however long
    // the row is.
    for (float width : {480.0f, 640.0f, row->getNaturalWidth() + 4 * 39 - 40}) {
        SCOPED_TRACE(width);
        headless->director().setDesignSize({width, 320}, {width, 320});
        headless->step(1);
        EXPECT_EQ(hint->getPosition(), engine::Point(width / 2, 40));
        float shown = row->getNaturalWidth() * hint->getScale();
        EXPECT_LE(shown, width - 4 * 39 + 0.01f);
        EXPECT_FLOAT_EQ(hint->getScale(), std::min(1.0f, (width - 4 * 39) / row->getNaturalWidth()));
    }
}

TEST_F(HudStartTest, PauseButtonMovesToTheRightEdge) {
    start();
    XBGameObject* pause = world->findObjectByIDD("pause");
    // The object and its display each have a position, and both have to end up at 480 - 55 = 425.
    EXPECT_FLOAT_EQ(pause->px(), 480 - 55);
    EXPECT_FLOAT_EQ(pause->getMDisplay()->getPositionX(), 480 - 55);
}

TEST_F(HudStartTest, CounterIsRewrittenOnlyWhenTheCountChanges) {
    start();
    headless->step(1);
    XBText* counter = ui->getBlobsCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getText()->str(), "0/2");
    EXPECT_EQ(counter->getBmLabel()->getColor(), (engine::Color3B{255, 255, 102}));
    // Compares the string object, not its characters: writing "0/2" again into a new string would
    // fail the check below.
    engine::String* shown = counter->getText();
    headless->step(5);
    EXPECT_EQ(counter->getText(), shown);
    world->setBlobsCollected(1);
    headless->step(1);
    EXPECT_EQ(counter->getText()->str(), "1/2");
    EXPECT_NE(counter->getText(), shown);
}

// Each test begins with the level paused and the pause window open and at rest.
class PauseTest : public hud_test::HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        start();
        tapOn(world->findObjectByIDD("pause"));
        window = ui->getPauseWindow();
        ASSERT_NE(window, nullptr);
        wait(1.5f); // in place
    }
    // Keeps the window alive after the controller drops it, so a test can still check that its
    // display has left the scene.
    engine::Ptr<XBGameObject> window;
};

TEST_F(PauseTest, PauseButtonOpensTheWindowAndPausesTheField) {
    EXPECT_EQ(ui->getState(), XBGameUIController::kPaused);
    EXPECT_TRUE(world->isPaused());
    EXPECT_FALSE(world->findObjectByIDD("pause")->getMDisplay()->isVisible());
    EXPECT_THAT(ui->openWindows(), ElementsAre("pause"));
    EXPECT_EQ(effectCount("popup_window.mp3"), 1);
    // Its children's displays ride on its own, which rests at ((W - 400) / 2, 4).
    EXPECT_EQ(window->getMDisplay()->getPosition(), engine::Point(40, 4));
    EXPECT_EQ(child(window.get(), "continue")->getMDisplay()->getParent(), window->getMDisplay());

    // A second click while the window is open must neither replace it nor play the sound again.
    ui->pauseClick(nullptr);
    EXPECT_EQ(ui->getPauseWindow(), window);
    EXPECT_EQ(effectCount("popup_window.mp3"), 1);
}

TEST_F(PauseTest, PauseKeyClosesTheWindowItOpened) {
    ui->pauseKey();
    EXPECT_EQ(ui->getState(), XBGameUIController::kPlaying);
    EXPECT_FALSE(world->isPaused());
    // Gives the old window time to slide out before the key opens a new one.
    wait(1.1f);
    ui->pauseKey();
    EXPECT_EQ(ui->getState(), XBGameUIController::kPaused);
    EXPECT_NE(ui->getPauseWindow(), nullptr);
    // The first call comes before waitForEvent() and opens nothing; the second opens the result
    // window. From then on the pause key must leave the state alone.
    ui->showLevelFailed();
    ui->waitForEvent();
    ui->showLevelFailed();
    ui->pauseKey();
    EXPECT_EQ(ui->getState(), XBGameUIController::kFailedWindow);
    EXPECT_EQ(ui->getPauseWindow(), nullptr);
}

TEST_F(PauseTest, ContinueResumesAndTheWindowLeaves) {
    // The game goes on at once, while the window is still leaving. Only after the wait below is it
    // dropped and its display taken out of the scene.
    tapOn(child(window.get(), "continue"));
    EXPECT_EQ(ui->getState(), XBGameUIController::kPlaying);
    EXPECT_FALSE(world->isPaused());
    // A second press while it slides out does nothing.
    tapOn(child(window.get(), "continue"));
    wait(1.1f);
    EXPECT_EQ(ui->getPauseWindow(), nullptr);
    EXPECT_THAT(ui->openWindows(), IsEmpty());
    EXPECT_EQ(window->getMDisplay()->getParent(), nullptr);
    EXPECT_TRUE(world->findObjectByIDD("pause")->getMDisplay()->isVisible());
    EXPECT_THAT(navigation.moves, IsEmpty());
}

// The id of a button in the pause window and the one entry its tap must leave in navigation.moves.
struct LeaveCase {
    const char* button;
    const char* move;
};

TEST_F(PauseTest, LeavingButtonsMoveOnceThroughTheNavigation) {
    const LeaveCase cases[] = {
        {"reset", "restart level 0.5"}, {"menu", "level select 1.5"}, {"home", "main menu 1.5"}};
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.button);
        // The record runs on across levels, so it is emptied for each button. A new level is
        // needed too, because the button before left the controller in kBusy.
        navigation.moves.clear();
        start();
        tapOn(world->findObjectByIDD("pause"));
        wait(1.5f);
        tapOn(child(ui->getPauseWindow(), c.button));
        // The second tap finds the controller busy and must not add another move.
        tapOn(child(ui->getPauseWindow(), c.button));
        EXPECT_THAT(navigation.moves, ElementsAre(c.move));
        EXPECT_EQ(ui->getState(), XBGameUIController::kBusy);
    }
}

// A muted channel's icon is drawn at opacity 122, an active one's at 255. Each icon changes its
// own channel alone.
TEST_F(PauseTest, IconsToggleTheirChannelAndShowIt) {
    XBGameObject* music = child(window.get(), "music icon");
    tapOn(music);
    EXPECT_TRUE(manager->getBgMuted());
    EXPECT_FALSE(manager->getFxMuted());
    EXPECT_EQ(music->getMDisplay()->getOpacity(), 122);
    tapOn(music);
    EXPECT_FALSE(manager->getBgMuted());
    EXPECT_EQ(music->getMDisplay()->getOpacity(), 255);

    XBGameObject* fx = child(window.get(), "fx icon");
    tapOn(fx);
    EXPECT_TRUE(manager->getFxMuted());
    EXPECT_EQ(fx->getMDisplay()->getOpacity(), 122);
    // Not saved here: they reach storage with the next save.
    EXPECT_EQ(settingsFile(), "");
}

// The pause is already back when the tap returns, now with the state kBusy in place of kPaused.
TEST_F(PauseTest, OptionsResumesThenPausesAgainForTheChooseControlsWindow) {
    tapOn(child(window.get(), "options"));
    EXPECT_EQ(ui->getState(), XBGameUIController::kBusy);
    EXPECT_TRUE(world->isPaused());
    engine::Ptr<XBGameObject> choose = ui->getChooseWindow();
    ASSERT_NE(choose, nullptr);
    // Coming in from W + 500, one frame on.
    EXPECT_GT(choose->getMDisplay()->getPositionX(), 480 + 500 - 20);
    wait(1.1f);
    EXPECT_EQ(choose->getMDisplay()->getPosition(), engine::Point(40, 0));
    EXPECT_THAT(ui->openWindows(), ElementsAre("choose controls"));

    // The new mode is in the manager straight away, but it reaches the settings file only when
    // "back" is pressed.
    tapOn(child(choose.get(), "controls"));
    EXPECT_EQ(manager->touchControls, 1);
    tapOn(child(choose.get(), "back"));
    EXPECT_EQ(ui->getState(), XBGameUIController::kPlaying);
    EXPECT_FALSE(world->isPaused());
    // The options controller saved after calling back.
    EXPECT_NE(settingsFile().find("<integer key=\"touch_controls\">1</integer>"), std::string::npos);
    // Pressed again while the window slides out, "back" must change nothing: the state is still
    // kPlaying at the end.
    tapOn(child(choose.get(), "back"));
    wait(1.1f);
    EXPECT_EQ(ui->getChooseWindow(), nullptr);
    EXPECT_EQ(choose->getMDisplay()->getParent(), nullptr);
    EXPECT_EQ(ui->getState(), XBGameUIController::kPlaying);
}

TEST_F(PauseTest, WaitForEventClosesThePauseWindowAtOnce) {
    // A result is not shown before waitForEvent(): this call leaves the pause window as the only
    // one open. The same call after the wait opens the failure window.
    ui->showLevelFailed();
    EXPECT_THAT(ui->openWindows(), ElementsAre("pause"));
    // No time passes between this call and the checks, so the window has to go without sliding
    // out.
    ui->waitForEvent();
    EXPECT_EQ(ui->getState(), XBGameUIController::kWaiting);
    EXPECT_EQ(ui->getPauseWindow(), nullptr);
    EXPECT_EQ(window->getMDisplay()->getParent(), nullptr);
    ui->showLevelFailed();
    EXPECT_THAT(ui->openWindows(), ElementsAre("level failed"));
    EXPECT_EQ(ui->getState(), XBGameUIController::kFailedWindow);
}

// However a window closes while the level goes on, the pause button comes
// back and opens the pause window again.
class WindowCloseTest : public hud_test::HudTest {
  public:
    // The helpers are public because the tests take their addresses as &WindowCloseTest::name,
    // which C++ refuses to a derived class for protected members. They return void because ASSERT
    // needs it, and a failed ASSERT leaves only the helper, not the test that called it.
    void openPause() {
        tapOn(world->findObjectByIDD("pause"));
        ASSERT_NE(ui->getPauseWindow(), nullptr);
        wait(1.5f);
    }
    // Returns without waiting, with the pause window still sliding out, so the caller decides how
    // far the change of windows gets.
    void openChooseControls() {
        openPause();
        tapOn(child(ui->getPauseWindow(), "options"));
        ASSERT_NE(ui->getChooseWindow(), nullptr);
    }
    void openTip() {
        ui->showTipWindow("Bounce into a cage to break it");
        ASSERT_NE(ui->getTipWindow(), nullptr);
        wait(3.1f);
    }

    void closeByContinue() {
        openPause();
        tapOn(child(ui->getPauseWindow(), "continue"));
    }
    void closeByThePauseKey() {
        ui->pauseKey();
        ASSERT_NE(ui->getPauseWindow(), nullptr);
        wait(1.5f);
        ui->pauseKey();
    }
    void closeByOptionsThenBack() {
        openChooseControls();
        wait(1.1f);
        tapOn(child(ui->getChooseWindow(), "back"));
    }
    // "back" while the pause window still slides out.
    void closeByOptionsThenBackAtOnce() {
        // After 0.2 s both windows are on the move: the pause window is leaving and the other is
        // coming in. The handler is therefore called directly instead of through a tap on its
        // button.
        openChooseControls();
        wait(0.2f);
        ASSERT_NE(ui->getPauseWindow(), nullptr);
        ui->getChooseWindow()->componentBySimilarClass<XBOptionsController>()->onBackBut(nullptr);
    }
    void closeByTipContinue() {
        openTip();
        tapOn(child(ui->getTipWindow(), "continue"));
    }

  protected:
    bool pauseButtonShown() { return world->findObjectByIDD("pause")->getMDisplay()->isVisible(); }
};

// A name for the trace and a fixture method, kept as a member pointer so that the loop can run it
// on the current test object.
struct CloseCase {
    const char* way;
    void (WindowCloseTest::*close)();
};

TEST_F(WindowCloseTest, PauseButtonComesBackAfterEveryWayAWindowCloses) {
    const CloseCase cases[] = {
        {"continue", &WindowCloseTest::closeByContinue},
        {"the pause key", &WindowCloseTest::closeByThePauseKey},
        {"options, then back", &WindowCloseTest::closeByOptionsThenBack},
        {"options, then back at once", &WindowCloseTest::closeByOptionsThenBackAtOnce},
        {"tip continue", &WindowCloseTest::closeByTipContinue},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.way);
        start();
        (this->*c.close)();
        // Longer than the 1.1 s in which the windows are seen to slide out, so none is left in the
        // list.
        wait(1.5f);
        EXPECT_THAT(ui->openWindows(), IsEmpty());
        EXPECT_EQ(ui->getState(), XBGameUIController::kPlaying);
        EXPECT_FALSE(world->isPaused());
        EXPECT_TRUE(pauseButtonShown());
        // Being visible is not enough: the tap shows that the button works again, and that opening
        // the window hides it once more.
        tapOn(world->findObjectByIDD("pause"));
        EXPECT_THAT(ui->openWindows(), ElementsAre("pause"));
        EXPECT_FALSE(pauseButtonShown());
    }
}

// The level ends with a window open: the wait closes it, the button shows
// until the result window takes its place, and opens nothing meanwhile.
TEST_F(WindowCloseTest, WaitingForTheResultClosesAnyWindowAndTheResultHidesTheButton) {
    // Here the member pointer holds a method that opens a window and leaves it open, so that
    // waitForEvent() is what closes it.
    const CloseCase cases[] = {{"pause", &WindowCloseTest::openPause},
                               {"choose controls", &WindowCloseTest::openChooseControls},
                               {"tip", &WindowCloseTest::openTip}};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.way);
        start();
        (this->*c.close)();
        ui->waitForEvent();
        wait(1.5f);
        EXPECT_THAT(ui->openWindows(), IsEmpty());
        // The pause that came with the window is lifted too, although nobody pressed a button to
        // resume.
        EXPECT_FALSE(world->isPaused());
        EXPECT_TRUE(pauseButtonShown());
        tapOn(world->findObjectByIDD("pause"));
        EXPECT_THAT(ui->openWindows(), IsEmpty());
        ui->showLevelFailed();
        EXPECT_THAT(ui->openWindows(), ElementsAre("level failed"));
        EXPECT_FALSE(pauseButtonShown());
    }
}

} // namespace

namespace {

// The layout is not owned: it points to a window object local to the test, which outlives the
// table.
struct PlaceCase {
    const char* window;
    const XBHudWindow* layout;
    engine::Point at480x320, at568x320;
};

// Each window computes where it rests from the screen's size alone, so it
// can lay itself out again for another size.
TEST_F(HudStartTest, EveryWindowRestsWhereItsLayoutPutsItForTheScreenSize) {
    // The layouts are made on their own, with no level started, so placeFor() has only the size to
    // go by. Going from 480 to 568 wide moves each window right by half the difference, 88 / 2 =
    // 44: the pause window goes from 40 to 84. The height is the same in both sizes, and so is y.
    const XBPauseWindow pause;
    const XBChooseControlsWindow choose;
    const XBLevelCompleteWindow complete;
    const XBLevelFailedWindow failed;
    const XBTipWindow tip;
    const XBBlobsMissedPopup missed;
    const PlaceCase cases[] = {
        {"pause", &pause, {40, 4}, {84, 4}},
        {"choose controls", &choose, {40, 0}, {84, 0}},
        {"level complete", &complete, {25, 50}, {69, 50}},
        {"level failed", &failed, {25, 50}, {69, 50}},
        {"tip", &tip, {25, 50}, {69, 50}},
        {"blobs missed", &missed, {160, 160}, {204, 160}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(c.layout->placeFor(engine::Size(480, 320)), c.at480x320);
        EXPECT_EQ(c.layout->placeFor(engine::Size(568, 320)), c.at568x320);
    }
}

} // namespace
