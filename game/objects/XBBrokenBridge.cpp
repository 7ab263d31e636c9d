/*
 * Counts solid hero contacts to take a bridge from intact to cracked to breaking. The first
 * contact plays the opening frames of the animation, the second the rest, and the end of that
 * second part deletes the object.
 */
#include "game/objects/XBBrokenBridge.h"

#include "game/physics/XBContactFilter.h"
#include "vorn/display/XBMovicDisplay.h"

namespace vorn {

XBBrokenBridge* XBBrokenBridge::create() { return engine::autoreleased(new XBBrokenBridge()); }

void XBBrokenBridge::onStart() {
    XBLevelScript::onStart();
    object->setListenContacts(true);
    if (display) display->setSpeed(kDisplaySpeed);
    state = kIntact;
}

void XBBrokenBridge::beginContact(XBGameObject* other, b2Contact* contact) {
    if (state > kCracked || !XBContactFilter::isSolid(contact) || !isHero(other)) return;
    setState(state + 1);
}

void XBBrokenBridge::onMovic(XBMovicDisplay*) { setState(kGone); }

void XBBrokenBridge::setState(int newState) {
    state = newState;
    switch (state) {
    case kCracked:
        field->playEffect("wood_breaking");
        if (display) display->playFrom(0, 0, kLastCrackFrame);
        break;
    case kBreaking:
        // Without a display there is no breaking to wait for.
        if (!display) return setState(kGone);
        // Set only now, so the end of the cracking frames 0 to 15 does not delete the bridge. With
        // 40 frames in all, the breaking part runs from 16 to 39.
        display->setCallback(&XBBrokenBridge::onMovic, this);
        display->playFrom(0, kLastCrackFrame + 1, display->totalFrames() - 1);
        field->playEffect("wood_breaking");
        break;
    case kGone:
        if (display) display->clearCallback();
        object->doDelete();
        break;
    default:
        break;
    }
}

} // namespace vorn
