/*
 * Checks how parameter text turns into typed values, then the point, angle and contact-side
 * helpers that game code uses with them. The parsing tests send raw text or a small XML element
 * through XBUtils into an XBProperty, whose kind tells which field holds the result, so each test
 * settles the kind or the cast before it reads a value. Bad numbers are expected to give a usable
 * value plus one log line, which a LogCapture opened before the parse collects. The contact tests
 * at the end build a small Box2D world of their own and ask about one touching pair.
 */
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"
#include "support/EngineTest.h"
#include "vorn/params/XBPoint.h"
#include "vorn/params/XBProperty.h"
#include "vorn/params/XBUtils.h"
#include "vorn/physics/XBMathGeom.h"

using namespace vorn;

namespace {

class ParamsTest : public EngineTest {
  protected:
    // Goes straight to extractParam with no field and no parameter name, so log lines from here
    // carry the type and text alone. The caller gets a bare pointer without a reference of its
    // own; a test that calls drain() has to hold the property in an engine::Ptr.
    XBProperty* parse(const char* text, const char* type, const char* subtype = nullptr) {
        XBProperty* property = XBProperty::create();
        XBUtils::extractParam(text, nullptr, property, type, subtype);
        return property;
    }
};

struct ScalarCase {
    const char* type;
    const char* text;
    int kind;
    // A double holds every 32-bit int exactly, so INT_MAX survives the cast back to int; a float
    // would round it up to 2147483648.
    double value; // intValue, numberValue or boolValue as a number
};

// Integers are read from the leading digits: "12abc" gives 12, "abc" and missing text give 0, and
// values beyond the range stop at INT_MAX or INT_MIN. Booleans follow the same integer reading, so
// "2" is true while the word "true" has no digits and is false. 4294967296 is 2^32, whose low 32
// bits are all zero: it must still be true, which it would not be if the number were cut down to
// an int.
const ScalarCase kScalarCases[] = {
    {"int", "12", XBProperty::KindInt, 12},
    {"int", "12abc", XBProperty::KindInt, 12},
    {"int", "", XBProperty::KindInt, 0},
    {"int", nullptr, XBProperty::KindInt, 0},
    {"int", "  -7", XBProperty::KindInt, -7},
    {"int", "abc", XBProperty::KindInt, 0},
    {"int", "99999999999", XBProperty::KindInt, INT_MAX},
    {"int", "-99999999999", XBProperty::KindInt, INT_MIN},
    {"number", "3.5", XBProperty::KindNumber, 3.5f},
    {"number", "-0.25e1", XBProperty::KindNumber, -2.5f},
    {"number", "", XBProperty::KindNumber, 0},
    {"boolean", "1", XBProperty::KindBoolean, 1},
    {"boolean", "2", XBProperty::KindBoolean, 1},
    {"boolean", "0", XBProperty::KindBoolean, 0},
    {"boolean", "true", XBProperty::KindBoolean, 0},
    {"boolean", "", XBProperty::KindBoolean, 0},
    {"boolean", "4294967296", XBProperty::KindBoolean, 1},
};

TEST_F(ParamsTest, ScalarTypesFollowTheGrammar) {
    for (const ScalarCase& c : kScalarCases) {
        SCOPED_TRACE(std::string(c.type) + " '" + (c.text ? c.text : "(none)") + "'");
        XBProperty* property = parse(c.text, c.type);
        // Stops the test on a wrong kind, because the switch below would otherwise read a field
        // that this parse did not fill.
        ASSERT_EQ(property->kind, c.kind);
        switch (c.kind) {
        case XBProperty::KindInt:
            EXPECT_EQ(property->intValue, static_cast<int>(c.value));
            break;
        case XBProperty::KindNumber:
            EXPECT_FLOAT_EQ(property->numberValue, static_cast<float>(c.value));
            break;
        default:
            EXPECT_EQ(property->boolValue, c.value != 0);
        }
    }
}

struct PointCase {
    const char* text;
    float x, y;
};

// Coordinates are whole numbers although XBPoint stores floats: "10.7,20" gives 10 and 20, as
// reading stops at the dot. Without a comma the one number serves both axes, so "5" is (5, 5),
// while ",8" has an empty first part and gives (0, 8). The INT_MIN case can be compared exactly
// because -2^31 is a power of two that a float represents without rounding.
TEST_F(ParamsTest, PointsReadTwoIntegersOrOneForBoth) {
    const PointCase cases[] = {
        {"10,20", 10, 20},
        {"10.7,20", 10, 20},
        {"5", 5, 5},
        {"-3,4x", -3, 4},
        {",8", 0, 8},
        {"", 0, 0},
        {"1,-99999999999", 1, static_cast<float>(INT_MIN)},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.text);
        XBProperty* property = parse(c.text, "point");
        ASSERT_EQ(property->kind, XBProperty::KindObject);
        auto* point = dynamic_cast<XBPoint*>(property->objectValue);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->x, c.x);
        EXPECT_EQ(point->y, c.y);
    }
}

TEST_F(ParamsTest, IntegersOutOfRangeOrNotNumbersAreOneLogLineEach) {
    // Has to exist before the first parse, since it collects the lines logged during its lifetime.
    // The valid "7" comes last and must add nothing, so the count of three also shows that good
    // input stays silent.
    engine::LogCapture capture;
    parse("99999999999", "int");
    parse("x", "boolean");
    parse("1,y", "point");
    parse("7", "int");
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0], "int parameter \"99999999999\" is out of range: read as 2147483647");
    EXPECT_EQ(capture.lines()[1], "boolean parameter \"x\" is not a number: read as 0");
    EXPECT_EQ(capture.lines()[2], "point coordinate \"y\" is not a number: read as 0");
}

// Not finite: nan and inf of either sign, and what a float cannot hold.
TEST_F(ParamsTest, NumbersThatAreNotFiniteAreOneLogLineWithTheNameAndReadAsZero) {
    // The last two texts are ordinary finite doubles, but a float ends near 3.4e38, so both would
    // become infinite once stored. The log line must repeat the text exactly as written, sign and
    // letter case included.
    for (const char* text : {"nan", "-nan", "NAN(1)", "inf", "-infinity", "1e39", "-1e300"}) {
        SCOPED_TRACE(text);
        tinyxml2::XMLDocument doc;
        // The parameter goes through XML here because the log line has to name it, and the name
        // comes from the element's attribute.
        const std::string xml = std::string("<p name=\"px\" type=\"number\">") + text + "</p>";
        ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        // A new capture for each text keeps the count at one; a shared one would pile up the lines
        // of earlier rounds.
        engine::LogCapture capture;
        XBProperty* property = XBProperty::create();
        XBUtils::extractDataFromParam(doc.RootElement(), nullptr, property);
        ASSERT_EQ(property->kind, XBProperty::KindNumber);
        EXPECT_EQ(property->numberValue, 0.0f);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0],
                  std::string("number parameter px \"") + text + "\" is not finite: read as 0");
    }
    tinyxml2::XMLDocument doc;
    // The bad middle piece becomes 0 in its place instead of being dropped, so the values after it
    // keep their index. 3e38 is still below the float limit and must come through unchanged,
    // without a log line.
    ASSERT_EQ(doc.Parse("<p name=\"speeds\" type=\"array\" subtype=\"number\">1.5|nan|3e38</p>"),
              tinyxml2::XML_SUCCESS);
    engine::LogCapture capture;
    XBProperty* property = XBProperty::create();
    XBUtils::extractDataFromParam(doc.RootElement(), nullptr, property);
    auto* values = dynamic_cast<engine::Array*>(property->objectValue);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->count(), 3u);
    EXPECT_EQ(dynamic_cast<engine::Float&>(*values->objectAtIndex(1)).getValue(), 0.0f);
    EXPECT_EQ(dynamic_cast<engine::Float&>(*values->objectAtIndex(2)).getValue(), 3e38f);
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"number parameter speeds \"nan\" is not finite: read as 0"});
}

// Unboxes the items for comparison with a plain vector. The cast to a reference throws
// std::bad_cast on an item that is not an Integer, so a wrongly boxed value fails the test instead
// of being skipped.
std::vector<int> ints(const engine::Array* array) {
    std::vector<int> values;
    for (engine::Object* item : *array)
        values.push_back(dynamic_cast<engine::Integer&>(*item).getValue());
    return values;
}

struct ArrayCase {
    const char* text;
    std::vector<int> values;
};

// A bar in first position is not a separator but part of the first piece. "|1" is therefore a
// single piece that starts with no digit and reads as 0, and "||" splits at its second bar into
// "|" and an empty piece, giving {0, 0}. An empty piece still counts, so "1|2|" ends with an extra
// 0 and empty text gives {0}.
TEST_F(ParamsTest, IntArraysSplitAtBarsFromTheSecondCharacter) {
    const ArrayCase cases[] = {
        {"1|2|3", {1, 2, 3}}, {"", {0}}, {"1|2|", {1, 2, 0}}, {"|1", {0}}, {"||", {0, 0}}, {"7", {7}},
    };
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(c.text);
        XBProperty* property = parse(c.text, "array", "int");
        ASSERT_EQ(property->kind, XBProperty::KindObject);
        auto* array = dynamic_cast<engine::Array*>(property->objectValue);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(ints(array), c.values);
    }
}

TEST_F(ParamsTest, ArraysBoxEachSubtype) {
    auto* strings = dynamic_cast<engine::Array*>(parse("a|b", "array", "string")->objectValue);
    ASSERT_EQ(strings->count(), 2u);
    EXPECT_EQ(dynamic_cast<engine::String*>(strings->objectAtIndex(0))->str(), "a");
    EXPECT_EQ(dynamic_cast<engine::String*>(strings->objectAtIndex(1))->str(), "b");

    auto* numbers = dynamic_cast<engine::Array*>(parse("1.5|2", "array", "number")->objectValue);
    ASSERT_EQ(numbers->count(), 2u);
    EXPECT_FLOAT_EQ(dynamic_cast<engine::Float*>(numbers->objectAtIndex(0))->getValue(), 1.5f);

    auto* flags = dynamic_cast<engine::Array*>(parse("1|0", "array", "boolean")->objectValue);
    ASSERT_EQ(flags->count(), 2u);
    EXPECT_FALSE(dynamic_cast<engine::Bool*>(flags->objectAtIndex(1))->getValue());

    // Bars are split before commas: the text becomes "1,2" and "3,4", and each piece is then read
    // as a point.
    auto* points = dynamic_cast<engine::Array*>(parse("1,2|3,4", "array", "point")->objectValue);
    ASSERT_EQ(points->count(), 2u);
    EXPECT_EQ(dynamic_cast<XBPoint*>(points->objectAtIndex(1))->y, 4);
}

TEST_F(ParamsTest, ArrayPiecesWithoutValueAreSkipped) {
    // No field: every "object" piece finds nothing.
    auto* objects = dynamic_cast<engine::Array*>(parse("a|b", "array", "object")->objectValue);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->count(), 0u);
    // An unknown subtype still yields an array, an empty one, so callers can loop over the result
    // without a null check.
    auto* unknown = dynamic_cast<engine::Array*>(parse("1|2", "array", "colour")->objectValue);
    EXPECT_EQ(unknown->count(), 0u);
}

// Spaces at both ends belong to the value, and missing text gives an empty String object rather
// than a null objectValue.
TEST_F(ParamsTest, StringsAreTakenWhole) {
    XBProperty* property = parse("  two words  ", "string");
    ASSERT_EQ(property->kind, XBProperty::KindObject);
    EXPECT_EQ(dynamic_cast<engine::String*>(property->objectValue)->str(), "  two words  ");
    EXPECT_EQ(dynamic_cast<engine::String*>(parse(nullptr, "string")->objectValue)->str(), "");
}

// The same property is parsed into twice, so the 5 left by the first parse must be wiped by the
// second. -1 in the number fields and null in objectValue are the reset state.
TEST_F(ParamsTest, UnknownTypeHasNoKindEvenAfterAnotherParse) {
    XBProperty* property = XBProperty::create();
    XBUtils::extractParam("5", nullptr, property, "int", nullptr);
    XBUtils::extractParam("5", nullptr, property, "colour", nullptr);
    EXPECT_EQ(property->kind, XBProperty::KindNone);
    EXPECT_EQ(property->intValue, -1);
    EXPECT_EQ(property->numberValue, -1.0f);
    EXPECT_EQ(property->objectValue, nullptr);
}

TEST_F(ParamsTest, PropertyHoldsWhatItCreatedUntilCleanup) {
    engine::Ptr<XBProperty> property = XBProperty::create();
    XBUtils::extractParam("1,2", nullptr, property, "point", nullptr);
    // A bare pointer that takes no reference. After drain() the count of 1 is the property's own
    // hold on the point, which is why the pointer is not used again once Cleanup() has run.
    engine::Object* point = property->objectValue;
    drain();
    EXPECT_EQ(point->retainCount(), 1u);
    property->Cleanup();
    EXPECT_EQ(property->objectValue, nullptr);
}

// The first element with a matching name wins: radius is 16, not the 99 that follows later. A
// failed search returns false and also resets the property, so the 16 from the earlier call cannot
// pass for the value of density.
TEST_F(ParamsTest, ComponentParametersAreFoundByName) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(
        doc.Parse("<shape type='1'><p name='radius' type='int'>16</p>"
                  "<p name='localPosition' type='point'>0,32</p><p name='radius' type='int'>99</p></shape>"),
        tinyxml2::XML_SUCCESS);
    XBProperty* property = XBProperty::create();
    ASSERT_TRUE(XBUtils::extractParamFromComponent(doc.RootElement(), "radius", property, nullptr));
    EXPECT_EQ(property->intValue, 16);
    EXPECT_FALSE(XBUtils::extractParamFromComponent(doc.RootElement(), "density", property, nullptr));
    EXPECT_EQ(property->kind, XBProperty::KindNone);
    EXPECT_EQ(property->numberValue, -1.0f);
}

// Pairs are made by index and stop at the shorter list: "a" gets 1, "b" gets 2, and "c" has no
// value, so no entry is made for it.
TEST_F(ParamsTest, DictionaryPairsKeysWithValues) {
    engine::Array* keys = XBUtils::parseArray("a|b|c", "string", nullptr);
    engine::Array* values = XBUtils::parseArray("1|2", "int", nullptr);
    engine::Dictionary* dictionary = XBUtils::createDictionaryWithArrays(keys, values);
    EXPECT_EQ(dictionary->count(), 2u);
    EXPECT_EQ(dynamic_cast<engine::Integer*>(dictionary->objectForKey("b"))->getValue(), 2);
}

// --- Points and vector maths ---

TEST_F(ParamsTest, PointOperations) {
    XBPoint* a = XBPoint::nodeX(3, 4);
    EXPECT_FLOAT_EQ(a->getLength(), 5);
    XBPoint* b = XBPoint::nodeX(0, 1);
    // The points differ by 3 on both axes, so the square distance is 9 + 9 = 18.
    EXPECT_FLOAT_EQ(a->getSqDistToPoint(b), 18);
    EXPECT_FLOAT_EQ(a->getDistToPoint(b), std::sqrt(18.0f));
    // Add returns a new point and leaves its operand at (3, 4), whereas Add2 below changes the
    // point it is called on.
    XBPoint* sum = a->Add(b);
    EXPECT_EQ(sum->x, 3);
    EXPECT_EQ(sum->y, 5);
    EXPECT_EQ(a->y, 4);
    a->Add2(b);
    EXPECT_EQ(a->y, 5);
    XBPoint* copy = a->Clone();
    copy->Set(9, 9);
    EXPECT_EQ(a->x, 3);
    EXPECT_EQ(XBPoint::node()->x, 0);

    XBPoint* v = XBPoint::nodeX(3, 4);
    // The argument is the wanted length: (3, 4) has length 5, so scaling by 10 / 5 gives (6, 8).
    v->Normalize(10);
    EXPECT_FLOAT_EQ(v->x, 6);
    EXPECT_FLOAT_EQ(v->y, 8);
}

// A zero vector has no direction, and dividing by its length would produce NaN, which fails both
// comparisons because NaN equals nothing.
TEST_F(ParamsTest, NormalizingAZeroPointLeavesIt) {
    XBPoint* zero = XBPoint::node();
    zero->Normalize(5);
    EXPECT_EQ(zero->x, 0);
    EXPECT_EQ(zero->y, 0);
}

TEST_F(ParamsTest, VectorAngles) {
    // Angles are in degrees, counted anticlockwise from the positive x axis, and the resulting
    // vector has length 10, not 1. VectorAngle answers with a positive angle, so straight down is
    // 270 rather than -90. The tolerances are there because sine and cosine of a float angle
    // seldom land exactly on 0.
    b2Vec2 up = XBMathGeom::GetVectorFromAngle(90);
    EXPECT_NEAR(up.x, 0, 1e-5);
    EXPECT_NEAR(up.y, 10, 1e-5);
    EXPECT_NEAR(XBMathGeom::VectorAngle(b2Vec2(0, -1)), 270, 1e-4);
    EXPECT_NEAR(XBMathGeom::VectorAngle(b2Vec2(1, 0)), 0, 1e-4);
    EXPECT_NEAR(XBMathGeom::VectorAngle(b2Vec2(-1, 0)), 180, 1e-4);
    EXPECT_FLOAT_EQ(XBMathGeom::SqrDist(1, 2, 4, 6), 25);

    XBPoint* p = XBPoint::nodeX(3, 4);
    // Turns the point in place: a quarter turn takes (x, y) to (-y, x), so (3, 4) becomes (-4, 3)
    // and keeps its length.
    XBMathGeom::rotateVector(p, 90);
    EXPECT_NEAR(p->x, -4, 1e-5);
    EXPECT_NEAR(p->y, 3, 1e-5);
    EXPECT_NEAR(p->getLength(), 5, 1e-5);
}

// A box resting on (or leaning against) a static box: the contact's side
// decides whether the ground lies under the actor. Box2D makes the body
// created first fixture A, so both orders are tried: the normal points the
// other way when the actor is A.
class ContactTest : public ParamsTest {
  protected:
    // SetAsBox takes half sizes, so a half of 0.5 makes a box one metre wide. The owner's address
    // goes into the body's user data, which is how the contact's bodies are later told apart.
    b2Body* box(b2Vec2 at, b2Vec2 half, b2BodyType type, const void* owner) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(half.x, half.y);
        body->CreateFixture(&shape, 1);
        return body;
    }
    // The order of the CreateBody calls settles which body becomes fixture A. One step is needed
    // before Box2D has any contact to report, and its list also holds pairs whose bounding boxes
    // merely overlap, hence the IsTouching check. The contact belongs to the world and goes when
    // either body is destroyed.
    b2Contact* touchingContact(b2Vec2 actorAt, b2Vec2 otherAt, b2Vec2 otherHalf, bool actorFirst) {
        if (actorFirst) box(actorAt, {0.5f, 0.5f}, b2_dynamicBody, &actorTag);
        box(otherAt, otherHalf, b2_staticBody, nullptr);
        if (!actorFirst) box(actorAt, {0.5f, 0.5f}, b2_dynamicBody, &actorTag);
        world.Step(1.0f / 60, 8, 3);
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) return c;
        return nullptr;
    }
    const XBGameObject* actor() const { return reinterpret_cast<const XBGameObject*>(&actorTag); }
    bool actorIsA(b2Contact* contact) const {
        return contact->GetFixtureA()->GetBody()->GetUserData().pointer ==
               reinterpret_cast<uintptr_t>(&actorTag);
    }

    // Without gravity the boxes stay where a case puts them, so the contact comes from their
    // overlap and not from a fall.
    b2World world{b2Vec2(0, 0)};
    int actorTag = 0; // stands for the actor object: only its address is compared
};

struct UnderCase {
    const char* what;
    b2Vec2 actorAt, otherHalf;
    bool under;
};

TEST_F(ContactTest, OnlyGroundUnderTheActorCountsWhicheverFixtureItIs) {
    // Each pair overlaps by 0.01. For the ground, the actor's centre is at y = 1 and its half
    // height is 0.5, so its bottom is at 0.5, just below the ground's top at 0.51. The wall and
    // the ceiling use the same overlap from the side and from above.
    const UnderCase cases[] = {
        {"ground", {0, 1.0f}, {5, 0.51f}, true},
        {"wall", {1.0f, 0}, {0.51f, 5}, false},
        {"ceiling", {0, -1.0f}, {5, 0.51f}, false},
    };
    for (const UnderCase& c : cases) {
        for (bool actorFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (actorFirst ? ", actor is A" : ", actor is B"));
            // Destroying a body frees it, so the loop asks for the head of the list again instead
            // of stepping on from the freed body. The world is shared by all the cases and must be
            // empty before the next pair is built.
            for (b2Body* body = world.GetBodyList(); body; body = world.GetBodyList())
                world.DestroyBody(body);
            b2Contact* contact = touchingContact(c.actorAt, {0, 0}, c.otherHalf, actorFirst);
            ASSERT_NE(contact, nullptr);
            // Confirms that creation order really gave the actor the intended side; otherwise both
            // rounds could test the same arrangement.
            ASSERT_EQ(actorIsA(contact), actorFirst);
            EXPECT_EQ(XBUtils::contactUnderActor(contact, actor()), c.under);
        }
    }
}

} // namespace
