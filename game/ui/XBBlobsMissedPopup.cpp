/*
 * Opens the layout's missed prefab, fills in the count and leaves a timed action to discard the
 * window.
 */
#include "game/ui/XBBlobsMissedPopup.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "game/world/XBHudLayout.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/widgets/XBText.h"

namespace vorn {

engine::Point XBBlobsMissedPopup::placeFor(engine::Size size) const {
    return engine::Point(size.width / 2 - layout().missedInset, size.height / 2);
}

bool XBBlobsMissedPopup::open(XBGameField* owner, int missing) {
    const XBHudLayout& l = layout();
    if (!XBHudWindow::open(owner, l.missedPopup)) return false;
    const auto& items = window->getChidren();
    // Only the front child is tried as the text. An empty window, or another kind of child in
    // front, still opens the popup, but without a count.
    auto* count = items.empty() ? nullptr : dynamic_cast<XBText*>(items.front());
    if (count) {
        count->setText(std::string("x").append(std::to_string(missing)));
        count->setColor(XBHudLayout::kCounterColor.r, XBHudLayout::kCounterColor.g,
                        XBHudLayout::kCounterColor.b);
    } else {
        engine::log("XBGameUIController: popup %s has no text", l.missedPopup);
    }
    // The discard is the last step of the sequence, so it runs only after the five-second blink is
    // over.
    display()->runAction(engine::Sequence::create(
        {engine::Blink::create(5.0f, 10), engine::CallFunc::create([this] { discard(); })}));
    field->playEffect("collect2");
    return true;
}

} // namespace vorn
