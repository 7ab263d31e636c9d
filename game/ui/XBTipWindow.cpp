#include "game/ui/XBTipWindow.h"

#include <string>

#include "engine/actions/Actions.h"
#include "game/world/XBHudLayout.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/widgets/XBText.h"

namespace vorn {

engine::Point XBTipWindow::placeFor(engine::Size size) const {
    return centred(size, layout().resultWidth, layout().resultY);
}

bool XBTipWindow::open(XBGameField* owner, const char* text, std::function<void()> onContinue) {
    if (!XBHudWindow::open(owner, layout().tipWindow)) return false;
    wire("continue", [this, onContinue](const std::string&) {
        if (!isOpen() || isClosing()) return;
        close();
        onContinue();
    });
    display()->setSyncWithObject(false);
    if (auto* tip = dynamic_cast<XBText*>(child("text"))) tip->setText(std::string(text ? text : ""));
    dropIn();
    return true;
}

void XBTipWindow::close() {
    XBGameObject* leaving = window;
    slideOut(engine::MoveBy::create(1.0f, engine::Point(0, layout().tipLeave)), nullptr);
    if (XBGameObject* button = leaving->findSubObject("continue")) field->removeGlobalObjectListener(button);
}

} // namespace vorn
