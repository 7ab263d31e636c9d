/*
 * Loads small scenes whose objects carry a joint element, then reads the resulting joints back
 * from the Box2D world. Scene values are in pixels and Box2D's in metres, at 32 pixels per metre,
 * so many expected numbers are the scene's divided by 32. Most tests check a joint straight after
 * loading; the rope and deletion tests also run the field and step it, because their results only
 * show over time.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "vorn/physics/PhysicsTest.h"

using namespace physics_test;

namespace {

// Absorbs float rounding in values that come from a division, a body transform or a square root.
constexpr float kTolerance = 1e-4f;

class JointTest : public PhysicsTest {
  protected:
    // "a" at (2, 0) m holds the joint; "b" at (6, 0) m has a body; "plain"
    // has none.
    TestField* sceneWithJoint(const std::string& jointElement) {
        // The objects a joint can name stand before "a" in the file, so no test here covers a
        // joint that names an object further down. At 32 pixels per metre, 192 is 6 m and 64 is 2
        // m.
        return sceneWith(object("b", at(192, 0), rigidbody(false) + box(32, 32)) +
                         object("plain", at(0, 0), "") +
                         object("a", at(64, 0), rigidbody(false) + box(32, 32) + jointElement));
    }
    // Null means no joint or more than one, so a caller's null check also proves that the scene
    // made exactly one.
    b2Joint* onlyJoint(TestField* field) {
        std::vector<b2Joint*> joints = jointsOf(worldOf(field));
        return joints.size() == 1 ? joints[0] : nullptr;
    }
};

struct SecondBodyCase {
    const char* name;
    std::string body2;
    // "ground" is a marker that the test compares by text, so no object in these cases can have it
    // as its uid.
    const char* expected; // uid of body B's object, or "ground"
};

class SecondBody : public JointTest, public ::testing::WithParamInterface<SecondBodyCase> {};

TEST_P(SecondBody, IsTheNamedBodyOrTheGround) {
    TestField* field = sceneWithJoint(joint(4, GetParam().body2 + p("anchor", "point", "16,0")));
    b2Joint* weld = onlyJoint(field);
    ASSERT_NE(weld, nullptr);
    EXPECT_EQ(weld->GetBodyA(), bodyOf(field, "a"));
    // Wrapping in std::string compares the characters; comparing the two pointers would not. A uid
    // that finds no object gives null here, which a joint's body B never equals.
    b2Body* wanted = std::string(GetParam().expected) == "ground" ? field->getPhysics()->getGroundBody()
                                                                  : bodyOf(field, GetParam().expected);
    EXPECT_EQ(weld->GetBodyB(), wanted);
}

// The case name becomes the end of the test's name, so it must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Joints, SecondBody,
    ::testing::Values(SecondBodyCase{"named", p("body2", "object", "b"), "b"},
                      SecondBodyCase{"missingObject", p("body2", "object", "nobody"), "ground"},
                      SecondBodyCase{"objectWithoutBody", p("body2", "object", "plain"), "ground"},
                      SecondBodyCase{"notGiven", "", "ground"},
                      // "toGround" is read and changes nothing.
                      SecondBodyCase{"toGroundIgnored",
                                     p("body2", "object", "b") + p("toGround", "boolean", "1"), "b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, TheGroundIsAStaticBodyAtTheOriginOwnedByTheGroundObject) {
    // The scene has no objects, so the ground cannot come from a joint or a rigidbody element.
    TestField* field = sceneWith("");
    b2Body* ground = field->getPhysics()->getGroundBody();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    EXPECT_EQ(ground->GetPosition(), b2Vec2(0, 0));
    // Without fixtures the ground can hold joints but nothing can collide with it.
    EXPECT_EQ(ground->GetFixtureList(), nullptr);
    vorn::XBGameObject* owner = vorn::XBPhysics::ownerOf(ground);
    ASSERT_EQ(owner, field->getPhysics()->getGroundObject());
    EXPECT_EQ(owner->getIdd()->str(), "idd");
    EXPECT_EQ(owner->getTag()->str(), "tag");
    EXPECT_EQ(owner->getAlias()->str(), "alias");
    EXPECT_EQ(field->getObjects().size(), 0u) << "the ground object is in no registry";
    EXPECT_EQ(worldOf(field)->GetGravity(), b2Vec2(0, -10));
}

TEST_F(JointTest, DistanceJointIsRigidBetweenItsWorldAnchors) {
    // The offsets are added to A's position: (64 + 0, 0 + 32) px is (2, 1) m and (64 + 128, 0) px
    // is (6, 0) m, the centre of "b". Read in B's frame, the second anchor would land at x = 10 m.
    TestField* field = sceneWithJoint(
        joint(0, p("body2", "object", "b") + p("anchor1", "point", "0,32") + p("anchor2", "point", "128,0")));
    // The cast checks nothing at run time but keeps null as null, so the assertion below still
    // catches a missing joint.
    auto* distance = static_cast<b2DistanceJoint*>(onlyJoint(field));
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->GetType(), e_distanceJoint);
    // (2, 1) m to (6, 0) m: both anchors are in body A's frame.
    EXPECT_NEAR(distance->GetAnchorA().x, 2, kTolerance);
    EXPECT_NEAR(distance->GetAnchorA().y, 1, kTolerance);
    EXPECT_NEAR(distance->GetAnchorB().x, 6, kTolerance);
    // The anchors are 4 m apart in x and 1 m in y, so the length is the root of 16 + 1, about 4.12
    // m.
    EXPECT_NEAR(distance->GetLength(), std::sqrt(17.0f), kTolerance);
    // Equal minimum and maximum lengths leave the joint no play, which makes it rigid.
    EXPECT_FLOAT_EQ(distance->GetMinLength(), distance->GetLength());
    EXPECT_FLOAT_EQ(distance->GetMaxLength(), distance->GetLength());
}

TEST_F(JointTest, PrismaticAxisIsUnscaledAndTranslationsArePixels) {
    TestField* field = sceneWithJoint(
        joint(2, p("body2", "object", "b") + p("anchor", "point", "0,0") + p("axis", "point", "0,1") +
                     p("lowerTranslation", "number", "-64") + p("upperTranslation", "number", "96") +
                     p("motorForce", "number", "40") + p("motorSpeed", "number", "1.5") +
                     p("enableLimit", "boolean", "1") + p("enableMotor", "boolean", "1")));
    auto* prismatic = static_cast<b2PrismaticJoint*>(onlyJoint(field));
    ASSERT_NE(prismatic, nullptr);
    EXPECT_EQ(prismatic->GetType(), e_prismaticJoint);
    EXPECT_NEAR(prismatic->GetLocalAxisA().x, 0, kTolerance);
    EXPECT_NEAR(prismatic->GetLocalAxisA().y, 1, kTolerance);
    // Translations are divided by 32: -64 px gives -2 m and 96 px gives 3 m. The motor's force and
    // speed below arrive as written in the scene.
    EXPECT_FLOAT_EQ(prismatic->GetLowerLimit(), -2);
    EXPECT_FLOAT_EQ(prismatic->GetUpperLimit(), 3);
    EXPECT_FLOAT_EQ(prismatic->GetMaxMotorForce(), 40);
    EXPECT_FLOAT_EQ(prismatic->GetMotorSpeed(), 1.5f);
    EXPECT_TRUE(prismatic->IsLimitEnabled());
    EXPECT_TRUE(prismatic->IsMotorEnabled());
}

TEST_F(JointTest, RopeIsADistanceJointWithOnlyAMaximumBetweenTheRopeAnchors) {
    TestField* field =
        sceneWithJoint(joint(5, p("body2", "object", "b") + p("maxLength", "number", "96") +
                                    p("anchor1", "point", "50,50") + p("anchor2", "point", "50,50")));
    auto* rope = static_cast<b2DistanceJoint*>(onlyJoint(field));
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->GetType(), e_distanceJoint);
    // The scene's "50,50" would be about 1.56 m on both axes, so these values show that a rope
    // ignores its anchor parameters. They match the defaults of Box2D's rope definition and are
    // not computed, hence the exact comparison.
    EXPECT_EQ(rope->GetLocalAnchorA(), b2Vec2(-1, 0));
    EXPECT_EQ(rope->GetLocalAnchorB(), b2Vec2(1, 0));
    EXPECT_FLOAT_EQ(rope->GetMaxLength(), 3);
    // Box2D may raise a minimum length of zero to b2_linearSlop, so anything up to that counts as
    // no minimum.
    EXPECT_LE(rope->GetMinLength(), b2_linearSlop);
    EXPECT_FLOAT_EQ(rope->GetStiffness(), 0);
}

TEST_F(JointTest, TheRopeLetsTheBodiesComeCloserButNotFurther) {
    // Body A hangs from the ground by a 2 m rope between (-1, 0) m on A and
    // (1, 0) m on the ground; it starts 1.8 m from that point and falls. It
    // cannot turn, so the rope's end stays 1 m left of its centre.
    TestField* field = sceneWith(object("weight", at(32, -48),
                                        rigidbody(false, p("fixedRotation", "boolean", "1")) + box(16, 16) +
                                            joint(5, p("maxLength", "number", "64"))));
    run(field);
    b2Body* weight = bodyOf(field, "weight");
    float longest = 0;
    // The distance is sampled after each step, because a stretch in the middle of the swing would
    // be missed by looking only at the end. At the start it is the root of 1 + 2.25, about 1.8 m,
    // so the rope begins slack.
    for (int frame = 0; frame < 120; ++frame) {
        headless->step(1);
        longest = std::max(longest, (weight->GetWorldPoint(b2Vec2(-1, 0)) - b2Vec2(1, 0)).Length());
    }
    // The check works both ways: under 1.95 m the rope never pulled tight, over 2.05 m it gave
    // way. The margin leaves room for the solver's small position errors.
    EXPECT_NEAR(longest, 2, 0.05f);
}

TEST_F(JointTest, AnUnknownTypeMakesNoJoint) {
    // The second body is valid, so only the type can be the reason that no joint appears. Body "a"
    // must still exist: an unknown joint does not cost the object its body.
    TestField* field = sceneWithJoint(joint(6, p("body2", "object", "b")));
    EXPECT_EQ(worldOf(field)->GetJointCount(), 0);
    EXPECT_NE(bodyOf(field, "a"), nullptr);
}

TEST_F(JointTest, JointsGoWithTheirBodiesWhenAnObjectIsDeleted) {
    TestField* field = sceneWithJoint(joint(1, p("body2", "object", "b")));
    run(field);
    ASSERT_EQ(worldOf(field)->GetJointCount(), 1);
    // The joint element belongs to "a", but the object deleted is the other end. Box2D destroys a
    // body's joints along with it, so a joint pointer kept from before would dangle; only counts
    // are read here.
    field->findObjectByUID("b")->doDelete();
    headless->step(1);
    EXPECT_EQ(worldOf(field)->GetJointCount(), 0);
    EXPECT_EQ(field->findObjectByUID("b"), nullptr);
}

} // namespace
