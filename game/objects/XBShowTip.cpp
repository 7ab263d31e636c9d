/*
 * Counts frames down to a single opening of the tip window. Properties must be set before onStart,
 * which turns the seconds into frames; onEnterFrame then counts, shows the tip and deletes the
 * object.
 */
#include "game/objects/XBShowTip.h"

#include <cstring>

#include "game/world/XBGameWorld.h"
#include "game/world/XBHud.h"
#include "vorn/params/XBProperty.h"

namespace vorn {

XBShowTip* XBShowTip::create() { return engine::autoreleased(new XBShowTip()); }

bool XBShowTip::setPropertyByName(const char* name, XBProperty* property) {
    if (XBLevelScript::setPropertyByName(name, property)) return true;
    if (std::strcmp(name, "text") == 0) {
        if (auto* value = dynamic_cast<engine::String*>(property->objectValue)) setText(value);
    } else if (std::strcmp(name, "picture") == 0) {
        if (auto* value = dynamic_cast<engine::String*>(property->objectValue)) setPicture(value->str());
    } else if (std::strcmp(name, "timer") == 0) {
        if (std::optional<int> seconds = intOf(property)) setTimer(*seconds);
    } else {
        return false;
    }
    return true;
}

void XBShowTip::onStart() {
    XBLevelScript::onStart();
    object->setDoUpdate(true);
    // 3 seconds become 180 frames. Zero and kNotRunning keep their meaning.
    if (timer > 0) timer *= kFramesPerSecond;
}

void XBShowTip::onEnterFrame(float&) {
    if (timer == kNotRunning) return;
    // A timer of 180 fires on the 180th frame; 0 drops to -1 and fires on the first.
    if (--timer > 0) return;
    // Stops the count, so a further update before the deletion can't open the window twice.
    timer = kNotRunning;
    showTip();
    object->doDelete();
}

void XBShowTip::showTip() {
    XBGameWorld* world = getWorld();
    XBHud* ui = world ? world->getUiController() : nullptr;
    if (!ui) {
        engine::log("XBShowTip: no in-game interface to show the tip in");
        return;
    }
    ui->showTipWindow(text ? text->getCString() : "", picture.empty() ? nullptr : picture.c_str());
}

} // namespace vorn
