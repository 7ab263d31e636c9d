#include "game/objects/XBInGameTip.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "vorn/display/XBMovicDisplay.h"
#include "vorn/params/XBProperty.h"

namespace vorn {

XBInGameTip* XBInGameTip::create() { return engine::autoreleased(new XBInGameTip()); }

bool XBInGameTip::inheritsFrom(const char* typeName) const {
    return (typeName && std::strcmp(typeName, typeid(XBInGameTip).name()) == 0) ||
           XBLevelScript::inheritsFrom(typeName);
}

bool XBInGameTip::setPropertyByName(const char* name, XBProperty* property) {
    if (XBLevelScript::setPropertyByName(name, property)) return true;
    if (std::strcmp(name, "linkObject") != 0) return false;
    if (auto* linked = dynamic_cast<XBGameObject*>(property->objectValue)) setLinkObject(linked);
    return true;
}

void XBInGameTip::onStart() {
    XBLevelScript::onStart();
    object->setDoUpdate(true);
    if (display) display->setCascadeOpacityEnabled(true);
    removeWhenHidden = body == nullptr;
    if (body) object->setListenContacts(true);
    setState(body ? kHidden : kShown);
}

void XBInGameTip::onEnterFrame(float&) {
    switch (state) {
    case kFadingIn:
        fade(kFadeStep);
        if (opacity == 255) setState(kShown);
        break;
    case kShown:
        if (linkObject && linkObject->getIsDeleted()) {
            linkObject = nullptr;
            setState(kFadingOut);
        }
        break;
    case kFadingOut:
        fade(-kFadeStep);
        if (opacity == 0) setState(kHidden);
        break;
    default:
        break;
    }
}

void XBInGameTip::beginContact(XBGameObject*, b2Contact* begun) {
    if (state != kHidden) return;
    contact = begun;
    setState(kFadingIn);
}

void XBInGameTip::endContact(XBGameObject*, b2Contact* ended) {
    if (state == kHidden || ended != contact) return;
    contact = nullptr;
    setState(kFadingOut);
}

void XBInGameTip::setState(int newState) {
    state = newState;
    if (state == kShown) showOpacity(255);
    if (state != kHidden) return;
    showOpacity(0);
    if (removeWhenHidden) object->doDelete();
}

// Held within 0..255, so a fade ends at its limit whatever it started from.
void XBInGameTip::fade(int by) { showOpacity(static_cast<std::uint8_t>(std::clamp(opacity + by, 0, 255))); }

void XBInGameTip::showOpacity(std::uint8_t value) {
    opacity = value;
    if (display) display->setOpacity(opacity);
    object->setChildrenOpacity(opacity);
}

} // namespace vorn
