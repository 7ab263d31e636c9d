/*
 * Checks how scene values turn into Box2D values and back: 32 pixels make a metre, and clockwise
 * degrees become radians of the opposite sign. The loading tests write a small scene with
 * sceneWith and then read the bodies, fixtures or joints that Box2D holds. The tests of the way
 * back load a scene, call run, change the body by hand and step a frame, after which the object
 * and its display are compared with the body. Tables of cases feed the parameterised suites, and a
 * case's name ends up in its test's name.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "vorn/display/XBMovicDisplay.h"
#include "vorn/physics/XBPhysicsUnits.h"
#include "vorn/physics/PhysicsTest.h"

using namespace physics_test;

namespace {

// In metres this is 0.1 mm, or 0.0032 px at 32 px to the metre. It leaves room for float rounding
// in the pixel and degree conversions but not for a wrong factor or sign.
constexpr float kTolerance = 1e-4f;

class ConversionTest : public PhysicsTest {
  protected:
    // A static crate with a display turned by "initalRotation", loaded and
    // run for its first frame; set up is called before the field runs.
    vorn::XBGameObject* turnedCrate(const std::string& degrees,
                                    const std::function<void(vorn::XBGameObject*)>& setUp = {}) {
        // The angle goes into the rigidbody element and not into the display, so a turned display
        // can only have got its rotation from the body.
        TestField* field = sceneWith(
            object("crate", at(0, 0),
                   rigidbody(true, p("initalRotation", "number", degrees)) + "<display assetName=\"c\"/>"));
        vorn::XBGameObject* crate = field->findObjectByUID("crate");
        // This runs after loading and before the first frame, so a flag set here already holds
        // when the body's angle is first carried over to the display. An empty function, the
        // default, is skipped.
        if (setUp) setUp(crate);
        run(field);
        // The first frame copies the body's angle to the display; without this step the callers
        // would read the display before any copy was made.
        headless->step(1);
        return crate;
    }
};

// --- Bodies ---

struct BodyCase {
    // GoogleTest appends this to the test's name, so it must be unique within the table and made
    // of letters and digits.
    const char* name;
    // The object's place in pixels, as written to the scene file.
    float px, py;
    // The inner XML of the rigidbody element. It may be empty, which tests the values used when
    // nothing is given.
    std::string rigidbodyParams;
    // The expected place in metres, pixels divided by 32: px 320 gives x 10.
    b2Vec2 position;
    // In radians with Box2D's counter-clockwise sense, so a clockwise turn in the scene is
    // negative here.
    float angle;
    b2BodyType type;
    bool fixedRotation;
};

class BodyConversion : public PhysicsTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodyConversion, PlacesTheBodyInMetresAndRadians) {
    const BodyCase& c = GetParam();
    // The rigidbody element is put together by hand because the rigidbody() helper always writes
    // isStatic, and some cases need it absent.
    TestField* field =
        sceneWith(object("thing", at(c.px, c.py), "<rigidbody>" + c.rigidbodyParams + "</rigidbody>"));
    b2Body* body = bodyOf(field, "thing");
    // Stops the test here when no body was built, since the checks below dereference the pointer.
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->GetPosition().x, c.position.x, kTolerance);
    EXPECT_NEAR(body->GetPosition().y, c.position.y, kTolerance);
    EXPECT_NEAR(body->GetAngle(), c.angle, kTolerance);
    EXPECT_EQ(body->GetType(), c.type);
    EXPECT_EQ(body->IsFixedRotation(), c.fixedRotation);
    // The link must also lead back from the body to the very object that loaded it.
    EXPECT_EQ(vorn::XBPhysics::ownerOf(body), field->findObjectByUID("thing"));
}

// Positions keep their sign on both axes and are divided by 32: (-48, 8) px becomes (-1.5, 0.25)
// m. Angles change sign: 90 degrees becomes -pi/2 and -45 becomes pi/4. The same rule turns the
// reset value of -1 degree into +pi/180 in "intAngle".
INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyConversion,
    ::testing::Values(
        BodyCase{"dynamic", 320, 64, p("isStatic", "boolean", "0"), {10, 2}, 0, b2_dynamicBody, false},
        BodyCase{
            "staticNegative", -48, 8, p("isStatic", "boolean", "1"), {-1.5f, 0.25f}, 0, b2_staticBody, false},
        BodyCase{"quarterTurnClockwise",
                 0,
                 0,
                 p("initalRotation", "number", "90"),
                 {0, 0},
                 -b2_pi / 2,
                 b2_dynamicBody,
                 false},
        BodyCase{"eighthTurnBack",
                 16,
                 -16,
                 p("initalRotation", "number", "-45"),
                 {0.5f, -0.5f},
                 b2_pi / 4,
                 b2_dynamicBody,
                 false},
        // The angle must be a number: an int keeps the number's reset value
        // of -1 degree.
        BodyCase{
            "intAngle", 0, 0, p("initalRotation", "int", "90"), {0, 0}, b2_pi / 180, b2_dynamicBody, false},
        BodyCase{"fixedRotation", 0, 0, p("fixedRotation", "boolean", "1"), {0, 0}, 0, b2_dynamicBody, true},
        // Absent values are Box2D's defaults: dynamic, free to turn, angle 0.
        BodyCase{"nothingGiven", 64, 32, "", {2, 1}, 0, b2_dynamicBody, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests the way back from body to object. The body is static, so nothing but SetTransform moves
// it: (1.5, -0.25) m times 32 gives (48, -8) px, and -pi/2 shows as 90 degrees clockwise on the
// display.
TEST_F(ConversionTest, TheFrameLoopPutsTheObjectWhereItsBodyIs) {
    TestField* field =
        sceneWith(object("crate", at(0, 0), rigidbody(true) + "<display assetName=\"crate\"/>"));
    run(field);
    b2Body* body = bodyOf(field, "crate");
    body->SetTransform(b2Vec2(1.5f, -0.25f), -b2_pi / 2);
    headless->step(1);
    vorn::XBGameObject* crate = field->findObjectByUID("crate");
    EXPECT_FLOAT_EQ(crate->getPx(), 48);
    EXPECT_FLOAT_EQ(crate->getPy(), -8);
    EXPECT_NEAR(crate->getMDisplay()->getRotation(), 90, kTolerance);
    EXPECT_FLOAT_EQ(crate->getRotation(), 0) << "the object's own rotation stays";
}

// The body does not change between the last two steps, so the frame loop must write the position
// even when the body is at rest. A loop that skipped unmoved bodies would leave the crate at (300,
// 200).
TEST_F(ConversionTest, ARestingBodyPutsBackWhatAScriptMoved) {
    // A script can move the display or the object itself; both moves must be undone, on the object
    // as well as on the display.
    const std::function<void(vorn::XBGameObject*)> moves[] = {
        [](vorn::XBGameObject* crate) { crate->getMDisplay()->setPosition(300, 200); },
        [](vorn::XBGameObject* crate) { crate->setPosition(300, 200); },
    };
    for (const auto& move : moves) {
        // A fresh field for each move, so that the second does not start from what the first left
        // behind.
        TestField* field =
            sceneWith(object("crate", at(0, 0), rigidbody(true) + "<display assetName=\"crate\"/>"));
        run(field);
        bodyOf(field, "crate")->SetTransform(b2Vec2(2, 1), 0);
        // This frame brings the crate to (64, 32) px first. The next one then finds a body that
        // has not changed since.
        headless->step(1);
        vorn::XBGameObject* crate = field->findObjectByUID("crate");
        move(crate);
        headless->step(1);
        EXPECT_FLOAT_EQ(crate->getPx(), 64);
        EXPECT_FLOAT_EQ(crate->getPy(), 32);
        EXPECT_EQ(crate->getMDisplay()->getPosition(), engine::Point(64, 32));
    }
}

struct SyncCase {
    const char* name;
    // Called once the field runs and before the body is moved, so the state it sets holds during
    // the frame under test.
    std::function<void(vorn::XBGameObject*)> setUp;
    // Whether the object and its display are expected to take over the body's new place and angle.
    bool followed;
};

class BodySync : public ConversionTest, public ::testing::WithParamInterface<SyncCase> {};

// Moves the body to (2, 1) m at -pi/4 and steps one frame. An object that follows reads (64, 32)
// px and 45 degrees; one that does not stays at the (0, 0) and 0 degrees it was loaded with.
TEST_P(BodySync, FollowsOnlyAnEnabledBodyOfAnObjectThatIsNotFrozen) {
    TestField* field =
        sceneWith(object("crate", at(0, 0), rigidbody(true) + "<display assetName=\"crate\"/>"));
    run(field);
    vorn::XBGameObject* crate = field->findObjectByUID("crate");
    GetParam().setUp(crate);
    bodyOf(field, "crate")->SetTransform(b2Vec2(2, 1), -b2_pi / 4);
    headless->step(1);
    float px = GetParam().followed ? 64 : 0;
    EXPECT_FLOAT_EQ(crate->getPx(), px);
    // Half of px serves both outcomes: 64 gives 32, which is 1 m, and 0 gives 0.
    EXPECT_FLOAT_EQ(crate->getPy(), px / 2);
    EXPECT_NEAR(crate->getMDisplay()->getRotation(), GetParam().followed ? 45 : 0, kTolerance);
}

// The frozen case sets a flag on the object and the disabled case one on the Box2D body, so either
// of them alone must stop the copying.
INSTANTIATE_TEST_SUITE_P(
    Sync, BodySync,
    ::testing::Values(SyncCase{"awake", [](vorn::XBGameObject*) {}, true},
                      SyncCase{"frozen", [](vorn::XBGameObject* crate) { crate->setFreeze(true); }, false},
                      SyncCase{"bodyDisabled",
                               [](vorn::XBGameObject* crate) { crate->getxBody()->SetEnabled(false); },
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// The 90 degrees reach the body as -pi/2 and come back as +90, so the two sign changes cancel out
// and the display shows the scene's own number.
TEST_F(ConversionTest, InitialRotationTurnsTheDisplayTheOtherWay) {
    EXPECT_NEAR(turnedCrate("90")->getMDisplay()->getRotation(), 90, kTolerance);
}

struct RotationCase {
    const char* name;
    // Converted with bodyAngleFromDegrees before it is set on the body.
    float degrees; // the body's new clockwise angle
    // What the display shows after the frame: the old 10 if the change was too small to be
    // written, otherwise the new angle.
    float displayed;
};

class RotationWrite : public ConversionTest, public ::testing::WithParamInterface<RotationCase> {};

// A display's rotation is rewritten only if it differs enough from the body's. The cases place the
// limit between 0.035 degrees, which is ignored, and 0.05, which is written.
TEST_P(RotationWrite, OnlyBeyondAFewHundredthsOfADegree) {
    vorn::XBGameObject* crate = turnedCrate("10");
    vorn::XBMovicDisplay* display = crate->getMDisplay();
    // The comparison needs a known start: the first frame must have written 10 degrees, or the
    // small steps below would be measured from another angle.
    ASSERT_NEAR(display->getRotation(), 10, kTolerance);
    b2Body* body = crate->getxBody();
    // The position is passed back unchanged, so the frame has only a new angle to deal with.
    body->SetTransform(body->GetPosition(), vorn::bodyAngleFromDegrees(GetParam().degrees));
    headless->step(1);
    // Looser than kTolerance to absorb the trip through radians, yet far below the 0.03 degrees
    // that separate a kept angle from a written one.
    EXPECT_NEAR(display->getRotation(), GetParam().displayed, 1e-3f);
}

// Both directions are covered, so the size of the difference decides and not its sign: 9.965 is
// 0.035 away and stays at 10, while 9.9 is 0.1 away and is written.
INSTANTIATE_TEST_SUITE_P(Rotations, RotationWrite,
                         ::testing::Values(RotationCase{"same", 10, 10}, RotationCase{"within", 10.03f, 10},
                                           RotationCase{"withinBack", 9.965f, 10},
                                           RotationCase{"beyond", 10.05f, 10.05f},
                                           RotationCase{"beyondBack", 9.9f, 9.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag is set on the display and not on the body. The body is still loaded with 30 degrees,
// but the display keeps 0.
TEST_F(ConversionTest, ADisplayThatKeepsItsRotationIsNotTurned) {
    vorn::XBGameObject* crate =
        turnedCrate("30", [](vorn::XBGameObject* object) { object->getMDisplay()->setFixedRotation(true); });
    EXPECT_FLOAT_EQ(crate->getMDisplay()->getRotation(), 0);
}

// --- Shapes ---

// A fixture's geometry in metres: polygon vertices in Box2D's order, an
// edge's two ends, or a circle's centre.
struct Geometry {
    b2Shape::Type type;
    std::vector<b2Vec2> points;
    // Filled in for circles only. Box2D also gives polygons and edges a small skin radius, which
    // geometryOf leaves out so that 0 can be expected for them.
    float radius = 0;
};

// Copies a fixture's shape into plain values that can be compared point by point. The points are
// in the body's own frame, so the body's place does not enter into them.
Geometry geometryOf(b2Fixture* fixture) {
    b2Shape* shape = fixture->GetShape();
    switch (shape->GetType()) {
    case b2Shape::e_polygon: {
        auto* polygon = static_cast<b2PolygonShape*>(shape);
        // The two pointers form a range, so this copies the first m_count vertices; the rest of
        // Box2D's fixed-size array is not in use.
        return {b2Shape::e_polygon, {polygon->m_vertices, polygon->m_vertices + polygon->m_count}};
    }
    case b2Shape::e_edge: {
        auto* edge = static_cast<b2EdgeShape*>(shape);
        EXPECT_FALSE(edge->m_oneSided) << "edges have no ghost vertices";
        return {b2Shape::e_edge, {edge->m_vertex1, edge->m_vertex2}};
    }
    case b2Shape::e_circle: {
        auto* circle = static_cast<b2CircleShape*>(shape);
        return {b2Shape::e_circle, {circle->m_p}, circle->m_radius};
    }
    default:
        // Any other shape comes back without points, so the caller's type check reports it.
        return {shape->GetType(), {}};
    }
}

struct ShapeCase {
    const char* name;
    std::string shapeElement;
    // In the order in which the element creates them. fixturesOf reverses Box2D's newest-first
    // list to match, and an empty list means that nothing is built.
    std::vector<Geometry> fixtures;
};

class ShapeConversion : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeConversion, BuildsTheGeometryInMetres) {
    const ShapeCase& c = GetParam();
    TestField* field = sceneWith(object("thing", at(0, 0), rigidbody(false) + c.shapeElement));
    std::vector<b2Fixture*> fixtures = fixturesOf(bodyOf(field, "thing"));
    // Both lists are indexed together below, so a different count has to end the test here. The
    // point counts are asserted further down for the same reason.
    ASSERT_EQ(fixtures.size(), c.fixtures.size());
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        Geometry built = geometryOf(fixtures[i]);
        const Geometry& wanted = c.fixtures[i];
        EXPECT_EQ(built.type, wanted.type) << "fixture " << i;
        EXPECT_NEAR(built.radius, wanted.radius, kTolerance) << "fixture " << i;
        ASSERT_EQ(built.points.size(), wanted.points.size()) << "fixture " << i;
        for (std::size_t k = 0; k < built.points.size(); ++k) {
            EXPECT_NEAR(built.points[k].x, wanted.points[k].x, kTolerance)
                << "fixture " << i << " point " << k;
            EXPECT_NEAR(built.points[k].y, wanted.points[k].y, kTolerance)
                << "fixture " << i << " point " << k;
        }
    }
    // Shapes that load properly leave no log line with the object's uid. This holds for the
    // unknown type as well, which is passed over silently.
    EXPECT_THAT(logLinesWith({"thing"}), ::testing::IsEmpty());
}

// Sine and cosine of one radian, for the corners of the turned box. Its corner (-1, -1) goes to
// (-cos + sin, -sin - cos), the first vertex expected.
const float kSin1 = std::sin(1.0f);
const float kCos1 = std::cos(1.0f);

// Boxes list their corners from the lower left: 64 x 32 px has half sizes 1 and 0.5 m, so it
// starts at (-1, -0.5). Polygons from points start at the rightmost point, the lower one on a tie,
// because Box2D computes the hull itself; hence the triangle begins at (1, 0). Solid lines join
// neighbours, so 4 points make 3 edges, while separate lines take points in pairs and make 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeConversion,
    ::testing::Values(
        ShapeCase{
            "box", box(64, 32), {{b2Shape::e_polygon, {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}}}}},
        ShapeCase{"boxOffCentre",
                  box(32, 32, p("localPosition", "point", "32,-32")),
                  {{b2Shape::e_polygon, {{0.5f, -1.5f}, {1.5f, -1.5f}, {1.5f, -0.5f}, {0.5f, -0.5f}}}}},
        // The box's "rotation" is given to Box2D as radians, unchanged.
        ShapeCase{"boxTurnedOneRadian",
                  box(64, 64, p("rotation", "int", "1")),
                  {{b2Shape::e_polygon,
                    {{-kCos1 + kSin1, -kSin1 - kCos1},
                     {kCos1 + kSin1, kSin1 - kCos1},
                     {kCos1 - kSin1, kSin1 + kCos1},
                     {-kCos1 - kSin1, -kSin1 + kCos1}}}}},
        ShapeCase{"circle",
                  shape(1, p("radius", "int", "16") + p("localPosition", "point", "0,32") + material()),
                  {{b2Shape::e_circle, {{0, 1}}, 0.5f}}},
        ShapeCase{"circleAtOrigin",
                  shape(1, p("radius", "int", "48") + material()),
                  {{b2Shape::e_circle, {{0, 0}}, 1.5f}}},
        // Clockwise in the file, reversed: Box2D's counter-clockwise order.
        ShapeCase{"triangle",
                  shape(0, pointsParam("verticles", "0,0|32,32|32,0") + material()),
                  {{b2Shape::e_polygon, {{1, 0}, {1, 1}, {0, 0}}}}},
        ShapeCase{"square",
                  shape(0, pointsParam("verticles", "0,0|0,32|32,32|32,0") + material()),
                  {{b2Shape::e_polygon, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}}}},
        ShapeCase{"octagonLimit",
                  shape(0, pointsParam("verticles", "0,64|45,45|64,0|45,-45|0,-64|-45,-45|-64,0|-45,45") +
                               material()),
                  {{b2Shape::e_polygon,
                    {{2, 0},
                     {45 / 32.0f, 45 / 32.0f},
                     {0, 2},
                     {-45 / 32.0f, 45 / 32.0f},
                     {-2, 0},
                     {-45 / 32.0f, -45 / 32.0f},
                     {0, -2},
                     {45 / 32.0f, -45 / 32.0f}}}}},
        ShapeCase{"twoPointsMakeAnEdge",
                  shape(0, pointsParam("verticles", "0,0|64,32") + material()),
                  {{b2Shape::e_edge, {{0, 0}, {2, 1}}}}},
        ShapeCase{
            "solidLines",
            shape(3, pointsParam("lines", "0,0|32,0|32,32|64,32") + p("solid", "boolean", "1") + material()),
            {{b2Shape::e_edge, {{0, 0}, {1, 0}}},
             {b2Shape::e_edge, {{1, 0}, {1, 1}}},
             {b2Shape::e_edge, {{1, 1}, {2, 1}}}}},
        ShapeCase{
            "separateLines",
            shape(3, pointsParam("lines", "0,0|32,0|32,32|64,32") + p("solid", "boolean", "0") + material()),
            {{b2Shape::e_edge, {{0, 0}, {1, 0}}}, {b2Shape::e_edge, {{1, 1}, {2, 1}}}}},
        ShapeCase{"oddLastPointLeftOut",
                  shape(3, pointsParam("lines", "0,0|32,0|64,64") + material()),
                  {{b2Shape::e_edge, {{0, 0}, {1, 0}}}}},
        ShapeCase{"unknownTypeBuildsNothing", shape(7, material()), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole log line must equal the idd "Ridge"; a longer line that merely contains it does not
// match.
TEST_F(ConversionTest, SegmentsWriteTheObjectsIddToTheLog) {
    sceneWith(object("lines", p("idd", "string", "Ridge"),
                     rigidbody(true) + shape(3, pointsParam("lines", "0,0|32,0") + material())));
    EXPECT_THAT(log.lines(), ::testing::Contains("Ridge"));
}

// The first shape spells out all its values and the second uses the plain material. This shows
// that values stay with their own fixture and that a missing idd reads as a null pointer, not as
// an empty string.
TEST_F(ConversionTest, FixturesTakeTheirMaterialSensorFlagAndIdd) {
    TestField* field = sceneWith(
        object("thing", at(0, 0),
               rigidbody(false) +
                   shape(2, p("w", "int", "32") + p("h", "int", "32") + p("density", "number", "2.5") +
                                p("friction", "number", "0.25") + p("restitution", "number", "0.75") +
                                p("isSensor", "boolean", "1") + p("idd", "string", "xplatform")) +
                   box(32, 32)));
    std::vector<b2Fixture*> fixtures = fixturesOf(bodyOf(field, "thing"));
    ASSERT_EQ(fixtures.size(), 2u);
    EXPECT_FLOAT_EQ(fixtures[0]->GetDensity(), 2.5f);
    EXPECT_FLOAT_EQ(fixtures[0]->GetFriction(), 0.25f);
    EXPECT_FLOAT_EQ(fixtures[0]->GetRestitution(), 0.75f);
    EXPECT_TRUE(fixtures[0]->IsSensor());
    // The pointer is dereferenced on the next line, so a null has to end the test here.
    ASSERT_NE(vorn::XBPhysics::fixtureIdd(fixtures[0]), nullptr);
    EXPECT_EQ(vorn::XBPhysics::fixtureIdd(fixtures[0])->str(), "xplatform");
    EXPECT_FALSE(fixtures[1]->IsSensor());
    EXPECT_EQ(vorn::XBPhysics::fixtureIdd(fixtures[1]), nullptr);
    // Density 1 over a 1 x 1 m box, 2.5 over the other.
    EXPECT_NEAR(bodyOf(field, "thing")->GetMass(), 3.5f, kTolerance);
}

// --- Joint values ---

TEST_F(ConversionTest, RevoluteLimitsAreDegreesAndMotorValuesPassUnchanged) {
    // The joint names no second body, and a joint is still built. 45 degrees is pi/4, or 0.785398
    // radians; torque and speed have no unit conversion.
    TestField* field = sceneWith(
        object("wheel", at(64, 64),
               rigidbody(false) + box(32, 32) +
                   joint(1, p("anchor", "point", "32,0") + p("lowerAngle", "int", "-45") +
                                p("upperAngle", "int", "45") + p("enableLimit", "boolean", "1") +
                                p("enableMotor", "boolean", "1") + p("maxTorque", "number", "12.5") +
                                p("motorSpeed", "number", "-3"))));
    std::vector<b2Joint*> joints = jointsOf(worldOf(field));
    ASSERT_EQ(joints.size(), 1u);
    auto* revolute = static_cast<b2RevoluteJoint*>(joints[0]);
    EXPECT_EQ(revolute->GetType(), e_revoluteJoint);
    EXPECT_NEAR(revolute->GetLowerLimit(), -0.785398f, 1e-5f);
    EXPECT_NEAR(revolute->GetUpperLimit(), 0.785398f, 1e-5f);
    EXPECT_TRUE(revolute->IsLimitEnabled());
    EXPECT_TRUE(revolute->IsMotorEnabled());
    EXPECT_FLOAT_EQ(revolute->GetMaxMotorTorque(), 12.5f);
    EXPECT_FLOAT_EQ(revolute->GetMotorSpeed(), -3);
    // The anchor is 1 m right of the body at (2, 2) m.
    EXPECT_NEAR(revolute->GetAnchorA().x, 3, kTolerance);
    EXPECT_NEAR(revolute->GetAnchorA().y, 2, kTolerance);
}

// Both maxima are 1, shorter than the real lengths, and must not shorten them. With ends at (4, 0)
// and (0, 0) m and ground anchors at (4, 3) and (0, 2) m, the lengths are 3 and 2. The field is
// not run, so the bodies are still where they were loaded.
TEST_F(ConversionTest, PulleyLengthsComeFromTheAnchorsWhateverTheMaximaSay) {
    TestField* field =
        sceneWith(object("left", at(0, 0), rigidbody(false) + box(32, 32)) +
                  object("right", at(128, 0),
                         rigidbody(false) + box(32, 32) +
                             joint(3, p("body2", "object", "left") + p("anchor1", "point", "0,0") +
                                          p("anchor2", "point", "-128,0") + p("ground1", "point", "0,96") +
                                          p("ground2", "point", "-128,64") + p("ration", "number", "2") +
                                          p("maxLength1", "number", "1") + p("maxLength2", "number", "1"))));
    std::vector<b2Joint*> joints = jointsOf(worldOf(field));
    ASSERT_EQ(joints.size(), 1u);
    auto* pulley = static_cast<b2PulleyJoint*>(joints[0]);
    EXPECT_EQ(pulley->GetType(), e_pulleyJoint);
    // Body A is "right" at (4, 0) m: anchors and ground anchors are in its frame.
    EXPECT_NEAR(pulley->GetGroundAnchorA().x, 4, kTolerance);
    EXPECT_NEAR(pulley->GetGroundAnchorA().y, 3, kTolerance);
    EXPECT_NEAR(pulley->GetGroundAnchorB().x, 0, kTolerance);
    EXPECT_NEAR(pulley->GetGroundAnchorB().y, 2, kTolerance);
    EXPECT_NEAR(pulley->GetLengthA(), 3, kTolerance);
    EXPECT_NEAR(pulley->GetLengthB(), 2, kTolerance);
    EXPECT_FLOAT_EQ(pulley->GetRatio(), 2);
    // The object that carries the joint is body A, and the one named by "body2" is body B.
    EXPECT_EQ(pulley->GetBodyB(), bodyOf(field, "left"));
}

} // namespace
