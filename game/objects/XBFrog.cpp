/*
 * Takes a frog through a cycle: resting, turning into a flyer, rising, sinking and turning back. A
 * touch starts it; after that frame counts end the two flight stages, and the end callback of an
 * overlay movie ends the two transformations. The overlay exists only during a transformation,
 * when it covers the frog's hidden display. Each cycle ends at the position stored at start, so
 * errors in height do not add up.
 */
#include "game/objects/XBFrog.h"

#include "engine/core/Random.h"
#include "engine/skeleton/Armature.h"
#include "game/physics/XBContactFilter.h"
#include "vorn/display/XBMovicDisplay.h"

namespace vorn {

XBFrog* XBFrog::create() { return engine::autoreleased(new XBFrog()); }

XBFrog::XBFrog() = default;
XBFrog::~XBFrog() = default;

void XBFrog::onStart() {
    XBLevelScript::onStart();
    object->setListenContacts(true);
    setState(kResting);
    if (body) home = body->GetPosition();
}

void XBFrog::Free() {
    // Keeps an overlay that is still playing from calling back into a frog that is being let go.
    if (transform) transform->clearCallback();
}

void XBFrog::beginContact(XBGameObject* other, b2Contact* contact) {
    // Only a sensor touch counts, and only at rest, so the hero cannot restart the cycle in
    // mid-flight. No body is moved on this path, since Box2D forbids that during a contact
    // callback; the lift begins with the next frame.
    if (state == kResting && isHero(other) && !XBContactFilter::isSolid(contact)) setState(kTurningUp);
}

void XBFrog::setState(int newState) {
    state = newState;
    switch (state) {
    case kResting:
        if (display) display->playAnimByID(0, true, 0);
        // At 0 the frog croaks on its first resting frame, as croak() counts down before it tests.
        croakTimer = 0;
        object->setDoUpdate(true);
        break;
    case kTurningUp:
        // Must come first: it creates the overlay that the next line plays.
        startTransform(kTurnUpSpeed);
        transform->playAnimByID(0, false, 0);
        if (display) display->setSyncWithObject(false);
        baseY = home.y;
        break;
    case kRising:
        becomeFlyer();
        break;
    case kSinking:
        frames = 0;
        break;
    case kTurningBack:
        startTransform(1.0f);
        transform->playAnimByID(0, false, 0);
        // Frames count from 0, so this is the last one; playing back from it shows the same
        // transformation in reverse.
        transform->gotoAndStopByID(0, transform->totalFrames() - 1);
        transform->playBack();
        if (display) display->setSyncWithObject(true);
        moveBodyTo(home.x, home.y);
        break;
    default:
        break;
    }
}

// The overlay on top of the hidden frog, with its end call-back.
void XBFrog::startTransform(float speed) {
    field->playEffect("spray");
    transform = XBMovicDisplay::create();
    transform->setSpeed(speed);
    if (display) {
        display->setContentVisible(false);
        display->addChild(transform.get());
    }
    transform->setMainDisplay("GFrogTransform", true);
    transform->setCallback(&XBFrog::onJumpPlayed, this);
    object->setDoUpdate(true);
}

void XBFrog::becomeFlyer() {
    if (body) moveBodyBy(-kFlyerDrop);
    frames = 0;
    if (!display) return;
    display->setSyncWithObject(true);
    display->setAsSkeleton("GFrogFly", 1.0f);
    // The flyer's skeleton is shifted within the display; onJumpPlayed sets the position back to 0
    // when the frog's own skeleton returns.
    if (engine::Armature* flyer = display->getArmature()) flyer->setPosition(5, 8);
    display->playAnimByID(0, true, 0);
}

void XBFrog::onEnterFrame(float& dt) {
    switch (state) {
    case kResting:
        croak();
        break;
    case kTurningUp:
        // The body moves before the overlay is stepped, because that step can end the overlay and
        // leave transform null. The height is worked out from baseY and the frame shown, not added
        // up, so a frame shown twice does not lift the body twice.
        if (body)
            moveBodyTo(body->GetPosition().x,
                       baseY + kTransformLift * static_cast<float>(transform->curFrame()));
        stepTransform(dt);
        break;
    case kRising:
        moveBodyBy(kStepPerFrame);
        // The counter was set to 0 on entering this state and is again on entering the next, so
        // each stage counts its own frames.
        if (++frames >= kRiseFrames) setState(kSinking);
        break;
    case kSinking:
        moveBodyBy(-kStepPerFrame);
        if (++frames >= kSinkFrames) setState(kTurningBack);
        break;
    case kTurningBack:
        stepTransform(dt);
        break;
    default:
        break;
    }
}

void XBFrog::croak() {
    if (--croakTimer > 0) return;
    // Gives 250 to 309, the number of resting frames until the next croak.
    croakTimer = static_cast<int>(engine::Random::next() % 60 + 250);
    playSoundNearby("frog");
}

void XBFrog::stepTransform(float dt) {
    // The end call-back drops the overlay; it lives until its step returns.
    engine::Ptr<XBMovicDisplay> playing = transform;
    if (playing) playing->update(dt);
}

void XBFrog::onJumpPlayed(XBMovicDisplay*) {
    transform->clearCallback();
    transform->removeFromParent();
    transform = nullptr;
    if (display) display->setContentVisible(true);
    // Called from within the overlay's update, so the state changes in the middle of onEnterFrame.
    // The same callback serves both transformations, and the state tells which one has ended.
    if (state == kTurningUp) return setState(kRising);
    if (state != kTurningBack) return;
    if (display) {
        display->setAsSkeleton("GFrog", 1.0f);
        if (engine::Armature* frog = display->getArmature()) frog->setPosition(0, 0);
    }
    // Comes after the skeleton change, since entering the resting state starts animation 0 on
    // whatever skeleton the display then has.
    setState(kResting);
}

void XBFrog::moveBodyTo(float x, float y) {
    if (body) body->SetTransform(b2Vec2(x, y), body->GetAngle());
}

void XBFrog::moveBodyBy(float dy) {
    if (body) moveBodyTo(body->GetPosition().x, body->GetPosition().y + dy);
}

} // namespace vorn
