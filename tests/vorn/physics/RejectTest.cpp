/*
 * Checks that loading survives elements that cannot be built and values that Box2D cannot use. A
 * rejected shape or joint leaves a single log line and no fixture or joint, while a bad material
 * value is logged and replaced by 0 on a fixture that is still built. The scenes are written with
 * sceneWith, and the tests then compare the log with what the world holds. The last two tests run
 * a world with a replaced friction and load a scene into a field without physics.
 */
#include <string>
#include <vector>

#include "vorn/physics/PhysicsTest.h"

using namespace physics_test;

namespace {

// An element Box2D cannot hold, or that names nothing to build: one log line
// with the object's uid and the reason, nothing built for that element, and
// the rest of the scene still loads.
struct RejectCase {
    const char* name;
    // False for the cases that need an object without a rigidbody.
    bool withBody;
    std::string element;
    // A part of the expected log line; the same line must also contain the uid "bad".
    const char* reason;
};

class Rejected : public PhysicsTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(Rejected, IsLoggedOnceAndSkipped) {
    const RejectCase& c = GetParam();
    // With a body, a good box follows the bad element.
    std::string body = c.withBody ? rigidbody(false) : "";
    // Without a body this box would be rejected too, and would add a second "has no body" line to
    // the one being counted.
    std::string after = c.withBody ? box(16, 16) : "";
    TestField* field = sceneWith(object("bad", at(0, 0), body + c.element + after) +
                                 object("after", at(64, 0), rigidbody(true) + box(32, 32)));
    std::vector<std::string> lines = logLinesWith({"bad", c.reason});
    EXPECT_EQ(lines.size(), 1u) << ::testing::PrintToString(log.lines());
    // The scene has no joint other than the one under test, so a count of 0 shows that a rejected
    // joint was not built.
    EXPECT_EQ(worldOf(field)->GetJointCount(), 0);
    if (c.withBody) {
        // Only the box that follows the rejected element.
        std::vector<b2Fixture*> fixtures = fixturesOf(bodyOf(field, "bad"));
        ASSERT_EQ(fixtures.size(), 1u);
        EXPECT_EQ(fixtures[0]->GetShape()->GetType(), b2Shape::e_polygon);
        // Four corners tell the good box from a leftover of the nine-point polygon.
        EXPECT_EQ(static_cast<b2PolygonShape*>(fixtures[0]->GetShape())->m_count, 4);
    } else {
        EXPECT_EQ(bodyOf(field, "bad"), nullptr);
    }
    // fixturesOf gives an empty list for a null body, so a missing object or body fails here as a
    // count of 0.
    EXPECT_EQ(fixturesOf(bodyOf(field, "after")).size(), 1u) << "loading goes on";
}

// Some cases go wrong by type and not by number: the radius is a "number" and the pulley's
// "ration" an "int", the reverse of what the working shapes and joints use, so the 16 and the 2 do
// not count. Others fail by geometry: "weldedTogether" has four points but only two distinct
// places, and "collinear" encloses no area.
INSTANTIATE_TEST_SUITE_P(
    Elements, Rejected,
    ::testing::Values(
        RejectCase{
            "ninePoints", true,
            shape(0, pointsParam("verticles", "0,64|45,45|64,0|45,-45|0,-64|-45,-45|-64,0|-45,45|0,70") +
                         material()),
            "at most 8 points"},
        RejectCase{"onePoint", true, shape(0, pointsParam("verticles", "5,5") + material()),
                   "at least 2 points"},
        RejectCase{"noPoints", true, shape(0, material()), "at least 2 points"},
        RejectCase{"collinear", true, shape(0, pointsParam("verticles", "0,0|32,0|64,0") + material()),
                   "no convex polygon"},
        RejectCase{"weldedTogether", true,
                   shape(0, pointsParam("verticles", "0,0|0,0|32,32|32,32") + material()),
                   "no convex polygon"},
        RejectCase{"shapeWithoutBody", false,
                   shape(2, p("w", "int", "32") + p("h", "int", "32") + material()), "has no body"},
        RejectCase{"jointWithoutBody", false, joint(4, p("anchor", "point", "0,0")), "has no body"},
        RejectCase{"shapeWithoutType", true, "<shape>" + material() + "</shape>", "has no type"},
        RejectCase{"jointWithoutType", true, "<joint>" + p("anchor", "point", "0,0") + "</joint>",
                   "has no type"},
        RejectCase{"circleWithoutRadius", true, shape(1, p("radius", "number", "16") + material()),
                   "radius above 0"},
        RejectCase{"flatBox", true, shape(2, p("w", "int", "32") + p("h", "int", "0") + material()),
                   "width and a height above 0"},
        RejectCase{"linesOfOnePoint", true, shape(3, pointsParam("lines", "0,0") + material()),
                   "at least 2 points"},
        RejectCase{"jointToItself", true, joint(1, p("body2", "object", "bad")), "two different bodies"},
        RejectCase{"pulleyWithoutRatio", true, joint(3, p("ration", "int", "2")), "ratio above 0"},
        RejectCase{"prismaticLimitsCrossed", true,
                   joint(2, p("lowerTranslation", "number", "32") + p("upperTranslation", "number", "-32")),
                   "lower translation lies above"},
        // So far out that the shape's own inertia is lost beside its offset: Box2D would assert.
        RejectCase{
            "massOutOfRange", true,
            shape(1, p("radius", "int", "8") + p("localPosition", "point", "2000000000,0") + material()),
            "its mass is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// A material value of another type reads -1: Box2D cannot use it, so it is
// logged and read as 0. A number that is not finite is read as 0 (and logged)
// by the parameter reader already.
struct MaterialCase {
    const char* name;
    std::string param;      // the bad parameter
    const char* logged;     // its name in the log line
    bool notFinite = false; // logged as a parameter, not by the shape
};

class BadMaterial : public PhysicsTest, public ::testing::WithParamInterface<MaterialCase> {};

// Any name other than density and friction reads the restitution, so a new kind of value in the
// table needs its own branch here.
float materialValue(b2Fixture* fixture, const std::string& name) {
    if (name == "density") return fixture->GetDensity();
    return name == "friction" ? fixture->GetFriction() : fixture->GetRestitution();
}

// The shape carries only the bad parameter besides its size. The fixture must still be built, with
// 0 in place of the bad value.
TEST_P(BadMaterial, IsLoggedAndReadAsZero) {
    const MaterialCase& c = GetParam();
    TestField* field = sceneWith(object(
        "light", at(0, 0), rigidbody(false) + shape(2, p("w", "int", "32") + p("h", "int", "32") + c.param)));
    const std::size_t lines =
        c.notFinite ? logLinesWith({std::string("number parameter ") + c.logged, "is not finite"}).size()
                    : logLinesWith({"light", std::string("a ") + c.logged + " below 0"}).size();
    EXPECT_EQ(lines, 1u) << ::testing::PrintToString(log.lines());
    // Counts every line that names the value, whatever its wording, so a number already reported
    // as not finite must not be reported again as below 0.
    EXPECT_EQ(logLinesWith({c.logged}).size(), 1u) << ::testing::PrintToString(log.lines());
    // at(0) throws if no fixture was built, which fails the test instead of reading past the end
    // of the list.
    EXPECT_FLOAT_EQ(materialValue(fixturesOf(bodyOf(field, "light")).at(0), c.logged), 0);
}

// An int "1" fails because it reads as -1, and "-0.5" because it is below 0 itself; both give the
// same message. 1e39 is beyond the largest float, about 3.4e38, so it counts as infinite.
INSTANTIATE_TEST_SUITE_P(
    Materials, BadMaterial,
    ::testing::Values(MaterialCase{"densityAsInt", p("density", "int", "1"), "density"},
                      MaterialCase{"densityNotANumber", p("density", "number", "nan"), "density", true},
                      MaterialCase{"densityInfinite", p("density", "number", "1e39"), "density", true},
                      MaterialCase{"frictionAsInt", p("friction", "int", "1"), "friction"},
                      MaterialCase{"frictionBelowZero", p("friction", "number", "-0.5"), "friction"},
                      MaterialCase{"restitutionAsString", p("restitution", "string", "0.5"), "restitution"}),
    [](const auto& info) { return std::string(info.param.name); });

// A friction of -1 on the floor and 0.5 on the crate would mix to the square root of -0.5, which
// is not a number and would spread into the positions. Read as 0, it mixes to 0.
TEST_F(PhysicsTest, AFrictionOfAnotherTypeKeepsTheWorldFinite) {
    // Box2D mixes frictions as the square root of their product.
    TestField* field =
        sceneWith(object("floor", at(0, 0),
                         rigidbody(true) + shape(2, p("w", "int", "320") + p("h", "int", "16") +
                                                        p("friction", "int", "1"))) +
                  object("crate", at(0, 40), rigidbody(false) + box(32, 32)));
    run(field);
    headless->step(60);
    b2Body* crate = bodyOf(field, "crate");
    EXPECT_TRUE(crate->GetPosition().IsValid());
    // The floor's top is at 0.25 m and the crate's half height is 0.5 m, so it rests at 0.75 after
    // starting at 40 px, or 1.25 m. The margin allows for the small overlap that Box2D leaves
    // between touching shapes.
    EXPECT_NEAR(crate->GetPosition().y, 0.75f, 0.05f) << "it rests on the floor";
}

// The field is made by hand because sceneWith always calls createPhysics. The object itself must
// still load, without a body and with a log line that gives the reason.
TEST_F(PhysicsTest, WithoutPhysicsTheFieldSkipsEveryPhysicsElement) {
    TestField* field = TestField::create();
    field->loadSceneWithFile(std::string(WUMPO_FIXTURES "/physics/shapes_and_joints.xml"));
    ASSERT_NE(field->findObjectByUID("hinge"), nullptr);
    EXPECT_EQ(field->findObjectByUID("hinge")->getxBody(), nullptr);
    EXPECT_FALSE(logLinesWith({"hinge", "no physics"}).empty());
}

} // namespace
