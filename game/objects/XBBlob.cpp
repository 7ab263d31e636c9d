/*
 * Drives a blob from two sides: contacts make it hop and let waypoints throw it, while
 * onEnterFrame decides when it follows, waits or leaves for the door. onStart prepares the body,
 * filter and hop impulse that the contact handlers rely on. A throw ends in following at the next
 * landing, and a waypoint with no throw parks the blob until the scenario's getWumpoReached turns
 * true.
 */
#include "game/objects/XBBlob.h"

#include <cstring>

#include "game/objects/XBBlobWaypoint.h"
#include "game/physics/XBContactFilter.h"
#include "game/world/XBFlyToPoint.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBScenario.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/params/XBUtils.h"

namespace vorn {

namespace {

bool hasTag(const XBGameObject* object, const char* tag) {
    const engine::String* value = object->getTag();
    return value && value->str() == tag;
}

} // namespace

XBBlob* XBBlob::create() { return engine::autoreleased(new XBBlob()); }

bool XBBlob::setPropertyByName(const char* name, XBProperty* property) {
    if (XBLevelScript::setPropertyByName(name, property)) return true;
    if (std::strcmp(name, "color") != 0) return false;
    if (std::optional<int> value = intOf(property)) setColor(*value);
    return true;
}

void XBBlob::updateColor(int newColor) {
    color = newColor;
    if (display) display->gotoAndStopByID(color, 0);
}

void XBBlob::onStart() {
    XBLevelScript::onStart();
    object->setDoUpdate(true);
    object->setListenContacts(true);
    object->setListenSolve(true);
    setState(kStarted);
    hero = getHero();
    if (display) {
        display->gotoAndStopByID(color, 0);
        for (int id = 0; id < 3; ++id)
            display->setAnimationDXS(id, -0.5f, 0.4f);
        display->setScaleX(-1);
    }
    jumpAnimPlaying = false;
    if (!body) {
        engine::log("XBBlob: %s has no body", object->getUid() ? object->getUid()->getCString() : "");
        return;
    }
    // Mass times 16 changes the speed by 16 m/s whatever the blob weighs. The mass is read once,
    // so changing it later means setting this again.
    jumpImpulse.Set(0, body->GetMass() * kHopSpeed);
    b2Filter filter;
    filter.categoryBits = kCategory;
    // Box2D needs both masks to agree, so an arrow passes through a blob although the arrow's own
    // mask accepts every category.
    filter.maskBits = kMask;
    filter.groupIndex = 0;
    object->setFilter(filter);
    body->SetGravityScale(kGravityScale);
    body->SetLinearDamping(kLinearDamping);
}

void XBBlob::setState(int newState) {
    state = newState;
    if (state == kFollowing) followForce.Set(kFollowForce, 0);
    if (state == kFlyingIn) flyIntoDoor();
}

void XBBlob::onEnterFrame(float&) {
    if (!jumpAnimPlaying && state <= kParked && body) {
        float vy = body->GetLinearVelocity().y;
        // Going from rising to falling between two samples marks the top of the hop, for example
        // 0.3 and then -0.2.
        if (lastVy > 0 && vy < 0) playApexAnimation();
        lastVy = vy;
    }
    switch (state) {
    case kStarted:
        setState(kWaiting);
        break;
    case kWaiting:
        // The distance is signed: a blob at 500 follows a hero at 640 but not one at 300.
        // followHero goes back to waiting past 130 on the other side, so small moves around the
        // blob don't switch the state.
        if (hero && hero->px() - object->px() > kFollowDistance) setState(kFollowing);
        break;
    case kFollowing:
        followHero();
        break;
    case kParked: {
        XBGameWorld* world = getWorld();
        if (world && world->getScenario() && world->getScenario()->getWumpoReached()) setState(kFlyingIn);
        break;
    }
    default:
        break;
    }
}

void XBBlob::playApexAnimation() {
    if (!display) return;
    display->setCallback(&XBBlob::onAnim, this);
    display->setSpeed(kApexSpeed);
    display->play(false, true);
    jumpAnimPlaying = true;
}

void XBBlob::onAnim(XBMovicDisplay*) {
    // Speeds went unrecorded during the clip, so a rising value is put in and the next falling
    // speed counts as an apex.
    lastVy = 1.0f;
    jumpAnimPlaying = false;
}

void XBBlob::followHero() {
    if (body) body->ApplyForce(followForce, body->GetPosition(), true);
    if (hero && object->px() - hero->px() > kFollowDistance) setState(kWaiting);
}

void XBBlob::flyIntoDoor() {
    // Box2D can't destroy a body during a step, so kFlyingIn has to be entered from the frame
    // update, not from a contact handler.
    object->removeRigidBody();
    XBGameWorld* world = getWorld();
    XBScenario* scenario = world ? world->getScenario() : nullptr;
    if (!scenario) return;
    XBFlyToPoint* flight = XBFlyToPoint::create();
    object->createScript2(flight);
    engine::Point door = scenario->getDoorPos();
    flight->flyToPoint(door.x, door.y);
}

void XBBlob::beginContact(XBGameObject* other, b2Contact* contact) {
    if (state == kFlyingIn || !body) return;
    if (meetWaypoint(other)) return;
    land(contact);
}

bool XBBlob::meetWaypoint(XBGameObject* other) {
    if (state > kThrown || !hasTag(other, "waypoint")) return false;
    object->resetForces();
    auto* waypoint = dynamic_cast<XBBlobWaypoint*>(other->getScripts().front());
    if (!waypoint) {
        engine::log("XBBlob: waypoint %s has no XBBlobWaypoint as its first script",
                    other->getUid() ? other->getUid()->getCString() : "");
        return true;
    }
    if (waypoint->getVX() == 0 && waypoint->getVY() == 0) {
        setState(kParked);
        return true;
    }
    // Unlike the hop, the throw isn't scaled by mass: a vX of 10 gives an impulse of 7, which adds
    // 3.5 to the speed of a blob of mass 2.
    throwImpulse.Set(static_cast<float>(waypoint->getVX()) * kThrowFactor,
                     static_cast<float>(waypoint->getVY()) * kThrowFactor);
    body->ApplyLinearImpulse(throwImpulse, body->GetPosition(), true);
    setState(kThrown);
    playEffectAnimation("GBlobCollect", kEffectLayer, object->px(), object->py() - 10);
    return true;
}

void XBBlob::land(b2Contact* contact) {
    if (!XBUtils::contactUnderActor(contact, object) || !XBContactFilter::isSolid(contact)) return;
    // Ground whose idd starts with 'n' gives no hop, but it still ends a throw below.
    if (!XBContactFilter::iddStartsWith(contact, 'n')) {
        object->resetForces();
        body->ApplyLinearImpulse(jumpImpulse, body->GetWorldCenter(), true);
    }
    if (state == kThrown) setState(kFollowing);
}

void XBBlob::onPreSolve(XBGameObject*, b2Contact* contact, const b2Manifold*) {
    if (body) XBContactFilter::passOneWayPlatform(contact, body);
}

} // namespace vorn
