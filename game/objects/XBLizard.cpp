/*
 * Runs the catch as a state machine around one held prey. Contacts record the prey or start the
 * dig, while onEnterFrame does the work on the prey's body. setState runs the entry step of a
 * state; stepCatch and stepPull then place the prey by the frame that the attack animation shows.
 * Both legs share catchStart and tongueStep, which are set anew as each leg begins. onCatchPlayed
 * brings the lizard back to waiting, and onDiggPlayed ends it.
 */
#include "game/objects/XBLizard.h"

#include "game/physics/XBContactFilter.h"
#include "vorn/display/XBMovicDisplay.h"

namespace vorn {

namespace {

// Box2D lists the newest fixture first: the first solid one made is the
// last solid one in the list.
b2Fixture* firstSolidFixture(b2Body* body) {
    b2Fixture* found = nullptr;
    for (b2Fixture* fixture = body ? body->GetFixtureList() : nullptr; fixture; fixture = fixture->GetNext())
        if (!fixture->IsSensor()) found = fixture;
    return found;
}

} // namespace

XBLizard* XBLizard::create() { return engine::autoreleased(new XBLizard()); }

XBLizard::XBLizard() = default;
XBLizard::~XBLizard() = default;

void XBLizard::onStart() {
    XBLevelScript::onStart();
    object->setDoUpdate(true);
    object->setListenContacts(true);
    bodyFixture = firstSolidFixture(body);
    attack = XBMovicDisplay::create();
    attack->setAsSkeleton("GLizardAttack", 1.0f);
    if (!attack->getArmature())
        engine::log("XBLizard: no skeleton GLizardAttack: the lizard catches nothing");
    tongue = XBMovicDisplay::create();
    tongue->setMainDisplay("GLizardTongue", false);
    tongue->setPosition(15, 28);
    setState(kWaiting);
}

void XBLizard::Free() {
    releasePrey();
    // Both call-backs hold a plain pointer to this lizard, so neither may outlive it.
    if (attack) attack->clearCallback();
    if (display) display->clearCallback();
}

void XBLizard::beginContact(XBGameObject* other, b2Contact* touching) {
    // With no solid fixture on the body this is false for every contact, and the lizard can't be
    // made to dig.
    bool onBody = XBContactFilter::involves(touching, bodyFixture);
    // The comparison relies on the order of the enum: 0 to 3 are waiting, catching, noticing and
    // pulling. From digging on, a touch starts nothing new.
    if (state <= kPulling && onBody && XBContactFilter::isSolid(touching)) {
        field->playEffect("lizard_pop");
        setState(kDigging);
        return;
    }
    if (onBody || !XBContactFilter::hasOneSensor(touching)) return;
    // A prey already being caught is never swapped for another.
    if (state != kWaiting && state != kNoticing) return;
    contact = touching;
    prey = other;
    // A newcomer during noticing replaces the prey but doesn't restart the count, so it may be
    // caught sooner after entering.
    if (state == kWaiting) setState(kNoticing);
}

void XBLizard::endContact(XBGameObject*, b2Contact* touching) {
    // Only the contact that brought the current prey clears it. The count goes on, so another prey
    // can still enter before the lizard gives up.
    if (state != kNoticing || touching != contact || XBContactFilter::involves(touching, bodyFixture)) return;
    prey = nullptr;
    contact = nullptr;
}

void XBLizard::setState(int newState) {
    state = newState;
    switch (state) {
    case kWaiting:
        if (display) display->playAnimByID(0, true, 0);
        break;
    case kCatching:
        startCatch();
        break;
    case kNoticing:
        frames = 0;
        break;
    case kPulling:
        startPull();
        break;
    case kDigging:
        startDig();
        break;
    case kGone:
        object->doDelete();
        break;
    default:
        break;
    }
}

void XBLizard::onEnterFrame(float& dt) {
    // Body types change only here, outside the physics step.
    if (prey && (state == kDigging || preyLost())) releasePrey();
    switch (state) {
    case kNoticing:
        notice();
        break;
    case kCatching:
        stepCatch(dt);
        break;
    case kPulling:
        stepPull(dt);
        break;
    case kFinishing:
        attack->update(dt);
        break;
    default:
        break;
    }
}

// The prey must be set; onEnterFrame checks that first.
bool XBLizard::preyLost() const { return prey->getToDelete() || prey->getIsDeleted() || !prey->getxBody(); }

b2Body* XBLizard::preyBody() const { return prey ? prey->getxBody() : nullptr; }

void XBLizard::releasePrey() {
    if (tongue) tongue->removeFromParent();
    // Done while prey is still set, because preyBody() reads the body through it. Only a body
    // frozen here is made dynamic again.
    if (preyFrozen && preyBody()) preyBody()->SetType(b2_dynamicBody);
    preyFrozen = false;
    prey = nullptr;
    contact = nullptr;
}

void XBLizard::notice() {
    // The first 41 calls only count. A prey present at the 42nd is caught then, a later one on the
    // next frame, and with none the 151st call goes back to waiting.
    if (frames++ <= kNoticeFrames) return;
    // Without its catch to play, a caught prey would never be let go.
    if (prey && attack->getArmature()) {
        setState(kCatching);
    } else if (frames > kGiveUpFrames) {
        setState(kWaiting);
    }
}

void XBLizard::startCatch() {
    field->playEffect("lizard_attack");
    prey->resetForces();
    if (display) {
        display->setContentVisible(false);
        display->addChild(attack.get());
    }
    attack->setCallback(&XBLizard::onCatchPlayed, this);
    attack->playAnimByID(0, false, 0);
    preyFrozen = false;
    if (preyBody()) catchStart = preyBody()->GetPosition();
    aimTongue(-6.03125f, 0.5625f, 9);
}

void XBLizard::startPull() {
    if (!prey) return;
    if (XBMovicDisplay* preyDisplay = prey->getMDisplay()) preyDisplay->addChild(tongue.get());
    if (preyBody()) catchStart = preyBody()->GetPosition();
    aimTongue(-15, 0.5625f, 12);
}

void XBLizard::startDig() {
    // The prey itself is let go in the next frame update.
    attack->clearCallback();
    tongue->removeFromParent();
    // Without a display there is no animation whose end could finish the dig, so it finishes now.
    if (!display) return setState(kGone);
    display->setMainDisplay("GLizardDig", true);
    display->setCallback(&XBLizard::onDiggPlayed, this);
    display->playAnimByID(0, false, 0);
}

void XBLizard::aimTongue(float dx, float dy, double steps) {
    if (!body) return;
    b2Vec2 lizard = body->GetPosition();
    // The distance to the target is split evenly. With the lizard at x = 10, dx = -15 and the prey
    // at x = 4, the way is -9, or -0.75 a step over 12 steps.
    tongueStep.Set(static_cast<float>(((lizard.x + static_cast<double>(dx)) - catchStart.x) * (1.0 / steps)),
                   static_cast<float>(((lizard.y + static_cast<double>(dy)) - catchStart.y) * (1.0 / steps)));
}

void XBLizard::placePrey(int steps) {
    if (b2Body* caught = preyBody())
        caught->SetTransform(catchStart + static_cast<float>(steps) * tongueStep, 0);
}

void XBLizard::stepCatch(float dt) {
    if (preyBody() && !preyFrozen) {
        // A static body isn't moved by gravity or collisions, so the prey stays where placePrey
        // puts it.
        preyBody()->SetType(b2_staticBody);
        preyFrozen = true;
    }
    int shown = attack->curFrame();
    placePrey(shown);
    attack->update(dt);
    // The switch comes at frame 9, when the ninth step has just put the prey on the first target;
    // startPull then measures from there.
    if (state == kCatching && shown > kTongueOutFrame) setState(kPulling);
}

void XBLizard::stepPull(float dt) {
    int shown = attack->curFrame();
    // Two animation steps a frame; the catch may end inside either.
    attack->update(dt);
    if (state != kPulling) return;
    // Counted from the start of the pull: frame 9 is step 0, and frame 21 is step 12, the target.
    placePrey(shown - (kTongueOutFrame + 1));
    attack->update(dt);
    if (state == kPulling && shown >= kThrowFrame) throwPrey();
}

void XBLizard::throwPrey() {
    // Keeps the prey alive past releasePrey, which drops the member's hold. The release has to
    // come first: Box2D gives a static body no mass and ignores impulses on it.
    engine::Ptr<XBGameObject> thrown = prey;
    releasePrey();
    b2Body* flying = thrown ? thrown->getxBody() : nullptr;
    if (flying) {
        // Scaling by the mass gives light and heavy prey the same change of speed, 2.2 m/s to the
        // left and 2.2 m/s up.
        float strength = flying->GetMass() * kThrowStrength;
        flying->ApplyLinearImpulse(b2Vec2(-strength, strength), flying->GetPosition(), true);
    }
    attack->play(false, true);
    setState(kFinishing);
}

void XBLizard::onCatchPlayed(XBMovicDisplay*) {
    // After a throw the prey is already gone; this frees one whose animation ended before the
    // throw frame.
    if (prey) releasePrey();
    attack->clearCallback();
    attack->removeFromParent();
    if (display) display->setContentVisible(true);
    setState(kWaiting);
}

void XBLizard::onDiggPlayed(XBMovicDisplay*) {
    if (display) display->clearCallback();
    setState(kGone);
}

} // namespace vorn
