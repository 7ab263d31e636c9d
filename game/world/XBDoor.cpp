/*
 * Creates the door marker and answers type queries, passing null and other names on to the base
 * class.
 */
#include "game/world/XBDoor.h"

#include <cstring>
#include <typeinfo>

namespace vorn {

XBDoor* XBDoor::create() {
    auto* door = new XBDoor();
    door->autorelease();
    return door;
}

bool XBDoor::inheritsFrom(const char* typeName) const {
    if (typeName && std::strcmp(typeName, typeid(XBDoor).name()) == 0) return true;
    return XBScriptComponent::inheritsFrom(typeName);
}

} // namespace vorn
