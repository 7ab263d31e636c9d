/*
 * Tests what the HUD lays over a running level: the missed blobs popup, the tip window, the tap
 * circles and the window for choosing controls. Each test starts a level, opens something through
 * ui and moves time on, because windows slide or blink for a while before they settle or go.
 * Several tests also check that a second request is dropped while the first window is up. Those
 * for windows without their children load hud_bare.xml before start and expect a touch anywhere to
 * close the window.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "HudTestSupport.h"
#include "engine/scene/BitmapLabel.h"
#include "game/world/XBHudLayout.h"
#include "game/ui/XBOptionsController.h"
#include "game/world/XBPlayerInput.h"
#include "vorn/screen/XBScreen.h"
#include "vorn/widgets/XBText.h"

using namespace vorn;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using PopupTest = hud_test::HudTest;

TEST_F(PopupTest, BlobsMissedPopupBlinksFiveSecondsThenGoes) {
    start();
    ui->showBlobsMissed(3, engine::Point(100, 100));
    // This reference keeps the popup alive after the interface lets it go, so that its missing
    // parent can be checked at the end.
    engine::Ptr<XBGameObject> popup = ui->getMissedPopup();
    ASSERT_NE(popup, nullptr);
    // The popup has a fixed place, 80 left of the middle of the 480 wide screen; the (100, 100)
    // passed in does not move it.
    EXPECT_EQ(popup->getMDisplay()->getPosition(), engine::Point(240 - 80, 160));
    auto* count = dynamic_cast<XBText*>(popup->getChidren().front());
    EXPECT_EQ(count->getText()->str(), "x3");
    EXPECT_EQ(count->getBmLabel()->getColor(), (engine::Color3B{255, 255, 102}));
    EXPECT_EQ(effectCount("collect2.mp3"), 1);

    // While one popup is up a second call is dropped whole: same object, same count, no second
    // sound.
    ui->showBlobsMissed(5, engine::Point());
    EXPECT_EQ(ui->getMissedPopup(), popup.get());
    EXPECT_EQ(count->getText()->str(), "x3");
    EXPECT_EQ(effectCount("collect2.mp3"), 1);

    // The two waits bracket the five seconds: still open at 4.9, gone at 5.1.
    wait(4.9f);
    EXPECT_THAT(ui->openWindows(), ElementsAre("blobs missed"));
    wait(0.2f);
    EXPECT_THAT(ui->openWindows(), IsEmpty());
    EXPECT_EQ(popup->getMDisplay()->getParent(), nullptr);
}

TEST_F(PopupTest, TipWindowPausesUntilContinueWhichActsOnce) {
    start();
    // Switched on by hand, so that the checks below can see the tip turn it off and continue turn
    // it on again.
    world->getPlayerInput()->setEnabled(true);
    ui->showTipWindow("Bounce into a cage to break it");
    // Kept by reference because the interface forgets the window after it has slid out, and the
    // test still looks at it then.
    engine::Ptr<XBGameObject> tip = ui->getTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(world->isPaused());
    EXPECT_FALSE(world->getPlayerInput()->isEnabled());
    EXPECT_FALSE(world->findObjectByIDD("pause")->getMDisplay()->isVisible());
    EXPECT_FALSE(tip->getMDisplay()->getSyncWithObject());
    auto* text = dynamic_cast<XBText*>(child(tip.get(), "text"));
    EXPECT_EQ(text->getText()->str(), "Bounce into a cage to break it");

    // Another tip meanwhile is dropped, and the pause button cannot open.
    ui->showTipWindow("Free every blob, then reach the house");
    ui->pauseClick(nullptr);
    EXPECT_EQ(text->getText()->str(), "Bounce into a cage to break it");
    EXPECT_THAT(ui->openWindows(), ElementsAre("tip"));

    // The window slides in although the world is paused. The tap waits for it to rest, since tapOn
    // aims at where the button is at that moment.
    wait(3.1f);
    EXPECT_EQ(tip->getMDisplay()->getPosition(), engine::Point(25, 50));
    tapOn(child(tip.get(), "continue"));
    EXPECT_FALSE(world->isPaused());
    EXPECT_TRUE(world->getPlayerInput()->isEnabled());
    EXPECT_TRUE(world->findObjectByIDD("pause")->getMDisplay()->isVisible());
    // Continue would switch the input on. With it off again, a second press that still acted would
    // be noticed.
    world->getPlayerInput()->setEnabled(false);
    tapOn(child(tip.get(), "continue"));
    EXPECT_FALSE(world->getPlayerInput()->isEnabled());

    wait(1.1f);
    // Leaving takes the window 500 up. Only when it is gone does the slot become free, and the
    // text that was dropped above can open a new tip.
    EXPECT_EQ(tip->getMDisplay()->getPosition(), engine::Point(25, 50 + 500));
    EXPECT_EQ(ui->getTipWindow(), nullptr);
    EXPECT_EQ(tip->getMDisplay()->getParent(), nullptr);
    ui->showTipWindow("Free every blob, then reach the house");
    EXPECT_NE(ui->getTipWindow(), nullptr);
}

// The picture is fitted to the profile's square: grown at most twice, shrunk
// to fit; a tip without one hides the window's picture.
TEST_F(PopupTest, TipWindowShowsItsPictureFittedOrHidesIt) {
    start();
    ui->showTipWindow("Ants shoot when Wumpo is near", "window.png");
    XBGameObject* picture = child(ui->getTipWindow(), "picture");
    ASSERT_NE(picture, nullptr);
    XBMovicDisplay* shown = picture->getMDisplay();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->getAnchorPoint(), engine::Point(0.5f, 0.5f));
    engine::Size size = shown->getContentSize();
    // The content size leaves out the scale, so the size on screen is the product of both.
    float largest = std::max(size.width, size.height) * shown->getScale();
    EXPECT_LE(largest, XBHudLayout::forProfile(false).tipPictureSize + 0.01f);
    EXPECT_LE(shown->getScale(), 2.0f);
    // Either the longer side fills the square or growth stopped at 2. A picture a quarter as long
    // as the square, for example, ends at scale 2 and fills half of it.
    EXPECT_TRUE(largest > XBHudLayout::forProfile(false).tipPictureSize - 0.01f || shown->getScale() == 2.0f);
    wait(3.1f);
    tapOn(child(ui->getTipWindow(), "continue"));
    // The first tip has to be gone before the next is asked for, or the second call would be
    // dropped.
    wait(1.1f);

    ui->showTipWindow("Free every blob, then reach the house");
    EXPECT_FALSE(child(ui->getTipWindow(), "picture")->getMDisplay()->isVisible());
    // Hiding the picture is a normal case and must not be logged as a missing child.
    EXPECT_EQ(log.count("XBGameUIController: window tip_window has no picture"), 0u);
}

TEST_F(PopupTest, TipWithoutItsButtonClosesOnTheNextTouch) {
    XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile("hud_bare.xml");
    start();
    ui->showTipWindow("Tap the left or right side to steer");
    EXPECT_EQ(log.count("XBGameUIController: window tip_window has no continue"), 1u);
    EXPECT_EQ(log.count("XBGameUIController: window tip_window has no text"), 1u);
    ASSERT_THAT(ui->openWindows(), ElementsAre("tip"));
    // The point is on no particular button, and the tap comes without waiting for the window to
    // settle.
    tap(300, 300);
    EXPECT_FALSE(world->isPaused());
    wait(1.1f);
    EXPECT_THAT(ui->openWindows(), IsEmpty());
}

TEST_F(PopupTest, TapCirclesAreMadeOnceAndShownOrHidden) {
    // Tap controls: the player input shows them as the level starts.
    start();
    XBMovicDisplay* left = ui->getLeftTap();
    XBMovicDisplay* right = ui->getRightTap();
    ASSERT_NE(left, nullptr);
    engine::Layer* top = world->getScreen()->getTopLayer();
    EXPECT_EQ(left->getParent(), top);
    EXPECT_EQ(right->getParent(), top);
    EXPECT_EQ(left->getPosition(), engine::Point(39, 39));
    EXPECT_EQ(right->getPosition(), engine::Point(480 - 39, 39));
    EXPECT_EQ(left->getMainDisplayName(), "GUICircle_s");

    // The circles are already up from the start, so showing them again must not add them a second
    // time.
    ui->showTaps(true);
    const auto& onTop = top->getChildren();
    EXPECT_EQ(std::count(onTop.begin(), onTop.end(), left), 1);
    ui->showTaps(false);
    EXPECT_EQ(left->getParent(), nullptr);
    EXPECT_EQ(right->getParent(), nullptr);
    // Hiding only detaches the circles; showing them brings back the same objects.
    ui->showTaps(true);
    EXPECT_EQ(ui->getLeftTap(), left);
    EXPECT_EQ(left->getParent(), top);
}

} // namespace

namespace {

TEST_F(PopupTest, ChooseWindowWithoutControllerOrButtonsGetsOneAndClosesOnTheNextTouch) {
    XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile("hud_bare.xml");
    start();
    ui->pauseClick(nullptr);
    // The pause window has to slide in before its options button can be hit.
    wait(1.5f);
    tapOn(child(ui->getPauseWindow(), "options"));
    XBGameObject* choose = ui->getChooseWindow();
    ASSERT_NE(choose, nullptr);
    // The prefab brings no controller, so the interface attaches one itself; that one then logs
    // the missing back button.
    EXPECT_NE(choose->componentBySimilarClass<XBOptionsController>(), nullptr);
    EXPECT_EQ(log.count("XBOptionsController: the window has no button back"), 1u);
    tap(300, 300);
    // The touch leads straight back to play and not to the pause window underneath.
    EXPECT_EQ(ui->getState(), XBGameUIController::kPlaying);
    EXPECT_FALSE(world->isPaused());
}

} // namespace
