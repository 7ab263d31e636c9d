/*
 * Drives the hero's display from the controller's flags, polled each frame for facing and at each
 * contact for landing, and from Box2D contacts, which start the squash. onStart fetches the
 * display and the controller; until then frames and contacts change nothing on screen. The squash
 * is a chain: setState plays the first stretch, its call-back onBouncePlayed lets the animation
 * run on, and the call-back set there, onPlayed2, plays the rebound.
 */
#include "game/world/XBWumpoDisplay.h"

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "game/world/XBWumpoController.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/physics/XBPhysics.h"

namespace vorn {

namespace {

// Animations 0 and 1 of the hero are anchored at (0.5, 0.4).
constexpr float kAnchorX = -0.5f;
constexpr float kAnchorY = 0.4f;
constexpr float kSquashSpeed = 0.5f;

bool hasIdd(b2Fixture* fixture) { return XBPhysics::fixtureIdd(fixture) != nullptr; }

bool isBounce(b2Fixture* fixture) {
    const engine::String* idd = XBPhysics::fixtureIdd(fixture);
    return idd && idd->str() == "bounce";
}

} // namespace

XBWumpoDisplay* XBWumpoDisplay::create() { return engine::autoreleased(new XBWumpoDisplay()); }

XBWumpoDisplay::~XBWumpoDisplay() {
    if (movic) movic->clearCallback();
}

void XBWumpoDisplay::onStart() {
    XBScriptComponent::onStart();
    // The controller of its own object: the world's hero, and the one that
    // attached this script.
    controller = object->componentByClass<XBWumpoController>();
    movic = object->getMDisplay();
    lastLookRight = true;
    wasLanded = controller && controller->getIsLanded();
    if (!movic)
        engine::log("XBWumpoDisplay: the hero %s has no display",
                    object->getUid() ? object->getUid()->str().c_str() : "");
    // Anchored before the first frame is shown, so the resting hero stands
    // on its anchor too.
    if (movic) {
        movic->setFixedRotation(true);
        movic->setAnimationDXS(0, kAnchorX, kAnchorY);
        movic->setAnimationDXS(1, kAnchorX, kAnchorY);
    }
    setState(kIdle);
    dust = XBMovicDisplay::create();
    dust->setMainDisplay("GDust", true);
    dust->gotoAndStopByID(0, 0);
    field->getScreen()->getGameLayer()->addChild(dust, kDustLayer);
    dust->setVisible(true);
}

// --- The squash ---

void XBWumpoDisplay::setState(int newState) {
    state = newState;
    if (!movic) return;
    if (state == kIdle) {
        movic->gotoAndStop(0);
    } else if (state == kSquash) {
        movic->setCallback(&XBWumpoDisplay::onBouncePlayed, this);
        movic->setSpeed(kSquashSpeed);
        movic->playFrom(kSquashFrom, kSquashTo);
    }
}

void XBWumpoDisplay::onBouncePlayed(XBMovicDisplay*) {
    movic->setCallback(&XBWumpoDisplay::onPlayed2, this);
    movic->setSpeed(1);
    movic->gotoAndStop(kSquashTo);
    movic->play(false, false);
    // Set directly, because setState(kIdle) would jump to frame 0 and cut off the playback just
    // started. From here on a new landing can squash again, even during the rebound.
    state = kIdle;
}

void XBWumpoDisplay::onPlayed2(XBMovicDisplay*) {
    movic->clearCallback();
    movic->playFrom(kReboundFrom, kReboundTo);
}

// --- Facing ---

void XBWumpoDisplay::onEnterFrame(float&) {
    if (!controller || !movic) return;
    // The display is touched only when the facing changes. Since lastLookRight starts as true, a
    // hero that begins facing left is flipped on the first frame.
    if (lastLookRight == controller->getLookRight()) return;
    lastLookRight = controller->getLookRight();
    movic->setFlipX(!lastLookRight);
}

// --- Contacts ---

void XBWumpoDisplay::beginContact(XBGameObject*, b2Contact* contact) {
    // Saved before the refresh, because squashes needs the earlier value. The refresh itself comes
    // before the early return, so wasLanded stays current even when no squash starts.
    bool landedBefore = wasLanded;
    wasLanded = controller && controller->getIsLanded();
    if (state == kSquash || !squashes(contact, landedBefore)) return;
    setState(kSquash);
}

void XBWumpoDisplay::endContact(XBGameObject*, b2Contact*) {
    wasLanded = controller && controller->getIsLanded();
}

bool XBWumpoDisplay::squashes(b2Contact* contact, bool landedBefore) const {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (!controller || !hasIdd(a) || !hasIdd(b) || !(isBounce(a) || isBounce(b))) return false;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal points from A to B: turned to point at the hero.
    b2Vec2 normal = manifold.normal;
    if (XBPhysics::ownerOf(a->GetBody()) == object) normal = -normal;
    // With the hero as A standing on the pad, the normal from A to B is (0, -1) and is turned to
    // (0, 1), which passes. Hitting the pad from below gives (0, -1) and fails; a purely sideways
    // touch has y = 0 and still passes.
    return normal.y >= 0 && !controller->getIsSwim() && !landedBefore;
}

} // namespace vorn
