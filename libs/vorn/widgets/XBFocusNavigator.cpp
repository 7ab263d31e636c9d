/*
 * Steers a highlighted focus over the buttons of the running scene. Each key and each refresh
 * works out the scope afresh from the scene's fields, so no list of buttons is kept that could go
 * stale. navigate offers the key to the scene's layers, then picks a button by direction or by
 * screen order, while refresh repairs the focus when its button can no longer be pressed. Both go
 * through focus, which chooses the button, and show, which turns the highlight on or off. The
 * highlight is one reusable node that hangs in the focused button's display.
 */
#include "vorn/widgets/XBFocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/widgets/XBButton.h"

namespace vorn {

namespace {

const char* const kRefreshKey = "XBFocusNavigator::refresh";
// How far the highlight's corners stand off the button, in screen points.
constexpr float kHighlightMargin = 3;
// High enough to draw over children of the display with a lower order, such as a caption.
constexpr int kHighlightZ = 1000;
// Off the straight line in the pressed direction counts this much more than along it.
constexpr float kSidewaysWeight = 2;

engine::Scene* runningScene() { return engine::Director::shared().getRunningScene(); }

// Depth first, a field before those nested in it. This order decides which window currentScope
// sees last.
void collectFields(engine::Node* node, std::vector<XBGameField*>& fields) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* field = dynamic_cast<XBGameField*>(child)) fields.push_back(field);
        collectFields(child, fields);
    }
}

std::vector<XBGameField*> runningFields() {
    std::vector<XBGameField*> fields;
    if (engine::Scene* scene = runningScene()) collectFields(scene, fields);
    return fields;
}

// Drawn: visible itself and up its parents to the running scene.
bool isDrawn(const engine::Node* node) {
    // A node outside the running scene runs out of parents and counts as not drawn, even if it is
    // visible itself. The same holds when no scene runs.
    engine::Scene* scene = runningScene();
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        if (node == scene) return true;
    }
    return false;
}

bool isLive(const XBGameObject* object) { return !object->getToDelete() && !object->getIsDeleted(); }

// The window counts as inside itself, so a button that is its own window passes.
bool isInside(const XBGameObject* object, const XBGameObject* window) {
    for (const XBGameObject* at = object; at; at = at->getXParent())
        if (at == window) return true;
    return false;
}

engine::Point centreOf(const engine::Rect& rect) {
    return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
}

engine::Point centreOf(const XBButton* button) { return centreOf(XBFocusNavigator::screenRect(button)); }

// Rows from the top, each from the left: centres closer in height than half
// the lower button count as one row.
std::vector<XBButton*> inScreenOrder(std::vector<XBButton*> buttons) {
    // Screen y grows upwards, so the larger y comes first. The stable sort keeps the fields' order
    // for equal heights.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](XBButton* a, XBButton* b) { return centreOf(a).y > centreOf(b).y; });
    std::vector<XBButton*> ordered;
    for (std::size_t rowStart = 0; rowStart < buttons.size();) {
        engine::Rect first = XBFocusNavigator::screenRect(buttons[rowStart]);
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < buttons.size()) {
            engine::Rect next = XBFocusNavigator::screenRect(buttons[rowEnd]);
            float tolerance = std::min(first.size.height, next.size.height) / 2;
            // Measured from the row's first button, not from the previous one, so a slanting line
            // of buttons cannot stretch a row without end. With heights of 40 the tolerance is 20:
            // centres at 300 and 285 share a row, 275 starts the next.
            if (centreOf(first).y - centreOf(next).y > tolerance) break;
            ++rowEnd;
        }
        std::vector<XBButton*> row(buttons.begin() + static_cast<long>(rowStart),
                                   buttons.begin() + static_cast<long>(rowEnd));
        std::stable_sort(row.begin(), row.end(),
                         [](XBButton* a, XBButton* b) { return centreOf(a).x < centreOf(b).x; });
        ordered.insert(ordered.end(), row.begin(), row.end());
        rowStart = rowEnd;
    }
    return ordered;
}

// Unit steps with y upwards. Any other key gives a zero vector, for which nearestFrom finds
// nothing ahead and stays put.
engine::Point directionOf(engine::Navigation navigation) {
    switch (navigation) {
    case engine::Navigation::Up:
        return {0, 1};
    case engine::Navigation::Down:
        return {0, -1};
    case engine::Navigation::Left:
        return {-1, 0};
    case engine::Navigation::Right:
        return {1, 0};
    default:
        return {0, 0};
    }
}

} // namespace

XBFocusNavigator& XBFocusNavigator::shared() {
    // Never freed: the director may still point at it at exit.
    static XBFocusNavigator* navigator = [] {
        auto* made = new XBFocusNavigator();
        made->retain();
        return made;
    }();
    return *navigator;
}

void XBFocusNavigator::install() {
    engine::Director& director = engine::Director::shared();
    director.setNavigationTarget(this);
    // An interval of 0 with endless repeats runs refresh each frame.
    director.getScheduler()->schedule(
        this, kRefreshKey, [this](float) { refresh(); }, 0, engine::Scheduler::kRepeatForever, 0, false);
    // Starts with no focus, as after a scene reset. The highlight is found by its own parent, so
    // it can be detached after the button is dropped.
    focused.reset();
    detachHighlight();
    shown = false;
}

engine::Rect XBFocusNavigator::screenRect(const XBButton* button) {
    const XBMovicDisplay* display = button->getMDisplay();
    const engine::Node* parent = display ? display->getParent() : nullptr;
    if (!parent) return {};
    engine::Rect box = display->boundingBox();
    engine::Point a = parent->convertToWorldSpace(box.origin);
    engine::Point b =
        parent->convertToWorldSpace({box.origin.x + box.size.width, box.origin.y + box.size.height});
    // Only two opposite corners are converted, and a mirrored parent can swap them. Corners at x
    // 200 and 120 give an origin of 120 and a width of 80.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

XBFocusNavigator::Scope XBFocusNavigator::currentScope() const {
    Scope scope;
    for (XBGameField* field : runningFields()) {
        if (field->getFocusInWindowsOnly()) scope.levelOnly = true;
        for (XBGameObject* object : field->getObjects()) {
            if (!object->isFocusWindow() || !isLive(object)) continue;
            // A window without a display counts as open; one with a display must be drawn.
            if (object->getMDisplay() && !isDrawn(object->getMDisplay())) continue;
            scope.window = object; // the last one opened is on top
        }
    }
    // Done after the loop because the open window may belong to a different field from the one
    // that asked for windows only, visited earlier or later.
    if (scope.window) scope.levelOnly = false;
    return scope;
}

// Being on the screen is deliberately no condition here, since refresh relies on this test to keep
// the focus on a button that has scrolled away. A fully faded display counts as hidden.
bool XBFocusNavigator::isPressable(XBButton* button, const Scope& scope) {
    if (scope.levelOnly || !button->getEnabled() || !isLive(button)) return false;
    if (scope.window && !isInside(button, scope.window)) return false;
    const XBMovicDisplay* display = button->getMDisplay();
    return display && display->getOpacity() != 0 && isDrawn(display);
}

// The centre decides, edges included: a button half cut off at the border is still reachable.
bool XBFocusNavigator::isOnScreen(const XBButton* button) {
    engine::Point centre = centreOf(button);
    engine::Size window = engine::Director::shared().getWinSize();
    return centre.x >= 0 && centre.y >= 0 && centre.x <= window.width && centre.y <= window.height;
}

std::vector<XBButton*> XBFocusNavigator::pressableButtons(const Scope& scope) {
    std::vector<XBButton*> buttons;
    if (scope.levelOnly) return buttons;
    for (XBGameField* field : runningFields()) {
        for (XBGameObject* object : field->getObjects()) {
            auto* button = dynamic_cast<XBButton*>(object);
            if (button && isPressable(button, scope)) buttons.push_back(button);
        }
    }
    return buttons;
}

std::vector<XBButton*> XBFocusNavigator::onScreenInOrder(std::vector<XBButton*> buttons) {
    std::erase_if(buttons, [](const XBButton* button) { return !isOnScreen(button); });
    return inScreenOrder(std::move(buttons));
}

std::vector<XBButton*> XBFocusNavigator::buttonsIn(const Scope& scope) const {
    return onScreenInOrder(pressableButtons(scope));
}

std::vector<XBButton*> XBFocusNavigator::focusableButtons() const { return buttonsIn(currentScope()); }

bool XBFocusNavigator::wantsSteering() const { return currentScope().levelOnly; }

// The button is remembered while the focus is hidden, but callers are told there is none.
XBButton* XBFocusNavigator::getFocused() const { return shown ? focused.get() : nullptr; }

// Expects the buttons in screen order, so that without a flagged one the front is the top left.
// Returns null for an empty list.
XBButton* XBFocusNavigator::startingButton(const std::vector<XBButton*>& buttons) const {
    for (XBButton* button : buttons)
        if (button->getFocusFirst()) return button;
    return buttons.empty() ? nullptr : buttons.front();
}

// Where a focus that lost its button goes: the button flagged to take the
// focus first, even while it is still flying in from off the screen (a menu
// entered with the focus shown), else the first on the screen.
XBButton* XBFocusNavigator::startingButtonIn(const Scope& scope) const {
    std::vector<XBButton*> pressable = pressableButtons(scope);
    auto first = std::find_if(pressable.begin(), pressable.end(),
                              [](const XBButton* button) { return button->getFocusFirst(); });
    if (first != pressable.end()) return *first;
    return startingButton(onScreenInOrder(std::move(pressable)));
}

// The lowest score wins, the distance along the direction plus twice the distance off it. Going
// right from (100, 100), a button at (200, 100) scores 100 and one at (150, 140) scores 50 + 2 *
// 40 = 130, so the farther but straight one is taken. With nothing in that direction the focus
// stays.
XBButton* XBFocusNavigator::nearestFrom(XBButton* from, engine::Navigation direction,
                                        const std::vector<XBButton*>& buttons) const {
    engine::Point way = directionOf(direction);
    engine::Point start = centreOf(from);
    XBButton* best = nullptr;
    float bestScore = 0;
    for (XBButton* button : buttons) {
        if (button == from) continue;
        engine::Point at = centreOf(button);
        float dx = at.x - start.x, dy = at.y - start.y;
        float along = dx * way.x + dy * way.y;
        // The slack of one point keeps tiny differences in position within a row from counting as
        // up or down.
        if (along <= 1) continue; // not in that direction
        // The cross product with a unit vector gives the distance from the straight line.
        float sideways = std::fabs(dx * way.y - dy * way.x);
        float score = along + kSidewaysWeight * sideways;
        // The strict comparison leaves a tie with the button that comes earlier in the list.
        if (!best || score < bestScore) {
            best = button;
            bestScore = score;
        }
    }
    return best ? best : from;
}

XBButton* XBFocusNavigator::stepFrom(XBButton* from, int step, const std::vector<XBButton*>& buttons) const {
    auto at = std::find(buttons.begin(), buttons.end(), from);
    if (at == buttons.end()) return startingButton(buttons);
    long count = static_cast<long>(buttons.size());
    // Adding the count keeps the remainder from going negative: with three buttons, one back from
    // index 0 is (0 - 1 + 3) % 3 = 2, and one on from index 2 is 6 % 3 = 0. This holds for steps
    // down to minus the count.
    long index = ((at - buttons.begin()) + step + count) % count;
    return buttons[static_cast<std::size_t>(index)];
}

void XBFocusNavigator::navigate(engine::Navigation navigation) {
    if (engine::Scene* scene = runningScene()) {
        // Only the scene's direct children are asked, and the first that uses the key ends the
        // search.
        for (engine::Node* layer : scene->getChildren())
            if (auto* listener = dynamic_cast<XBNavigationListener*>(layer))
                if (listener->onNavigation(navigation)) return;
    }
    // This value names no movement, so it is of use only to the listeners above.
    if (navigation == engine::Navigation::Any) return;
    std::vector<XBButton*> buttons = focusableButtons();
    if (buttons.empty()) return;
    XBButton* current = focused.get();
    // refresh lets a button keep the focus off the screen, but such a button is not in this list.
    // The key then brings the focus back to a reachable button instead of moving from an unseen
    // place.
    if (!shown || !current || std::find(buttons.begin(), buttons.end(), current) == buttons.end()) {
        // The first key shows where the focus is; it moves with the next.
        focus(startingButton(buttons));
        show(true);
        return;
    }
    switch (navigation) {
    case engine::Navigation::Press:
        // The call-back may take the button away: hold it while it runs.
        {
            engine::Ptr<XBButton> pressed = current;
            pressed->pressByKey();
        }
        return;
    case engine::Navigation::Next:
        focus(stepFrom(current, 1, buttons));
        return;
    case engine::Navigation::Previous:
        focus(stepFrom(current, -1, buttons));
        return;
    default:
        focus(nearestFrom(current, navigation, buttons));
        return;
    }
}

void XBFocusNavigator::focusOn(XBButton* button) {
    // Chosen before it is shown, so that show attaches the highlight to the new button. Null
    // clears the focus and hides it.
    focus(button);
    show(button != nullptr);
}

void XBFocusNavigator::refresh() {
    if (!shown) return;
    // Only the display of the focus ends here. The button is kept, so the next key shows it again
    // if it is still reachable.
    if (engine::Director::shared().getInputDevice() == engine::InputDevice::Touch) {
        show(false);
        return;
    }
    // Off the screen for now (on a page scrolling in) it keeps the focus.
    XBButton* current = focused.get();
    Scope scope = currentScope();
    // A button the focus fell to by default is held only if it is flagged. Otherwise the search
    // below runs again each frame, so a flagged button that becomes pressable later takes over. A
    // focus set by key or by focusOn stays.
    if (current && isPressable(current, scope) && !(placedByDefault && !current->getFocusFirst())) return;
    // Its window closed or it went away: on to where the focus starts now.
    XBButton* starting = startingButtonIn(scope);
    if (starting != current) focus(starting);
    // Must follow focus, which clears the flag.
    placedByDefault = true;
    // Nothing can take the focus, so it hides until a key or focusOn shows it again.
    if (!focused) show(false);
}

void XBFocusNavigator::focus(XBButton* button) {
    // Cleared even when the button stays the same, so a key that lands on it makes the choice
    // stick.
    placedByDefault = false;
    // The highlight already hangs in place; detaching and attaching it again would change nothing.
    if (button == focused.get() && highlight && highlight->getParent()) return;
    detachHighlight();
    focused = button;
    if (shown) attachHighlight();
}

void XBFocusNavigator::show(bool on) {
    shown = on;
    if (on)
        attachHighlight();
    else
        detachHighlight();
}

// Four corners round the button's picture, in its display so that they move,
// scale and fade with it; drawn the same size whatever the button's scale.
void XBFocusNavigator::attachHighlight() {
    XBMovicDisplay* display = focused ? focused->getMDisplay() : nullptr;
    if (!display) return;
    if (!highlight) {
        highlight = engine::Node::create();
        for (int corner = 0; corner < 4; ++corner) {
            engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(kCornerPicture);
            // The highlight node exists by now, so the picture is not looked up again on later
            // calls.
            if (!piece) break; // the cache has logged the missing picture
            piece->setAnchorPoint({0.5f, 0.5f});
            // A quarter turn for each piece, in the same order as the corners listed below: top
            // left, top right, bottom right, bottom left.
            piece->setRotation(90.0f * static_cast<float>(corner));
            highlight->addChild(piece);
        }
    }
    engine::Size size = display->getContentSize();
    // A scale of 0 is read as 1 to avoid dividing by it, and the sign is dropped so that a
    // mirrored display still has its corners pushed outwards.
    float scaleX = display->getScaleX() != 0 ? std::fabs(display->getScaleX()) : 1;
    float scaleY = display->getScaleY() != 0 ? std::fabs(display->getScaleY()) : 1;
    // Undoes the display's own scale: at 0.5 the margin is 6 in display units, shown as 3, and the
    // pieces are scaled by 2. The scale of the parents is not part of this.
    float mx = kHighlightMargin / scaleX, my = kHighlightMargin / scaleY;
    const engine::Point corners[] = {
        {-mx, size.height + my}, {size.width + mx, size.height + my}, {size.width + mx, -my}, {-mx, -my}};
    int index = 0;
    for (engine::Node* piece : highlight->getChildren()) {
        piece->setPosition(corners[index++ % 4]);
        piece->setScaleX(1 / scaleX);
        piece->setScaleY(1 / scaleY);
    }
    // A node has one parent at a time, so it leaves the former display first. On the same display
    // only the positions and scales are renewed.
    if (highlight->getParent() != display) {
        detachHighlight();
        display->addChild(highlight, kHighlightZ);
    }
}

void XBFocusNavigator::detachHighlight() {
    // Removed without cleanup, since the node is kept and hung on the next button.
    if (highlight && highlight->getParent()) highlight->removeFromParentAndCleanup(false);
}

} // namespace vorn
