/*
 * Waits for the hero to touch its sensor, counts out a delay, and if the touch still lasts draws
 * the hero into its mouth and reports the loss to the world. Contact callbacks only record the
 * touch and start the count; bodies are changed from onEnterFrame, because Box2D refuses such
 * changes during its callbacks. The attack is a separate movie, created once, shown as a child of
 * the display during a swallow and advanced by hand.
 */
#include "game/objects/XBCatchingFlower.h"

#include <cstring>

#include "engine/core/Random.h"
#include "game/physics/XBContactFilter.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBWumpoController.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/params/XBPoint.h"
#include "vorn/physics/XBMathGeom.h"
#include "vorn/physics/XBPhysicsUnits.h"

namespace vorn {

XBCatchingFlower* XBCatchingFlower::create() { return engine::autoreleased(new XBCatchingFlower()); }

XBCatchingFlower::XBCatchingFlower() = default;
XBCatchingFlower::~XBCatchingFlower() = default;

bool XBCatchingFlower::setPropertyByName(const char* name, XBProperty* property) {
    if (XBLevelScript::setPropertyByName(name, property)) return true;
    if (std::strcmp(name, "delay") != 0) return false;
    if (std::optional<int> value = intOf(property)) setDelay(*value);
    return true;
}

void XBCatchingFlower::onStart() {
    XBLevelScript::onStart();
    object->setDoUpdate(true);
    object->setListenContacts(true);
    if (display) {
        display->playAnimByID(0, true, 0);
        // Starts the idle loop at a random frame, so neighbouring flowers need not move in step.
        // The draw is 0 to 49 and wraps in a shorter animation: 47 in one of 30 frames gives 17.
        int start = static_cast<int>(engine::Random::next() % 50);
        if (display->totalFrames() > 0) start %= display->totalFrames();
        display->gotoAndStop(start);
        display->play(true, false);
    }
    attack = XBMovicDisplay::create();
    attack->setAsSkeleton("GCatchingFlowerAttack", 1.0f);
    if (!attack->getArmature())
        engine::log("XBCatchingFlower: no skeleton GCatchingFlowerAttack: the flower swallows nothing");
    XBPoint* mouth = XBPoint::nodeX(-22, 200);
    // Box2D keeps angles in radians while the rotation here is given degrees. The offset is turned
    // once, at start, and stays in pixels until startGrab divides it into metres.
    XBMathGeom::rotateVector(mouth, body ? body->GetAngle() * kDegreesPerRadian : 0.0f);
    mouthOffset.Set(mouth->x, mouth->y);
    contact = nullptr;
    victim = nullptr;
    setState(kIdle);
}

void XBCatchingFlower::beginContact(XBGameObject* other, b2Contact* touching) {
    if (state > kNoticing || !isHero(other) || !XBContactFilter::hasOneSensor(touching)) return;
    // Also renewed while noticing: a hero who leaves and comes back is caught by the count already
    // running, which does not start again.
    contact = touching;
    if (state != kIdle) return;
    victim = getWorld()->getWumpo();
    setState(kNoticing);
}

void XBCatchingFlower::endContact(XBGameObject*, b2Contact* touching) {
    // Another contact of the flower may end while the remembered one lasts, so only a match clears
    // it.
    if (touching == contact) contact = nullptr;
}

void XBCatchingFlower::setState(int newState) {
    state = newState;
    switch (state) {
    case kIdle:
        soundPlayed = false;
        break;
    case kNoticing:
        frames = 0;
        break;
    case kSwallowing:
        field->playEffect("catching_flower");
        if (display) {
            display->setContentVisible(false);
            display->addChild(attack.get());
        }
        attack->playAnimByID(0, false, 0);
        grabStarted = false;
        break;
    default:
        break;
    }
}

void XBCatchingFlower::onEnterFrame(float& dt) {
    switch (state) {
    case kIdle:
        rustle();
        break;
    case kNoticing:
        notice();
        break;
    case kSwallowing:
        stepSwallow(dt);
        break;
    case kClosing:
        stepClosing(dt);
        break;
    default:
        break;
    }
}

void XBCatchingFlower::rustle() {
    if (!display) return;
    int shown = display->curFrame();
    // One animation frame can stay on show for several updates; the flag keeps the sound to one
    // per loop and is cleared when frame 1 comes round.
    if (!soundPlayed && shown == kRustleFrame) {
        soundPlayed = true;
        playSoundNearby("catching_flower");
    } else if (soundPlayed && shown == 1) {
        soundPlayed = false;
    }
}

void XBCatchingFlower::notice() {
    // With a delay of 40, forty calls return here and the 41st looks at the contact. From then on
    // a call without contact raises the counter twice, so the second test sees 41, 43, 45 and so
    // on, and the flower gives up at 151, on the 96th call. A touch in between is acted on at
    // once.
    if (frames++ < delay) return;
    // Without its swallow to play, a hero drawn in would never be let go.
    if (contact) return setState(heroBody() && attack->getArmature() ? kSwallowing : kIdle);
    if (frames++ > kGiveUpFrames) setState(kIdle);
}

b2Body* XBCatchingFlower::heroBody() const {
    XBGameObject* hero = getHero();
    return hero ? hero->getxBody() : nullptr;
}

void XBCatchingFlower::startGrab() {
    grabStarted = true;
    if (victim) victim->disable(true);
    victimBody = heroBody();
    if (!victimBody) return;
    // A static body is not moved by gravity or collisions, so the hero follows just the path set
    // in stepSwallow.
    victimBody->SetType(b2_staticBody);
    b2Vec2 flower = body ? body->GetPosition() : toMetres(object->px(), object->py());
    b2Vec2 mouth(flower.x + mouthOffset.x / kPixelsPerMetre, flower.y + mouthOffset.y / kPixelsPerMetre);
    grabStart = victimBody->GetPosition();
    grabStep = mouth - grabStart;
    // A tenth of the way for each attack frame: a hero 2 m from the mouth has gone 1 m at frame 5
    // and is there at frame 10, the first frame that passes kSwallowedFrame.
    grabStep *= 1.0f / kGrabSteps;
}

void XBCatchingFlower::stepSwallow(float dt) {
    if (!grabStarted) startGrab();
    attack->update(dt);
    int shown = attack->curFrame();
    // Read again every frame: the hero's body is never followed once gone.
    victimBody = heroBody();
    if (victimBody)
        victimBody->SetTransform(grabStart + static_cast<float>(shown) * grabStep, victimBody->GetAngle());
    if (shown <= kSwallowedFrame) return;
    if (XBGameObject* hero = getHero(); hero && hero->getMDisplay()) hero->getMDisplay()->setVisible(false);
    setState(kClosing);
}

void XBCatchingFlower::stepClosing(float dt) {
    attack->update(dt);
    // The loss is reported only after the attack has played out, and the flower is then idle and
    // can catch again.
    if (attack->isPlaying()) return;
    attack->removeFromParent();
    if (display) {
        display->setContentVisible(true);
        display->play(true, false);
    }
    if (XBGameWorld* world = getWorld()) world->doWumpoLoss();
    setState(kIdle);
}

} // namespace vorn
