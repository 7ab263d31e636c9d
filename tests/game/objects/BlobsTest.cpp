/*
 * Checks how caged and free blobs behave in a stepped physics world. The helpers build a level as
 * XML text, running() turns it into a world, and the tests then step frames and read script
 * states, Box2D bodies, displays and the world's counters. A blob is either placed in the level or
 * appears when the hero breaks a cage, and from there it waits, follows, is thrown by a waypoint,
 * parks at one or flies into the door. Many checks hold for a particular frame, so adding or
 * moving a frames() call changes what they see.
 */
#include "ObjectsTest.h"
#include "game/objects/XBBlob.h"
#include "game/objects/XBBlobWaypoint.h"
#include "game/objects/XBCagedBlob.h"
#include "game/world/XBFlyToPoint.h"
#include "game/world/XBScenario.h"

using namespace objects_test;
using vorn::XBBlob;
using vorn::XBCagedBlob;
using vorn::XBGameWorld;

namespace {

// A cage: a static 40 x 40 box with its display, the colour and sub-objects.
std::string cage(const std::string& uid, float x, float y, int color, const std::string& subobjects = "",
                 const std::string& asset = "GCagedBlob") {
    std::string element = object(uid, tag("caged blob") + at(x, y),
                                 rigidbody(true) + box(40, 40) + display(asset) +
                                     script("XBCagedBlob", p("color", "int", std::to_string(color))));
    if (subobjects.empty()) return element;
    // 13 is the length of "<subobjects/>", the empty element that object() must write. Without it
    // rfind gives npos and replace throws std::out_of_range.
    return element.replace(element.rfind("<subobjects/>"), 13, "<subobjects>" + subobjects + "</subobjects>");
}

// A free blob placed in the level: the shipped prefab's body and script.
std::string blob(const std::string& uid, float x, float y) {
    // With a radius of 14, a blob at rest on a floor whose top is 0 has its centre at y = 14; the
    // start heights and the expected positions rely on this.
    return object(uid, at(x, y),
                  rigidbody(false, p("fixedRotation", "boolean", "1")) + circle(14) + display("GBlob", 9) +
                      script("XBBlob"));
}

// The sensor is centred on y and reaches 100 units up and down: a waypoint at y = 150 covers 50 to
// 250, so a blob placed at 290, whose lowest point is 276, starts above it.
std::string waypoint(const std::string& uid, float x, float y, int vX, int vY) {
    return object(uid, tag("waypoint") + at(x, y),
                  rigidbody(true) + sensorBox(40, 200) +
                      script("XBBlobWaypoint",
                             p("vX", "int", std::to_string(vX)) + p("vY", "int", std::to_string(vY))));
}

class BlobsTest : public ObjectsTest {
  protected:
    // Null when the world has no blob and also when it has several. The cast is sound because
    // objectsWith() lists just the objects whose first script is an XBBlob; objects marked for
    // deletion are not counted.
    static XBBlob* onlyBlob(XBGameWorld* world) {
        std::vector<vorn::XBGameObject*> blobs = objectsWith<XBBlob>(world);
        return blobs.size() == 1 ? static_cast<XBBlob*>(blobs.front()->getScripts().front()) : nullptr;
    }
};

TEST_F(BlobsTest, CageWithoutObstaclesOpensAtOnceAndItsOverlayFadesInTenFrames) {
    XBGameWorld* world = running(cage("cage", 400, 300, 0));
    auto* caged = scriptOf<XBCagedBlob>(world, "cage");
    EXPECT_EQ(world->getTotalBlobs(), 1);
    EXPECT_TRUE(caged->isOpening());
    EXPECT_TRUE(world->findObjectByUID("cage")->getListenContacts());
    EXPECT_EQ(effectCount(world, "GBlobCollect"), 1);
    ASSERT_NE(caged->getCage(), nullptr);
    EXPECT_EQ(caged->getCage()->getMainDisplayName(), "GCagedBlobCC");
    EXPECT_EQ(caged->getCage()->getParent(), world->findObjectByUID("cage")->getMDisplay());
    std::vector<int> opacities;
    // The opacity is read before each step, so the list begins with the value the first frame
    // left. The cap of 20 ends the loop if the overlay never goes, and the list then fails the
    // comparison.
    while (caged->getCage() && opacities.size() < 20) {
        opacities.push_back(caged->getCage()->getOpacity());
        frames(1);
    }
    // Opened in the first frame, then 230 ... 30, and gone at 5.
    EXPECT_EQ(opacities, (std::vector<int>{255, 230, 205, 180, 155, 130, 105, 80, 55, 30}));
    // The open cage keeps its static body, but as a sensor: Box2D still reports the hero's touch
    // and no longer pushes the hero away.
    b2Body* body = bodyOf(world, "cage");
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
}

TEST_F(BlobsTest, CageOpensInTheFrameAfterItsLastObstacleIsDeleted) {
    XBGameWorld* world = running(
        cage("cage", 400, 300, 0, object("plank", at(400, 280), "") + object("rock", at(420, 280), "")));
    auto* caged = scriptOf<XBCagedBlob>(world, "cage");
    frames(5);
    EXPECT_FALSE(caged->isOpening());
    EXPECT_FALSE(world->findObjectByUID("cage")->getListenContacts());
    // One of two obstacles gone is not enough: the cage stays shut as long as the rock is there.
    world->findObjectByUID("plank")->doDelete();
    frames(3);
    EXPECT_FALSE(caged->isOpening());
    world->findObjectByUID("rock")->doDelete();
    frames(1); // the rock goes at the end of this frame
    EXPECT_FALSE(caged->isOpening());
    frames(1);
    EXPECT_TRUE(caged->isOpening());
    EXPECT_EQ(effectCount(world, "GBlobCollect"), 1);
}

TEST_F(BlobsTest, HeroBreakingTheOpenCageFreesOneBlobOfItsColourBelowIt) {
    XBGameWorld* world = running(floorAt("floor", 0) + cage("cage", 300, 60, 3) + hero(300, 150));
    auto* caged = scriptOf<XBCagedBlob>(world, "cage");
    // framesUntil() gives -1 when the limit passes, so "greater than 0" means the hero, dropped
    // from y = 150 onto a cage whose top is at 80, did break it in time.
    ASSERT_GT(framesUntil([&] { return caged->isBroken(); }, 120), 0);
    EXPECT_EQ(world->getBlobsCollected(), 1);
    EXPECT_EQ(eventCount(world, "blob freed"), 1);
    EXPECT_EQ(soundCount("wood_breaking"), 1);
    // The body goes at the break, while the cage object stays in the world until its animation has
    // ended.
    EXPECT_EQ(bodyOf(world, "cage"), nullptr);
    XBBlob* freed = onlyBlob(world);
    ASSERT_NE(freed, nullptr);
    EXPECT_EQ(freed->getColor(), 3);
    // Exact values hold because the blob is looked at in the very frame the cage broke, before it
    // has moved: same x as the cage, and 55 units below the cage's centre at 60.
    EXPECT_FLOAT_EQ(freed->getXObect()->py(), 5);
    EXPECT_FLOAT_EQ(freed->getXObect()->px(), 300);
    EXPECT_EQ(freed->getXObect()->getMDisplay()->getMainDisplayName(), "GBlob");
    // The colour picks the animation: colour 3 shows GBlob_anim3_.
    EXPECT_EQ(freed->getXObect()->getMDisplay()->getAnimationName(), "GBlob_anim3_");
    // The hero keeps bouncing there; the cage goes when its break has played.
    ASSERT_GT(framesUntil([&] { return world->findObjectByUID("cage") == nullptr; }, 60), 0);
    // Further frames with the hero still bouncing on the spot, to show that one cage yields one
    // blob and is counted once.
    frames(60);
    EXPECT_EQ(world->getBlobsCollected(), 1);
    EXPECT_EQ(objectsWith<XBBlob>(world).size(), 1u);
}

// GBareCage has frames for anim0 alone, whereas GCagedBlob also has anim1. Breaking must therefore
// not wait for an animation before it counts and frees the blob.
TEST_F(BlobsTest, CageWithoutABreakAnimationStillBreaksAndCountsItsBlob) {
    XBGameWorld* world =
        running(floorAt("floor", 0) + cage("cage", 300, 60, 0, "", "GBareCage") + hero(300, 150));
    ASSERT_GT(framesUntil([&] { return scriptOf<XBCagedBlob>(world, "cage")->isBroken(); }, 120), 0);
    EXPECT_EQ(world->getBlobsCollected(), 1);
    EXPECT_EQ(objectsWith<XBBlob>(world).size(), 1u);
}

TEST_F(BlobsTest, CageCountsItsBlobWhenThePrefabIsMissingOrStartsWithAnotherScript) {
    for (bool missing : {true, false}) {
        // Drops the shipped prefabs that SetUp() loaded; otherwise the cage would find the real
        // blob prefab in both passes.
        vorn::XBPrefabCache::sharedPrefabCache()->reset();
        if (!missing) {
            // A "blob" whose first script is the arrow's.
            pictures::TempFolder folder("objects_prefab");
            std::string prefab = object("blob", "", script("XBAntBullet") + script("XBBlob"));
            // The 10 characters replaced are uid="blob"; the prefab keeps its uid and gains a
            // prefabName.
            prefab.replace(prefab.find("uid=\"blob\""), 10, "uid=\"blob\" prefabName=\"blob\"");
            pictures::writeFile(folder.file("wrong.xml"),
                                "<prefabs><objects>" + prefab + "</objects></prefabs>");
            vorn::XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile(folder.file("wrong.xml").c_str());
        }
        XBGameWorld* world = running(floorAt("floor", 0) + cage("cage", 300, 60, 1) + hero(300, 150));
        ASSERT_GT(framesUntil([&] { return scriptOf<XBCagedBlob>(world, "cage")->isBroken(); }, 120), 0);
        frames(1);
        EXPECT_EQ(world->getBlobsCollected(), 1) << missing;
        EXPECT_EQ(objectsWith<XBBlob>(world).size(), 0u) << missing;
        // A blob made from the wrong prefab would be a third object with a script, so this also
        // shows that none is left behind in the world.
        EXPECT_EQ(objectsWith<vorn::XBScriptComponent>(world).size(), 2u) << missing; // the hero and the cage
        // Each pass looks for a message of its own, so the second cannot pass on a line logged by
        // the first.
        EXPECT_TRUE(
            logged(missing ? "prefab blob not found" : "prefab blob does not start with the script XBBlob"));
    }
}

TEST_F(BlobsTest, FreeBlobHopsInPlaceAndFollowsTheHeroWhenItIsMoreThan130UnitsAhead) {
    // The hero starts 100 units ahead, inside the 130 unit limit, so the blob has to stay waiting
    // through the first 120 frames.
    XBGameWorld* world = running(floorAt("floor", 0) + blob("blob", 100, 14) + hero(200, 16));
    XBBlob* free = onlyBlob(world);
    b2Body* body = bodyOf(world, "blob");
    b2Fixture* fixture = body->GetFixtureList();
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0010);
    // The mask clears the bits 0x0002, 0x0008, 0x0010 and 0x0020. As 0x0010 is the blob's own
    // category, blobs do not collide with each other.
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFC5);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 2);
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 1);
    EXPECT_FLOAT_EQ(world->findObjectByUID("blob")->getMDisplay()->getScaleX(), -1);
    float fastest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        frames(1);
        // The upward speed peaks just after a throw and then falls off, so the highest value over
        // many hops is kept instead of one reading.
        fastest = std::max(fastest, body->GetLinearVelocity().y);
        ASSERT_EQ(free->getState(), XBBlob::kWaiting);
    }
    // Stopped at each landing (it lands at about 16 m/s), then thrown up at 16.
    EXPECT_NEAR(fastest, 16, 0.6);
    EXPECT_NEAR(world->findObjectByUID("blob")->px(), 100, 1);
    // The hero 131 units ahead: the blob is pushed after it, until it is
    // more than 130 units ahead itself.
    b2Body* hero = bodyOf(world, "wumpo");
    // The blob may have strayed up to 1 unit from x = 100, so 232 leaves the hero at least 131
    // units ahead. The hero's own height is kept, so the move is purely sideways.
    hero->SetTransform(b2Vec2(vorn::toMetres(232), hero->GetPosition().y), 0);
    frames(2);
    EXPECT_EQ(free->getState(), XBBlob::kFollowing);
    // The hero is put back near the blob's start, yet coming close does not end the chase: the
    // blob runs on until it has a lead of over 130 units.
    hero->SetTransform(b2Vec2(vorn::toMetres(100), hero->GetPosition().y), 0);
    vorn::XBGameObject* blobObject = world->findObjectByUID("blob");
    ASSERT_GT(framesUntil([&] { return free->getState() == XBBlob::kWaiting; }, 900), 0);
    EXPECT_GT(blobObject->px() - world->getWumpoObject()->px(), 130);
}

TEST_F(BlobsTest, FreeBlobDoesNotBounceOnFixturesWhoseIddBeginsWithN) {
    XBGameWorld* world = running(floorAt("floor", 0, "nosy") + blob("blob", 100, 40));
    b2Body* body = bodyOf(world, "blob");
    // Long enough for the drop from y = 40 to settle. A bouncing blob would still have vertical
    // speed or be off its resting height of 14.
    frames(90);
    EXPECT_NEAR(body->GetLinearVelocity().y, 0, 0.01);
    EXPECT_NEAR(world->findObjectByUID("blob")->py(), 14, 0.5);
}

TEST_F(BlobsTest, FreeBlobHopsUpThroughAOneWayPlatformAndLandsOnIt) {
    // A platform whose idd has "p" second, 100 units up: the blob's hop
    // (about 200 units high) passes it from below and lands on its top.
    XBGameWorld* world = running(floorAt("floor", 0) + blob("blob", 100, 14) +
                                 object("ledge", at(100, 100), rigidbody(true) + box(200, 16, idd("op"))));
    vorn::XBGameObject* hopper = world->findObjectByUID("blob");
    float lowest = 1000;
    // These frames are left out of the minimum, because the blob begins on the floor at y = 14 and
    // needs time to get onto the ledge.
    frames(180);
    for (int frame = 0; frame < 120; ++frame) {
        frames(1);
        lowest = std::min(lowest, hopper->py());
    }
    // On it at the bottom of every hop (its top is at 108, the blob's
    // radius 14; a landing sinks in by a few units).
    EXPECT_GT(lowest, 108);
    // At rest on the ledge the centre would be at 108 + 14 = 122. The upper bound of 124 shows the
    // blob really comes down to the ledge instead of staying in the air.
    EXPECT_LT(lowest, 124);
}

TEST_F(BlobsTest, WaypointThrowsTheBlobWhichFollowsAgainAfterItsNextLanding) {
    // The blob falls into the waypoint from above.
    XBGameWorld* world =
        running(floorAt("floor", 0) + blob("blob", 100, 290) + waypoint("w", 100, 150, 10, 8));
    XBBlob* free = onlyBlob(world);
    ASSERT_GT(framesUntil([&] { return free->getState() == XBBlob::kThrown; }, 30), 0);
    // The impulse is 0.7 of the waypoint's parameters: vX 10 gives 7 and vY 8 gives 5.6.
    EXPECT_FLOAT_EQ(free->getThrowImpulse().x, 7);
    EXPECT_FLOAT_EQ(free->getThrowImpulse().y, 5.6f);
    EXPECT_GT(bodyOf(world, "blob")->GetLinearVelocity().x, 0);
    EXPECT_EQ(effectCount(world, "GBlobCollect"), 1);
    ASSERT_GT(framesUntil([&] { return free->getState() == XBBlob::kFollowing; }, 120), 0);
}

TEST_F(BlobsTest, ParkedBlobFliesIntoTheDoorOnceTheHeroIsIn) {
    // The hero falls onto the exit's circle at once; the blob waits at the
    // last waypoint.
    std::string scenario =
        object("scenario", idd("Scenario"),
               script("XBScenario", p("leftTop", "point", "0,600") + p("rightBottom", "point", "3000,-300") +
                                        p("time", "int", "60")));
    std::string house = object("house", idd("end house") + at(600, 60), rigidbody(true) + circle(30));
    // A waypoint with vX and vY both 0 parks the blob instead of throwing it. Its sensor spans y =
    // 0 to 200, so the blob at 14 is inside from the start and parks within 5 frames.
    XBGameWorld* world = running(floorAt("floor", 0) + blob("blob", 100, 14) + waypoint("w", 100, 100, 0, 0) +
                                 scenario + house + hero(600, 110));
    XBBlob* free = onlyBlob(world);
    ASSERT_GT(framesUntil([&] { return free->getState() == XBBlob::kParked; }, 5), 0);
    ASSERT_NE(world->getScenario(), nullptr);
    ASSERT_GT(framesUntil([&] { return world->getScenario()->getWumpoReached(); }, 60), 0);
    frames(1);
    EXPECT_EQ(free->getState(), XBBlob::kFlyingIn);
    vorn::XBGameObject* flying = world->findObjectByUID("blob");
    // The body is gone during the flight, so physics no longer moves the blob; XBFlyToPoint
    // carries it to the door.
    EXPECT_EQ(flying->getxBody(), nullptr);
    ASSERT_NE(flying->componentByClass<vorn::XBFlyToPoint>(), nullptr);
    frames(41);
    engine::Point door = world->getScenario()->getDoorPos();
    EXPECT_NEAR(flying->px(), door.x, 0.01);
    EXPECT_NEAR(flying->py(), door.y, 0.01);
    // Mirrored as it hops, it grows mirrored.
    EXPECT_NEAR(flying->getMDisplay()->getScaleX(), -2, 1e-5);
    EXPECT_FALSE(flying->getMDisplay()->isVisible());
}

// Integer parameters accept other kinds and drop the fraction towards zero: "-3.7" becomes -3, not
// -4, and "2.9" becomes 2. A boolean "1" reads as 1.
TEST_F(BlobsTest, BlobAndWaypointParametersTakeEveryNumberKind) {
    XBGameWorld* world = running(
        object("w", "", script("XBBlobWaypoint", p("vX", "number", "-3.7") + p("vY", "boolean", "1"))) +
        object("c", "", script("XBCagedBlob", p("color", "number", "2.9"))));
    EXPECT_EQ(scriptOf<vorn::XBBlobWaypoint>(world, "w")->getVX(), -3);
    EXPECT_EQ(scriptOf<vorn::XBBlobWaypoint>(world, "w")->getVY(), 1);
    EXPECT_EQ(scriptOf<XBCagedBlob>(world, "c")->getColor(), 2);
}

} // namespace
