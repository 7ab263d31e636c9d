/*
 * Checks the operations of a game object that act on its Box2D body: gravity, velocities, filters,
 * freezing, and removal of the body or the whole object. Most tests start from one dynamic crate
 * with two box fixtures, call an operation on the object and read the effect from the body itself.
 * The remaining tests build their own field to follow a fixture's reference count and to run a
 * scene file with many shapes and joints.
 */
#include <string>
#include <vector>

#include "vorn/physics/PhysicsTest.h"

using namespace physics_test;

namespace {

// Shows the body its object gave it.
class BodyWatcher : public Recorder {
  public:
    // The result is autoreleased, so a caller that needs it after the pool drains must hold its
    // own reference.
    static BodyWatcher* create() { return engine::autoreleased(new BodyWatcher()); }
    // This is the script's own pointer, separate from the object's getxBody(), so the two can be
    // compared.
    b2Body* seenBody() const { return body; }
};

class ObjectOpsTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Two boxes give the body two fixtures, which the filter test relies on. The crate starts
        // 64 px, or 2 m, above the origin.
        field = sceneWith(object("crate", at(0, 64), rigidbody(false) + box(32, 32) + box(16, 16)));
        crate = field->findObjectByUID("crate");
        body = crate->getxBody();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the pointer without checking it.
        ASSERT_NE(body, nullptr);
    }
    TestField* field = nullptr;
    vorn::XBGameObject* crate = nullptr;
    // Does not own the body and dangles once the body is destroyed, so tests that remove it must
    // not use this pointer afterwards.
    b2Body* body = nullptr;
};

TEST_F(ObjectOpsTest, GravityOffTwiceStillRestoresTheBodysOwnScale) {
    // A scale of 3 cannot be confused with the default of 1. If the second switch-off saved the
    // current scale again, it would save 0 and the body would stay weightless.
    body->SetGravityScale(3);
    crate->enableGravity(false);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 0);
    crate->enableGravity(false);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 0);
    crate->enableGravity(true);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 3);
}

TEST_F(ObjectOpsTest, GravityOnBeforeAnyOffGivesScaleOne) {
    // With no saved scale to restore, switching on writes 1 and does not keep the body's 0.5.
    body->SetGravityScale(0.5f);
    crate->enableGravity(true);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 1);
}

TEST_F(ObjectOpsTest, GravityOffKeepsTheBodyWhereItIs) {
    crate->enableGravity(false);
    run(field);
    headless->step(30);
    EXPECT_FLOAT_EQ(crate->getPy(), 64);
    crate->enableGravity(true);
    headless->step(30);
    // Gravity points down, so falling lowers y. The body must also be awake, since Box2D applies
    // no gravity to a sleeping one.
    EXPECT_LT(crate->getPy(), 60);
}

TEST_F(ObjectOpsTest, ResetForcesStopsTheBody) {
    body->SetLinearVelocity(b2Vec2(3, -4));
    body->SetAngularVelocity(2);
    // No step runs between the calls, so the zero velocities come from this call and not from
    // damping or a collision.
    crate->resetForces();
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0);
}

TEST_F(ObjectOpsTest, SetFilterReachesEveryFixture) {
    b2Filter filter;
    // The category 0x0008 and group -2 differ from Box2D's defaults of 0x0001 and 0, so a fixture
    // that was passed over would show.
    filter.categoryBits = 0x0008;
    filter.maskBits = 0xFFFF;
    filter.groupIndex = -2;
    crate->setFilter(filter);
    std::vector<b2Fixture*> fixtures = fixturesOf(body);
    // Without this count, the loop below would pass on an empty list.
    ASSERT_EQ(fixtures.size(), 2u);
    for (b2Fixture* fixture : fixtures) {
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0008);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
        EXPECT_EQ(fixture->GetFilterData().groupIndex, -2);
    }
}

TEST_F(ObjectOpsTest, FreezingPutsTheBodyToSleepAndThawingWakesIt) {
    crate->setFreeze(true);
    EXPECT_TRUE(crate->getIsFrozen());
    EXPECT_FALSE(body->IsAwake());
    crate->setFreeze(false);
    EXPECT_TRUE(body->IsAwake());
}

TEST_F(ObjectOpsTest, RemovingTheBodyClearsItForTheObjectAndEveryScript) {
    BodyWatcher* watcher = BodyWatcher::create();
    crate->createScript2(watcher);
    ASSERT_EQ(watcher->seenBody(), body);
    // Bodies are counted as a difference, because the world may hold others, such as the ground.
    int bodies = worldOf(field)->GetBodyCount();
    crate->removeRigidBody();
    EXPECT_EQ(crate->getxBody(), nullptr);
    EXPECT_EQ(watcher->seenBody(), nullptr);
    EXPECT_EQ(worldOf(field)->GetBodyCount(), bodies - 1);
    // Nothing left to act on: the operations do nothing.
    crate->removeRigidBody();
    crate->enableGravity(false);
    crate->resetForces();
    crate->setFilter(b2Filter());
    crate->setFreeze(true);
    EXPECT_EQ(worldOf(field)->GetBodyCount(), bodies - 1);
}

TEST_F(ObjectOpsTest, ADeletedObjectTakesItsBodyWithIt) {
    run(field);
    int bodies = worldOf(field)->GetBodyCount();
    crate->doDelete();
    // The count is read only after a step, whereas removeRigidBody is checked at once in the test
    // above.
    headless->step(1);
    EXPECT_EQ(worldOf(field)->GetBodyCount(), bodies - 1);
}

TEST_F(PhysicsTest, AFixtureHoldsItsIddUntilItsBodyGoes) {
    engine::Ptr<TestField> field =
        sceneWith(object("crate", at(0, 0), rigidbody(false) + box(32, 32, p("idd", "string", "xlid"))));
    engine::Ptr<engine::String> idd = vorn::XBPhysics::fixtureIdd(fixturesOf(bodyOf(field, "crate")).at(0));
    ASSERT_TRUE(idd);
    // Draining first drops references still waiting in the pool, so the later fall by one comes
    // from the fixture alone. The Ptr variables keep the field and the string alive through the
    // drain, and the string readable after its fixture is gone.
    drain();
    unsigned held = idd->retainCount();
    field->findObjectByUID("crate")->removeRigidBody();
    EXPECT_EQ(idd->retainCount(), held - 1);
}

TEST_F(ObjectOpsTest, PhysicsIsCreatedOnce) {
    vorn::XBPhysics* physics = field->getPhysics();
    // sceneWith has already created the physics. A second call must keep the same instance,
    // because the crate's body lives in its world.
    field->createPhysics();
    EXPECT_EQ(field->getPhysics(), physics);
}

TEST_F(PhysicsTest, EverySceneElementOfTheFixtureWorksTogether) {
    TestField* field = TestField::create();
    field->createPhysics();
    // WUMPO_FIXTURES has to be a string literal, since it is joined to the path at compile time.
    field->loadSceneWithFile(std::string(WUMPO_FIXTURES "/physics/shapes_and_joints.xml"));
    std::vector<b2JointType> types;
    for (b2Joint* joint : jointsOf(worldOf(field)))
        types.push_back(joint->GetType());
    // Six joints, the rope among them as a distance joint.
    EXPECT_THAT(types, ::testing::UnorderedElementsAre(e_weldJoint, e_revoluteJoint, e_distanceJoint,
                                                       e_prismaticJoint, e_pulleyJoint, e_distanceJoint));
    // Each shape type is kept once, however many fixtures use it, so the check is about which
    // types occur and not how many.
    std::vector<b2Shape::Type> shapes;
    for (b2Body* body = worldOf(field)->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* fixture : fixturesOf(body))
            if (std::find(shapes.begin(), shapes.end(), fixture->GetType()) == shapes.end())
                shapes.push_back(fixture->GetType());
    EXPECT_THAT(shapes,
                ::testing::UnorderedElementsAre(b2Shape::e_edge, b2Shape::e_polygon, b2Shape::e_circle));
    run(field);
    // A bad mass or joint value can turn positions into NaN or infinity during the simulation, so
    // the coordinates are checked after 120 steps and not just after loading.
    headless->step(120);
    for (vorn::XBGameObject* object : field->getObjects()) {
        EXPECT_TRUE(std::isfinite(object->getPx())) << spine_test::uidOf(object);
        EXPECT_TRUE(std::isfinite(object->getPy())) << spine_test::uidOf(object);
    }
}

} // namespace
