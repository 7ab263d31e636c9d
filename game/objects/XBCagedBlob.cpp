/*
 * Runs a cage through three flags, polled in onEnterFrame: opening is set once the object has no
 * children left, hit when the hero then touches it, broken once the break animation is under way.
 * open() switches contact reports on and the hit switches them off again. Breaking frees a
 * coloured blob and raises the world's count, while the object itself stays until its animation
 * has ended.
 */
#include "game/objects/XBCagedBlob.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <cstring>

#include "game/objects/XBBlob.h"
#include "game/world/XBGameWorld.h"
#include "vorn/display/XBMovicDisplay.h"

namespace vorn {

namespace {

// Box2D lists the newest fixture first; the first one made is the last.
b2Fixture* firstFixture(b2Body* body) {
    b2Fixture* first = body ? body->GetFixtureList() : nullptr;
    while (first && first->GetNext())
        first = first->GetNext();
    return first;
}

} // namespace

XBCagedBlob* XBCagedBlob::create() { return engine::autoreleased(new XBCagedBlob()); }

XBCagedBlob::XBCagedBlob() = default;
XBCagedBlob::~XBCagedBlob() = default;

bool XBCagedBlob::setPropertyByName(const char* name, XBProperty* property) {
    if (XBLevelScript::setPropertyByName(name, property)) return true;
    if (std::strcmp(name, "color") != 0) return false;
    if (std::optional<int> value = intOf(property)) setColor(*value);
    return true;
}

void XBCagedBlob::onStart() {
    XBLevelScript::onStart();
    object->setDoUpdate(true);
    broken = hit = opening = false;
    if (!display) {
        // The cage still works without a display: there is no overlay to fade, a hit breaks it on
        // the next frame, and the frame after that deletes it.
        engine::log("XBCagedBlob: %s has no display", object->getUid() ? object->getUid()->getCString() : "");
        return;
    }
    display->playAnimByID(0, true, 0);
    cage = XBMovicDisplay::create();
    cage->setMainDisplay("GCagedBlobCC", false);
    cage->ignoreAnchorPointForPosition(true);
    cage->setPosition(10, 10);
    display->addChild(cage.get());
}

void XBCagedBlob::onEnterFrame(float&) {
    if (broken) {
        if (!display || !display->isPlaying()) object->doDelete();
        return;
    }
    if (opening && cage) fadeOverlay();
    if (hit) {
        // Once the break has advanced; a break without frames to show (or
        // with only one) breaks when it has played.
        if (!display || display->curFrame() >= 1 || !display->isPlaying()) breakOpen();
    } else if (object->getChildrenCount() == 0 && !opening) {
        open();
    }
}

void XBCagedBlob::beginContact(XBGameObject* other, b2Contact*) {
    if (hit || !isHero(other)) return;
    // One blob per cage: no second contact reaches the cage.
    object->setListenContacts(false);
    hit = true;
    if (display) display->playAnimByID(1, false, 0);
}

void XBCagedBlob::fadeOverlay() {
    // From 255 the opacity runs 230, 205 and so on down to 30 and 5, so the tenth frame ends the
    // fade.
    auto opacity = static_cast<std::uint8_t>(cage->getOpacity() - kOverlayFade);
    cage->setOpacity(opacity);
    if (opacity > 10) return;
    cage->removeFromParent();
    cage = nullptr;
    // From here the first-made fixture no longer blocks the hero, but as a sensor it still reports
    // contacts, so the cage can still be hit.
    if (b2Fixture* fixture = firstFixture(body)) fixture->SetSensor(true);
    if (body) body->SetType(b2_staticBody);
}

void XBCagedBlob::breakOpen() {
    broken = true;
    if (XBBlob* blob =
            createPrefabWithScript<XBBlob>("blob", object->px(), object->py() - kBlobDrop, "XBBlob"))
        blob->updateColor(color);
    field->playEffect("wood_breaking");
    // The body goes at once, so the rest of the break animation has nothing solid left; the broken
    // flag set above keeps later frames from freeing a second blob.
    object->removeRigidBody();
    if (XBGameWorld* world = getWorld()) world->setBlobsCollected(world->getBlobsCollected() + 1);
}

void XBCagedBlob::open() {
    playEffectAnimation("GBlobCollect", kEffectLayer, object->px(), object->py() - 10);
    opening = true;
    object->setListenContacts(true);
}

} // namespace vorn
