/*
 * Moves the tip's opacity and state frame by frame, and keeps its lines worded and placed. Contact
 * callbacks only pick the next state, and onEnterFrame carries the fades out. The steering lines
 * are found once, in firstFrame, and are filled before each layout because new words change the
 * label sizes that the layout measures.
 */
#include "game/objects/XBInGameTip.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/Director.h"
#include "game/objects/XBTipLayout.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/params/XBProperty.h"
#include "vorn/widgets/XBText.h"

namespace vorn {

XBInGameTip* XBInGameTip::create() { return engine::autoreleased(new XBInGameTip()); }

bool XBInGameTip::setPropertyByName(const char* name, XBProperty* property) {
    if (XBLevelScript::setPropertyByName(name, property)) return true;
    if (std::strcmp(name, "linkObject") != 0) return false;
    // A value that is no game object leaves the link as it was, but the name still counts as
    // handled.
    if (auto* linked = dynamic_cast<XBGameObject*>(property->objectValue)) setLinkObject(linked);
    return true;
}

void XBInGameTip::onStart() {
    XBLevelScript::onStart();
    object->setDoUpdate(true);
    if (display) display->setCascadeOpacityEnabled(true);
    // Without a body no contact could open the tip again, so for it hidden is final and setState
    // deletes the object.
    removeWhenHidden = body == nullptr;
    if (body) object->setListenContacts(true);
    setState(body ? kHidden : kShown);
}

// The lines' labels exist once every object has started.
void XBInGameTip::firstFrame() {
    XBLevelScript::firstFrame();
    findSteeringLines();
    fillSteeringLines();
    layOutLines();
}

void XBInGameTip::findSteeringLines() {
    steeringLines.clear();
    for (XBGameObject* child : object->getChidren()) {
        auto* text = dynamic_cast<XBText*>(child);
        if (text && text->getText() && namesSteering(text->getText()->str()))
            steeringLines.emplace_back(text, text->getText()->str());
    }
}

bool XBInGameTip::fillSteeringLines() {
    if (steeringLines.empty()) return false;
    XBSteering now = currentSteering();
    // filledFor is empty at first, so the first call fills the lines whatever the steering is.
    if (filledFor == now) return false;
    filledFor = now;
    // Each fill starts from the line as written, since the text shown has lost its placeholder.
    for (auto& [text, written] : steeringLines)
        text->setText(fillSteering(written, now));
    return true;
}

void XBInGameTip::onEnterFrame(float&) {
    if (state != kHidden && fillSteeringLines()) layOutLines();
    switch (state) {
    case kFadingIn:
        fade(kFadeStep);
        // A full fade takes 51 frames, 255 in steps of 5. One cut short turns round where it is:
        // from 100 it is hidden after 20 frames.
        if (opacity == 255) setState(kShown);
        break;
    case kShown:
        // Looked at only while fully shown, so a deletion during the fade in takes effect once
        // that ends. The link is then dropped, or a tip opened again by contact would close at
        // once.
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
    fillSteeringLines();
    layOutLines();
    setState(kFadingIn);
}

void XBInGameTip::endContact(XBGameObject*, b2Contact* ended) {
    // Ends of other contacts are ignored, so a second toucher leaving doesn't close the tip.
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

// Only texts of the interface layer: a text drawn in the level keeps its
// place there.
void XBInGameTip::layOutLines() {
    std::vector<XBText*> lines;
    std::vector<engine::Size> sizes;
    for (XBGameObject* child : object->getChidren()) {
        auto* text = dynamic_cast<XBText*>(child);
        engine::Node* label = text ? text->getLabel() : nullptr;
        // The interface layer is recognised by a negative layer number. Texts without a label have
        // no size to lay out.
        if (!label || !text->getMDisplay() || text->getMDisplay()->getLayer() >= 0) continue;
        lines.push_back(text);
        sizes.push_back(label->getContentSize());
    }
    if (lines.empty()) return;
    const XBHudLayout& hud = XBHudLayout::forProfile(XBGameManager::sharedGameManager()->isTablet);
    std::vector<engine::Rect> boxes = layTipLines(sizes, engine::Director::shared().getWinSize(), hud);
    // The boxes come back in the order of the sizes, so one index serves both lists. The text is
    // placed by its box's upper left corner.
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i]->setPosition(boxes[i].getMinX(), boxes[i].getMaxY());
}

// Held within 0..255, so a fade ends at its limit whatever it started from.
void XBInGameTip::fade(int by) { showOpacity(static_cast<std::uint8_t>(std::clamp(opacity + by, 0, 255))); }

void XBInGameTip::showOpacity(std::uint8_t value) {
    opacity = value;
    if (display) display->setOpacity(opacity);
    object->setChildrenOpacity(opacity);
}

} // namespace vorn
