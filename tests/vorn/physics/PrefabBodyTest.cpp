/*
 * Checks that objects created from a prefab get their bodies, and the joint between them, at the
 * place of creation and not at the prefab's own coordinates. SetUp fills the shared prefab cache
 * before a test creates "Cart", and the field starts empty, so any joint found in its world comes
 * from the prefab.
 */
#include <string>

#include "vorn/field/XBPrefabCache.h"
#include "vorn/physics/PhysicsTest.h"

using namespace physics_test;

namespace {

constexpr float kTolerance = 1e-4f;

// "Cart" sits at (10, 20) px turned 90 degrees; its sub-object "Wheel" at
// (30, 45) px hangs on it by a revolute joint at the wheel's centre.
class PrefabBodyTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        vorn::XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile(WUMPO_FIXTURES
                                                                      "/physics/prefab_bodies.xml");
        // An empty scene still gives the field a physics world, which the prefab's bodies need.
        field = sceneWith("");
    }
    TestField* field = nullptr;
};

// The wheel keeps its offset from the cart: (30 - 10, 45 - 20) = (20, 25) px, added to (100, 200),
// gives (120, 225). The cart's 90 degrees do not turn that offset.
TEST_F(PrefabBodyTest, BodiesLandWithTheirObjectsInMetresKeepingTheirAngle) {
    vorn::XBGameObject* cart = field->createPrefabByName("Cart", 100, 200);
    ASSERT_NE(cart, nullptr);
    vorn::XBGameObject* wheel = cart->findSubObject("Wheel");
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(cart->getxBody() && wheel->getxBody());
    EXPECT_NEAR(cart->getxBody()->GetPosition().x, 100 / 32.0f, kTolerance);
    EXPECT_NEAR(cart->getxBody()->GetPosition().y, 200 / 32.0f, kTolerance);
    EXPECT_NEAR(cart->getxBody()->GetAngle(), -b2_pi / 2, kTolerance);
    EXPECT_NEAR(wheel->getxBody()->GetPosition().x, 120 / 32.0f, kTolerance);
    EXPECT_NEAR(wheel->getxBody()->GetPosition().y, 225 / 32.0f, kTolerance);
}

TEST_F(PrefabBodyTest, AJointInsideThePrefabJoinsTheBodiesWhereTheyLand) {
    run(field);
    vorn::XBGameObject* cart = field->createPrefabByName("Cart", 100, 200);
    vorn::XBGameObject* wheel = cart->findSubObject("Wheel");
    std::vector<b2Joint*> joints = jointsOf(worldOf(field));
    ASSERT_EQ(joints.size(), 1u);
    EXPECT_EQ(joints[0]->GetBodyA(), wheel->getxBody());
    EXPECT_EQ(joints[0]->GetBodyB(), cart->getxBody());
    // Both ends of the hinge at the wheel's centre where the wheel landed.
    b2Vec2 centre = wheel->getxBody()->GetPosition();
    // The two anchors are worked out from different bodies, so they meet at the centre only if
    // both sides of the joint agree with where the bodies landed.
    EXPECT_NEAR((joints[0]->GetAnchorA() - centre).Length(), 0, kTolerance);
    EXPECT_NEAR((joints[0]->GetAnchorB() - centre).Length(), 0, kTolerance);
}

} // namespace
