/*
 * Each frame it puts the camera on the target's position; until both a screen and a target are
 * set, nothing moves.
 */
#include "vorn/XBScreenFollower.h"

#include "vorn/XBGameObject.h"
#include "vorn/XBScreen.h"

namespace vorn {

XBScreenFollower* XBScreenFollower::create() { return engine::autoreleased(new XBScreenFollower()); }

void XBScreenFollower::onEnterFrame(float) {
    if (screen && target) screen->setCam(target->px(), target->py());
}

void XBScreenFollower::follow(XBGameObject* object) { target = object; }

} // namespace vorn
