#pragma once

#include <nlohmann/json.hpp>

class b2Body;

namespace vorn {
class XBPhysics;
}

namespace inspect {

// A body as Box2D holds it (metres, radians): type, place, flags, damping,
// gravity scale and its fixtures in the order they were made; null for none.
nlohmann::ordered_json bodyJson(b2Body* body);

// Every joint of the world: type, the two bodies by their object's uid (or
// "ground"), world anchors and the values of its kind. Empty without physics.
nlohmann::ordered_json jointsJson(const vorn::XBPhysics* physics);

} // namespace inspect
