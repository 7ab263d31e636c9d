#pragma once

#include <nlohmann/json.hpp>

namespace vorn {
class XBGameField;
}

namespace inspect {

// What a field built, as the inspector prints it: objects in registry order
// with their identifiers, class, position, flags, tree, scripts, display and
// body.
nlohmann::ordered_json objectsJson(const vorn::XBGameField& field);

} // namespace inspect
