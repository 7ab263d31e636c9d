#pragma once

#include <optional>

#include "engine/core/Object.h"
#include "engine/core/Ptr.h"

namespace vorn {

// One parsed parameter on its way to a receiver's setPropertyByName. The
// receiver reads the member that `kind` names; physics readers read the
// member they expect directly (a reset member then says "not given").
class XBProperty : public engine::Object {
  public:
    enum Kind { KindNone = -1, KindInt = 0, KindNumber = 1, KindBoolean = 2, KindObject = 3 };

    static XBProperty* create();

    // Back to the empty state: releases what the property holds. The kind
    // goes back to none too, so a parameter of an unknown type never shows
    // the kind of the previous one parsed into the same property.
    void Cleanup();
    // Sets objectValue and holds it.
    void setCCObjectAsProp(engine::Object* object);
    // Numbers, booleans (0 or 1) and ints all read as a number; none for
    // the other kinds, which leave a receiving member unchanged.
    std::optional<float> asNumber() const;
    // Ints as they are, numbers truncated towards zero (held to int's
    // range), booleans 0 or 1; none for other kinds.
    std::optional<int> asInt() const;

    int intValue = -1;
    float numberValue = -1.0f;
    bool boolValue = false;
    // Held when the property created it (strings, points, arrays); a plain
    // pointer to a scene object for "object" values.
    engine::Object* objectValue = nullptr;
    int kind = KindNone;

  private:
    XBProperty() = default;
    engine::Ptr<engine::Object> held_;
};

} // namespace vorn
