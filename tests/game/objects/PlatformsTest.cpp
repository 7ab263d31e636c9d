/*
 * Puts the hero or a box next to a platform or hazard, steps the world and checks when the object
 * reacts, from which side, and how its display and body change with it. The levels differ mainly
 * in where the moving body starts, since that decides whether it lands on top, hits from below or
 * touches a side. As running() has already stepped a frame and framesUntil() steps before it
 * looks, exact counts hold for the order of calls as written.
 */
#include "ObjectsTest.h"
#include "game/objects/XBBounceMushroom.h"
#include "game/objects/XBBranchF.h"
#include "game/objects/XBBrokenBridge.h"
#include "game/objects/XBFlipPlatform.h"
#include "game/objects/XBHidingSpike.h"

using namespace objects_test;
using vorn::XBGameWorld;

namespace {

class PlatformsTest : public ObjectsTest {};

// A 32 x 32 box of density 1 (mass 1), damping 0.5, falling from just above
// a mushroom or sliding into its side.
struct MushroomCase {
    const char* name;
    float x, y, vx;
    // Makes the ball a sensor, which overlaps the mushroom without a solid contact.
    bool sensorBall;
    bool bounced;
};

class MushroomTest : public PlatformsTest, public ::testing::WithParamInterface<MushroomCase> {};

TEST_P(MushroomTest, BouncesWhatLandsOnItWithItsOwnMassGravityAndDamping) {
    const MushroomCase& c = GetParam();
    std::string ballShape = c.sensorBall ? sensorBox(32, 32) : box(32, 32);
    // The mushroom's top is at y = 0 and its left side at x = -64. A ball at y = 20 starts 4
    // pixels above the top; one at x = -90 starts 10 pixels from the side.
    XBGameWorld* world = running(
        object("mushroom", at(0, -16),
               rigidbody(true) + box(128, 32) + display("GBounceMushroom") + script("XBBounceMushroom")) +
        object("ball", at(c.x, c.y), rigidbody(false) + ballShape));
    b2Body* ball = bodyOf(world, "ball");
    ball->SetLinearDamping(0.5f);
    ball->SetLinearVelocity(b2Vec2(c.vx, 0));
    auto* mushroom = scriptOf<vorn::XBBounceMushroom>(world, "mushroom");
    // A non-zero impulse is the sign of a bounce; -1 means there was none in 60 frames.
    int frame = framesUntil([&] { return mushroom->getLastImpulse().y != 0; }, 60);
    if (!c.bounced) {
        EXPECT_EQ(frame, -1);
        EXPECT_EQ(soundCount("jumper1"), 0);
        return;
    }
    ASSERT_GT(frame, 0);
    // 12 x mass 1 x gravity scale 1 x damping 0.5 x 0.92.
    EXPECT_FLOAT_EQ(mushroom->getLastImpulse().y, 5.52f);
    // Stopped first (it fell at about 1.6 m/s), then thrown up.
    EXPECT_NEAR(ball->GetLinearVelocity().y, 5.52f, 0.25f);
    EXPECT_EQ(soundCount("jumper1"), 1);
    EXPECT_TRUE(world->findObjectByUID("mushroom")->getMDisplay()->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, MushroomTest,
                         ::testing::Values(MushroomCase{"FromAbove", 0, 20, 0, false, true},
                                           MushroomCase{"IntoItsSide", -90, -16, 4, false, false},
                                           MushroomCase{"SensorFromAbove", 0, 20, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformsTest, MushroomImpulseParameterTakesEveryNumberKind) {
    // Neither object has a body or a display: this is about reading the parameter. A fraction is
    // cut off, not rounded, so 7.9 gives 7, and a true boolean gives 1.
    XBGameWorld* world = running(object("a", "", script("XBBounceMushroom", p("impulse", "number", "7.9"))) +
                                 object("b", "", script("XBBounceMushroom", p("impulse", "boolean", "1"))));
    EXPECT_EQ(scriptOf<vorn::XBBounceMushroom>(world, "a")->getImpulse(), 7);
    EXPECT_EQ(scriptOf<vorn::XBBounceMushroom>(world, "b")->getImpulse(), 1);
}

// The hero over (or under) a bridge bounces on it by itself: the first
// contact cracks it, the second breaks it.
struct BridgeCase {
    const char* name;
    float heroY;
};

class BridgeTest : public PlatformsTest, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeTest, CracksAtTheFirstContactWithTheHeroAndBreaksAtTheSecond) {
    // The bridge spans y = 142 to 158, so a hero at 250 comes down on it and one at 40 jumps up
    // against it from the floor.
    XBGameWorld* world =
        running(floorAt("floor", 0) + hero(300, GetParam().heroY) +
                object("bridge", at(300, 150),
                       rigidbody(true) + box(200, 16) + display("GBrokenBridge") + script("XBBrokenBridge")));
    auto* bridge = scriptOf<vorn::XBBrokenBridge>(world, "bridge");
    vorn::XBMovicDisplay* shown = world->findObjectByUID("bridge")->getMDisplay();
    EXPECT_FLOAT_EQ(shown->getSpeed(), 0.5f);
    ASSERT_GT(framesUntil([&] { return bridge->getState() == vorn::XBBrokenBridge::kCracked; }, 120), 0);
    EXPECT_EQ(soundCount("wood_breaking"), 1);
    // The crack plays up to frame 15 and stops there, leaving the cracked picture until the next
    // contact.
    EXPECT_EQ(shown->getState(), vorn::XBMovicDisplay::kToTarget);
    EXPECT_EQ(shown->getTargetFrame(), 15);
    ASSERT_GT(framesUntil([&] { return bridge->getState() == vorn::XBBrokenBridge::kBreaking; }, 240), 0);
    EXPECT_EQ(soundCount("wood_breaking"), 2);
    // The break picks up after the crack, at 16 or later, and runs to 19, the last of the 20
    // frames. The bridge then leaves the world.
    EXPECT_GE(shown->curFrame(), 16);
    EXPECT_EQ(shown->getTargetFrame(), 19);
    ASSERT_GT(framesUntil([&] { return world->findObjectByUID("bridge") == nullptr; }, 60), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BridgeTest,
                         ::testing::Values(BridgeCase{"HeroLandsOnIt", 250},
                                           BridgeCase{"HeroHitsItFromBelow", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformsTest, BranchSwaysWhenTheHeroLandsOnItAndIsMirroredWhenRight) {
    XBGameWorld* world =
        running(hero(100, 60) +
                object("branch", at(100, 0),
                       rigidbody(true) + box(120, 16) + display("GBranchF") +
                           script("XBBranchF", p("right", "int", "1"))) +
                object("plain", at(600, 0),
                       rigidbody(true) + box(120, 16) + display("GBranchF") + script("XBBranchF")));
    EXPECT_FLOAT_EQ(world->findObjectByUID("branch")->getMDisplay()->getScaleX(), -1);
    EXPECT_FLOAT_EQ(world->findObjectByUID("plain")->getMDisplay()->getScaleX(), 1);
    ASSERT_GT(framesUntil([&] { return soundCount("branch") > 0; }, 60), 0);
    EXPECT_EQ(soundCount("branch"), 1);
    EXPECT_TRUE(world->findObjectByUID("branch")->getMDisplay()->isPlaying());
    // The second branch is out of the hero's reach and shows that a landing sways just the branch
    // it hits.
    EXPECT_FALSE(world->findObjectByUID("plain")->getMDisplay()->isPlaying());
}

TEST_F(PlatformsTest, BranchIgnoresTheHeroAtItsSide) {
    XBGameWorld* world =
        running(floorAt("floor", 0) + hero(100, 16) +
                object("branch", at(125, 40),
                       rigidbody(true) + box(16, 80) + display("GBranchF") + script("XBBranchF")));
    // Drives the hero into the branch's left side at x = 117, whose top at y = 80 is well above
    // it.
    bodyOf(world, "wumpo")->SetLinearVelocity(b2Vec2(3, 0));
    frames(30);
    EXPECT_EQ(soundCount("branch"), 0);
}

TEST_F(PlatformsTest, FlipPlatformTurnsOverInSeventyFramesOnceTheHeroLandsOnTop) {
    XBGameWorld* world =
        running(hero(200, 60) +
                object("flip", at(200, 0),
                       rigidbody(true) + box(160, 16) + display("GFlipPlatform") + script("XBFlipPlatform")));
    auto* flip = scriptOf<vorn::XBFlipPlatform>(world, "flip");
    b2Body* platform = bodyOf(world, "flip");
    // The landing frame turns it by the first 5 degrees.
    ASSERT_GT(framesUntil([&] { return flip->getState() == vorn::XBFlipPlatform::kFlipping; }, 60), 0);
    EXPECT_NEAR(platform->GetAngle(), 5.0f * vorn::XBFlipPlatform::kRadiansPerDegree, 1e-5);
    EXPECT_EQ(eventCount(world, "hurt"), 0);
    // Landing again while it turns does not start the turn again.
    b2Contact* landing = nullptr;
    // The hero is the one body that can touch the platform, so a touching contact in the world's
    // list is its landing.
    for (b2Contact* contact = platform->GetWorld()->GetContactList(); contact; contact = contact->GetNext())
        if (contact->IsTouching()) landing = contact;
    ASSERT_NE(landing, nullptr);
    // Repeats the landing by hand with the real contact. The angle must stay at 5; a restart would
    // set it back.
    flip->beginContact(world->getWumpoObject(), landing);
    EXPECT_FLOAT_EQ(flip->getAngle(), 5);
    // Frame 1 was the landing, so frame 70 stands at 350 degrees, still flipping.
    for (int frame = 2; frame <= 70; ++frame) {
        frames(1);
        ASSERT_NEAR(platform->GetAngle(), 5.0f * frame * vorn::XBFlipPlatform::kRadiansPerDegree, 1e-5)
            << "frame " << frame;
    }
    EXPECT_EQ(flip->getState(), vorn::XBFlipPlatform::kFlipping);
    // The 71st frame ends the turn and sets the angle to exactly 0 instead of 360, so turns do not
    // add up in the body's angle.
    frames(1);
    EXPECT_EQ(flip->getState(), vorn::XBFlipPlatform::kResting);
    EXPECT_EQ(platform->GetAngle(), 0);
    EXPECT_EQ(flip->getAngle(), 0);
}

TEST_F(PlatformsTest, FlipPlatformHurtsTheHeroTouchingItsUnderside) {
    XBGameWorld* world =
        running(floorAt("floor", 0) + hero(200, 16) +
                object("flip", at(200, 120),
                       rigidbody(true) + box(160, 16) + display("GFlipPlatform") + script("XBFlipPlatform")));
    auto* flip = scriptOf<vorn::XBFlipPlatform>(world, "flip");
    ASSERT_GT(framesUntil([&] { return eventCount(world, "hurt") > 0; }, 120), 0);
    // A touch from below hurts but does not start a turn.
    EXPECT_EQ(flip->getState(), vorn::XBFlipPlatform::kResting);
    EXPECT_EQ(eventCount(world, "loss"), 1);
}

TEST_F(PlatformsTest, HidingSpikeShowsFadesHidesAndFadesBackInItsCycle) {
    XBGameWorld* world =
        running(object("spike", at(0, 0),
                       rigidbody(true) + box(32, 32) + display("GHidingSpike") + script("XBHidingSpike")));
    auto* spike = scriptOf<vorn::XBHidingSpike>(world, "spike");
    vorn::XBMovicDisplay* shown = world->findObjectByUID("spike")->getMDisplay();
    // The first frame has passed already.
    int shownFrames = 1 + framesUntil([&] { return spike->getState() != vorn::XBHidingSpike::kShown; }, 200);
    EXPECT_EQ(shownFrames, 101);
    std::vector<int> fadingOut{shown->getOpacity()};
    // The limit of 40 ends the loop if the fade never does.
    while (spike->getState() == vorn::XBHidingSpike::kFadingOut && fadingOut.size() < 40) {
        frames(1);
        fadingOut.push_back(shown->getOpacity());
    }
    // 255 in the frame it starts, then 245 ... 15; the 25th fading frame
    // reaches 5 and hides it.
    ASSERT_EQ(fadingOut.size(), 26u);
    EXPECT_EQ(fadingOut[0], 255);
    EXPECT_EQ(fadingOut[1], 245);
    EXPECT_EQ(fadingOut[24], 15);
    EXPECT_EQ(fadingOut.back(), 0);
    // Opacity is still 0 in the frame that leaves hiding; the first step of 10 comes in the next
    // one.
    EXPECT_EQ(framesUntil([&] { return spike->getState() != vorn::XBHidingSpike::kHidden; }, 200), 101);
    EXPECT_EQ(shown->getOpacity(), 0);
    frames(1);
    EXPECT_EQ(shown->getOpacity(), 10);
    // The frame above was the first step, so these make 25. Steps of 10 would reach 250 by then,
    // and the opacity is set to the full 255.
    EXPECT_EQ(framesUntil([&] { return spike->getState() != vorn::XBHidingSpike::kFadingIn; }, 200), 24);
    EXPECT_EQ(spike->getState(), vorn::XBHidingSpike::kShown);
    EXPECT_EQ(shown->getOpacity(), 255);
}

TEST_F(PlatformsTest, HiddenSpikeDoesNotHurtAHeroThatEntersItEvenAfterItFadesBackIn) {
    // A tall sensor spike over the floor: the hero bounces inside it, one
    // contact all along.
    std::string spike =
        object("spike", at(800, 300),
               rigidbody(true) + sensorBox(200, 600) + display("GHidingSpike") + script("XBHidingSpike"));
    XBGameWorld* world = running(floorAt("floor", 0) + hero(200, 16) + spike);
    auto* hiding = scriptOf<vorn::XBHidingSpike>(world, "spike");
    ASSERT_GT(framesUntil([&] { return hiding->getState() == vorn::XBHidingSpike::kHidden; }, 200), 0);
    b2Body* hero = bodyOf(world, "wumpo");
    // Moved in while the spike is hidden, so the contact begins then. It lasts through the fade,
    // and no new one begins when the spike is shown.
    hero->SetTransform(b2Vec2(vorn::toMetres(800), hero->GetPosition().y), 0);
    ASSERT_GT(framesUntil([&] { return hiding->getState() == vorn::XBHidingSpike::kShown; }, 200), 0);
    frames(5);
    EXPECT_EQ(eventCount(world, "hurt"), 0);
    // A new contact while it is there hurts.
    hero->SetTransform(b2Vec2(vorn::toMetres(200), hero->GetPosition().y), 0);
    // Two frames outside let the old contact end; without them the return would not count as a new
    // one.
    frames(2);
    hero->SetTransform(b2Vec2(vorn::toMetres(800), hero->GetPosition().y), 0);
    frames(2);
    EXPECT_EQ(eventCount(world, "hurt"), 1);
}

} // namespace
