/*
 * Runs small levels headless and checks what the game world does with them, from making scripts by
 * name to camera easing, play time, deaths, keys and sounds. Apart from the tests of script
 * creation, a test builds its level from XML snippets with running(), which also plays the first
 * frame, so its own frame counts begin after the start. It then steps more frames or calls the
 * world directly, and reads the outcome back from the world's state, its event list, the recorded
 * sounds and the effects now playing. Sounds and events add up over the whole test, while effects
 * drop out of the count when they end.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <typeinfo>

#include "WorldTest.h"
#include "game/XBGameScripts.h"
#include "game/objects/XBAnt.h"
#include "game/objects/XBFrog.h"
#include "game/world/XBScenario.h"
#include "game/world/XBWorldParts.h"
#include "vorn/batch/XBBatchNode.h"
#include "vorn/batch/XBBatchTileMap.h"
#include "vorn/screen/XBSmoothFollower.h"

using namespace world_test;
using ::testing::ElementsAre;
using vorn::XBGameWorld;

namespace {

class GameWorldTest : public WorldTest {};

// --- The factory ---

TEST_F(GameWorldTest, FactoryKnowsExactlyTheGameKeys) {
    // The first, fourth and last entries are pinned as well as the size, so reordering the keys
    // fails here just as adding or removing one does.
    auto keys = vorn::XBGameScripts::keys();
    ASSERT_EQ(keys.size(), 23u);
    EXPECT_STREQ(keys.front(), "XBBlob");
    EXPECT_STREQ(keys[3], "XBWumpeDisplay");
    EXPECT_STREQ(keys.back(), "XBShowTip");

    // No physics and no level are needed here, because making a script by name works on a bare
    // world.
    XBGameWorld* world = XBGameWorld::create();
    struct Case {
        const char* name;
        // The rows with null pin that the match is exact: a class name that is not a key, a
        // different letter case and the empty string all give no script.
        const char* typeName; // null: no script
    } cases[] = {
        {"XBWumpeDisplay", typeid(vorn::XBWumpoDisplay).name()},
        {"XBWumpoController", typeid(vorn::XBWumpoController).name()},
        {"XBWumpoDisplay", nullptr},
        {"XBScriptComponent", nullptr},
        {"XBFlyToPoint", nullptr},
        {"xbblob", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        vorn::XBScriptComponent* script = world->createScriptByName(c.name);
        // Rows without a type end here, since the checks below dereference the script.
        if (!c.typeName) {
            EXPECT_EQ(script, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(script, nullptr) << c.name;
        // typeid of the dereferenced pointer names the object's own class and not
        // XBScriptComponent, which is how the row tells a right script from a wrong one. The null
        // check before it must stay an ASSERT, because typeid of a dereferenced null polymorphic
        // pointer throws.
        EXPECT_STREQ(typeid(*script).name(), c.typeName) << c.name;
    }
    // Every key makes its script.
    for (const char* key : keys)
        EXPECT_NE(world->createScriptByName(key), nullptr) << key;
}

// Each script answers inheritsFrom for its own class and every base, and for
// nothing else.
TEST_F(GameWorldTest, EveryScriptInheritsFromItsClassAndItsBasesOnly) {
    for (const char* key : vorn::XBGameScripts::keys()) {
        // Each key gets a fresh script straight from the factory, without a world, so inheritsFrom
        // has to answer from the class alone.
        engine::Ptr<vorn::XBScriptComponent> script(vorn::XBGameScripts::create(key));
        ASSERT_NE(script, nullptr) << key;
        EXPECT_TRUE(script->inheritsFrom(typeid(*script).name())) << key;
        EXPECT_TRUE(script->inheritsFrom(typeid(vorn::XBScriptComponent).name())) << key;
        EXPECT_FALSE(script->inheritsFrom(nullptr)) << key;
        EXPECT_FALSE(script->inheritsFrom("")) << key;
    }
    struct Case {
        const char* key;
        // Holding a reference is fine here, because type_info objects live until the program ends.
        const std::type_info& base;
        bool inherits;
    } cases[] = {
        {"XBWumpoController", typeid(vorn::XBActorController), true},
        {"XBWumpoController", typeid(vorn::XBLevelScript), false},
        {"XBFrog", typeid(vorn::XBLevelScript), true},
        {"XBFrog", typeid(vorn::XBActorController), false},
        {"XBFrog", typeid(vorn::XBAnt), false},
        {"XBBatchTileMap", typeid(vorn::XBBatchNode), false},
        {"XBScenario", typeid(vorn::XBLevelScript), false},
    };
    for (const Case& c : cases) {
        engine::Ptr<vorn::XBScriptComponent> script(vorn::XBGameScripts::create(c.key));
        // The false rows matter as much as the true ones: XBFrog answers for XBLevelScript, but
        // neither for the sibling script XBAnt nor for the other branch, XBActorController.
        EXPECT_EQ(script->inheritsFrom(c.base.name()), c.inherits) << c.key << " from " << c.base.name();
    }
}

// A world made before the game has installed its parts makes none of them
// and says so; it still loads and runs.
TEST_F(GameWorldTest, WithoutTheGamePartsTheWorldMakesNoneAndSaysSo) {
    // install hands back the parts that were in place until now. They are kept so that the end of
    // the test can put them back and show that a new world makes scripts again.
    vorn::XBWorldParts* game = vorn::XBWorldParts::install(nullptr);
    ASSERT_NE(game, nullptr);
    XBGameWorld* world = XBGameWorld::create();
    EXPECT_EQ(world->createScriptByName("XBBlob"), nullptr);
    EXPECT_TRUE(log.contains("XBGameWorld: no game parts installed for XBBlob"));
    // The hero's object is in this level, but its controller script cannot be made, so getWumpo
    // stays null although the object was loaded.
    world = running(floorAt("floor", 0) + hero(100, 100));
    EXPECT_EQ(world->getWumpo(), nullptr);
    EXPECT_TRUE(log.contains("XBGameWorld: no game parts installed for XBWumpoController"));
    vorn::XBWorldParts::install(game);
    EXPECT_NE(XBGameWorld::create()->createScriptByName("XBBlob"), nullptr);
}

// --- Start ---

TEST_F(GameWorldTest, LevelWithoutHeroScenarioOrInterfaceRunsAndSaysWhatIsMissing) {
    // Two objects carry the tag "caged blob" and one the tag "blob". The total of 2 below shows
    // that the free one is not counted.
    XBGameWorld* world = running(floorAt("floor", 0) + object("cage1", p("tag", "string", "caged blob"), "") +
                                 object("cage2", p("tag", "string", "caged blob"), "") +
                                 object("free", p("tag", "string", "blob"), ""));
    // With the frame that running() plays, this makes 31 frames. The counts of 1 below therefore
    // show that each missing part is reported once and not again on every frame.
    frames(30);
    EXPECT_EQ(log.count("no object Wumpo"), 1u);
    EXPECT_EQ(log.count("no object Scenario"), 1u);
    EXPECT_EQ(log.count("mac game ui"), 1u);
    EXPECT_EQ(world->getWumpo(), nullptr);
    EXPECT_EQ(world->getScenario(), nullptr);
    EXPECT_EQ(world->getTotalBlobs(), 2);
    EXPECT_EQ(world->getBlobsCollected(), 0);
    EXPECT_NE(world->getPlayerInput(), nullptr);
    EXPECT_TRUE(world->isAccelerometerEnabled());
    // The parts that need the hero do nothing.
    world->doWumpoHurt(nullptr);
    world->doWumpoOut();
    EXPECT_FALSE(world->playSoundDistance("frog", 0, 0));
    EXPECT_FALSE(world->getLevelOver());
}

// Pins the phone profile's starting values: scale 0.675 and a look-ahead of 90 units to the right.
// The follower must be the very one the screen uses, and its target the hero's object, or the
// camera would ease towards something nobody sees.
TEST_F(GameWorldTest, StartFindsTheHeroAndPutsTheCameraOnIt) {
    XBGameWorld* world = running(floorAt("floor", 0) + hero(200, 40));
    ASSERT_NE(world->getWumpo(), nullptr);
    EXPECT_EQ(world->getWumpoObject(), world->findObjectByIDD("Wumpo"));
    EXPECT_FLOAT_EQ(world->getWorldScale(), 0.675f);
    vorn::XBSmoothFollower* follower = world->getFollower();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(world->getScreen()->getFollower(), follower);
    EXPECT_EQ(follower->getTarget(), world->getWumpoObject());
    EXPECT_EQ(follower->offsetX, 90);
    EXPECT_EQ(follower->offsetY, -50);
    EXPECT_EQ(follower->normalDistanceX(), 2);
    EXPECT_EQ(follower->normalDistanceY(), 90);
    EXPECT_EQ(world->getTotalBlobs(), 0);
    // The hero's own start ran within the world's: its display script is there.
    EXPECT_NE(world->getWumpo()->getWumpoDisplay(), nullptr);
}

TEST_F(GameWorldTest, TabletProfileScalesTheWorldAndTheLookAhead) {
    // The profile has to be chosen before running(), because the world is created and started
    // inside it. TearDown sets the flag back for the next test.
    manager()->isTablet = true;
    XBGameWorld* world = running(hero(0, 40));
    EXPECT_FLOAT_EQ(world->getWorldScale(), 1.3f);
    EXPECT_EQ(world->getCamLookAhead(), 120);
    EXPECT_EQ(log.count("mac game iu-ipad"), 1u);
}

// --- The camera's look-ahead ---

// The hero turns left at once and goes on bouncing on the spot.
struct TurnRun {
    // Stays -1 if the offset's target never goes below zero within the watched frames, which then
    // fails the comparison with the expected frame.
    int turnFrame = -1;
    // The camera offset after each step, beginning with the turn frame itself.
    std::vector<int> offsets;
};

// Steps 40 frames after a short tap to the left and notes the first one on which the look-ahead's
// target is negative. runAway is in world units and moves the hero sideways before the second
// frame; 0 leaves it where it is.
TurnRun turnLeftAndWatch(XBGameWorld* world, engine::Headless& headless, float runAway) {
    vorn::XBWumpoController* wumpo = world->getWumpo();
    // Press and release both come before the first step, so the hero faces left without being
    // steered any further.
    wumpo->moveLeft();
    wumpo->stopLeft();
    TurnRun run;
    for (int frame = 1; frame <= 40; ++frame) {
        if (frame == 2 && runAway != 0) {
            b2Body* heroBody = world->getWumpoObject()->getxBody();
            // SetTransform moves the body at once and leaves its velocity alone, so the bounce
            // goes on while the distance from the turning place jumps. Box2D works in metres,
            // hence the conversion.
            heroBody->SetTransform(heroBody->GetPosition() + b2Vec2(vorn::toMetres(runAway), 0), 0);
        }
        headless.step(1);
        // The next line tests turnFrame after this one may have set it, so the turn frame's own
        // offset becomes the first entry.
        if (run.turnFrame < 0 && world->getCamOffsetTarget() < 0) run.turnFrame = frame;
        if (run.turnFrame > 0) run.offsets.push_back(world->getCamOffset());
    }
    return run;
}

// The tap is first seen on frame 1, so a wait of 21 frames gives 22. When the hero is carried 150
// units to the left before frame 2, the turn comes on frame 2 without the wait.
TEST_F(GameWorldTest, LookAheadTurnsOnThe21stFrameAfterTheTurnOrAtOnceAfterALongRun) {
    struct Case {
        float runAway;
        int turnFrame;
    } cases[] = {{0, 22}, {-150, 2}};
    for (const Case& c : cases) {
        XBGameWorld* world = running(floorAt("floor", 0) + hero(400, 20));
        EXPECT_TRUE(world->getCamLookRight());
        TurnRun run = turnLeftAndWatch(world, *headless, c.runAway);
        EXPECT_EQ(run.turnFrame, c.turnFrame) << c.runAway;
        EXPECT_FALSE(world->getCamLookRight());
        EXPECT_EQ(world->getCamOffsetTarget(), -90);
    }
}

TEST_F(GameWorldTest, FirstEasingStartsSlowlyAndSettlesAtSixUnitsAFrame) {
    XBGameWorld* world = running(floorAt("floor", 0) + hero(400, 20));
    TurnRun run = turnLeftAndWatch(world, *headless, 0);
    // Guards the iterator range below, which reads six entries. A turn on frame 22 of 40 leaves
    // 19. Each step starts from the truncated offset: 90 - 0.3 gives 89, 89 - 0.6 gives 88, and 87
    // - 1.2 gives 85. Carrying the fractions along would give 89 twice instead.
    ASSERT_GE(run.offsets.size(), 6u);
    // Speeds 0, 0.3, 0.6, 0.9, 1.2, 1.5: each step truncated towards zero.
    EXPECT_THAT(std::vector<int>(run.offsets.begin(), run.offsets.begin() + 6),
                ElementsAre(90, 89, 88, 87, 85, 83));
    frames(60);
    EXPECT_EQ(world->getCamOffset(), -90);
    // The speed changes by 0.3 a frame, so 0.31 allows for being one such change away from 6. The
    // follower's offset below may differ by up to 6, which is one frame's movement at full speed.
    EXPECT_NEAR(world->getCamOffsetSpeed(), 6.0f, 0.31f);
    EXPECT_NEAR(world->getFollower()->offsetX, -90, 6.0f);
}

// --- Time ---

TEST_F(GameWorldTest, TimeCountsOnlyWhilePlayingAndNotPaused) {
    XBGameWorld* world = running(hero(0, 40));
    // The starting frame may already have counted, so the test compares differences and not the
    // total: 60 frames at 60 a second add one second.
    float before = world->getTimeSpent();
    frames(60);
    EXPECT_NEAR(world->getTimeSpent() - before, 1.0f, 1e-3f);
    world->pause(true);
    float paused = world->getTimeSpent();
    frames(30);
    // Exact equality is right here, because the counter must not be touched at all while paused.
    // The same goes for the time after the loss.
    EXPECT_EQ(world->getTimeSpent(), paused);
    world->pause(false);
    // The pause is lifted first, so that only the lost level can be what stops the clock.
    world->doWumpoLoss();
    float over = world->getTimeSpent();
    frames(30);
    EXPECT_EQ(world->getTimeSpent(), over);
}

// --- Spikes and death ---

std::string spikeAt(float x, float y, bool sensor) {
    // Both kinds are 32 by 32 units. They differ in that the sensor reports contacts without
    // pushing back, so the two spike tests can share one layout.
    std::string fixture = sensor ? shape(2, p("w", "int", "32") + p("h", "int", "32") +
                                                p("density", "number", "0") + p("isSensor", "boolean", "1"))
                                 : box(32, 32);
    return object("spike", p("alias", "string", "spike") + at(x, y), rigidbody(true) + fixture);
}

TEST_F(GameWorldTest, SolidSpikeKillsTheHeroOnceAndFailsTheLevelOnce) {
    // The spike stands on the floor and reaches from 0 to 32. The hero's circle starts with its
    // lowest point at 60 - 16 = 44, so it falls 12 units before it touches.
    XBGameWorld* world = running(floorAt("floor", 0) + spikeAt(0, 16, false) + hero(0, 60));
    frames(40);
    vorn::XBGameObject* heroObject = world->getWumpoObject();
    EXPECT_TRUE(world->getLevelOver());
    EXPECT_EQ(world->getWumpo()->getHealth(), 0);
    EXPECT_TRUE(heroObject->getIsFrozen());
    EXPECT_FALSE(heroObject->getMDisplay()->isVisible());
    EXPECT_EQ(heroObject->getxBody()->GetLinearDamping(), 1000);
    EXPECT_EQ(soundCount("blobblow"), 1);
    EXPECT_THAT(eventNames(world), ElementsAre("hurt", "loss"));

    // A second death plays again but fails nothing more.
    EXPECT_EQ(effectCount(world, "GWumpoDies"), 0);
    // No effect was playing just before this call, so the one counted after it belongs to this
    // second death.
    world->doWumpoHurt(nullptr);
    EXPECT_EQ(soundCount("blobblow"), 2);
    EXPECT_EQ(effectCount(world, "GWumpoDies"), 1);
    EXPECT_THAT(eventNames(world), ElementsAre("hurt", "loss", "hurt"));
    // Falling out of a level that is already over adds a sound but no event, so the list stays as
    // it was.
    world->doWumpoOut();
    EXPECT_EQ(soundCount("blobblow"), 3);
    EXPECT_THAT(eventNames(world), ElementsAre("hurt", "loss", "hurt"));
}

// Same layout as the solid spike and even more frames, so only the sensor flag can explain that
// the hero lives.
TEST_F(GameWorldTest, SensorSpikeDoesNotHurt) {
    XBGameWorld* world = running(floorAt("floor", 0) + spikeAt(0, 16, true) + hero(0, 60));
    frames(60);
    EXPECT_FALSE(world->getLevelOver());
    EXPECT_EQ(world->getWumpo()->getHealth(), 1);
    EXPECT_EQ(soundCount("blobblow"), 0);
}

TEST_F(GameWorldTest, FallOutShowsTheDeathUnderTheHeroWithoutFreezingIt) {
    // There is no floor, and doWumpoOut is called directly, so the test does not depend on how far
    // a hero must fall.
    XBGameWorld* world = running(hero(100, 40));
    world->doWumpoOut();
    EXPECT_TRUE(world->getLevelOver());
    EXPECT_FALSE(world->getWumpoObject()->getIsFrozen());
    ASSERT_EQ(effectCount(world, "GWumpoDies"), 1);
    vorn::XBMovicDisplay* effect = world->getMovics().back();
    // Effects are placed in screen units and objects in world units, so the hero's position is
    // multiplied by the phone's world scale.
    EXPECT_FLOAT_EQ(effect->getPositionX(), world->getWumpoObject()->px() * 0.675f);
    EXPECT_EQ(effect->getLayer(), 21);
    EXPECT_EQ(soundCount("blobblow"), 1);
}

// --- Keys ---

std::string keyAt(float x, float y) {
    // A static sensor, so it hangs in place and lets bodies pass through it.
    return object("key", p("tag", "string", "key") + at(x, y),
                  rigidbody(true) + sensorCircle(16) + display("key", 8));
}

TEST_F(GameWorldTest, KeyTouchedByTheHeroGoesOnceWithSoundAndEffect) {
    // The hero's second fixture touches the key in the same step as the first.
    auto half = [](const char* offset) {
        // Two circles of radius 12, placed 6 units to either side, hang equally low above the key.
        // Both therefore reach it in the same step, and the key must still be collected only once.
        return shape(1, p("radius", "int", "12") + p("localPosition", "point", offset) + material());
    };
    std::string twoFixtureHero = object("wumpo", idd("Wumpo") + at(0, 120),
                                        rigidbody(false) + half("-6,0") + half("6,0") +
                                            display("GWumpo", 10) + script("XBWumpoController"));
    XBGameWorld* world = running(twoFixtureHero + keyAt(0, 40));
    vorn::XBGameObject* key = world->findObjectByUID("key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getMDisplay()->getState(), vorn::XBMovicDisplay::kLooping);
    EXPECT_TRUE(key->getListenContacts());
    // Read now because the key's object is gone once it is collected, while its effect has to
    // appear exactly there.
    engine::Point keyShownAt = key->getMDisplay()->getPosition();
    // Stops on the frame the key disappears, so that the effect is checked while it is still
    // playing. The limit of 30 keeps a key that is never taken from looping for ever.
    for (int frame = 0; frame < 30 && world->findObjectByUID("key"); ++frame)
        frames(1);
    EXPECT_EQ(world->findObjectByUID("key"), nullptr);
    ASSERT_EQ(effectCount(world, "GKeyCollect"), 1);
    EXPECT_EQ(world->getMovics().back()->getPosition(), keyShownAt);
    EXPECT_EQ(world->getMovics().back()->getLayer(), 18);
    EXPECT_EQ(soundCount("collect"), 1);
    EXPECT_THAT(eventNames(world), ElementsAre("key"));
}

TEST_F(GameWorldTest, KeyTouchedByAnythingElseStays) {
    // The hero waits far off at (500, 500) while the crate falls through the key, so the crate is
    // the only thing that touches it.
    XBGameWorld* world = running(hero(500, 500) + floorAt("floor", 0) +
                                 object("crate", at(0, 80), rigidbody(false) + box(16, 16)) + keyAt(0, 40));
    frames(40);
    EXPECT_NE(world->findObjectByUID("key"), nullptr);
    EXPECT_EQ(soundCount("collect"), 0);
}

TEST_F(GameWorldTest, EnemiesGetTheEnemyCategory) {
    XBGameWorld* world =
        running(object("frog", p("alias", "string", "enemy"), rigidbody(false) + box(16, 16)));
    b2Filter filter = bodyOf(world, "frog")->GetFixtureList()->GetFilterData();
    // Box2D's default category is 0x0001. The mask and group keep their defaults, so an enemy can
    // still collide with everything and is only told apart by its category.
    EXPECT_EQ(filter.categoryBits, 0x0002);
    EXPECT_EQ(filter.maskBits, 0xFFFF);
    EXPECT_EQ(filter.groupIndex, 0);
}

// --- Sounds near the hero ---

TEST_F(GameWorldTest, SoundsPlayOnlyCloserThan500Units) {
    XBGameWorld* world = running(hero(0, 1000));
    world->getWumpoObject()->setFreeze(true);
    vorn::XBGameObject* heroObject = world->getWumpoObject();
    int x = static_cast<int>(heroObject->px());
    int y = static_cast<int>(heroObject->py());
    // The sound's position is given in whole units. Putting the hero on whole units too makes the
    // distances exact: 300 across and 400 up is exactly 500, which is already too far, while 499
    // is near enough.
    heroObject->setPosition(static_cast<float>(x), static_cast<float>(y));
    EXPECT_FALSE(world->playSoundDistance("far", x + 500, y));
    EXPECT_FALSE(world->playSoundDistance("diagonal", x + 300, y + 400));
    EXPECT_TRUE(world->playSoundDistance("near", x + 499, y));
    EXPECT_THAT(sounds(), ElementsAre("near"));
}

TEST_F(GameWorldTest, GrowingBlobCountIsAnEvent) {
    XBGameWorld* world = running(hero(0, 40));
    // Of the three calls only the first raises the count. Setting the same number again or a
    // smaller one is stored without an event.
    world->setBlobsCollected(1);
    world->setBlobsCollected(1);
    world->setBlobsCollected(0);
    EXPECT_THAT(eventNames(world), ElementsAre("blob freed"));
    EXPECT_EQ(world->getBlobsCollected(), 0);
}

} // namespace
