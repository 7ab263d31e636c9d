/*
 * Runs the ant as a state machine: setState does the work of entering a state, onEnterFrame the
 * work of staying in it. The path is watching, aiming, attacking, shooting and back to aiming, but
 * an attack that finds the hero too far away returns to watching. The attack is a second clip that
 * swaps visibility with the normal display when it starts and when its end callback fires.
 */
#include "game/objects/XBAnt.h"

#include <limits>

#include "engine/core/Random.h"
#include "game/objects/XBAntBullet.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/physics/XBMathGeom.h"

namespace vorn {

XBAnt* XBAnt::create() { return engine::autoreleased(new XBAnt()); }

XBAnt::XBAnt() = default;
XBAnt::~XBAnt() = default;

void XBAnt::onStart() {
    XBLevelScript::onStart();
    object->setDoUpdate(true);
    setState(kWatching);
    attack = XBMovicDisplay::create();
    attack->setMainDisplay("GAntAttack", true);
    attack->setSpeed(0.5f);
    if (display) display->addChild(attack.get());
    attack->gotoAndStopByID(0, 0);
    attack->setVisible(false);
    facingRight = false;
}

void XBAnt::Free() {
    // The clip calls back into this ant, so the link is cut before the ant goes.
    if (attack) attack->clearCallback();
}

void XBAnt::setState(int newState) {
    // Stored before the entry work because that work may call setState again: startAttack can fall
    // back to kWatching, and that must be the value that remains.
    state = newState;
    switch (state) {
    case kWatching:
        frames = 0;
        chirpTimer = 0;
        if (display) display->playAnimByID(0, true, 0);
        break;
    case kAiming:
        frames = 0;
        break;
    case kAttacking:
        startAttack();
        break;
    case kShooting:
        shoot();
        break;
    default:
        break;
    }
}

void XBAnt::startAttack() {
    // The limit is 450 units here and 400 for sighting, so a hero at 430 is still shot at but
    // would not be noticed by a watching ant. No hero counts as infinitely far.
    if (heroDistanceSq() > kShotDistanceSq) return setState(kWatching);
    attack->setCallback(&XBAnt::onAttackPlayed, this);
    attack->gotoAndStop(0);
    attack->play(false, true);
    if (display) display->setContentVisible(false);
    attack->setVisible(true);
}

void XBAnt::shoot() {
    field->playEffect("bow_hit");
    float x = object->px() + (facingRight ? kArrowOffsetX : -kArrowOffsetX);
    if (XBAntBullet* arrow =
            createPrefabWithScript<XBAntBullet>("ant bullet", x, object->py() + kArrowOffsetY, "XBAntBullet"))
        arrow->doFly(facingRight);
}

void XBAnt::onEnterFrame(float& dt) {
    faceHero();
    switch (state) {
    case kWatching:
        watch();
        break;
    case kAiming:
        if (++frames > kAimFrames) setState(kAttacking);
        break;
    case kAttacking:
        attack->update(dt);
        // update may end the clip and run onAttackPlayed, which sets kAiming, so the state is
        // checked again before the release frame counts.
        if (state == kAttacking && attack->curFrame() >= kReleaseFrame) setState(kShooting);
        break;
    case kShooting:
        attack->update(dt);
        break;
    default:
        break;
    }
}

void XBAnt::faceHero() {
    XBGameObject* hero = getHero();
    if (!hero || state > kAiming) return;
    bool right = hero->px() > object->px();
    if (right == facingRight) return;
    facingRight = right;
    // The art faces left.
    if (display) display->setScaleX(right ? -1.0f : 1.0f);
}

void XBAnt::watch() {
    // After a fresh start the first watching frame is silent and the second chirps. A timer set to
    // 150 brings the next chirp 152 watching frames later, as it must first fall below zero.
    bool chirp = chirpTimer < 0;
    --chirpTimer;
    if (chirp) {
        chirpTimer = static_cast<int>(engine::Random::next() % 60 + 150);
        playSoundNearby("ant");
    }
    if (++frames > kWatchFrames && heroDistanceSq() < kSightDistanceSq) setState(kAiming);
}

void XBAnt::onAttackPlayed(XBMovicDisplay*) {
    attack->clearCallback();
    if (display) display->setContentVisible(true);
    attack->setVisible(false);
    setState(kAiming);
}

float XBAnt::heroDistanceSq() const {
    XBGameObject* hero = getHero();
    if (!hero) return std::numeric_limits<float>::infinity();
    return XBMathGeom::SqrDist(object->px(), object->py(), hero->px(), hero->py());
}

} // namespace vorn
