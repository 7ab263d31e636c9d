/*
 * Builds the door script and hands it back already autoreleased.
 */
#include "game/world/XBDoor.h"

namespace vorn {

XBDoor* XBDoor::create() {
    auto* door = new XBDoor();
    door->autorelease();
    return door;
}

} // namespace vorn
