#pragma once

#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "vorn/params/XBProperty.h"

namespace tinyxml2 {
class XMLElement;
}

namespace vorn {

class XBGameField;
class XBGameObject;

// The "p" parameters of a "rigidbody", "shape" or "joint" element, read by
// name as the member the physics expects. A parameter of another type gives
// that member's reset value (int -1, number -1.0, no object, false); a
// parameter that is absent gives the caller's default, which is Box2D's own
// default for the value (scene files always give the ones that matter).
class XBComponentParams {
  public:
    // field resolves "object" parameters (none: they read as no object).
    XBComponentParams(const tinyxml2::XMLElement* element, XBGameField* field);

    bool boolean(const char* name) const;
    int integer(const char* name, int absent) const;
    float number(const char* name, float absent) const;
    // A "point" in pixels, unchanged.
    b2Vec2 point(const char* name, b2Vec2 absent) const;
    // The points of an "array" of "point" in pixels, in file order; other
    // elements are passed over.
    std::vector<b2Vec2> points(const char* name) const;
    engine::String* string(const char* name) const;
    XBGameObject* object(const char* name) const;

  private:
    // The parameter parsed into property, or none when it is absent.
    XBProperty* parse(const char* name) const;

    const tinyxml2::XMLElement* element;
    XBGameField* field;
    engine::Ptr<XBProperty> property;
    // Strings handed out stay alive as long as the reader.
    mutable std::vector<engine::Ptr<engine::String>> strings;
};

} // namespace vorn
