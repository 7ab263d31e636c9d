/*
 * Holds one typed value, with kind telling which field counts, and reads it back as a number where
 * that makes sense.
 */
#include "vorn/XBProperty.h"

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

void XBProperty::setCCObjectAsProp(engine::Object* object) {
    // Leaves kind as it was.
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
        // An empty result keeps "not a number" distinct from a real 0.
        return std::nullopt;
    }
}

} // namespace vorn
