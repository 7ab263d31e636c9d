/*
 * Reduces each SDL event to calls on one InputTarget, keeping just enough state between events to
 * report changes rather than repeats. Held directions from keys, pad and stick are stored as flags
 * per source; the zone touches and the tilt are both derived from those flags, never set directly.
 * handle() takes the events as they come and endFrame() follows them once a frame, because the
 * control mode and steers() can change with no event at all. Positions pass through viewport_, so
 * they are as current as the last setViewport().
 */
#include "engine/platform/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Controls.h"

namespace engine {

bool InputMapper::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        return handleKey(event.key, true);
    case SDL_KEYUP:
        return handleKey(event.key, false);
    case SDL_MOUSEBUTTONDOWN:
        return handleMouseButton(event.button, true);
    case SDL_MOUSEBUTTONUP:
        return handleMouseButton(event.button, false);
    case SDL_MOUSEMOTION:
        return handleMouseMotion(event.motion);
    case SDL_FINGERDOWN:
        return handleFinger(event.tfinger, TouchPhase::Began);
    case SDL_FINGERMOTION:
        return handleFinger(event.tfinger, TouchPhase::Moved);
    case SDL_FINGERUP:
        return handleFinger(event.tfinger, TouchPhase::Ended);
    case SDL_CONTROLLERAXISMOTION:
        return handleControllerAxis(event.caxis);
    case SDL_CONTROLLERBUTTONDOWN:
        return handleControllerButton(event.cbutton, true);
    case SDL_CONTROLLERBUTTONUP:
        return handleControllerButton(event.cbutton, false);
    case SDL_CONTROLLERDEVICEREMOVED:
        // The removed pad may report no releases, so what it held is cleared here; otherwise a
        // direction could stay held for good. The keyboard's flags stay.
        stickX_ = stickY_ = 0;
        stickPushedX_ = stickPushedY_ = false;
        for (Source source : {kDpad, kStick})
            leftHeld_[source] = rightHeld_[source] = false;
        // Ends a zone touch the pad was holding at once, unless a key still holds the same side.
        syncKeyTouches();
        return true;
    case SDL_WINDOWEVENT:
        return handleWindowEvent(event.window);
    case SDL_APP_WILLENTERBACKGROUND:
        setBackground(true);
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        setBackground(false);
        return true;
    default:
        return false;
    }
}

void InputMapper::endFrame() {
    // Repeated here though setHeld() already syncs: a change of control mode or of steers() brings
    // no event, and a zone touch would otherwise outlive it.
    syncKeyTouches();
    // Sent every frame in tilt controls, with a level reading while the target does not steer, so
    // no earlier tilt lingers.
    if (controlMode() == ControlMode::Tilt) target_.accelerate(target_.steers() ? tiltX() : 0.0, 0, -1);
}

double InputMapper::tiltX() const {
    double keys = 0;
    // Left and right held in one source cancel out, and the sources add up: the left arrow with
    // the stick at 0.4 gives -1 + 0.4 = -0.6, a reading of -0.18 g.
    for (int source = 0; source < kSources; ++source) {
        if (source == kStick) continue; // the stick tilts by how far it leans
        keys += (rightHeld_[source] ? 1.0 : 0.0) - (leftHeld_[source] ? 1.0 : 0.0);
    }
    // The inner clamp makes two keys on one side count as one. Without it the right arrow and D
    // (2) against a stick fully left (-1) would still give full right, where now they balance at
    // 0.
    return std::clamp(std::clamp(keys, -1.0, 1.0) + stickX_, -1.0, 1.0) * kFullTilt;
}

namespace {

// Tells apart the keys that must not count as "any": without it, the Shift of Shift+Tab would
// already act before Tab arrives.
bool isModifier(SDL_Keycode key) {
    switch (key) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_MODE:
        return true;
    default:
        return false;
    }
}

} // namespace

bool InputMapper::handleKey(const SDL_KeyboardEvent& key, bool down) {
    // Only a press switches the device, and it does so first, so the target knows the device
    // before it hears of the move or press.
    if (down) use(InputDevice::Keyboard);
    SDL_Keycode code = key.keysym.sym;
    switch (code) {
    case SDLK_LEFT:
    case SDLK_RIGHT:
        // Recorded even while the target does not steer, so an arrow already down when steering
        // begins takes effect at the next sync.
        setHeld(kArrows, code == SDLK_LEFT, down);
        if (down && !target_.steers()) navigate(code == SDLK_LEFT ? Navigation::Left : Navigation::Right);
        return true;
    case SDLK_a:
    case SDLK_d:
        // A and D only steer: they neither move the focus nor count as "any".
        setHeld(kLetters, code == SDLK_a, down);
        return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
    case SDLK_BACKSPACE:
        // Repeats are dropped, so holding the key goes back one step and not through several
        // screens.
        if (down && !key.repeat) target_.back();
        return true;
    default:
        return handleNavigationKey(code, key.keysym.mod, down, key.repeat != 0);
    }
}

// The focus moves again while an arrow repeats; the rest act once a press.
bool InputMapper::handleNavigationKey(SDL_Keycode key, Uint16 modifiers, bool down, bool repeat) {
    bool pressed = down && !repeat;
    switch (key) {
    case SDLK_UP:
    case SDLK_DOWN:
        if (down && !target_.steers()) navigate(key == SDLK_UP ? Navigation::Up : Navigation::Down);
        return true;
    case SDLK_TAB:
        if (pressed) navigate((modifiers & KMOD_SHIFT) ? Navigation::Previous : Navigation::Next);
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
        if (pressed) navigate(Navigation::Press);
        return true;
    default:
        // A modifier alone is no key press a player means.
        if (pressed && !isModifier(key)) navigate(Navigation::Any);
        // Unmatched keys and releases count as consumed too, so handle() returns true for every
        // key event.
        return true;
    }
}

void InputMapper::setHeld(Source source, bool left, bool down) {
    (left ? leftHeld_ : rightHeld_)[source] = down;
    // Synced at once rather than in endFrame(), so a key pressed and released within one frame
    // still gives a began and an ended.
    syncKeyTouches();
}

bool InputMapper::held(bool left) const {
    const bool* sides = left ? leftHeld_ : rightHeld_;
    // One source is enough: letting go of the right arrow while D is down keeps the right zone
    // touched.
    return std::any_of(sides, sides + kSources, [](bool on) { return on; });
}

// A zone touch exists exactly while its direction is held, steering, in tap
// controls, so switching controls or opening a window never leaves a touch
// stuck down.
void InputMapper::syncKeyTouches() {
    bool tap = controlMode() == ControlMode::Tap && target_.steers();
    syncKeyTouch(true, held(true) && tap);
    syncKeyTouch(false, held(false) && tap);
}

void InputMapper::syncKeyTouch(bool left, bool wanted) {
    bool& down = left ? leftTouchDown_ : rightTouchDown_;
    // Key repeats and the sync of each frame end here, so began and ended strictly alternate for
    // each zone.
    if (down == wanted) return;
    down = wanted;
    target_.touch(wanted ? TouchPhase::Began : TouchPhase::Ended, left ? kLeftKeyTouchId : kRightKeyTouchId,
                  keyZoneLocation(left));
}

// Well inside the outer 35 % that the game reads as a side zone.
Point InputMapper::keyZoneLocation(bool left) const {
    Size design = viewport_.designSize();
    // A design 480 wide and 320 high gives x = 72 on the left and 408 on the right, both at y =
    // 160.
    return {design.width * (left ? 0.15f : 0.85f), design.height * 0.5f};
}

bool InputMapper::handleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
    // Touch screens also report a synthetic mouse; the finger events carry them.
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return false;
    // A second down, or an up whose down was not taken, changes nothing and sends nothing, but
    // still counts as consumed.
    if (down == mouseDown_) return true;
    mouseDown_ = down;
    if (down) use(InputDevice::Touch);
    Point location = viewport_.pixelToDesign(Point(float(button.x), float(button.y)));
    target_.touch(down ? TouchPhase::Began : TouchPhase::Ended, kMouseTouchId, location);
    return true;
}

bool InputMapper::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
    // Hovering is no touch: motion counts only between a began and its ended.
    if (motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
    target_.touch(TouchPhase::Moved, kMouseTouchId,
                  viewport_.pixelToDesign(Point(float(motion.x), float(motion.y))));
    return true;
}

bool InputMapper::handleFinger(const SDL_TouchFingerEvent& finger, TouchPhase phase) {
    // SDL can mirror the mouse as a touch device; the mouse events carry it.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return false;
    // Keyed by device as well as finger, so equal finger ids on two touch devices stay apart.
    auto key = std::make_pair(finger.touchId, finger.fingerId);
    auto found = fingers_.find(key);
    if (phase == TouchPhase::Began) {
        if (found != fingers_.end()) return true; // a repeated down: already began
        use(InputDevice::Touch);
        found = fingers_.emplace(key, allocateFingerId()).first;
    } else if (found == fingers_.end()) {
        return true; // a finger that went down before we listened
    }
    // Copied before the erase, which invalidates `found`. Once erased, the id is free for the next
    // finger.
    int id = found->second;
    if (phase == TouchPhase::Ended) fingers_.erase(found);
    // Finger positions are fractions of the window.
    Size frame = viewport_.framePixels();
    // In a window 960 wide, a finger at x = 0.25 is at pixel 240 before the viewport converts it.
    target_.touch(phase, id, viewport_.pixelToDesign(Point(finger.x * frame.width, finger.y * frame.height)));
    return true;
}

// With ids 1 and 3 in use this returns 2. It ends after at most one try more than there are
// fingers down.
int InputMapper::allocateFingerId() {
    int id = 1;
    for (;;) {
        bool taken =
            std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
        if (!taken) return id;
        ++id;
    }
}

bool InputMapper::handleControllerAxis(const SDL_ControllerAxisEvent& axis) {
    // The axis runs from -32768 to 32767, so its lowest value would come out slightly below -1
    // without the limit.
    float value = std::max(-1.0f, float(axis.value) / 32767.0f);
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        leanStick(stickX_, stickPushedX_, value, Navigation::Left, Navigation::Right);
        // Both sides are set on each event, so a stick thrown from left to right lets go of the
        // left. Holding has no release line of its own: it stops as soon as the lean is under
        // kStickPush.
        setHeld(kStick, true, stickX_ <= -kStickPush);
        setHeld(kStick, false, stickX_ >= kStickPush);
        return true;
    }
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        leanStick(stickY_, stickPushedY_, value, Navigation::Up, Navigation::Down);
        return true;
    }
    return false;
}

// One focus move each time the stick is pushed past kStickPush, after it came
// back inside kStickRelease.
void InputMapper::leanStick(float& lean, bool& pushed, float value, Navigation towardsNegative,
                            Navigation towardsPositive) {
    // The dead zone comes first, so a resting stick that drifts a little neither tilts nor
    // switches the device to the pad.
    lean = std::fabs(value) < kStickDeadZone ? 0.0f : value;
    if (lean != 0) use(InputDevice::Gamepad);
    // Readings of 0.6, 0.4, 0.55, 0.3 and 0.5 move the focus twice, at 0.6 and at the last 0.5;
    // 0.4 is not yet a release, so 0.55 does nothing.
    if (pushed && std::fabs(lean) < kStickRelease) pushed = false;
    if (pushed || std::fabs(lean) < kStickPush) return;
    // Marked even while steering, so a stick still pushed when a level ends does not move the
    // focus until it is released and pushed again.
    pushed = true;
    if (!target_.steers()) navigate(lean < 0 ? towardsNegative : towardsPositive);
}

bool InputMapper::handleControllerButton(const SDL_ControllerButtonEvent& button, bool down) {
    if (down) use(InputDevice::Gamepad);
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
        bool left = button.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        setHeld(kDpad, left, down);
        if (down && !target_.steers()) navigate(left ? Navigation::Left : Navigation::Right);
        return true;
    }
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        // Up and down are not held for steering; they matter only to the focus.
        if (down && !target_.steers())
            navigate(button.button == SDL_CONTROLLER_BUTTON_DPAD_UP ? Navigation::Up : Navigation::Down);
        return true;
    case SDL_CONTROLLER_BUTTON_A:
        if (down) navigate(Navigation::Press);
        return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        if (down) target_.back();
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        // Start pauses a level being played (as back does there) and
        // presses the focused button everywhere else.
        if (down) target_.steers() ? target_.back() : navigate(Navigation::Press);
        return true;
    default:
        if (down) navigate(Navigation::Any);
        return true;
    }
}

bool InputMapper::handleWindowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        setFocused(false);
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        setFocused(true);
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        setBackground(true);
        return true;
    case SDL_WINDOWEVENT_RESTORED:
        setBackground(false);
        return true;
    default:
        return false;
    }
}

// device_ starts as Touch, so the target hears nothing until another device is used. Mouse and
// fingers both count as Touch.
void InputMapper::use(InputDevice device) {
    if (device == device_) return;
    device_ = device;
    target_.useDevice(device);
}

void InputMapper::navigate(Navigation navigation) { target_.navigate(navigation); }

// Each comes in pairs the platform may repeat; the application hears once a change.
void InputMapper::setBackground(bool background) {
    if (background == inBackground_) return;
    inBackground_ = background;
    if (background) {
        target_.enterBackground();
    } else {
        target_.enterForeground();
    }
}

// focused_ starts true, so a focus gain reported at startup is not passed on.
void InputMapper::setFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (focused) {
        target_.gainFocus();
    } else {
        target_.loseFocus();
    }
}

} // namespace engine
