/*
 * Turns touch and key events into press feedback, a sound and a click. The stored touch doubles as
 * the sign that a press is running: onTouchBegan sets it, and the end and move handlers act only
 * on that same touch and hand over to endPress. endPress undoes the feedback before it decides on
 * a click, so the call-back runs with the button already at rest. Key presses skip the stored
 * touch and go straight to click.
 */
#include "vorn/widgets/XBButton.h"

#include <cstring>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/platform/Touch.h"
#include "engine/scene/TtfLabel.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/params/XBProperty.h"
#include "vorn/widgets/XBText.h"

namespace vorn {

namespace {

bool named(const char* text, const char* name) { return text && std::strcmp(text, name) == 0; }

} // namespace

XBButton* XBButton::create() { return engine::autoreleased(new XBButton()); }

XBButton::~XBButton() = default;

bool XBButton::setPropertyByName(const char* name, XBProperty* property) {
    if (XBGameObject::setPropertyByName(name, property)) return true;
    std::optional<int> number = property->asInt();
    if (named(name, "caption")) {
        // A value that is not a string casts to null and so clears the caption.
        setCaption(dynamic_cast<engine::String*>(property->objectValue));
        return true;
    }
    if (!named(name, "height") && !named(name, "width") && !named(name, "createText") &&
        !named(name, "textSize") && !named(name, "textColor") && !named(name, "focusFirst"))
        return false;
    // A known name without a numeric value still counts as handled, and the field keeps what it
    // had.
    if (!number) return true;
    if (named(name, "height")) setHeight(*number);
    if (named(name, "width")) setWidth(*number);
    if (named(name, "createText")) setCreateText(*number != 0);
    if (named(name, "textSize")) setTextSize(*number);
    if (named(name, "textColor")) setTextColor(*number);
    if (named(name, "focusFirst")) setFocusFirst(*number != 0);
    return true;
}

void XBButton::onStart() {
    XBGameObject::onStart();
    setListenEvents(true);
    // A width of -1 means the data gave none. Both sizes then come from the picture, so a height
    // given without a width is replaced too.
    if (width == -1 && mDisplay) {
        engine::Size size = mDisplay->getTextureRect().size;
        width = static_cast<int>(size.width);
        height = static_cast<int>(size.height);
    }
    // A still has no second frame to show, so it gets the opacity feedback. An animation keeps
    // whatever alphaAnim was set to.
    if (mDisplay && !mDisplay->isAnimation()) alphaAnim = true;
    setDoUpdate(true);
    if (field) {
        // Started twice (a prefab made before its field started): listed once.
        field->removeGlobalObjectListener(this);
        field->addGlobalObjectListener(this);
    }
    // A data caption is shown as soon as the button knows its size.
    if (createText && caption) setText(caption->getCString());
}

void XBButton::onEnterFrame(float& dt) {
    XBGameObject::onEnterFrame(dt);
    // A negative value means the timer is off and must stay negative, so only a running timer
    // counts.
    if (touchTimer >= 0) ++touchTimer;
}

void XBButton::onTouchBegan(engine::Touch* newTouch, engine::Event* event, XBGameObject* object) {
    XBGameObject::onTouchBegan(newTouch, event, object);
    // While one finger holds the button a second one is ignored, so its lift cannot end the first
    // finger's press.
    if (!enabled || touch || !newTouch || newTouch == slidOff.get()) return;
    showPressed(true);
    playButtonSound();
    if (touchTimer >= 0) touchTimer = 0;
    touch = newTouch;
}

void XBButton::onTouchEnded(engine::Touch* endedTouch, engine::Event* event, XBGameObject* object) {
    XBGameObject::onTouchEnded(endedTouch, event, object);
    // This handler and onGlobalTouchEnded may both hear of the same lift. Whichever comes first
    // empties touch, so the other finds no match and there is one click.
    if (endedTouch && endedTouch == touch.get()) endPress(true);
}

void XBButton::onGlobalTouchMoved(engine::Touch* movedTouch, engine::Event*) {
    if (!movedTouch || movedTouch != touch.get() || containsTouch(movedTouch)) return;
    // Must come before endPress, which empties touch.
    slidOff = touch;
    endPress(false);
}

void XBButton::onGlobalTouchEnded(engine::Touch* endedTouch, engine::Event*) {
    if (endedTouch == slidOff.get()) slidOff.reset();
    if (endedTouch && endedTouch == touch.get()) endPress(true);
}

void XBButton::setTouch(engine::Touch* value) { touch = value; }

void XBButton::playButtonSound() {
    if (engine::String* sound = XBGameManager::sharedGameManager()->getButtonSound())
        if (field) field->playEffect(sound->getCString());
}

void XBButton::pressByKey() {
    if (!enabled || touch) return;
    showPressed(true);
    playButtonSound();
    // The display undoes the feedback itself: the call-back may delete the
    // button, and an action dies with its node.
    if (mDisplay) {
        bool frameFeedback = hasFrameFeedback();
        bool opacityFeedback = alphaAnim;
        XBMovicDisplay* display = mDisplay.get();
        display->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kKeyPressSeconds), engine::CallFunc::create([display, frameFeedback,
                                                                                    opacityFeedback] {
                 if (frameFeedback) display->setFrame(0);
                 if (opacityFeedback) display->setOpacity(255);
             })}));
    }
    // Clicks directly rather than through endPress, so neither the touch timer nor the position
    // test applies. It comes last because the button may be gone afterwards.
    click();
}

void XBButton::clearCallback() {
    callback = nullptr;
    if (!touch) return;
    // With the touch dropped, the later lift of that finger matches nothing and cannot click.
    touch.reset();
    showPressed(false);
}

// Size and position are fixed when the label is made. Before the width and height are known they
// are -1, and -1 / 2 is 0, which would centre the text on the display's origin.
void XBButton::setText(const char* text) {
    if (label) {
        label->setString(text ? text : "");
        return;
    }
    label = engine::TtfLabel::create(text ? text : "", XBText::kTtfFont, static_cast<float>(textSize));
    label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    label->setPosition(static_cast<float>(width / 2), static_cast<float>(height / 2));
    if (mDisplay) {
        mDisplay->addChild(label.get());
    } else {
        engine::log("XBButton: %s has no display for its caption", getUid() ? getUid()->getCString() : "");
    }
}

// Opacity feedback takes precedence, so the two kinds are not mixed.
bool XBButton::hasFrameFeedback() const {
    return !alphaAnim && mDisplay && mDisplay->isAnimation() && movicAnim;
}

void XBButton::showPressed(bool pressed) {
    if (!mDisplay) return;
    if (hasFrameFeedback()) mDisplay->setFrame(pressed ? 1 : 0);
    if (alphaAnim) mDisplay->setOpacity(pressed ? kPressedOpacity : 255);
}

bool XBButton::containsTouch(const engine::Touch* candidate) const {
    // The bounding box is in the parent's space, hence the conversion there. A display without a
    // parent contains no touch, so a move then counts as sliding off and a lift does not click.
    engine::Node* parent = mDisplay ? mDisplay->getParent() : nullptr;
    if (!parent) return false;
    return mDisplay->boundingBox().containsPoint(parent->convertToNodeSpace(candidate->getLocation()));
}

void XBButton::endPress(bool mayClick) {
    // The touch is taken out first so that the call-back sees a button that is no longer held,
    // while the local reference still serves the position test.
    engine::Ptr<engine::Touch> released = std::move(touch);
    touch.reset();
    showPressed(false);
    // The count starts at 0 when the press begins and grows by one a frame: 19 still clicks, 20
    // does not. With the timer off it is -1 and passes.
    bool inTime = touchTimer < 0 || touchTimer <= kLastClickFrame;
    if (mayClick && enabled && inTime && containsTouch(released.get())) click();
}

void XBButton::click() {
    if (!callback) return;
    // The call-back may clear or replace itself, or drop the last reference
    // to the button: both stay alive until it returns.
    Callback running = callback;
    engine::Ptr<XBButton> self = this;
    running(this);
}

} // namespace vorn
