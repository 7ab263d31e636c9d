/*
 * Holds the steps the in-game windows share, from making a prefab to deleting it. A derived window
 * calls open, which places the prefab through the virtual placeFor and stores its resting point in
 * place; it then wires its buttons and starts an entrance towards that point. slideOut marks the
 * window closing, runs the exit move, then discards the window and tells the owner. The helpers
 * that reach into the window need a successful open first, as they use window or its display
 * unchecked.
 */
#include "game/ui/XBHudWindow.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "game/world/XBHudLayout.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/widgets/XBButton.h"

namespace vorn {

const XBHudLayout& XBHudWindow::layout() {
    return XBHudLayout::forProfile(XBGameManager::sharedGameManager()->isTablet);
}

// Gives the left edge that leaves equal margins: on a screen 1000 wide, a window 600 wide starts
// at x 200.
engine::Point XBHudWindow::centred(engine::Size size, float width, float y) {
    return engine::Point((size.width - width) / 2, y);
}

engine::Size XBHudWindow::winSize() { return engine::Director::shared().getWinSize(); }

// If the prefab can't be made, the fields other than field stay as they were. The new object goes
// into window before the display check because discard works on that field.
bool XBHudWindow::open(XBGameField* owner, const char* prefab) {
    field = owner;
    engine::Point at = placeFor(winSize());
    XBGameObject* made = field->createPrefabByName(prefab, at.x, at.y);
    if (!made) return false;
    window = made;
    closing = false;
    if (!made->getMDisplay()) {
        engine::log("XBGameUIController: window %s has no display", prefab);
        discard();
        return false;
    }
    made->addChildrenDisplaysToParent();
    place = made->getMDisplay()->getPosition();
    // Keys and pads move among its buttons while it is open; a window
    // without buttons (the blobs-missed popup) leaves the steering alone.
    made->setFocusWindow(hasButton(made));
    return true;
}

namespace {
// The action that brings a window onto the screen.
constexpr int kEntranceTag = 0x5748; // "WH"
} // namespace

// The tag lets relayOut stop the entrance by itself; an exit from slideOut doesn't get this tag.
void XBHudWindow::enter(engine::FiniteTimeAction* move) {
    move->setTag(kEntranceTag);
    display()->runAction(move);
}

void XBHudWindow::relayOut() {
    if (!window || closing || !display()) return;
    place = placeFor(winSize());
    // A move still running would carry the window on to its old resting point.
    display()->stopActionByTag(kEntranceTag);
    display()->setPosition(place);
}

bool XBHudWindow::hasButton(const XBGameObject* object) {
    for (XBGameObject* child : object->getChidren())
        if (dynamic_cast<XBButton*>(child) || hasButton(child)) return true;
    return false;
}

void XBHudWindow::discard() {
    if (!window) return;
    if (XBMovicDisplay* shown = window->getMDisplay()) shown->removeFromParent();
    window->doDelete();
    window = nullptr;
    closing = false;
    standInCall = nullptr;
}

XBMovicDisplay* XBHudWindow::display() const { return window ? window->getMDisplay() : nullptr; }

XBGameObject* XBHudWindow::child(const char* id) const {
    XBGameObject* found = window->findSubObject(id);
    if (!found)
        engine::log("XBGameUIController: window %s has no %s",
                    window->getUid() ? window->getUid()->getCString() : "", id);
    return found;
}

XBButton* XBHudWindow::button(const char* id) const {
    auto* found = dynamic_cast<XBButton*>(child(id));
    // A missing object was logged by child already; this line is for one of another type.
    if (!found && window->findSubObject(id)) engine::log("XBGameUIController: %s is not a button", id);
    return found;
}

void XBHudWindow::wire(const char* id, const ButtonHandler& handler) {
    std::string name = id;
    if (XBButton* found = button(id)) {
        found->setCallback([handler, name](XBGameObject*) { handler(name); });
        return;
    }
    standIn(id, handler);
}

void XBHudWindow::standIn(const char* id, const ButtonHandler& handler) {
    std::string name = id;
    standInCall = [handler, name] { handler(name); };
    standInBegan = false;
}

void XBHudWindow::touchBegan() {
    if (standInCall) standInBegan = true;
}

void XBHudWindow::touchEnded() {
    if (!standInCall || !standInBegan) return;
    std::function<void()> call = std::move(standInCall);
    standInCall = nullptr;
    call();
}

void XBHudWindow::slideOut(engine::FiniteTimeAction* move, std::function<void()> gone) {
    closing = true;
    window->setFocusWindow(false); // the keys steer again at once
    XBGameObject* leaving = window;
    display()->runAction(engine::Sequence::create({move, engine::CallFunc::create([this, leaving, gone] {
                                                       // The window may have been discarded or replaced
                                                       // since the move began; then neither it nor gone is
                                                       // touched.
                                                       if (window != leaving) return;
                                                       discard();
                                                       if (gone) gone();
                                                   })}));
}

void XBHudWindow::dropIn() {
    XBMovicDisplay* shown = display();
    shown->setPosition(place.x, winSize().height + layout().resultDrop);
    // Runs 150 points past the resting y in 1.7 s, then springs back to it in 1.3 s.
    enter(engine::Sequence::create(
        {engine::MoveTo::create(1.7f, engine::Point(place.x, place.y - 150)),
         engine::EaseElasticOut::create(engine::MoveTo::create(1.3f, place), 0.6f)}));
}

} // namespace vorn
