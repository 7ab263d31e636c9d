#include "game/ui/XBChooseControlsWindow.h"

#include "engine/actions/Actions.h"
#include "game/ui/XBOptionsController.h"
#include "game/world/XBHudLayout.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/widgets/XBButton.h"

namespace vorn {

engine::Point XBChooseControlsWindow::placeFor(engine::Size size) const {
    return centred(size, layout().chooseWidth, 0);
}

bool XBChooseControlsWindow::open(XBGameField* owner, std::function<void()> onBack) {
    const XBHudLayout& l = layout();
    if (!XBHudWindow::open(owner, l.chooseWindow)) return false;
    XBMovicDisplay* shown = display();
    shown->setPosition(winSize().width + l.chooseEnterFromRight, place.y);
    enter(engine::MoveTo::create(1.0f, place));
    auto back = [this, onBack] {
        if (isOpen() && !isClosing()) onBack();
    };
    // The options scene attaches the controller to the same prefab; a window
    // that does not bring one gets it here.
    auto* options = window->componentBySimilarClass<XBOptionsController>();
    if (!options)
        options = static_cast<XBOptionsController*>(window->createScript2(XBOptionsController::create()));
    options->setCallback([back](XBOptionsController*) { back(); });
    // The controller has said that "back" is missing.
    if (!dynamic_cast<XBButton*>(window->findSubObject("back")))
        standIn("back", [back](const std::string&) { back(); });
    return true;
}

void XBChooseControlsWindow::close() {
    slideOut(engine::MoveTo::create(1.0f, engine::Point(layout().chooseHideX, place.y)), nullptr);
}

} // namespace vorn
