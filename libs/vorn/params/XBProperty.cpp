/*
 * Empties, fills and converts one parsed value, whose kind tells which member counts. asInt goes
 * through asNumber for everything but ints, so both refuse the same kinds.
 */
#include "vorn/params/XBProperty.h"

#include <algorithm>
#include <cmath>

namespace vorn {

XBProperty* XBProperty::create() {
    auto* property = new XBProperty();
    property->autorelease();
    return property;
}

void XBProperty::Cleanup() {
    held_.reset();
    intValue = -1;
    numberValue = -1.0f;
    objectValue = nullptr;
    kind = KindNone;
}

// The holding pointer and the plain one change together; kind stays for the caller to set.
void XBProperty::setCCObjectAsProp(engine::Object* object) {
    held_ = object;
    objectValue = object;
}

std::optional<float> XBProperty::asNumber() const {
    switch (kind) {
    case KindNumber:
        return numberValue;
    case KindBoolean:
        return boolValue ? 1.0f : 0.0f;
    case KindInt:
        return static_cast<float>(intValue);
    default:
        return std::nullopt;
    }
}

std::optional<int> XBProperty::asInt() const {
    // Ints skip the float path, which would round large ones: 16777217 would come back as
    // 16777216.
    if (kind == KindInt) return intValue;
    std::optional<float> number = asNumber();
    if (!number) return std::nullopt;
    // Outside int's range (or not a number) a cast would be undefined.
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    if (std::isnan(*number)) return 0;
    return static_cast<int>(std::clamp(*number, -kLimit, kLimit));
}

} // namespace vorn
