/*
 * Turns parameter text into typed values and hands them to objects and scripts. extractParam is
 * the centre: the element readers feed it an element's text and attributes, and parseArray calls
 * it again for each piece with one scratch property. Results travel in an XBProperty, whose kind
 * says which member was filled. The remaining helpers pair arrays into a dictionary, load XML
 * documents and test whether a contact lies under an actor.
 */
#include "vorn/params/XBUtils.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "engine/assets/FileUtils.h"
#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/IntText.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/objects/XBScriptComponent.h"
#include "vorn/params/XBPoint.h"
#include "vorn/params/XBProperty.h"
#include "vorn/physics/XBMathGeom.h"

namespace vorn {

namespace {

constexpr const char* kPointPart = "point coordinate";

// tinyxml2 returns null for an absent text or attribute, while strtod, strchr and std::string_view
// need a real string.
const char* orEmpty(const char* text) { return text ? text : ""; }

// A null type matches no name, so an element without a "type" attribute leaves its property in the
// clean state.
bool is(const char* type, const char* name) { return type && std::strcmp(type, name) == 0; }

// The boxed form an array keeps for a parsed piece; none when it has no value.
engine::Object* boxedValue(const XBProperty* piece) {
    switch (piece->kind) {
    case XBProperty::KindInt:
        return engine::Integer::create(piece->intValue);
    case XBProperty::KindNumber:
        return engine::Float::create(piece->numberValue);
    case XBProperty::KindBoolean:
        return engine::Bool::create(piece->boolValue);
    case XBProperty::KindObject:
        return piece->objectValue;
    default:
        return nullptr;
    }
}

// A number that is not finite (nan, inf, or beyond a float) would reach
// float-to-int casts, the camera and the physics: read as 0.
float readNumber(const char* text, const char* name) {
    // strtod reads the leading number and ignores the rest, so "12px" gives 12 and a text without
    // a number gives 0. Because the value is held as a double, 1e39 is still finite here; the
    // comparison with float's maximum is what refuses it before the narrowing cast.
    double value = std::strtod(orEmpty(text), nullptr);
    if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max())
        return static_cast<float>(value);
    engine::log("number parameter %s \"%s\" is not finite: read as 0", name ? name : "in an array",
                orEmpty(text));
    return 0;
}

} // namespace

void XBUtils::extractParam(const char* text, XBGameField* field, XBProperty* property, const char* type,
                           const char* subtype, const char* name) {
    property->Cleanup();
    if (is(type, "int")) {
        property->intValue = engine::readInt(orEmpty(text), "int parameter");
        property->kind = XBProperty::KindInt;
    } else if (is(type, "number")) {
        property->numberValue = readNumber(text, name);
        property->kind = XBProperty::KindNumber;
    } else if (is(type, "boolean")) {
        // Any non-zero integer is true, so "1" and "-3" both are. The word "true" is not a number,
        // reads as 0 and gives false.
        property->boolValue = engine::readInt(orEmpty(text), "boolean parameter") != 0;
        property->kind = XBProperty::KindBoolean;
    } else if (is(type, "string")) {
        property->setCCObjectAsProp(engine::String::create(orEmpty(text)));
        property->kind = XBProperty::KindObject;
    } else if (is(type, "point")) {
        property->setCCObjectAsProp(extractPoint(text));
        property->kind = XBProperty::KindObject;
    } else if (is(type, "object")) {
        // An element without text stands for the uid "@".
        const char* uid = text ? text : "@";
        // Assigned directly and not through setCCObjectAsProp, so the property does not keep the
        // scene object alive. Without a field the kind is still KindObject, with a null
        // objectValue, so readers must check the pointer as well as the kind.
        property->objectValue = field ? field->findObjectByUID(uid) : nullptr;
        property->kind = XBProperty::KindObject;
    } else if (is(type, "array")) {
        property->setCCObjectAsProp(parseArray(text, subtype, field, name));
        property->kind = XBProperty::KindObject;
    }
}

void XBUtils::extractDataFromParam(const tinyxml2::XMLElement* element, XBGameField* field,
                                   XBProperty* property) {
    extractParam(element->GetText(), field, property, element->Attribute("type"),
                 element->Attribute("subtype"), element->Attribute("name"));
}

bool XBUtils::extractParamFromComponent(const tinyxml2::XMLElement* element, const char* name,
                                        XBProperty* property, XBGameField* field) {
    // Cleared here as well, because without a matching child extractParam is never reached to do
    // it.
    property->Cleanup();
    for (auto* p = element->FirstChildElement("p"); p; p = p->NextSiblingElement("p")) {
        if (is(p->Attribute("name"), name)) {
            extractDataFromParam(p, field, property);
            return true;
        }
    }
    return false;
}

void XBUtils::writeParamToObject(XBGameObject* object, const tinyxml2::XMLElement* element,
                                 XBGameField* field) {
    // What the property holds is released with it, and the property itself is autoreleased. A
    // receiver that keeps a string, point or array beyond this call needs its own reference.
    XBProperty* property = XBProperty::create();
    extractDataFromParam(element, field, property);
    object->setPropertyByName(orEmpty(element->Attribute("name")), property);
}

void XBUtils::writeParamToScript(XBScriptComponent* script, const tinyxml2::XMLElement* element,
                                 XBGameField* field) {
    XBProperty* property = XBProperty::create();
    extractDataFromParam(element, field, property);
    script->setPropertyByName(orEmpty(element->Attribute("name")), property);
}

engine::Array* XBUtils::parseArray(const char* text, const char* elementType, XBGameField* field,
                                   const char* name) {
    engine::Array* result = engine::Array::create();
    XBProperty* scratch = XBProperty::create();
    std::string_view rest = orEmpty(text);
    // The first separator is looked for from the second character on, so a
    // leading bar belongs to the first piece.
    std::size_t from = 1;
    // Runs at least once, so an empty text still gives one empty piece: an "int" array then holds
    // a single 0. With ints, "|5|7" is first searched from index 1, which finds the bar at index
    // 2; the piece "|5" is not a number and reads as 0, then "7" follows, giving 0 and 7.
    while (true) {
        std::size_t bar = rest.size() > from ? rest.find('|', from) : std::string_view::npos;
        // The view has no terminator at the bar, so the piece is copied before extractParam reads
        // it as a C string.
        std::string piece(rest.substr(0, bar));
        // The null subtype ends the recursion: a piece of type "array" becomes an empty array,
        // since its own pieces have no type.
        extractParam(piece.c_str(), field, scratch, elementType, nullptr, name);
        if (engine::Object* value = boxedValue(scratch)) result->addObject(value);
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
        from = 0;
    }
    return result;
}

XBPoint* XBUtils::extractPoint(const char* text) {
    const char* whole = orEmpty(text);
    const char* comma = std::strchr(whole, ',');
    if (!comma) {
        // One number serves both axes: "3" gives (3, 3).
        float both = static_cast<float>(engine::readInt(whole, kPointPart));
        return XBPoint::nodeX(both, both);
    }
    // Only the first comma splits the text, so "10,-4" gives (10, -4). The part before it is
    // passed as a view because it does not end in a terminator.
    std::string_view before(whole, static_cast<std::size_t>(comma - whole));
    return XBPoint::nodeX(static_cast<float>(engine::readInt(before, kPointPart)),
                          static_cast<float>(engine::readInt(comma + 1, kPointPart)));
}

engine::Dictionary* XBUtils::createDictionaryWithArrays(const engine::Array* keys,
                                                        const engine::Array* values) {
    engine::Dictionary* result = engine::Dictionary::create();
    // Pairs by index up to the end of the shorter array. A key that is not a String drops its
    // pair, and later pairs keep their positions.
    for (std::size_t i = 0; i < keys->count() && i < values->count(); ++i) {
        auto* key = dynamic_cast<engine::String*>(keys->objectAtIndex(i));
        if (key) result->setObject(values->objectAtIndex(i), key->str());
    }
    return result;
}

const tinyxml2::XMLElement* XBUtils::loadXmlFile(const std::string& path, tinyxml2::XMLDocument& doc,
                                                 const char* who) {
    engine::FileRead read = engine::FileUtils::shared().readResource(path);
    if (read.status == engine::FileRead::Status::Missing) {
        engine::log("%s: file %s not found", who, path.c_str());
        return nullptr;
    }
    if (!read.ok()) {
        engine::log("%s: cannot read %s: %s", who, path.c_str(), read.error.c_str());
        return nullptr;
    }
    const std::string& bytes = read.bytes;
    // Parse copies the bytes into the document, so the local read result may go. The root returned
    // below belongs to doc and is valid only as long as doc lives and is not parsed into again.
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        engine::log("%s: cannot parse %s: %s", who, path.c_str(), doc.ErrorStr());
        return nullptr;
    }
    // Only the very first node counts: a file that opens with an XML declaration or a comment
    // gives null here even though it parsed.
    const tinyxml2::XMLElement* root = doc.FirstChild() ? doc.FirstChild()->ToElement() : nullptr;
    if (!root) engine::log("%s: %s does not start with an element", who, path.c_str());
    return root;
}

void XBUtils::logFailedAssertion(const char* what, const char* function, int line) {
    engine::log("%s function:%s line:%d", what, function, line);
}

bool XBUtils::contactUnderActor(b2Contact* contact, const XBGameObject* actor) {
    // The contact must be touching: with no manifold points Box2D leaves the normal unset.
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    b2Vec2 normal = manifold.normal;
    // Box2D's normal points from body A to body B; turn it to point from the
    // other body towards the actor.
    auto ownerOfA = contact->GetFixtureA()->GetBody()->GetUserData().pointer;
    // A body's user data carries its owner's address, which tells the actor's side. If the actor
    // is A and stands on B, the normal (0, -1) is turned into (0, 1), an angle of 90; if the actor
    // is B it already points the right way.
    if (ownerOfA == reinterpret_cast<uintptr_t>(actor)) normal = -normal;
    float angle = XBMathGeom::VectorAngle(normal);
    // 90 means straight below, so a vertical wall at 0 or 180 fails. The bounds are exclusive and
    // uneven: 65 degrees of slope are allowed on one side and 70 on the other.
    return angle > 25 && angle < 160;
}

} // namespace vorn
