/*
 * Switches the spike between its states by counting frames and stepping the opacity. onEnterFrame
 * drives everything through hold and fade; setState restarts the counter and sets the exact end
 * opacity, so rounding from the fades doesn't build up. Contacts only read the state.
 */
#include "game/objects/XBHidingSpike.h"

#include <cstdint>

#include "game/physics/XBContactFilter.h"
#include "vorn/display/XBMovicDisplay.h"

namespace vorn {

XBHidingSpike* XBHidingSpike::create() { return engine::autoreleased(new XBHidingSpike()); }

void XBHidingSpike::onStart() {
    XBLevelScript::onStart();
    object->setDoUpdate(true);
    object->setListenContacts(true);
    setState(kShown);
}

void XBHidingSpike::onEnterFrame(float&) {
    switch (state) {
    case kShown:
        hold(kFadingOut);
        break;
    case kFadingOut:
        // From 255 the steps run 245, 235 and so on to 5, which is hidden after 25 frames; fading
        // in from 0 reaches 250 after 25 frames too. Both limits stop before the 8-bit value could
        // wrap.
        if (fade(-kFadeStep) <= 10) setState(kHidden);
        break;
    case kHidden:
        hold(kFadingIn);
        break;
    case kFadingIn:
        if (fade(kFadeStep) > 249) setState(kShown);
        break;
    default:
        break;
    }
}

void XBHidingSpike::beginContact(XBGameObject* other, b2Contact* contact) {
    if (state != kHidden && isHero(other) && XBContactFilter::hasSolidFixture(contact)) hurtHero();
}

void XBHidingSpike::setState(int newState) {
    state = newState;
    counter = 0;
    if (state == kShown) showOpacity(255);
    if (state == kHidden) showOpacity(0);
}

void XBHidingSpike::hold(int next) {
    if (++counter > kHoldFrames) setState(next);
}

int XBHidingSpike::fade(int by) {
    showOpacity(static_cast<std::uint8_t>(opacity + by));
    return opacity;
}

void XBHidingSpike::showOpacity(std::uint8_t value) {
    opacity = value;
    if (display) display->setOpacity(opacity);
}

} // namespace vorn
