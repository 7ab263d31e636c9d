/*
 * Moves the hero by frame updates and contacts. Contacts record whether the ground allows a
 * bounce, and a frame in play then runs the base update, the bounce and the release brake in that
 * order. flyToDoor starts the other path: 20 frames of spin without a body, 20 of flight, then the
 * display is hidden. The body pointer is null from the spin on, which the later steps test for.
 */
#include "game/world/XBWumpoController.h"

#include <algorithm>
#include <cmath>

#include "game/physics/XBContactFilter.h"
#include "game/world/XBWumpoDisplay.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"

namespace vorn {

namespace {

constexpr float kGravityScale = 3;
constexpr float kLinearDamping = 0.92f;
constexpr float kAngularDamping = 1;
constexpr float kForceMult = 1.18f;
constexpr std::uint16_t kHeroCategory = 0x0008;
constexpr float kSpinDegrees = 15;
constexpr float kShrinkPerFrame = 0.05f;
// Air steering: below this speed an extra impulse helps the turn.
constexpr float kSteerBoostSpeed = 2;
constexpr float kLeftImpulse = 0.98f;
constexpr float kRightImpulse = 0.99f;
// Letting go below this speed halves it, once.
constexpr float kBrakeSpeed = 5;

} // namespace

XBWumpoController* XBWumpoController::create() { return engine::autoreleased(new XBWumpoController()); }

XBWumpoController::XBWumpoController() : doorPoint(XBPoint::node()), flightStep(XBPoint::node()) {}

XBWumpoController::~XBWumpoController() = default;

// --- Attaching and starting ---

void XBWumpoController::doInit(XBGameObject* owner) {
    XBActorController::doInit(owner);
    bounceDelay = 0;
    health = 1;
    owner->setListenSolve(true);
    owner->setPerfomanceManagerEnabled(false);
}

void XBWumpoController::onStart() {
    XBActorController::onStart();
    if (actorBody) {
        actorBody->SetGravityScale(kGravityScale);
        actorBody->SetLinearDamping(kLinearDamping);
        actorBody->SetAngularDamping(kAngularDamping);
    }
    braked = false;
    enabled = true;
    wumpoDisplay = XBWumpoDisplay::create();
    object->createScript2(wumpoDisplay);
    forceMult = kForceMult;
    b2Filter filter;
    filter.categoryBits = kHeroCategory;
    // The full mask lets the hero meet each category, while his own bit lets other filters leave
    // him out; group 0 keeps Box2D to these bits.
    filter.maskBits = 0xFFFF;
    filter.groupIndex = 0;
    object->setFilter(filter);
    setState(kPlaying);
}

// --- States and the door ---

void XBWumpoController::setState(int newState) {
    state = newState;
    if (state == kArrived) {
        object->setVisible(0.0f);
        // The stored value alone hides nothing: the display goes too.
        if (display) display->setVisible(false);
    } else if (state == kSpinning) {
        stateFrames = 0;
    }
}

void XBWumpoController::flyToDoor(XBPoint* point) {
    // A repeated call must not move the target mid-flight. Only the point and the state are stored
    // here; the body goes in a later frame update, since Box2D forbids destroying one inside a
    // contact callback.
    if (state == kSpinning || state == kFlying || !point) return;
    doorPoint->Set(point->x, point->y);
    setState(kSpinning);
}

void XBWumpoController::stepSpin() {
    if (object->getxBody()) object->removeRigidBody();
    // Cleared together with the body, or it would point at a destroyed one.
    actorBody = nullptr;
    if (display) display->setRotation(display->getRotation() - kSpinDegrees);
    if (++stateFrames < kFlightFrames) return;
    flightStep->x += doorPoint->x - object->px();
    flightStep->y += doorPoint->y - object->py();
    // A door 200 units away gives a step of 10, so the 20 frames of stepFlight end at it.
    flightStep->Normalize(flightStep->getLength() / kFlightFrames);
    stateFrames = 0;
    state = kFlying;
}

void XBWumpoController::stepFlight() {
    object->setPosition(object->px() + flightStep->x, object->py() + flightStep->y);
    // Clamped at 0: a scale below it would draw the hero mirrored again.
    if (display) display->setScale(std::max(0.0f, display->getScaleX() - kShrinkPerFrame));
    if (++stateFrames < kFlightFrames) return;
    setState(kArrived);
}

// --- The frame ---

void XBWumpoController::onEnterFrame(float& dt) {
    if (!enabled) return;
    if (state == kSpinning) {
        stepSpin();
        return;
    }
    if (state == kFlying) stepFlight();
    // In flight the body is gone, so the base update, the bounce and the brake are skipped.
    if (!object->getxBody() || !actorBody) return;
    XBActorController::onEnterFrame(dt);
    bounceWhenLanded();
    brakeOnRelease();
}

void XBWumpoController::bounceWhenLanded() {
    // Counts down in the air too and may go below 0. Set to 12 by a bounce, it allows the next on
    // the twelfth frame after.
    --bounceDelay;
    if (bounceDelay > 0 || !isLanded || !bounceAllowed) return;
    resetForces();
    // Impulse is mass times speed, so the gain in speed does not depend on the mass: a mass of 2
    // takes 42 and gains 21 m/s.
    impulse.Set(0, mass * kBounceSpeed);
    actorBody->ApplyLinearImpulse(impulse, actorBody->GetPosition(), true);
    bounceDelay = kBounceDelayFrames;
    field->playEffect("ground");
    if (wumpoDisplay) wumpoDisplay->onGroundHit();
}

void XBWumpoController::brakeOnRelease() {
    if (goLeft || goRight || braked) return;
    braked = true;
    b2Vec2 v = actorBody->GetLinearVelocity();
    // A sideways speed of 4 becomes 2, while 6 stays; the vertical speed is kept. braked then
    // holds until steer clears it.
    if (std::fabs(v.x) < kBrakeSpeed) v.x /= 2;
    actorBody->SetLinearVelocity(v);
}

// --- Steering ---

void XBWumpoController::steer(float sign, float impulseX) {
    braked = false;
    if (isLanded && !isSwim) return;
    // The test is signed: moving right at 5 while steering left counts as slow, so a turn gets the
    // impulse; already moving left at 3 does not.
    bool slow = sign < 0 ? velocity.x > -kSteerBoostSpeed : velocity.x < kSteerBoostSpeed;
    if (slow) {
        impulse.Set(sign * impulseX, 0);
        actorBody->ApplyLinearImpulse(impulse, actorBody->GetWorldCenter(), true);
    }
    stepHorizontal(sign);
}

void XBWumpoController::stepLeft() { steer(-1.0f, kLeftImpulse); }

void XBWumpoController::stepRight() { steer(1.0f, kRightImpulse); }

// --- Contacts ---

void XBWumpoController::beginContact(XBGameObject* other, b2Contact* contact) {
    XBActorController::beginContact(other, contact);
    // A contact that is not solid leaves the last ground's answer in place.
    if (!XBContactFilter::isSolid(contact)) return;
    // Ground whose idd begins with "n" does not bounce.
    bounceAllowed = !XBContactFilter::iddStartsWith(contact, 'n');
}

void XBWumpoController::onPreSolve(XBGameObject*, b2Contact* contact, const b2Manifold*) {
    if (actorBody) XBContactFilter::passOneWayPlatform(contact, actorBody);
}

} // namespace vorn
