/*
 * Checks how the hero and its actor base behave against real Box2D bodies: ground contacts,
 * bouncing, steering in the air, one-way platforms, the flight into the door and what the display
 * shows. Some tests step whole frames so that physics and scripts work together. Others hang the
 * hero high above everything and call its update alone, so that a velocity can be compared
 * exactly. Cases in a loop mostly build a new world each, and the ones that count sounds clear the
 * recorded calls in between.
 */
#include <algorithm>
#include <string>

#include "WorldTest.h"
#include "game/world/XBActorController.h"

using namespace world_test;
using vorn::XBGameWorld;
using vorn::XBWumpoController;
using vorn::XBWumpoDisplay;

namespace {

class HeroTest : public WorldTest {
  protected:
    // Within the tests this name hides the function that writes a hero into a level, which is why
    // they spell that one world_test::hero.
    XBWumpoController* hero() const { return world->getWumpo(); }
    b2Body* heroBody() const { return world->getWumpoObject()->getxBody(); }
    float heroY() const { return world->getWumpoObject()->py(); }
    // One frame update of the hero alone, without a physics step between.
    void heroFrame() {
        float dt = 1.0f / 60;
        hero()->onEnterFrame(dt);
    }

    XBGameWorld* world = nullptr;
};

// --- The actor's ground ---

// Counts its landings.
class CountingActor : public vorn::XBActorController {
  public:
    static CountingActor* create() { return engine::autoreleased(new CountingActor()); }
    // Overrides the landing callback, so the test can tell a landing from a mere contact.
    void onGroundHit(b2Contact*) override { ++landings; }
    int landings = 0;
};

TEST_F(HeroTest, ActorStandsOnEveryContactUnderItAndNeverOnWallsOrSensors) {
    // The two floor boxes have their tops at 0 and a gap from -4 to 4. The actor is 32 wide, from
    // -16 to 16, and so rests on both. The wall's right side is at -15, one unit inside the
    // actor's left edge, which makes them touch all the way down.
    world = level(object("left", at(-12, -8), rigidbody(true) + box(16, 16)) +
                  object("right", at(12, -8), rigidbody(true) + box(16, 16)) +
                  object("wall", at(-23, 40), rigidbody(true) + box(16, 160)) +
                  object("mist", at(0, 30),
                         rigidbody(true) + shape(2, p("w", "int", "200") + p("h", "int", "8") +
                                                        p("isSensor", "boolean", "1"))) +
                  object("actor", at(0, 60), rigidbody(false) + box(32, 16)));
    // The level is not running yet, so the actor script is attached before the scene starts and
    // sees its first contacts.
    CountingActor* actor = CountingActor::create();
    world->findObjectByUID("actor")->createScript2(actor);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(world);
    headless->director().runWithScene(scene);
    frames(5);
    // Falling past the wall and through the mist: no ground yet.
    EXPECT_FALSE(actor->getIsLanded());
    EXPECT_TRUE(actor->getIsJumpUp());
    frames(60);
    EXPECT_TRUE(actor->getIsLanded());
    EXPECT_FALSE(actor->getIsJumpUp());
    // Both boxes carry it, yet the landing is reported once: the second contact finds the actor
    // already on the ground.
    EXPECT_EQ(actor->getGroundContactCount(), 2);
    EXPECT_EQ(actor->landings, 1);
    // The wall touches it too, and counts for nothing.
    int touching = 0;
    for (b2ContactEdge* edge = bodyOf(world, "actor")->GetContactList(); edge; edge = edge->next)
        touching += edge->contact->IsTouching() ? 1 : 0;
    // Left box, right box and wall. The mist begins at 26, above the resting actor, whose top is
    // at 16.
    EXPECT_EQ(touching, 3);
    // With one of two supports gone the actor still stands. It loses the ground when the count of
    // contacts reaches 0, not when any one of them ends.
    world->findObjectByUID("left")->doDelete();
    frames(2);
    EXPECT_TRUE(actor->getIsLanded());
    world->findObjectByUID("right")->doDelete();
    frames(2);
    EXPECT_FALSE(actor->getIsLanded());
    EXPECT_EQ(actor->getGroundContactCount(), 0);
}

// --- Bouncing ---

TEST_F(HeroTest, HeroBouncesAt21MetresASecondAndNotOnAnNFixture) {
    struct Case {
        const char* floorIdd;
        bool bounces;
    } cases[] = {{"", true}, {"grass", true}, {"nobounce", false}};
    for (const Case& c : cases) {
        world = running(floorAt("floor", 0, c.floorIdd) + world_test::hero(0, 40));
        int bounceFrame = 0;
        for (int frame = 1; frame <= 60 && !bounceFrame; ++frame) {
            frames(1);
            // Ends the loop on the frame of the bounce, because a later one would already show
            // gravity eating into the 21.
            if (soundCount("ground") > 0) bounceFrame = frame;
        }
        EXPECT_EQ(bounceFrame > 0, c.bounces) << c.floorIdd;
        if (c.bounces) {
            EXPECT_FLOAT_EQ(heroBody()->GetLinearVelocity().y, 21.0f) << c.floorIdd;
            EXPECT_EQ(heroBody()->GetLinearVelocity().x, 0.0f);
            // The wait before the next bounce is allowed starts here; the next test measures it
            // from outside.
            EXPECT_EQ(hero()->getBounceDelay(), 12);
        } else {
            // Another sixty frames give the hero time to come to rest before steering is tried on
            // the ground.
            frames(60);
            EXPECT_TRUE(hero()->getIsLanded());
            // Landed heroes are not pushed.
            hero()->moveRight();
            frames(10);
            EXPECT_NEAR(heroBody()->GetLinearVelocity().x, 0.0f, 1e-3f);
            EXPECT_EQ(soundCount("ground"), 0);
        }
        // The calls outlive the world, so without this the next case would find the old bounce at
        // once.
        headless->audio().clearCalls();
    }
}

// Under a low ceiling the hero is back on the floor long before the next
// bounce may come.
TEST_F(HeroTest, HeroBouncesAtMostEveryTwelveFrames) {
    // The ceiling's underside is at 60 - 16 = 44, so each flight is short and the delay decides
    // when the next bounce comes.
    world = running(floorAt("floor", 0) + world_test::hero(0, 17) +
                    object("ceiling", at(0, 60), rigidbody(true) + box(400, 32)));
    std::vector<int> bounceFrames;
    for (int frame = 1; frame <= 90; ++frame) {
        long before = soundCount("ground");
        frames(1);
        if (soundCount("ground") > before) bounceFrames.push_back(frame);
    }
    // Three bounces give at least two gaps to compare.
    ASSERT_GE(bounceFrames.size(), 3u);
    int shortest = 1000;
    for (std::size_t i = 1; i < bounceFrames.size(); ++i)
        shortest = std::min(shortest, bounceFrames[i] - bounceFrames[i - 1]);
    // Equality checks both sides: no gap is shorter than the delay, and at least one is exactly as
    // long.
    EXPECT_EQ(shortest, 12);
}

TEST_F(HeroTest, HeroStartsWithItsBodySetUpForBouncing) {
    world = running(world_test::hero(0, 400));
    EXPECT_EQ(heroBody()->GetGravityScale(), 3.0f);
    EXPECT_FLOAT_EQ(heroBody()->GetLinearDamping(), 0.92f);
    EXPECT_EQ(heroBody()->GetAngularDamping(), 1.0f);
    // A body that may not sleep goes on being simulated even when it rests.
    EXPECT_FALSE(heroBody()->IsSleepingAllowed());
    EXPECT_FLOAT_EQ(hero()->getForceMult(), 1.18f);
    // The hero's own collision category, apart from the 0x0002 that enemies get.
    EXPECT_EQ(heroBody()->GetFixtureList()->GetFilterData().categoryBits, 0x0008);
    EXPECT_TRUE(world->getWumpoObject()->getListenSolve());
    EXPECT_TRUE(world->getWumpoObject()->getMDisplay()->getFixedRotation());
    EXPECT_EQ(hero()->getHealth(), 1);
}

// --- Steering in the air ---

TEST_F(HeroTest, AirSteeringAddsAnImpulseBelowTwoMetresASecond) {
    struct Case {
        bool right;
        float startX;
        float impulse; // 0: none
    } cases[] = {{true, 0, 0.99f}, {false, 0, -0.98f}, {true, 3, 0}, {false, -1.5f, -0.98f}, {false, -3, 0}};
    // High enough that no ground is in reach while the cases run.
    world = running(world_test::hero(0, 4000));
    float mass = heroBody()->GetMass();
    for (const Case& c : cases) {
        heroBody()->SetLinearVelocity(b2Vec2(c.startX, 0));
        c.right ? hero()->moveRight() : hero()->moveLeft();
        heroFrame();
        // An impulse changes the velocity by itself divided by the mass.
        EXPECT_FLOAT_EQ(heroBody()->GetLinearVelocity().x, c.startX + c.impulse / mass) << c.startX;
        // The steady force is set in every case, also where the speed is too high for the impulse.
        EXPECT_FLOAT_EQ(hero()->getForce().x, (c.right ? 1 : -1) * mass * 10 * 1.18f) << c.startX;
        EXPECT_EQ(hero()->getLookRight(), c.right);
    }
}

TEST_F(HeroTest, LettingGoHalvesASlowDriftOnce) {
    struct Case {
        float speed;
        float afterRelease;
    } cases[] = {{4, 2}, {-4, -2}, {6, 6}};
    world = running(world_test::hero(0, 4000));
    for (const Case& c : cases) {
        hero()->moveRight();
        heroFrame();
        hero()->stopRight();
        // Set between letting go and the update, so that the release meets exactly this speed.
        heroBody()->SetLinearVelocity(b2Vec2(c.speed, 0));
        heroFrame();
        EXPECT_FLOAT_EQ(heroBody()->GetLinearVelocity().x, c.afterRelease) << c.speed;
        // Back to the starting speed: if the release were still pending, this update would halve
        // it again.
        heroBody()->SetLinearVelocity(b2Vec2(c.speed, 0));
        heroFrame();
        EXPECT_FLOAT_EQ(heroBody()->GetLinearVelocity().x, c.speed) << "once only";
    }
}

// --- One-way platforms ---

TEST_F(HeroTest, HeroPassesUpThroughAPlatformAndLandsOnIt) {
    struct Case {
        const char* idd;
        bool passes;
    } cases[] = {{"op", true}, {"ox", false}};
    for (const Case& c : cases) {
        // The shelf reaches from 142 to 150. With the idd "op" it lets the hero through from
        // below, with "ox" it stops it like a ceiling.
        world = running(floorAt("floor", 0) + world_test::hero(0, 20) +
                        object("shelf", at(0, 146), rigidbody(true) + box(400, 8, idd(c.idd))));
        float highest = 0;
        float lowestAfterPassing = 1e9f;
        for (int frame = 0; frame < 400; ++frame) {
            frames(1);
            highest = std::max(highest, heroY());
            // Starts watching once the hero's centre has been 16 above the shelf's top; before
            // that its way up from the floor would count as falling back.
            if (highest > 150 + 16) lowestAfterPassing = std::min(lowestAfterPassing, heroY());
        }
        EXPECT_EQ(highest > 150, c.passes) << c.idd;
        if (c.passes) {
            // Back on the shelf, not through it: bouncing on it.
            EXPECT_GT(lowestAfterPassing, 150) << c.idd;
            EXPECT_GE(soundCount("ground"), 3) << c.idd;
        }
        headless->audio().clearCalls();
    }
}

// --- The door ---

TEST_F(HeroTest, FlightIntoTheDoorTakes40FramesAndEndsHidden) {
    world = running(floorAt("floor", 0) + world_test::hero(100, 16));
    frames(3);
    vorn::XBGameObject* heroObject = world->getWumpoObject();
    vorn::XBMovicDisplay* shown = heroObject->getMDisplay();
    hero()->flyToDoor(vorn::XBPoint::nodeX(300, 200));
    EXPECT_EQ(hero()->getState(), XBWumpoController::kSpinning);
    frames(1);
    // Without a body, neither gravity nor contacts can disturb the flight.
    EXPECT_EQ(heroObject->getxBody(), nullptr);
    // Asked again while on its way: ignored.
    hero()->flyToDoor(vorn::XBPoint::nodeX(-500, -500));
    frames(19);
    EXPECT_EQ(hero()->getState(), XBWumpoController::kFlying);
    // Twenty frames of -15 degrees each, as in the fly-to-point show.
    EXPECT_FLOAT_EQ(shown->getRotation(), -300.0f);
    // Frame 39 is still flight and frame 40 is the arrival, so the length is pinned to the frame.
    frames(19);
    EXPECT_EQ(hero()->getState(), XBWumpoController::kFlying);
    frames(1);
    EXPECT_EQ(hero()->getState(), XBWumpoController::kArrived);
    // The first target is reached, which also shows that the second request changed nothing.
    EXPECT_NEAR(heroObject->px(), 300, 1e-3f);
    EXPECT_NEAR(heroObject->py(), 200, 1e-3f);
    EXPECT_EQ(shown->getScaleX(), 0.0f);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(heroObject->getVisible(), 0.0f);
    frames(5);
    EXPECT_NEAR(heroObject->px(), 300, 1e-3f);
}

TEST_F(HeroTest, DisabledHeroDoesNothing) {
    world = running(world_test::hero(0, 4000));
    hero()->disable(true);
    // Starts from rest, so any sideways speed below must come from steering.
    heroBody()->SetLinearVelocity(b2Vec2(0, 0));
    hero()->moveRight();
    heroFrame();
    EXPECT_EQ(heroBody()->GetLinearVelocity().x, 0.0f);
    // Nobody calls moveRight again: the wish made while disabled is kept and takes effect once the
    // hero is enabled.
    hero()->disable(false);
    heroFrame();
    EXPECT_GT(heroBody()->GetLinearVelocity().x, 0.0f);
}

// --- The display ---

TEST_F(HeroTest, DisplayFlipsInTheFrameTheHeroTurns) {
    world = running(world_test::hero(0, 4000));
    vorn::XBMovicDisplay* shown = world->getWumpoObject()->getMDisplay();
    EXPECT_FALSE(shown->isFlipX());
    hero()->moveLeft();
    frames(1);
    EXPECT_TRUE(shown->isFlipX());
    // The display remembers the side it last showed, and this follows the turn in the same frame.
    EXPECT_FALSE(hero()->getWumpoDisplay()->getLastLookRight());
    hero()->moveRight();
    frames(1);
    EXPECT_FALSE(shown->isFlipX());
}

TEST_F(HeroTest, DisplayStartsWithTheDustOnTheGameLayer) {
    world = running(world_test::hero(0, 4000));
    XBWumpoDisplay* looks = hero()->getWumpoDisplay();
    ASSERT_NE(looks->getDust(), nullptr);
    // The dust hangs on the screen's game layer and not on the hero's display.
    EXPECT_EQ(looks->getDust()->getParent(), world->getScreen()->getGameLayer());
    EXPECT_EQ(looks->getDust()->getMainDisplayName(), "GDust");
    EXPECT_EQ(looks->getState(), XBWumpoDisplay::kIdle);
}

std::string heroWithFixture(float x, float y, const std::string& fixtureIdd) {
    // An empty idd leaves the property out altogether, so the fixture has none.
    std::string more = fixtureIdd.empty() ? "" : idd(fixtureIdd);
    return object("wumpo", idd("Wumpo") + at(x, y),
                  rigidbody(false) + circle(16, more) + display("GWumpo", 10) + script("XBWumpoController"));
}

TEST_F(HeroTest, LandingOnABouncePadFromTheAirSquashes) {
    struct Case {
        const char* name;
        std::string objects;
        bool squashes;
    } cases[] = {
        {"pad", floorAt("pad", 0, "bounce") + heroWithFixture(0, 40, "body"), true},
        {"hero without idd", floorAt("pad", 0, "bounce") + heroWithFixture(0, 40, ""), false},
        {"other floor", floorAt("floor", 0, "grass") + heroWithFixture(0, 40, "body"), false},
        {"pad above",
         floorAt("floor", 0) + heroWithFixture(0, 20, "body") +
             object("lid", at(0, 150), rigidbody(true) + box(400, 8, idd("bounce"))),
         false},
    };
    for (const Case& c : cases) {
        world = running(c.objects);
        XBWumpoDisplay* looks = hero()->getWumpoDisplay();
        vorn::XBMovicDisplay* shown = world->getWumpoObject()->getMDisplay();
        bool squashed = false;
        for (int frame = 0; frame < 120 && !squashed; ++frame) {
            frames(1);
            // Stops on the first squashed frame, so that the speed and the target frame are read
            // as the squash begins.
            squashed = looks->getState() == XBWumpoDisplay::kSquash;
        }
        EXPECT_EQ(squashed, c.squashes) << c.name;
        if (!squashed) continue;
        EXPECT_EQ(shown->getSpeed(), 0.5f);
        EXPECT_EQ(shown->getTargetFrame(), 15);
        // The squash plays on to the rebound and stops on its frame 8.
        frames(120);
        EXPECT_EQ(looks->getState(), XBWumpoDisplay::kIdle);
        EXPECT_EQ(shown->getSpeed(), 1.0f);
    }
}

} // namespace
