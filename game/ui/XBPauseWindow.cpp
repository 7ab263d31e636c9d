/*
 * Runs the pause window: it slides in from pauseOffX, overshoots and springs back, and close sends
 * it to the same x again. Button presses go to the caller by id, and the caller can then use the
 * toggle methods, which need an open window.
 */
#include "game/ui/XBPauseWindow.h"

#include "engine/actions/Actions.h"
#include "game/world/XBHudLayout.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/widgets/XBButton.h"

namespace vorn {

namespace {

constexpr std::uint8_t kIconOff = 122;

std::string idOf(const XBGameObject* object) {
    return object && object->getIdd() ? object->getIdd()->str() : "";
}

void showChannel(XBGameObject* icon, bool wasMuted) {
    // Takes the state before the toggle: a channel that was muted becomes audible and gets full
    // opacity, 255; otherwise the icon dims to 122.
    if (icon && icon->getMDisplay()) icon->getMDisplay()->setOpacity(wasMuted ? 255 : kIconOff);
}

} // namespace

engine::Point XBPauseWindow::placeFor(engine::Size size) const {
    return centred(size, layout().pauseWidth, layout().pauseY);
}

bool XBPauseWindow::open(XBGameField* owner, const ButtonHandler& onButton) {
    const XBHudLayout& l = layout();
    if (!XBHudWindow::open(owner, l.pauseWindow)) return false;
    XBMovicDisplay* shown = display();
    shown->setPosition(l.pauseOffX, place.y);
    enter(engine::Sequence::create(
        {engine::MoveTo::create(0.4f, engine::Point(place.x - 150, place.y)),
         engine::EaseElasticOut::create(engine::MoveTo::create(1.0f, place), 0.6f)}));
    for (XBGameObject* item : window->getChidren()) {
        auto* button = dynamic_cast<XBButton*>(item);
        // The handler is copied into each button, while the id is read at the moment of the press.
        if (button && item->getTag() && item->getTag()->str() == "button")
            button->setCallback([onButton](XBGameObject* pressed) { onButton(idOf(pressed)); });
    }
    // Without a "continue" at any depth, wire logs it and lets the next touch resume instead.
    if (!window->findSubObject("continue")) wire("continue", onButton);
    return true;
}

void XBPauseWindow::close(std::function<void()> gone) {
    slideOut(engine::MoveTo::create(1.0f, engine::Point(layout().pauseOffX, place.y)), std::move(gone));
}

// The icon shows the channel as it is about to become.
void XBPauseWindow::toggleMusic() {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    // Must come before the flip below; read afterwards, the flag would give the icon the opposite
    // look.
    showChannel(window->findSubObject("music icon"), manager->getBgMuted());
    manager->muteBackgroundMusic(!manager->getBgMuted());
}

void XBPauseWindow::toggleFx() {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    showChannel(window->findSubObject("fx icon"), manager->getFxMuted());
    manager->muteFx(!manager->getFxMuted());
}

} // namespace vorn
