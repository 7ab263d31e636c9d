/*
 * Moves an arrow one way through lying, flying, falling and fading until its object is deleted.
 * onStart must come before doFly, since it puts the state back to kLying. doFly sets up the body
 * and the filter; after that onEnterFrame counts the frames of each stage, and a solid contact can
 * cut the flight short.
 */
#include "game/objects/XBAntBullet.h"

#include <box2d/box2d.h>

#include <cstdint>

#include "game/physics/XBContactFilter.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/physics/XBMathGeom.h"

namespace vorn {

XBAntBullet* XBAntBullet::create() { return engine::autoreleased(new XBAntBullet()); }

void XBAntBullet::onStart() {
    XBLevelScript::onStart();
    state = kLying;
}

void XBAntBullet::doFly(bool right) {
    object->setDoUpdate(true);
    object->setListenContacts(true);
    destroyed = false;
    frames = 0;
    if (body) {
        // Scaling by mass makes the speed change the same for any weight: at mass 0.5 the push is
        // 3, which still adds 6 to the velocity.
        float push = (right ? 1.0f : -1.0f) * body->GetMass() * kFlightSpeed;
        body->ApplyLinearImpulse(b2Vec2(push, 0), body->GetWorldCenter(), true);
        body->SetGravityScale(0);
        body->SetAngularDamping(2);
    }
    if (display) display->setFixedRotation(true);
    b2Filter filter;
    filter.categoryBits = kCategory;
    filter.maskBits = 0xFFFF;
    filter.groupIndex = 0;
    object->setFilter(filter);
    state = kFlying;
}

void XBAntBullet::setState(int newState) {
    state = newState;
    if (state != kFalling) return;
    if (body) body->SetGravityScale(1);
    frames = 0;
}

void XBAntBullet::onEnterFrame(float&) {
    if (destroyed) return;
    switch (state) {
    case kFlying:
        fly();
        break;
    case kFalling:
        fall();
        break;
    case kFading:
        fade();
        break;
    default:
        break;
    }
}

void XBAntBullet::fly() {
    if (display && body) display->setRotation(XBMathGeom::VectorAngle(body->GetLinearVelocity()));
    if (++frames > kFlightFrames) setState(kFalling);
}

void XBAntBullet::fall() {
    if (body) body->SetAngularDamping(0);
    // It turns with its body again as it drops.
    if (display) display->setFixedRotation(false);
    if (++frames > kFallFrames) setState(kFading);
}

void XBAntBullet::fade() {
    if (!display) return doDestroy();
    // From 255 the opacity drops by 2 a frame and reaches 19 after 118 frames. Ending at
    // kGoneOpacity stops the fade before it runs past zero, where the 8-bit value would wrap.
    auto opacity = static_cast<std::uint8_t>(display->getOpacity() - kFadeStep);
    display->setOpacity(opacity);
    if (opacity <= kGoneOpacity) doDestroy();
}

void XBAntBullet::doDestroy() {
    object->doDelete();
    destroyed = true;
}

void XBAntBullet::beginContact(XBGameObject* other, b2Contact* contact) {
    // setState(kFalling) below closes this check, so a second contact in the same step can't hurt
    // the hero again.
    if (destroyed || state != kFlying || !XBContactFilter::isSolid(contact)) return;
    if (isHero(other)) hurtHero();
    setState(kFalling);
}

} // namespace vorn
