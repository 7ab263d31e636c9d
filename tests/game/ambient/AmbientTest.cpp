/*
 * Builds small levels from XML snippets, steps them frame by frame and checks timed tips, in-level
 * tips, crystal sparkles, fireflies and a batched tile map. The fixture's SetUp sets the asset
 * search paths and loads frames; a test that changes those paths does so before running() builds
 * its level. Tests then step with frames() or framesUntil() and read components found by object
 * uid. Several checks are exact frame counts, so a changed fade rate or speed shows up as a
 * different number. Search paths, the manager's settings and the director's input device lie
 * outside the level and affect what it shows.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/ambient/FixtureLevel.h"
#include "game/objects/ObjectsTest.h"
#include "game/objects/XBBlueCrystalManager.h"
#include "game/objects/XBCrystalController.h"
#include "game/objects/XBFireFly.h"
#include "game/objects/XBFireFlyManager.h"
#include "game/objects/XBInGameTip.h"
#include "game/objects/XBShowTip.h"
#include "game/world/XBHudLayout.h"
#include "vorn/batch/XBBatchNode.h"
#include "vorn/screen/XBScreen.h"
#include "vorn/widgets/XBText.h"

using namespace objects_test;
using vorn::XBGameWorld;

namespace {

// Levels in the phone's small art (the shipped crystals, their star and the
// fireflies), with the objects' test frames beside them.
class AmbientTest : public ObjectsTest {
  protected:
    // The base SetUp has to come first: useShippedArt finds the tests' folder by looking up
    // objects.plist, which needs search paths already in place.
    void SetUp() override {
        ObjectsTest::SetUp();
        useShippedArt(true);
    }
    // Switches the search paths with or without the shipped art. The tests' folder is resolved
    // before the paths are replaced, and both branches keep it, so a test can call this again
    // after SetUp has.
    void useShippedArt(bool shipped) {
        std::string tests =
            std::filesystem::path(engine::FileUtils::shared().fullPathForFilename("objects.plist"))
                .parent_path()
                .string();
        if (shipped) {
            engine::FileUtils::shared().setSearchPaths({tests, WUMPO_DATA "/gameassets/small"});
            // The list is named without a folder, so it can be found only once the new paths are
            // set.
            vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile("magicforest0.plist");
        } else {
            // This narrows only where files are looked for; frames that SetUp loaded into the
            // assets cache are not removed here.
            engine::FileUtils::shared().setSearchPaths({tests});
        }
    }
    // Steps one frame before each check, so a condition that already holds on entry still returns
    // 1. With limit 100 the check runs after frames 1 to 100.
    template <class F> int framesUntil(F&& check, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (check()) return frame;
        }
        // A caller that tests only an upper bound would take -1 for success, so such a check needs
        // a lower bound too.
        return -1;
    }
};

// --- Timed tips ---

struct TimerCase {
    // Becomes the test's name suffix, which GoogleTest requires to be unique and made of letters
    // and digits.
    const char* name;
    std::string params;
    // Counted with the frame that running() has already played as frame 1.
    int firesAtFrame; // -1: never
};

class ShowTipTest : public AmbientTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(ShowTipTest, OpensTheTipWindowAfterItsTimerInFrames) {
    const TimerCase& c = GetParam();
    XBGameWorld* world = running(object("tip", at(0, 0), script("XBShowTip", c.params)));
    vorn::XBGameObject* tip = world->findObjectByUID("tip");
    // The added 1 stands for the frame played by running(): a three second timer gives 1 + 179 =
    // 180. A tip that stays for all 200 further frames gives 1 + -1 = 0, which is why the next
    // line turns an expected -1 into 0.
    int fired = tip->getToDelete() ? 1 : 1 + framesUntil([&] { return tip->getToDelete(); }, 200);
    EXPECT_EQ(fired, c.firesAtFrame == -1 ? 0 : c.firesAtFrame);
    // The test level has no interface: the tip says so instead of opening it.
    EXPECT_EQ(logged("XBShowTip: no in-game interface to show the tip in"), c.firesAtFrame != -1);
}

// At 60 frames a second, 3 seconds are 180 frames. A zero timer fires in the first frame, while a
// missing one leaves the tip closed, so absent must not be read as zero.
INSTANTIATE_TEST_SUITE_P(
    Timers, ShowTipTest,
    ::testing::Values(TimerCase{"ThreeSeconds", p("timer", "int", "3") + p("text", "string", "Hi"), 180},
                      TimerCase{"Zero", p("timer", "number", "0"), 1}, TimerCase{"Absent", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Tips drawn in the level ---

class InGameTipTest : public AmbientTest {
  protected:
    // Also stores the level in world, so a test must call this before it uses that member.
    vorn::XBInGameTip* tipWithBody() {
        world = running(
            object("tip", at(0, 100),
                   rigidbody(true) + sensorBox(64, 64) + display("GFlipPlatform") + script("XBInGameTip")) +
            object("other", at(500, 0), ""));
        return scriptOf<vorn::XBInGameTip>(world, "tip");
    }
    // Contacts are only told apart by the tip, never read.
    b2Contact* contact(int which) { return reinterpret_cast<b2Contact*>(&contacts[which]); }
    XBGameWorld* world = nullptr;
    // Only the addresses matter: two elements give two distinct pointers, so contact() takes 0 or
    // 1.
    long contacts[2]{};
};

// Contact 0 opens the tip and contact 1 joins during the fade, so the tip has to remember which
// contact opened it instead of reacting to whichever ends.
TEST_F(InGameTipTest, OnlyTheOpeningContactsEndFadesItOut) {
    vorn::XBInGameTip* tip = tipWithBody();
    vorn::XBMovicDisplay* shown = world->findObjectByUID("tip")->getMDisplay();
    EXPECT_EQ(tip->getState(), vorn::XBInGameTip::kHidden);
    EXPECT_EQ(shown->getOpacity(), 0);
    // With cascading on, nodes below the display fade along with it.
    EXPECT_TRUE(shown->isCascadeOpacityEnabled());
    tip->beginContact(nullptr, contact(0));
    tip->beginContact(nullptr, contact(1));
    // Opacity moves by 5 a frame, so the full range takes 255 / 5 = 51 frames.
    EXPECT_EQ(framesUntil([&] { return tip->getState() == vorn::XBInGameTip::kShown; }, 100), 51);
    EXPECT_EQ(shown->getOpacity(), 255);
    tip->endContact(nullptr, contact(1));
    EXPECT_EQ(tip->getState(), vorn::XBInGameTip::kShown);
    tip->endContact(nullptr, contact(0));
    EXPECT_EQ(framesUntil([&] { return tip->getState() == vorn::XBInGameTip::kHidden; }, 100), 51);
    EXPECT_EQ(shown->getOpacity(), 0);
    // A tip with a body stays in the level once hidden, so that a later contact can open it again.
    EXPECT_FALSE(world->findObjectByUID("tip")->getToDelete());
}

TEST_F(InGameTipTest, AContactEndingWhileFadingInFadesOutFromThere) {
    vorn::XBInGameTip* tip = tipWithBody();
    tip->beginContact(nullptr, contact(0));
    frames(10);
    EXPECT_EQ(tip->getOpacity(), 50);
    tip->endContact(nullptr, contact(0));
    EXPECT_EQ(tip->getState(), vorn::XBInGameTip::kFadingOut);
    // The fade starts from the opacity reached, not from 255: 50 / 5 = 10 frames.
    EXPECT_EQ(framesUntil([&] { return tip->getState() == vorn::XBInGameTip::kHidden; }, 100), 10);
}

// Without a body no contact can open the tip, so it is shown from the start and deletes itself
// after its only fade.
TEST_F(InGameTipTest, ABodilessTipShowsUntilItsLinkedObjectGoesThenLeaves) {
    world =
        running(object("blob", at(300, 0), "") +
                object("tip", at(0, 0),
                       display("GFlipPlatform") + script("XBInGameTip", p("linkObject", "object", "blob"))));
    auto* tip = scriptOf<vorn::XBInGameTip>(world, "tip");
    EXPECT_EQ(tip->getState(), vorn::XBInGameTip::kShown);
    frames(100);
    EXPECT_EQ(tip->getState(), vorn::XBInGameTip::kShown);
    world->findObjectByUID("blob")->doDelete();
    vorn::XBGameObject* tipObject = world->findObjectByUID("tip");
    int hidden = framesUntil([&] { return tipObject->getToDelete(); }, 100);
    // One frame for the link's deletion, 51 to fade out.
    EXPECT_GE(hidden, 52);
    // The range leaves one frame of slack in when the deletion is noticed; the lower bound above
    // also rejects the -1 of a tip that never leaves.
    EXPECT_LE(hidden, 53);
}

// Contact 0 is never ended here, so the deletion alone must close the tip. A new contact must then
// open it again, even though the old one is still outstanding.
TEST_F(InGameTipTest, ALinkedObjectDeletedWhileShownClosesItDespiteTheContact) {
    world = running(object("blob", at(300, 0), "") +
                    object("tip", at(0, 100),
                           rigidbody(true) + sensorBox(64, 64) + display("GFlipPlatform") +
                               script("XBInGameTip", p("linkObject", "object", "blob"))));
    auto* tip = scriptOf<vorn::XBInGameTip>(world, "tip");
    tip->beginContact(nullptr, contact(0));
    frames(51);
    ASSERT_EQ(tip->getState(), vorn::XBInGameTip::kShown);
    world->findObjectByUID("blob")->doDelete();
    // More than the 51 frames of the fade, since the deletion has to be noticed first.
    EXPECT_GT(framesUntil([&] { return tip->getState() == vorn::XBInGameTip::kHidden; }, 100), 51);
    tip->beginContact(nullptr, contact(1));
    EXPECT_EQ(tip->getState(), vorn::XBInGameTip::kFadingIn);
}

// A tip's lines on the interface layer stand centred under the HUD's top
// row, one under the other, on either profile; a line drawn in the level
// keeps its place there.
TEST_F(InGameTipTest, LaysItsInterfaceLinesOutUnderTheHudOnEitherProfile) {
    // Layer -1 puts a line on the interface layer, where the tip places it and its own 0, 0 is
    // ignored; layer 5 draws it in the level.
    auto line = [](const std::string& uid, const std::string& text, int layer, float x, float y) {
        return "<object type=\"COMPONENT\" factoryName=\"XBBText\" uid=\"" + uid + "\"><components><params>" +
               at(x, y) + p("text", "string", text) + "</params>" + world_test::display("GBlank", layer) +
               "</components><subobjects/></object>";
    };
    std::string tip = "<object type=\"GameObject\" uid=\"tip\"><components><params>" + at(0, 100) +
                      "</params>" + rigidbody(true) + sensorBox(64, 64) + script("XBInGameTip") +
                      "</components><subobjects>" + line("first", "Steer him", -1, 0, 0) +
                      line("second", "up the step now", -1, 0, 0) + line("drawn", "here", 5, 300, 400) +
                      "</subobjects></object>";
    std::vector<std::string> paths = engine::FileUtils::shared().searchPaths();
    // Added to the existing paths instead of replacing them, so the test frames are still found.
    paths.push_back(WUMPO_DATA "/iphone");
    engine::FileUtils::shared().setSearchPaths(paths);
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // Set before running(), and the level is built anew for each profile, so that the lines
        // are laid out for the profile being checked.
        manager()->isTablet = tablet;
        world = running(tip);
        float width = engine::Director::shared().getWinSize().width;
        const vorn::XBHudLayout& hud = vorn::XBHudLayout::forProfile(tablet);
        float top = hud.tipTop;
        for (const char* uid : {"first", "second"}) {
            auto* text = dynamic_cast<vorn::XBText*>(world->findObjectByUID(uid));
            ASSERT_NE(text, nullptr);
            engine::Size size = text->getLabel()->getContentSize();
            // An empty label would make the checks below meaningless: it would add no height, and
            // the second line would be expected on top of the first.
            ASSERT_GT(size.width, 0);
            // The position is the label's left and top edge: a label 100 wide in a window 480 wide
            // belongs at x = 190.
            EXPECT_FLOAT_EQ(text->px(), (width - size.width) / 2) << uid;
            EXPECT_FLOAT_EQ(text->py(), top) << uid;
            top -= size.height;
        }
        // After the loop, top is the lower edge of the last line, so this checks that the whole
        // block ends above the floor.
        EXPECT_GT(top, hud.tipFloor);
        EXPECT_FLOAT_EQ(world->findObjectByUID("drawn")->px(), 300);
        EXPECT_FLOAT_EQ(world->findObjectByUID("drawn")->py(), 400);
    }
}

// A line naming the controls reads as the player steers when the tip opens,
// follows a switch while it is shown (centred again for its new width), and
// waits for the next opening while hidden.
TEST_F(InGameTipTest, ALineNamingTheControlsFollowsTheInputInUse) {
    std::string tip = "<object type=\"GameObject\" uid=\"tip\"><components><params>" + at(0, 100) +
                      "</params>" + rigidbody(true) + sensorBox(64, 64) + script("XBInGameTip") +
                      "</components><subobjects><object type=\"COMPONENT\" factoryName=\"XBBText\" "
                      "uid=\"steer\"><components><params>" +
                      at(0, 0) + p("text", "string", "Steer him {steer}") + "</params>" +
                      world_test::display("GBlank", -1) +
                      "</components><subobjects/></object></subobjects></object>";
    std::vector<std::string> paths = engine::FileUtils::shared().searchPaths();
    paths.push_back(WUMPO_DATA "/iphone");
    engine::FileUtils::shared().setSearchPaths(paths);
    world = running(tip);
    auto* script = scriptOf<vorn::XBInGameTip>(world, "tip");
    auto* text = dynamic_cast<vorn::XBText*>(world->findObjectByUID("steer"));
    ASSERT_NE(text, nullptr);
    auto shown = [&] { return text->getText()->str(); };
    EXPECT_EQ(shown(), "Steer him by tapping the circles");
    script->beginContact(nullptr, contact(0));
    frames(1);
    struct Case {
        engine::InputDevice device;
        // Matters for touch only: 0 reads as tapping and 1 as tilting. The gamepad case sets 1 to
        // show that it has no effect there.
        int touchControls;
        const char* reads;
    };
    float width = engine::Director::shared().getWinSize().width;
    // The last two cases keep the device and change just the setting, so the line must follow that
    // as well. Ending on touch with 0 also leaves the text that the hidden check expects.
    for (Case test : {Case{engine::InputDevice::Keyboard, 0, "Steer him with the arrows or A and D"},
                      Case{engine::InputDevice::Gamepad, 1, "Steer him with the D-pad or the stick"},
                      Case{engine::InputDevice::Touch, 1, "Steer him by tilting the device"},
                      Case{engine::InputDevice::Touch, 0, "Steer him by tapping the circles"}}) {
        SCOPED_TRACE(test.reads);
        manager()->touchControls = test.touchControls;
        engine::Director::shared().queueInputDevice(test.device);
        // The device is queued, not set at once, so frames must run before the line is read. The
        // tip is still fading in during these cases, as they take far fewer than 51 frames.
        frames(2);
        EXPECT_EQ(shown(), test.reads);
        EXPECT_FLOAT_EQ(text->px(), (width - text->getLabel()->getContentSize().width) / 2);
    }
    script->endContact(nullptr, contact(0));
    ASSERT_GT(framesUntil([&] { return script->getState() == vorn::XBInGameTip::kHidden; }, 100), 0);
    engine::Director::shared().queueInputDevice(engine::InputDevice::Keyboard);
    frames(2);
    EXPECT_EQ(shown(), "Steer him by tapping the circles") << "hidden, it waits";
    script->beginContact(nullptr, contact(1));
    // No frame is run in between: opening the tip must itself refresh the text.
    EXPECT_EQ(shown(), "Steer him with the arrows or A and D");
    manager()->touchControls = 0;
}

// --- Blue crystals ---

std::string crystal(const std::string& uid, const std::string& asset, float x) {
    return object(uid, alias("spike") + tag("blue crystal") + at(x, 0),
                  rigidbody(true) + box(64, 64) + display(asset, 4));
}

// The star positions of the first sparkles, one per spot played.
std::vector<engine::Point> sparkles(vorn::XBCrystalController* controller, int count,
                                    const std::function<void(int)>& step) {
    std::vector<engine::Point> seen;
    int lastIndex = -1;
    bool wasVisible = false;
    // Gives up after 400 frames, so the list can be shorter than count and the caller has to check
    // its size.
    for (int frame = 0; frame < 400 && static_cast<int>(seen.size()) < count; ++frame) {
        bool visible = controller->getStar()->isVisible();
        // A sparkle lasting many frames is recorded once. Comparing the index as well separates
        // two sparkles that follow each other with no hidden frame between them.
        if (visible && (!wasVisible || controller->getIndex() != lastIndex))
            seen.push_back(controller->getStar()->getPosition());
        wasVisible = visible;
        lastIndex = controller->getIndex();
        // Stepping comes last, so the first look is at the frame the caller has already played.
        step(1);
    }
    return seen;
}

TEST_F(AmbientTest, CrystalsSparkleAtTheirAssetsSpotsInTurnScaledToThePhone) {
    XBGameWorld* world = running(crystal("c1", "GBlueCrystal2", 0) + crystal("c2", "GBlueCrystal", 300) +
                                 crystal("c3", "GBlueCrystalStar", 600));
    auto* manager = dynamic_cast<vorn::XBBlueCrystalManager*>(world->getCrystalManager());
    ASSERT_NE(manager, nullptr);
    // One manager serves all three crystals, and it is a component of the first.
    EXPECT_EQ(world->findObjectByUID("c1")->componentByClass<vorn::XBBlueCrystalManager>(), manager);
    ASSERT_EQ(manager->getCrystals().size(), 3u);
    vorn::XBCrystalController* second = manager->getCrystals()[1].get();
    EXPECT_EQ(second->getStar()->getParent(), world->findObjectByUID("c2")->getMDisplay());
    // The first sparkle plays on the first frame.
    engine::Point anchor2 = world->findObjectByUID("c2")->getMDisplay()->getAnchorPointInPoints();
    // The star is a child of the display, so subtracting the anchor gives its offset from the
    // crystal's own position. The spot is (-46, 51) before scaling: -46 * 0.675 = -31.05 and 51 *
    // 0.675 = 34.425. It is read before sparkles() steps the level on.
    EXPECT_NEAR(second->getStar()->getPositionX() - anchor2.x, -31.05f, 1e-3);
    EXPECT_NEAR(second->getStar()->getPositionY() - anchor2.y, 34.425f, 1e-3);
    engine::Point anchor = world->findObjectByUID("c1")->getMDisplay()->getAnchorPointInPoints();
    std::vector<engine::Point> seen =
        sparkles(manager->getCrystals()[0].get(), 6, [this](int n) { frames(n); });
    const float spots[5][2] = {{-15, 41}, {25, 72}, {-5, 102}, {-35, 62}, {40, 61}};
    // Six sparkles for five spots, so the last must be back at the first spot: 5 % 5 = 0, at -15 *
    // 0.675 = -10.125 across.
    ASSERT_EQ(seen.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(seen[i].x - anchor.x, spots[i % 5][0] * 0.675f, 1e-3) << i;
        EXPECT_NEAR(seen[i].y - anchor.y, spots[i % 5][1] * 0.675f, 1e-3) << i;
    }
    EXPECT_EQ(manager->spotsFor("GBlueCrystalStar")->count(), 3u);
}

// --- Fireflies ---

TEST_F(AmbientTest, FiveFirefliesSetOffFromTheViewsEdgesAndComeBackWhenAcross) {
    XBGameWorld* world = running(object("scenario", idd("Scenario"), ""));
    auto* manager = world->findObjectByUID("scenario")->componentByClass<vorn::XBFireFlyManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->getFlies().size(), 5u);
    EXPECT_EQ(manager->getBatch()->getParent(), world->getScreen()->getGameLayer());
    const vorn::XBScreen* screen = world->getScreen();
    for (vorn::XBFireFly* fly : manager->getFlies()) {
        float y = fly->getPositionY();
        bool up = fly->getDirection().y > 0;
        EXPECT_FLOAT_EQ(fly->getScaleX(), 0.5f);
        // Flies heading up start 40 below the view and the others 40 above it. The tolerance
        // allows for the frame a fly may already have flown.
        EXPECT_NEAR(y, up ? screen->getViewBottom() - 40 : screen->getViewTop() + 40, 1.0f);
        EXPECT_GE(fly->getPositionX(), std::floor(screen->getViewLeft()) - 1);
        EXPECT_LT(fly->getPositionX(), screen->getViewRight());
        float delay = fly->getDelay();
        // Delays are whole seconds up to 3, less the frame already played: 3 - 1/60 is about
        // 2.983, within 0.05 of 3. A delay of 0 may have gone slightly negative.
        EXPECT_TRUE(delay <= 3.0f && delay > -0.1f && std::fabs(delay - std::round(delay)) < 0.05f) << delay;
    }
    vorn::XBFireFly* fly = manager->getFlies().at(0);
    // Launched again from its own spot, waiting no time at all.
    fly->launch(0, 60, 460, 0);
    int moved = framesUntil(
        [&] {
            // Turning down or dropping below the start also ends the wait, so a fly that restarts
            // too early gives a count other than 386.
            return fly->getDirection().y < 0 || fly->getPositionY() < 60 ||
                   std::fabs(fly->getPositionY() - 446) < 0.5f;
        },
        500);
    // One point a frame: 446 - 60 = 386.
    EXPECT_EQ(moved, 386);
    frames(1);
    // One more frame on the same course would give 447, so another height shows that the fly has
    // left it.
    EXPECT_NE(fly->getPositionY(), 447);
}

TEST_F(AmbientTest, WithoutTheFireflyAtlasThereAreNoFlies) {
    // Must come before running(), as SetUp has already put the shipped art in the paths.
    useShippedArt(false);
    XBGameWorld* world = running(object("scenario", idd("Scenario"), ""));
    auto* manager = world->findObjectByUID("scenario")->componentByClass<vorn::XBFireFlyManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->getFlies().empty());
    EXPECT_TRUE(logged("firefly.pvr.ccz"));
}

} // namespace

namespace {

using ambient_test::fixtureObjects;
using ambient_test::kFixtureTiles;

// Level units to points in the phone's art.
constexpr float kPhoneWorldScale = 0.675f;

TEST_F(AmbientTest, TheFixtureLevelDrawsItsTilesInOneBatchWithCrystalsAndFireflies) {
    XBGameWorld* world = running(fixtureObjects());
    auto* batch = world->findObjectByUID("tiles")->componentByClass<vorn::XBBatchNode>();
    ASSERT_NE(batch->getBatchNode(), nullptr);
    ASSERT_EQ(batch->getBatchNode()->getChildren().size(), kFixtureTiles);
    auto* crystals = dynamic_cast<vorn::XBBlueCrystalManager*>(world->getCrystalManager());
    ASSERT_NE(crystals, nullptr);
    EXPECT_EQ(crystals->getCrystals().size(), 2u);
    auto* flies = world->findObjectByUID("scenario")->componentByClass<vorn::XBFireFlyManager>();
    EXPECT_EQ(flies->getFlies().size(), 5u);
    // The first tile (column 0, row 0) has its top-left corner at the map's
    // origin (-375, -125) in the level, though the batch hangs under a
    // crystal's still far larger than a point.
    auto* first = dynamic_cast<engine::Sprite*>(batch->getBatchNode()->getChildren().at(0));
    ASSERT_NE(first, nullptr);
    // With y pointing up, a sprite's top-left corner is (0, height). Going through world space
    // takes in the transforms of all the batch's parents, so the result can be compared in the
    // game layer.
    engine::Point corner = world->getScreen()->getGameLayer()->convertToNodeSpace(
        first->convertToWorldSpace(engine::Point(0, first->getContentSize().height)));
    // -375 * 0.675 = -253.125, and below -125 * 0.675 = -84.375.
    EXPECT_NEAR(corner.x, -375 * kPhoneWorldScale, 1e-3);
    EXPECT_NEAR(corner.y, -125 * kPhoneWorldScale, 1e-3);
}

} // namespace
