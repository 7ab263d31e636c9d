/*
 * Shows a tip with an optional picture and waits for "continue". The button's handler starts the
 * slide out and then calls onContinue at once, without waiting for the window to leave the screen.
 * The base class discards the window when the slide ends.
 */
#include "game/ui/XBTipWindow.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "game/world/XBHudLayout.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/widgets/XBText.h"

namespace vorn {

namespace {

constexpr float kMaxPictureGrowth = 2.0f;

} // namespace

engine::Point XBTipWindow::placeFor(engine::Size size) const {
    return centred(size, layout().resultWidth, layout().resultY);
}

bool XBTipWindow::open(XBGameField* owner, const char* text, const char* picture,
                       std::function<void()> onContinue) {
    if (!XBHudWindow::open(owner, layout().tipWindow)) return false;
    wire("continue", [this, onContinue](const std::string&) {
        // A further press during the slide is ignored, so onContinue runs once per opening. It is
        // called unchecked and must not be empty.
        if (!isOpen() || isClosing()) return;
        close();
        onContinue();
    });
    display()->setSyncWithObject(false);
    if (auto* tip = dynamic_cast<XBText*>(child("text"))) tip->setText(std::string(text ? text : ""));
    showPicture(picture);
    dropIn();
    return true;
}

void XBTipWindow::showPicture(const char* picture) {
    bool wanted = picture && *picture;
    // Only a wanted picture is looked up through child, so a prefab without the slot is logged
    // just when it matters.
    XBGameObject* slot = wanted ? child("picture") : window->findSubObject("picture");
    XBMovicDisplay* shown = slot ? slot->getMDisplay() : nullptr;
    if (!shown) return;
    shown->setVisible(wanted);
    if (!wanted) return;
    // An animated asset shows its first frame: the level stands still.
    bool animated = XBMovicDisplay::hasAnimationNamed(XBAssetsCache::animationNameForAsset(picture, 0));
    shown->setMainDisplay(picture, animated);
    shown->setAnchorPoint(engine::Point(0.5f, 0.5f));
    engine::Size size = shown->getContentSize();
    float largest = std::max(size.width, size.height);
    // Fits the longer side to tipPictureSize, but at most doubles it: for a size of 200, a 400
    // point picture gets 0.5, and a 50 point one gets 2 instead of 4. An empty picture keeps its
    // scale.
    if (largest > 0) shown->setScale(std::min(kMaxPictureGrowth, layout().tipPictureSize / largest));
}

void XBTipWindow::close() {
    XBGameObject* leaving = window;
    // A relative move, so it starts from wherever the window is now.
    slideOut(engine::MoveBy::create(1.0f, engine::Point(0, layout().tipLeave)), nullptr);
    if (XBGameObject* button = leaving->findSubObject("continue")) field->removeGlobalObjectListener(button);
}

} // namespace vorn
