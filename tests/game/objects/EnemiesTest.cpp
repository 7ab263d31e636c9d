/*
 * Builds small levels as XML strings, steps the world frame by frame and checks when the enemies
 * change state and what that does to the hero, to crates and to the recorded sounds and events.
 * running() loads a level and has stepped its first frame by the time it returns. framesUntil()
 * steps before it looks, so the counts depend on the order of calls: one more frames() in between
 * shifts the counts that follow. Where a count is compared for equality it is part of the
 * behaviour; where it is just greater than 0, the limit merely bounds the wait.
 */
#include "ObjectsTest.h"
#include "engine/skeleton/Armature.h"
#include "game/objects/XBAnt.h"
#include "game/objects/XBAntBullet.h"
#include "game/objects/XBCatchingFlower.h"
#include "game/objects/XBFrog.h"
#include "game/objects/XBLizard.h"
#include "game/world/XBWumpoController.h"

using namespace objects_test;
using vorn::XBAnt;
using vorn::XBAntBullet;
using vorn::XBCatchingFlower;
using vorn::XBFrog;
using vorn::XBGameWorld;
using vorn::XBLizard;

namespace {

class EnemiesTest : public ObjectsTest {
  protected:
    // Teleports the body, with the position converted from pixels to metres and the angle set to
    // 0. SetTransform leaves the velocity as it was, and contacts with the new surroundings begin
    // or end in a later step, so callers step the world before they look at the result.
    static void moveHeroTo(XBGameWorld* world, float x, float y) {
        world->getWumpoObject()->getxBody()->SetTransform(vorn::toMetres(x, y), 0);
    }
    // An arrow from the shipped prefab at (x, y), shot to the right or left.
    static XBAntBullet* shoot(XBGameWorld* world, float x, float y, bool right) {
        // The cast relies on the prefab's first script being the bullet. doFly has to be called by
        // hand, since creating the prefab does not tell the arrow its direction.
        vorn::XBGameObject* arrow = world->createPrefabByName("ant bullet", x, y);
        auto* bullet = dynamic_cast<XBAntBullet*>(arrow->getScripts().front());
        bullet->doFly(right);
        return bullet;
    }
};

// The level is empty, so no contact can end the flight early and the state changes come from the
// frame counters alone.
TEST_F(EnemiesTest, ArrowFlies130FramesFallsFor31ThenFadesAndGoes) {
    XBGameWorld* world = running("");
    XBAntBullet* bullet = shoot(world, 0, 5000, true);
    // Holds on to the arrow, because the last check reads it after the world has been told to
    // delete it.
    engine::Ptr<vorn::XBGameObject> arrow = bullet->getXObect();
    b2Body* body = arrow->getxBody();
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 0);
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 0x0020);
    EXPECT_NEAR(body->GetLinearVelocity().x, 6, 1e-4);
    // The flight is checked on both sides of its end: still flying after 130 frames, falling at
    // the 131st, when gravity is switched on.
    frames(130);
    EXPECT_EQ(bullet->getState(), XBAntBullet::kFlying);
    EXPECT_TRUE(arrow->getMDisplay()->getFixedRotation());
    frames(1);
    EXPECT_EQ(bullet->getState(), XBAntBullet::kFalling);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 1);
    // The same pair of checks for the fall: the 30th frame is still part of it, the 31st starts
    // the fade. While falling, the display gives up its fixed rotation, so the picture can turn
    // with the body.
    frames(30);
    EXPECT_EQ(bullet->getState(), XBAntBullet::kFalling);
    EXPECT_FALSE(arrow->getMDisplay()->getFixedRotation());
    frames(1);
    EXPECT_EQ(bullet->getState(), XBAntBullet::kFading);
    // 255 down by 2 a frame: 21 after 117 frames, gone at the 118th (19).
    frames(117);
    EXPECT_FALSE(bullet->isDestroyed());
    EXPECT_EQ(arrow->getMDisplay()->getOpacity(), 21);
    frames(1);
    EXPECT_TRUE(bullet->isDestroyed());
    // The script is marked destroyed first; the object itself is seen as deleted one frame later.
    frames(1);
    EXPECT_TRUE(arrow->getIsDeleted());
}

// What stands in the arrow's way, and the state and the number of "hurt" events expected after it
// got there.
struct ArrowCase {
    const char* name;
    const char* target;
    bool sensor;
    int state;
    long hurts;
};

class ArrowHitTest : public EnemiesTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowHitTest, DropsAtTheFirstSolidContactAndHurtsOnlyTheHero) {
    const ArrowCase& c = GetParam();
    // Built in each case but put into the level just for the "wall" ones. With a width of 20
    // around x = 160 its near side is at 150, 50 pixels from where the arrow starts.
    std::string wall =
        object("wall", at(160, 300), rigidbody(true) + (c.sensor ? sensorBox(20, 200) : box(20, 200)));
    // In the wall cases the hero is kept far off at (1000, 1000), so a hurt could not come from
    // the arrow; otherwise the hero itself is the target at (160, 300).
    XBGameWorld* world = running(std::string(c.target) == "wall" ? wall + hero(1000, 1000) : hero(160, 300));
    XBAntBullet* bullet = shoot(world, 100, 300, true);
    frames(20);
    EXPECT_EQ(bullet->getState(), c.state);
    EXPECT_EQ(eventCount(world, "hurt"), c.hurts);
    // The arrow may still be touching the hero while it falls, so the count is taken again to show
    // that one arrow hurts once.
    frames(20);
    EXPECT_EQ(eventCount(world, "hurt"), c.hurts);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowHitTest,
                         ::testing::Values(ArrowCase{"Wall", "wall", false, XBAntBullet::kFalling, 0},
                                           ArrowCase{"SensorWall", "wall", true, XBAntBullet::kFlying, 0},
                                           ArrowCase{"Hero", "hero", false, XBAntBullet::kFalling, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// An ant at (600, 0) on the floor with the hero bouncing at some distance.
class AntTest : public EnemiesTest {
  protected:
    // heroX sets the distance to the ant at x = 600: 250 puts the hero 350 to its left, 900 puts
    // it 300 to its right.
    XBGameWorld* antLevel(float heroX) {
        return running(floorAt("floor", 0) + hero(heroX, 16) +
                       object("ant", alias("enemy") + at(600, 0), display("GAnt") + script("XBAnt")));
    }
};

TEST_F(AntTest, AimsAtTheHeroWithin400AndShootsTowardsIt) {
    XBGameWorld* world = antLevel(250);
    auto* ant = scriptOf<XBAnt>(world, "ant");
    EXPECT_FALSE(ant->getFacingRight());
    // A scale of 1 goes with facing left and -1 with facing right, so the mirroring has to follow
    // getFacingRight.
    EXPECT_FLOAT_EQ(world->findObjectByUID("ant")->getMDisplay()->getScaleX(), 1);
    // 41 frames of watching (the first has passed), then 101 of aiming.
    EXPECT_EQ(framesUntil([&] { return ant->getState() == XBAnt::kAiming; }, 100), 40);
    // Counting starts in the frame that entered aiming, so this is the full length of the aim.
    EXPECT_EQ(framesUntil([&] { return ant->getState() == XBAnt::kAttacking; }, 200), 101);
    EXPECT_TRUE(ant->getAttack()->isVisible());
    ASSERT_GT(framesUntil([&] { return ant->getState() == XBAnt::kShooting; }, 200), 0);
    // The arrow leaves at frame 8 of the attack animation, not at its start, so the shot depends
    // on how that animation advances.
    EXPECT_EQ(ant->getAttack()->curFrame(), 8);
    EXPECT_EQ(soundCount("bow_hit"), 1);
    std::vector<vorn::XBGameObject*> arrows = objectsWith<XBAntBullet>(world);
    ASSERT_EQ(arrows.size(), 1u);
    // The arrow starts 75 pixels from the ant on the side it faces and 100 above it: 600 - 75 =
    // 525 here, and 600 + 75 = 675 when it shoots to the right.
    EXPECT_FLOAT_EQ(arrows[0]->px(), 525);
    EXPECT_FLOAT_EQ(arrows[0]->py(), 100);
    EXPECT_LT(arrows[0]->getxBody()->GetLinearVelocity().x, 0);
    // Back to aiming when the attack has played.
    ASSERT_GT(framesUntil([&] { return ant->getState() == XBAnt::kAiming; }, 200), 0);
    EXPECT_FALSE(ant->getAttack()->isVisible());
}

TEST_F(AntTest, FacesTheHeroOnItsRightWhileWatchingAndShootsToThatSide) {
    XBGameWorld* world = antLevel(900);
    auto* ant = scriptOf<XBAnt>(world, "ant");
    EXPECT_TRUE(ant->getFacingRight());
    EXPECT_FLOAT_EQ(world->findObjectByUID("ant")->getMDisplay()->getScaleX(), -1);
    ASSERT_GT(framesUntil([&] { return ant->getState() == XBAnt::kAttacking; }, 300), 0);
    // During the attack it keeps its direction.
    moveHeroTo(world, 400, 16);
    // The hero is now on the left, 200 pixels away, yet the arrow must still start on the right:
    // the direction is settled before the attack begins.
    ASSERT_GT(framesUntil([&] { return ant->getState() == XBAnt::kShooting; }, 200), 0);
    EXPECT_TRUE(ant->getFacingRight());
    std::vector<vorn::XBGameObject*> arrows = objectsWith<XBAntBullet>(world);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_FLOAT_EQ(arrows[0]->px(), 675);
}

// Hero positions for the two ranges, with the ant at x = 600. x = 180 is 420 away, too far to
// start aiming but near enough to keep it up; x = 140 is 460 away and calls the shot off.
struct AntRangeCase {
    const char* name;
    float startX;  // where the hero bounces at first
    float aimingX; // where it is while the ant aims
    int endState;  // what the ant does at the end of its aim
};

class AntRangeTest : public AntTest, public ::testing::WithParamInterface<AntRangeCase> {};

TEST_P(AntRangeTest, StartsWithin400AndCallsTheShotOffBeyond450) {
    const AntRangeCase& c = GetParam();
    XBGameWorld* world = antLevel(c.startX);
    auto* ant = scriptOf<XBAnt>(world, "ant");
    // Sixty frames fall inside the aim: watching ends after about 41 and aiming lasts 101 more, so
    // the hero can still be moved before the shot is decided.
    frames(60);
    // An end state of kWatching also fits the case that is called off later, so the equal
    // positions are what mark the case that must never start to aim.
    if (c.endState == XBAnt::kWatching && c.aimingX == c.startX) {
        EXPECT_EQ(ant->getState(), XBAnt::kWatching);
        return;
    }
    ASSERT_EQ(ant->getState(), XBAnt::kAiming);
    moveHeroTo(world, c.aimingX, 16);
    ASSERT_GT(framesUntil([&] { return ant->getState() != XBAnt::kAiming; }, 200), 0);
    // Leaving the aim has two outcomes, back to watching or on to the attack, so whatever is not
    // kWatching is counted as the attack.
    EXPECT_EQ(ant->getState() == XBAnt::kWatching ? XBAnt::kWatching : XBAnt::kAttacking, c.endState);
}

INSTANTIATE_TEST_SUITE_P(Cases, AntRangeTest,
                         ::testing::Values(AntRangeCase{"At420NeverAims", 180, 180, XBAnt::kWatching},
                                           AntRangeCase{"MovedTo420Shoots", 250, 180, XBAnt::kAttacking},
                                           AntRangeCase{"MovedTo460Watches", 250, 140, XBAnt::kWatching}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemiesTest, FrogLiftsTheHeroAndComesBackExactlyHome) {
    // The frog's body: its solid top and, above it, the trigger zone.
    std::string frogBody =
        rigidbody(true) + box(96, 32) +
        shape(2, p("w", "int", "96") + p("h", "int", "40") + p("localPosition", "point", "0,40") +
                     p("density", "number", "0") + p("isSensor", "boolean", "1"));
    // The hero starts above the trigger, which spans y = 20 to 60, and falls through it towards
    // the frog's top at y = 16. There is no floor, so the frog is what holds the hero up.
    XBGameWorld* world = running(hero(300, 120) + object("frog", alias("enemy") + at(300, 0),
                                                         frogBody + skeleton("GFrog") + script("XBFrog")));
    auto* frog = scriptOf<XBFrog>(world, "frog");
    b2Body* body = bodyOf(world, "frog");
    b2Vec2 home = frog->getHome();
    EXPECT_FLOAT_EQ(home.y, 0);
    EXPECT_EQ(soundCount("frog"), 1);
    ASSERT_GT(framesUntil([&] { return frog->getState() == XBFrog::kTurningUp; }, 60), 0);
    EXPECT_EQ(soundCount("spray"), 1);
    ASSERT_NE(frog->getTransform(), nullptr);
    EXPECT_EQ(frog->getTransform()->getMainDisplayName(), "GFrogTransform");
    ASSERT_GT(framesUntil([&] { return frog->getState() == XBFrog::kRising; }, 200), 0);
    // The transformation is a separate display that exists just while the frog changes shape; it
    // must be gone once the flyer is shown.
    EXPECT_EQ(frog->getTransform(), nullptr);
    // Taken once and read again at the end, so the display has to stay the same object while its
    // armature is swapped from GFrogFly back to GFrog.
    vorn::XBMovicDisplay* shown = world->findObjectByUID("frog")->getMDisplay();
    EXPECT_EQ(shown->getArmature()->getName(), "GFrogFly");
    // The last transformation frame (4) lifted it by 4 x 0.36, then the
    // flyer hangs 0.95 lower.
    float risingFrom = body->GetPosition().y;
    EXPECT_NEAR(risingFrom, 4 * 0.36f - 0.95f, 1e-5);
    // A rise of 7.425 metres in 165 frames is 0.045 a frame. The height is compared with a
    // tolerance because it is a sum of many float steps.
    EXPECT_EQ(framesUntil([&] { return frog->getState() == XBFrog::kSinking; }, 400), 165);
    EXPECT_NEAR(body->GetPosition().y, risingFrom + 7.425f, 1e-3);
    EXPECT_EQ(framesUntil([&] { return frog->getState() == XBFrog::kTurningBack; }, 400), 164);
    // Compared without a tolerance: rounding gathered on the way up and down must not remain, or
    // the frog would not be exactly home. The same is checked again after it has turned back.
    EXPECT_EQ(body->GetPosition(), home);
    EXPECT_EQ(soundCount("spray"), 2);
    ASSERT_GT(framesUntil([&] { return frog->getState() == XBFrog::kResting; }, 200), 0);
    EXPECT_EQ(body->GetPosition(), home);
    EXPECT_EQ(shown->getArmature()->getName(), "GFrog");
    EXPECT_EQ(frog->getTransform(), nullptr);
}

// A lizard at (400, 16): its solid body and, to its left, its catching zone
// over the floor.
std::string lizard() {
    // Relative to the lizard at (400, 16) the zone is centred on (200, 96) and covers x = 100 to
    // 300 and y = -4 to 196. The body starts at x = 368, so a crate can touch either one without
    // the other.
    std::string zone =
        shape(2, p("w", "int", "200") + p("h", "int", "200") + p("localPosition", "point", "-200,80") +
                     p("density", "number", "0") + p("isSensor", "boolean", "1"));
    return object("lizard", alias("enemy") + at(400, 16),
                  rigidbody(true) + box(64, 32) + zone + display("GLizard") + script("XBLizard"));
}

// A dynamic 20 x 20 box. It needs a display, because the lizard hangs a child on its prey's
// display during the pull.
std::string crate(const std::string& uid, float x, float y) {
    return object(uid, at(x, y), rigidbody(false) + box(20, 20) + display("GAntBullet"));
}

TEST_F(EnemiesTest, LizardCatchesPullsAndThrowsItsPreyUpAndLeft) {
    // The crate falls from y = 260 into the zone, whose top is at 196, so it enters after the
    // level has started and not in its first frame.
    XBGameWorld* world = running(floorAt("floor", 0) + lizard() + crate("prey", 200, 260));
    auto* catcher = scriptOf<XBLizard>(world, "lizard");
    b2Body* prey = bodyOf(world, "prey");
    ASSERT_GT(framesUntil([&] { return catcher->getState() == XBLizard::kNoticing; }, 90), 0);
    EXPECT_EQ(catcher->getPrey(), world->findObjectByUID("prey"));
    EXPECT_EQ(framesUntil([&] { return catcher->getState() == XBLizard::kCatching; }, 100), 41);
    EXPECT_EQ(soundCount("lizard_attack"), 1);
    // The prey is made static in the frame after the state changes, so that physics no longer
    // moves it while the lizard does.
    frames(1);
    EXPECT_EQ(prey->GetType(), b2_staticBody);
    ASSERT_GT(framesUntil([&] { return catcher->getState() == XBLizard::kPulling; }, 100), 0);
    vorn::XBMovicDisplay* preyDisplay = world->findObjectByUID("prey")->getMDisplay();
    EXPECT_EQ(preyDisplay->childrenCount(), 1u);
    ASSERT_GT(framesUntil([&] { return catcher->getState() == XBLizard::kFinishing; }, 100), 0);
    // Letting go undoes the whole catch at once: the body is dynamic again, the prey is forgotten
    // and the child is taken off its display.
    EXPECT_EQ(prey->GetType(), b2_dynamicBody);
    EXPECT_EQ(catcher->getPrey(), nullptr);
    EXPECT_EQ(preyDisplay->childrenCount(), 0u);
    // The velocity of the throw is read after one more step.
    frames(1);
    EXPECT_LT(prey->GetLinearVelocity().x, 0);
    EXPECT_GT(prey->GetLinearVelocity().y, 0);
    ASSERT_GT(framesUntil([&] { return catcher->getState() == XBLizard::kWaiting; }, 200), 0);
}

TEST_F(EnemiesTest, LizardIgnoresAPreyThatLeftTheZoneAndGoesBackToWaiting) {
    XBGameWorld* world = running(floorAt("floor", 0) + lizard() + crate("prey", 200, 260));
    auto* catcher = scriptOf<XBLizard>(world, "lizard");
    ASSERT_GT(framesUntil([&] { return catcher->getState() == XBLizard::kNoticing; }, 90), 0);
    // On the floor, but 900 pixels beyond the zone's right edge.
    bodyOf(world, "prey")->SetTransform(vorn::toMetres(1200, 20), 0);
    frames(2);
    EXPECT_EQ(catcher->getPrey(), nullptr);
    // Back to waiting in the 151st frame since it noticed the prey.
    EXPECT_EQ(framesUntil([&] { return catcher->getState() != XBLizard::kNoticing; }, 300), 148);
    EXPECT_EQ(catcher->getState(), XBLizard::kWaiting);
    EXPECT_EQ(soundCount("lizard_attack"), 0);
}

TEST_F(EnemiesTest, LizardDigsAwayWhenItsBodyIsTouched) {
    // The crate hangs over the body at x = 400, clear of the zone that ends at 300, so it falls on
    // the lizard without being noticed as prey.
    XBGameWorld* world = running(floorAt("floor", 0) + lizard() + crate("rock", 400, 80));
    auto* catcher = scriptOf<XBLizard>(world, "lizard");
    ASSERT_GT(framesUntil([&] { return catcher->getState() == XBLizard::kDigging; }, 60), 0);
    EXPECT_EQ(soundCount("lizard_pop"), 1);
    EXPECT_EQ(world->findObjectByUID("lizard")->getMDisplay()->getMainDisplayName(), "GLizardDig");
    // The object is looked up afresh in each frame, as digging ends with the lizard leaving the
    // world.
    ASSERT_GT(framesUntil([&] { return world->findObjectByUID("lizard") == nullptr; }, 60), 0);
}

TEST_F(EnemiesTest, LizardLetsItsPreyGoWhenItDigsDuringTheCatch) {
    XBGameWorld* world =
        running(floorAt("floor", 0) + lizard() + crate("prey", 200, 260) + crate("rock", 400, 900));
    auto* catcher = scriptOf<XBLizard>(world, "lizard");
    b2Body* prey = bodyOf(world, "prey");
    ASSERT_GT(framesUntil([&] { return catcher->getState() == XBLizard::kPulling; }, 200), 0);
    EXPECT_EQ(prey->GetType(), b2_staticBody);
    // A second crate dropped into the zone is not taken instead.
    vorn::XBGameObject* second = world->findObjectByUID("rock");
    // This puts it inside the zone while the lizard is already pulling.
    second->getxBody()->SetTransform(vorn::toMetres(250, 60), 0);
    frames(2);
    EXPECT_EQ(catcher->getPrey(), world->findObjectByUID("prey"));
    // Now onto the lizard's body.
    second->getxBody()->SetTransform(vorn::toMetres(400, 60), 0);
    ASSERT_GT(framesUntil([&] { return catcher->getState() == XBLizard::kDigging; }, 60), 0);
    frames(1);
    // Digging breaks off the catch and has to undo it as finishing would; otherwise the prey would
    // stay static with a child on its display after the lizard is gone.
    EXPECT_EQ(prey->GetType(), b2_dynamicBody);
    EXPECT_EQ(catcher->getPrey(), nullptr);
    EXPECT_EQ(world->findObjectByUID("prey")->getMDisplay()->childrenCount(), 0u);
    ASSERT_GT(framesUntil([&] { return world->findObjectByUID("lizard") == nullptr; }, 60), 0);
    // Removing the lizard must not change the freed prey again.
    EXPECT_EQ(prey->GetType(), b2_dynamicBody);
}

TEST_F(EnemiesTest, LizardEndsTheCatchOfAPreyThatIsDeleted) {
    XBGameWorld* world = running(floorAt("floor", 0) + lizard() + crate("prey", 200, 260));
    auto* catcher = scriptOf<XBLizard>(world, "lizard");
    ASSERT_GT(framesUntil([&] { return catcher->getState() == XBLizard::kPulling; }, 200), 0);
    // Deleted in the middle of the pull: the lizard must drop its pointer and still find its way
    // back to waiting, not stay in a state that waits for the prey.
    world->findObjectByUID("prey")->doDelete();
    frames(2);
    EXPECT_EQ(catcher->getPrey(), nullptr);
    ASSERT_GT(framesUntil([&] { return catcher->getState() == XBLizard::kWaiting; }, 300), 0);
}

// A flower at (400, 0) whose tall zone covers the floor where the hero
// bounces.
std::string flower(int delay, float x = 400) {
    // The zone reaches from the floor to y = 600, so the bouncing hero never leaves it and the
    // whole stay is one contact. The flower has no solid shape.
    std::string zone =
        shape(2, p("w", "int", "160") + p("h", "int", "600") + p("localPosition", "point", "0,300") +
                     p("density", "number", "0") + p("isSensor", "boolean", "1"));
    return object("flower", alias("enemy") + at(x, 0),
                  rigidbody(true) + zone + display("GCatchingFlower") +
                      script("XBCatchingFlower", p("delay", "int", std::to_string(delay))));
}

TEST_F(EnemiesTest, FlowerSwallowsAHeroThatStaysDelayPlusOneFrames) {
    // The hero starts inside the zone, so the contact comes in the first frame and the flower is
    // already noticing when running() returns.
    XBGameWorld* world = running(floorAt("floor", 0) + hero(400, 16) + flower(60));
    auto* eater = scriptOf<XBCatchingFlower>(world, "flower");
    EXPECT_EQ(eater->getState(), XBCatchingFlower::kNoticing);
    // The frame of the contact counted as the first.
    EXPECT_EQ(framesUntil([&] { return eater->getState() != XBCatchingFlower::kNoticing; }, 200), 60);
    EXPECT_EQ(eater->getState(), XBCatchingFlower::kSwallowing);
    EXPECT_EQ(soundCount("catching_flower"), 1);
    // The hero is caught one frame after the state changes: its body turns static and its script
    // is disabled, so neither physics nor steering can pull it out.
    frames(1);
    b2Body* hero = bodyOf(world, "wumpo");
    EXPECT_EQ(hero->GetType(), b2_staticBody);
    EXPECT_FALSE(world->getWumpo()->isEnabled());
    ASSERT_GT(framesUntil([&] { return eater->getState() == XBCatchingFlower::kClosing; }, 200), 0);
    EXPECT_FALSE(world->getWumpoObject()->getMDisplay()->isVisible());
    // Drawn to the mouth: (-22, 200) from the flower.
    EXPECT_NEAR(hero->GetPosition().x, vorn::toMetres(400 - 22), 0.05);
    EXPECT_NEAR(hero->GetPosition().y, vorn::toMetres(200), 0.05);
    // The loss is reported at the very end, when the flower is idle again, and not when the hero
    // disappears.
    EXPECT_EQ(eventCount(world, "loss"), 0);
    ASSERT_GT(framesUntil([&] { return eater->getState() == XBCatchingFlower::kIdle; }, 200), 0);
    EXPECT_EQ(eventCount(world, "loss"), 1);
}

TEST_F(EnemiesTest, FlowerLetsAHeroThatLeftInTimeGo) {
    XBGameWorld* world = running(floorAt("floor", 0) + hero(400, 16) + flower(60));
    auto* eater = scriptOf<XBCatchingFlower>(world, "flower");
    // Half of the delay of 60, so the hero leaves before the flower decides.
    frames(30);
    moveHeroTo(world, 1200, 16);
    ASSERT_GT(framesUntil([&] { return eater->getState() != XBCatchingFlower::kNoticing; }, 300), 0);
    EXPECT_EQ(eater->getState(), XBCatchingFlower::kIdle);
    EXPECT_EQ(bodyOf(world, "wumpo")->GetType(), b2_dynamicBody);
    EXPECT_EQ(eventCount(world, "loss"), 0);
}

TEST_F(EnemiesTest, FlowerCannotCatchAHeroWithoutABody) {
    XBGameWorld* world = running(floorAt("floor", 0) + hero(400, 16) + flower(60));
    auto* eater = scriptOf<XBCatchingFlower>(world, "flower");
    frames(10);
    // Removed while the flower is counting. The 200 frames that follow are well past the delay of
    // 60, so the flower has had to decide about a hero with no body to catch.
    world->getWumpoObject()->removeRigidBody();
    frames(200);
    EXPECT_EQ(eater->getState(), XBCatchingFlower::kIdle);
    EXPECT_EQ(eventCount(world, "loss"), 0);
}

TEST_F(EnemiesTest, LizardAndFlowerWithoutTheirSkeletonsCatchNothing) {
    // Has to come before running(), because the scripts look for their attack skeletons when the
    // level starts.
    engine::ArmatureDataManager::shared().reset();
    XBGameWorld* world =
        running(floorAt("floor", 0) + hero(1200, 16) + flower(10, 1200) + lizard() + crate("prey", 200, 260));
    auto* eater = scriptOf<XBCatchingFlower>(world, "flower");
    auto* catcher = scriptOf<XBLizard>(world, "lizard");
    EXPECT_TRUE(logged("no skeleton GCatchingFlowerAttack"));
    EXPECT_TRUE(logged("no skeleton GLizardAttack"));
    // Checked in each frame, since a short catch could be over by the end. 240 frames outlast both
    // the flower's delay of 10 and the 41 in which a lizard would begin its catch.
    for (int frame = 0; frame < 240; ++frame) {
        frames(1);
        // Compares by the order of the enumerators: a state after kNoticing counts as a catch.
        ASSERT_LE(eater->getState(), XBCatchingFlower::kNoticing);
        ASSERT_NE(catcher->getState(), XBLizard::kCatching);
    }
    EXPECT_EQ(bodyOf(world, "prey")->GetType(), b2_dynamicBody);
    EXPECT_EQ(eventCount(world, "loss"), 0);
}

} // namespace
