/*
 * Turns the named parameters of one element into the types the physics code uses. Each typed
 * reader goes through parse, which refills a single shared property, so a reader copies out or
 * holds its result before the next read replaces it.
 */
#include "vorn/params/XBComponentParams.h"

#include "engine/core/Array.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/params/XBPoint.h"
#include "vorn/params/XBUtils.h"

namespace vorn {

XBComponentParams::XBComponentParams(const tinyxml2::XMLElement* params, XBGameField* owner)
    : element(params), field(owner), property(XBProperty::create()) {}

XBProperty* XBComponentParams::parse(const char* name) const {
    return XBUtils::extractParamFromComponent(element, name, property.get(), field) ? property.get()
                                                                                    : nullptr;
}

// Takes no default: an absent parameter and one of another kind both read as false.
bool XBComponentParams::boolean(const char* name) const {
    XBProperty* value = parse(name);
    return value && value->kind == XBProperty::KindBoolean && value->boolValue;
}

int XBComponentParams::integer(const char* name, int absent) const {
    XBProperty* value = parse(name);
    return value ? value->intValue : absent;
}

float XBComponentParams::number(const char* name, float absent) const {
    XBProperty* value = parse(name);
    return value ? value->numberValue : absent;
}

b2Vec2 XBComponentParams::point(const char* name, b2Vec2 absent) const {
    XBProperty* value = parse(name);
    if (!value) return absent;
    auto* parsed = dynamic_cast<XBPoint*>(value->objectValue);
    // The default covers only absence; a parameter that is present but not a point gives (0, 0).
    return parsed ? b2Vec2(parsed->x, parsed->y) : b2Vec2(0, 0);
}

std::vector<b2Vec2> XBComponentParams::points(const char* name) const {
    std::vector<b2Vec2> result;
    XBProperty* value = parse(name);
    auto* list = value ? dynamic_cast<engine::Array*>(value->objectValue) : nullptr;
    if (!list) return result;
    // The result can be shorter than the array: two points and a string give two entries.
    for (engine::Object* item : *list)
        if (auto* parsed = dynamic_cast<XBPoint*>(item)) result.emplace_back(parsed->x, parsed->y);
    return result;
}

engine::String* XBComponentParams::string(const char* name) const {
    XBProperty* value = parse(name);
    auto* text = value ? dynamic_cast<engine::String*>(value->objectValue) : nullptr;
    // The next parse reuses property, so this reference is what keeps the returned pointer valid
    // while the reader lives.
    if (text) strings.emplace_back(text);
    return text;
}

// Unlike string, this keeps no reference, so the object must be held elsewhere.
XBGameObject* XBComponentParams::object(const char* name) const {
    XBProperty* value = parse(name);
    return value ? dynamic_cast<XBGameObject*>(value->objectValue) : nullptr;
}

} // namespace vorn
