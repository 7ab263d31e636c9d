/*
 * Reads the throw from the level's "vX" and "vY" properties and keeps it for XBBlob to fetch on
 * contact; a non-integer value leaves the old number.
 */
#include "game/objects/XBBlobWaypoint.h"

#include <cstring>

namespace vorn {

XBBlobWaypoint* XBBlobWaypoint::create() { return engine::autoreleased(new XBBlobWaypoint()); }

bool XBBlobWaypoint::setPropertyByName(const char* name, XBProperty* property) {
    if (XBLevelScript::setPropertyByName(name, property)) return true;
    bool isX = std::strcmp(name, "vX") == 0;
    if (!isX && std::strcmp(name, "vY") != 0) return false;
    if (std::optional<int> value = intOf(property)) isX ? setVX(*value) : setVY(*value);
    return true;
}

} // namespace vorn
