/*
 * Turns held direction flags into forces on a Box2D body and keeps count of the contacts that
 * carry it. The move and start calls only set flags; onEnterFrame reads the body's velocity and
 * applies at most one horizontal and one vertical push per frame. beginContact and endContact
 * maintain groundContacts, from which isLanded is derived. onStart must run first, since it caches
 * the body and its mass and creates the contact array; before that, frames and contacts are
 * ignored.
 */
#include "game/world/XBActorController.h"

#include <cstring>

#include "game/physics/XBContactFilter.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/objects/XBSimpleWrapper.h"
#include "vorn/params/XBProperty.h"
#include "vorn/params/XBUtils.h"

namespace vorn {

namespace {

constexpr float kStartDamping = 1.4f;

} // namespace

XBActorController* XBActorController::create() { return engine::autoreleased(new XBActorController()); }

XBActorController::~XBActorController() = default;

void XBActorController::doInit(XBGameObject* owner) {
    lookRight = true;
    forceMult = 1.0f;
    XBScriptComponent::doInit(owner);
    isLanded = false;
    owner->setDoUpdate(true);
    owner->setListenContacts(true);
    if (b2Body* ownBody = owner->getxBody()) ownBody->SetSleepingAllowed(false);
    if (XBMovicDisplay* ownDisplay = owner->getMDisplay()) ownDisplay->setFixedRotation(true);
}

void XBActorController::onStart() {
    XBScriptComponent::onStart();
    actorBody = object->getxBody();
    groundContacts = engine::Array::create();
    if (!actorBody) return;
    // Read once: the pushes scale with this value, so a later change of the body's mass would
    // change its acceleration.
    mass = actorBody->GetMass();
    actorBody->SetLinearDamping(kStartDamping);
}

bool XBActorController::setPropertyByName(const char* name, XBProperty* property) {
    if (!name) return false;
    std::optional<float> number = property->asNumber();
    if (std::strcmp(name, "hSpeed") == 0) {
        if (number) setHSpeed(*number);
    } else if (std::strcmp(name, "vSpeed") == 0) {
        if (number) setVSpeed(*number);
    } else if (std::strcmp(name, "flying") == 0) {
        if (number) setIsFlying(*number != 0.0f);
    } else {
        return XBScriptComponent::setPropertyByName(name, property);
    }
    return true;
}

// --- Directions ---

void XBActorController::moveLeft() {
    lookRight = false;
    goLeft = true;
    goRight = false;
}

void XBActorController::moveRight() {
    lookRight = true;
    goRight = true;
    goLeft = false;
}

void XBActorController::startUp() {
    goUp = true;
    goDn = false;
}

void XBActorController::startDn() {
    goDn = true;
    goUp = false;
}

void XBActorController::stopAll() { goLeft = goRight = goUp = goDn = false; }

void XBActorController::resetForces() {
    force.SetZero();
    if (!body) return;
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
}

// --- Steps ---

void XBActorController::stepHorizontal(float sign) {
    // Scaling by mass makes the acceleration independent of it: with both multipliers at 1, a 2 kg
    // body gets 20 N and a 5 kg one 50 N, 10 m/s² each. With the starting damping of 1.4 the speed
    // levels off near 10 / 1.4, about 7 m/s.
    double push = static_cast<double>(mass) * sign * kSpeedLimit * forceMult * hForceFactor;
    force.Set(static_cast<float>(push), 0);
    actorBody->ApplyForceToCenter(force, true);
}

void XBActorController::stepLeft() { stepHorizontal(-1.0f); }

void XBActorController::stepRight() { stepHorizontal(1.0f); }

void XBActorController::stepUp() {
    force.Set(0, mass * kSpeedLimit * forceMult);
    actorBody->ApplyForceToCenter(force, true);
}

void XBActorController::stepDn() {
    force.Set(0, -mass * kSpeedLimit * forceMult);
    actorBody->ApplyForceToCenter(force, true);
}

void XBActorController::onEnterFrame(float&) {
    if (!actorBody || !body) return;
    velocity = actorBody->GetLinearVelocity();
    isJumpUp = !isLanded && velocity.y < 0;
    // The limit only withholds further pushes and does not clamp: a body thrown right at 12 m/s
    // gets no more push to the right, yet holding left still brakes it, as 12 > -10.
    if (goLeft && velocity.x > -kSpeedLimit) {
        stepLeft();
    } else if (goRight && velocity.x < kSpeedLimit) {
        stepRight();
    }
    if (!isSwim && !isFlying) return;
    if (goUp && velocity.y < kSpeedLimit) {
        stepUp();
    } else if (goDn && velocity.y > -kSpeedLimit) {
        stepDn();
    }
}

// --- Ground ---

void XBActorController::onGroundHit(b2Contact*) {}

bool XBActorController::contactUnderActor(b2Contact* contact, const XBGameObject* owner) {
    return XBUtils::contactUnderActor(contact, owner);
}

int XBActorController::getGroundContactCount() const {
    return groundContacts ? static_cast<int>(groundContacts->count()) : 0;
}

void XBActorController::beginContact(XBGameObject*, b2Contact* contact) {
    if (!groundContacts || !XBContactFilter::isSolid(contact) || !contact->IsEnabled()) return;
    if (contactUnderActor(contact, object)) {
        XBSimpleWrapper* holder = XBSimpleWrapper::create();
        holder->data = contact;
        groundContacts->addObject(holder);
    }
    bool landedNow = getGroundContactCount() > 0;
    // onGroundHit runs only on the change from no ground contact to some, and before the flag is
    // updated, so isLanded is still false inside it.
    if (landedNow && !isLanded) onGroundHit(contact);
    isLanded = landedNow;
}

void XBActorController::endContact(XBGameObject*, b2Contact* contact) {
    if (!groundContacts) return;
    for (engine::Object* item : *groundContacts) {
        // Matched by pointer rather than by testing the angle again, because the contact's normal
        // may have turned since it was added.
        if (static_cast<XBSimpleWrapper*>(item)->data != contact) continue;
        groundContacts->removeObject(item);
        // Removing an item changes the array under the loop, so the loop must end here.
        break;
    }
    isLanded = getGroundContactCount() > 0;
}

} // namespace vorn
