/*
 * Hands the target's raw position to XBScreen::setCam, which scales and clamps it; a null screen
 * or target leaves the camera alone.
 */
#include "vorn/screen/XBScreenFollower.h"

#include "vorn/objects/XBGameObject.h"
#include "vorn/screen/XBScreen.h"

namespace vorn {

XBScreenFollower* XBScreenFollower::create() { return engine::autoreleased(new XBScreenFollower()); }

void XBScreenFollower::onEnterFrame(float) {
    if (screen && target) screen->setCam(target->px(), target->py());
}

void XBScreenFollower::follow(XBGameObject* object) { target = object; }

} // namespace vorn
