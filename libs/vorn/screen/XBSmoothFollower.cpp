/*
 * Runs one helper per axis from the camera centre last asked for, then hands both results to the
 * screen together.
 */
#include "vorn/screen/XBSmoothFollower.h"

#include <box2d/box2d.h>

#include "vorn/objects/XBGameObject.h"
#include "vorn/screen/XBScreen.h"

namespace vorn {

XBSmoothFollower* XBSmoothFollower::create() { return engine::autoreleased(new XBSmoothFollower()); }

XBSmoothFollower::XBSmoothFollower() {
    helperX.normalDistance = kDefaultNormalDistance;
    helperY.normalDistance = kDefaultNormalDistance;
}

void XBSmoothFollower::onEnterFrame(float dt) {
    if (!screen || !target) return;
    const b2Body* body = target->getxBody();
    if (!body) return;
    b2Vec2 velocity = body->GetLinearVelocity();
    float x = target->px(), y = target->py();
    // An offset of 50 and a target 30 ahead put the goal 80 away, beyond the default 70, so a
    // resting helper starts following.
    float camX = helperX.update(dt, screen->camX(), x + offsetX, velocity.x, x);
    float camY = helperY.update(dt, screen->camY(), y + offsetY, velocity.y, y);
    screen->setCam(camX, camY);
}

} // namespace vorn
