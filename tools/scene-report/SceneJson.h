#pragma once

#include <nlohmann/json.hpp>

namespace vorn {
class XBGameField;
class XBScreen;
} // namespace vorn

namespace inspect {

// What a field built, as the inspector prints it: objects in registry order
// with their identifiers, class, position, flags, tree, scripts, display and
// body.
nlohmann::ordered_json objectsJson(const vorn::XBGameField& field);
// The camera: requested and clamped centre, game layer position, bounds.
nlohmann::ordered_json screenJson(const vorn::XBScreen& screen);

} // namespace inspect
