/*
 * Turns a platform through one round when the hero touches its top face, and hurts the hero for
 * touching another. beginContact only switches the state; the body is turned from onEnterFrame, as
 * Box2D does not let bodies be moved during a contact callback.
 */
#include "game/objects/XBFlipPlatform.h"

#include <box2d/box2d.h>

#include "game/physics/XBContactFilter.h"

namespace vorn {

namespace {

// The top face, as the hero sees it (normal direction in degrees).
bool onTopFace(float degrees) { return degrees > 25 && degrees < 160; }

} // namespace

XBFlipPlatform* XBFlipPlatform::create() { return engine::autoreleased(new XBFlipPlatform()); }

void XBFlipPlatform::onStart() {
    XBLevelScript::onStart();
    object->setDoUpdate(true);
    object->setListenContacts(true);
    angle = 0;
    state = kResting;
}

void XBFlipPlatform::onEnterFrame(float&) {
    if (state != kFlipping) return;
    angle += kDegreesPerFrame;
    // Seventy frames show 5 to 350 degrees; the 71st reaches 355 and puts the body back at exactly
    // 0.
    if (angle >= kFlipEnd) {
        turnBody(0);
        angle = 0;
        state = kResting;
        return;
    }
    turnBody(angle);
}

void XBFlipPlatform::beginContact(XBGameObject* other, b2Contact* contact) {
    if (!isHero(other) || !XBContactFilter::isLike(contact)) return;
    // The turn so far is added to the contact's direction. At rest, 90 + 0 is the top; half way
    // round, 90 + 180 = 270 is not, and hurts.
    if (!onTopFace(XBContactFilter::angleTowards(contact, other) + angle)) {
        hurtHero();
        return;
    }
    if (state == kResting) setState(kFlipping);
}

void XBFlipPlatform::setState(int newState) {
    state = newState;
    if (state == kFlipping) angle = 0;
}

void XBFlipPlatform::turnBody(float degrees) {
    if (body) body->SetTransform(body->GetPosition(), degrees * kRadiansPerDegree);
}

} // namespace vorn
