/*
 * Throws a body upward when it lands on the mushroom from above. beginContact filters the contact,
 * resets the body's forces so that earlier ones don't add to the throw, and lets bounce work out
 * the impulse before the sound and animation play.
 */
#include "game/objects/XBBounceMushroom.h"

#include <cstring>

#include "game/physics/XBContactFilter.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/params/XBUtils.h"

namespace vorn {

XBBounceMushroom* XBBounceMushroom::create() { return engine::autoreleased(new XBBounceMushroom()); }

void XBBounceMushroom::onStart() {
    XBLevelScript::onStart();
    object->setListenContacts(true);
}

bool XBBounceMushroom::setPropertyByName(const char* name, XBProperty* property) {
    if (XBLevelScript::setPropertyByName(name, property)) return true;
    if (std::strcmp(name, "impulse") != 0) return false;
    if (std::optional<int> value = intOf(property)) setImpulse(*value);
    return true;
}

void XBBounceMushroom::beginContact(XBGameObject* other, b2Contact* contact) {
    b2Body* target = other->getxBody();
    if (!target || !XBContactFilter::isLike(contact) || !XBUtils::contactUnderActor(contact, other)) return;
    other->resetForces();
    bounce(target);
    field->playEffect("jumper1");
    if (display) display->play(false, true);
}

void XBBounceMushroom::bounce(b2Body* target) {
    // With the default 12, a body of mass 1, gravity scale 2 and damping 1 gets 24 * 0.92 = 22.08.
    // The factors multiply, so a body with zero gravity scale or zero linear damping isn't thrown
    // at all.
    float strength = static_cast<float>(impulse) * target->GetMass() * target->GetGravityScale() *
                     target->GetLinearDamping();
    lastImpulse.Set(0, static_cast<float>(strength * kImpulseFactor));
    target->ApplyLinearImpulse(lastImpulse, target->GetWorldCenter(), true);
}

} // namespace vorn
