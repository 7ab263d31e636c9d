#pragma once

#include <optional>

#include <box2d/box2d.h>

namespace vorn {

class XBComponentParams;

// The body of a "rigidbody" element: "isStatic" (static, else dynamic; no
// kinematic bodies), "fixedRotation" and "initalRotation" (degrees
// clockwise, made radians counter-clockwise), at the object's position in
// metres, with Box2D's other defaults.
class XBBodyBuilder {
  public:
    // None when the position or angle is not a finite number (Box2D would
    // reject the body).
    static std::optional<b2BodyDef> bodyDef(const XBComponentParams& params, float px, float py);
};

} // namespace vorn
