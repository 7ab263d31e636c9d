/*
 * Opens the window for a failed level: the base class makes it, its two buttons report to the
 * caller's handler, and dropIn brings it on screen.
 */
#include "game/ui/XBLevelFailedWindow.h"

#include "game/world/XBHudLayout.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/objects/XBGameObject.h"

namespace vorn {

engine::Point XBLevelFailedWindow::placeFor(engine::Size size) const {
    return centred(size, layout().resultWidth, layout().resultY);
}

bool XBLevelFailedWindow::open(XBGameField* owner, bool plainFailure, const ButtonHandler& onButton) {
    if (!XBHudWindow::open(owner, layout().failedWindow)) return false;
    wire("retry", onButton);
    wire("menu", onButton);
    dropIn();
    if (!plainFailure) return true;
    XBGameObject* text2 = child("text2");
    // A missing text or display doesn't make open fail.
    if (text2 && text2->getMDisplay()) text2->getMDisplay()->setVisible(false);
    return true;
}

} // namespace vorn
