/*
 * Makes a branch sway, with its effect, each time the hero comes into solid contact above it; a
 * stored flag, read at start, decides whether the picture is mirrored.
 */
#include "game/objects/XBBranchF.h"

#include <cstring>

#include "game/physics/XBContactFilter.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/params/XBUtils.h"

namespace vorn {

XBBranchF* XBBranchF::create() { return engine::autoreleased(new XBBranchF()); }

void XBBranchF::onStart() {
    XBLevelScript::onStart();
    object->setListenContacts(true);
    if (display) display->setScaleX(right ? -1.0f : 1.0f);
}

bool XBBranchF::setPropertyByName(const char* name, XBProperty* property) {
    if (XBLevelScript::setPropertyByName(name, property)) return true;
    if (std::strcmp(name, "right") != 0) return false;
    // A value that is no bool leaves the flag as it was, yet the name still counts as handled.
    // Setting the flag does not touch the display, so it has to be set before onStart.
    if (std::optional<bool> value = boolOf(property)) setRight(*value);
    return true;
}

void XBBranchF::beginContact(XBGameObject* other, b2Contact* contact) {
    if (!isHero(other) || !XBContactFilter::isSolid(contact) || !XBUtils::contactUnderActor(contact, other))
        return;
    if (display) display->playAnimByID(0, false, 0);
    field->playEffect("branch");
}

} // namespace vorn
