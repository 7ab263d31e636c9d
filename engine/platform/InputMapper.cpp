/*
 * Translates SDL events into calls on the target. Mouse and finger events become touches at once,
 * while arrows, D-pad and stick only update held state, which the control mode turns into key-zone
 * touches or a tilt reading. `handle` takes the events as they come and `endFrame` must follow
 * once per frame, because the control mode can change without an event. The held flags and the
 * finger map keep began and ended paired when SDL repeats a report.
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
        // The stick's last value would otherwise persist and keep tilting after the controller is
        // gone.
        stickX_ = 0;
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
    // Runs even without key events: switching to tap controls with an arrow held begins its touch
    // here, and switching away ends it.
    syncKeyTouches();
    if (controlMode() == ControlMode::Tilt) target_.accelerate(tiltX(), 0, -1);
}

double InputMapper::tiltX() const {
    double keys = (rightHeld_ ? 1.0 : 0.0) - (leftHeld_ ? 1.0 : 0.0);
    // Left and right together cancel out, and keys plus stick never exceed a full tilt: left held
    // with the stick at -0.5 sums to -1.5, is clamped to -1 and gives -0.3. The stick alone at 0.5
    // gives 0.15.
    return std::clamp(keys + stickX_, -1.0, 1.0) * kFullTilt;
}

bool InputMapper::handleKey(const SDL_KeyboardEvent& key, bool down) {
    switch (key.keysym.sym) {
    case SDLK_LEFT:
        setArrow(true, down);
        return true;
    case SDLK_RIGHT:
        setArrow(false, down);
        return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        // Holding the key makes SDL repeat the key-down; only the first press counts as back. The
        // release is consumed without effect.
        if (down && !key.repeat) target_.back();
        return true;
    default:
        return false;
    }
}

void InputMapper::setArrow(bool left, bool down) {
    (left ? leftHeld_ : rightHeld_) = down;
    syncKeyTouches();
}

// A key-held touch exists exactly while its arrow is held in tap controls, so
// switching controls never leaves a touch stuck down.
void InputMapper::syncKeyTouches() {
    bool tap = controlMode() == ControlMode::Tap;
    syncKeyTouch(true, leftHeld_ && tap);
    syncKeyTouch(false, rightHeld_ && tap);
}

void InputMapper::syncKeyTouch(bool left, bool wanted) {
    bool& down = left ? leftTouchDown_ : rightTouchDown_;
    // Reports only changes, so key repeats and the call in every `endFrame` send no second began
    // or ended.
    if (down == wanted) return;
    down = wanted;
    target_.touch(wanted ? TouchPhase::Began : TouchPhase::Ended, left ? kLeftKeyTouchId : kRightKeyTouchId,
                  keyZoneLocation(left));
}

// Well inside the outer 35 % that the game reads as a side zone.
Point InputMapper::keyZoneLocation(bool left) const {
    // For a 480 by 320 design the left touch lands at (72, 160) and the right one at (408, 160).
    Size design = viewport_.designSize();
    return {design.width * (left ? 0.15f : 0.85f), design.height * 0.5f};
}

bool InputMapper::handleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
    // Touch screens also report a synthetic mouse; the finger events carry them.
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return false;
    // A repeated press, or a release with no press seen, is consumed but sends nothing, so began
    // and ended alternate.
    if (down == mouseDown_) return true;
    mouseDown_ = down;
    Point location = viewport_.pixelToDesign(Point(float(button.x), float(button.y)));
    target_.touch(down ? TouchPhase::Began : TouchPhase::Ended, kMouseTouchId, location);
    return true;
}

bool InputMapper::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
    // Motion counts only as a drag: with the button up there is no touch to move, and the event is
    // left unconsumed.
    if (motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
    target_.touch(TouchPhase::Moved, kMouseTouchId,
                  viewport_.pixelToDesign(Point(float(motion.x), float(motion.y))));
    return true;
}

bool InputMapper::handleFinger(const SDL_TouchFingerEvent& finger, TouchPhase phase) {
    // SDL can mirror the mouse as a touch device; the mouse events carry it.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return false;
    // The device is part of the key because finger ids are told apart only within one touch
    // device.
    auto key = std::make_pair(finger.touchId, finger.fingerId);
    auto held = fingers_.find(key);
    if (phase == TouchPhase::Began) {
        if (held != fingers_.end()) return true; // a repeated down: already began
        held = fingers_.emplace(key, allocateFingerId()).first;
    } else if (held == fingers_.end()) {
        return true; // a finger that went down before we listened
    }
    // The id is copied before the erase, which invalidates `held`. Once erased, the id is free for
    // the next finger that goes down.
    int id = held->second;
    if (phase == TouchPhase::Ended) fingers_.erase(held);
    // Finger positions are fractions of the window.
    Size frame = viewport_.framePixels();
    // A finger at x 0.5 in a frame 960 wide is at pixel 480 before the viewport converts it to
    // design points.
    target_.touch(phase, id, viewport_.pixelToDesign(Point(finger.x * frame.width, finger.y * frame.height)));
    return true;
}

// Lowest id from 1 that no held finger uses: with 1 and 3 taken it returns 2. The caller must
// store it in `fingers_`, or the next call hands it out again.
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
    if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX) return false;
    // The axis runs from -32768 to 32767, so full left divides to slightly below -1 and is
    // clamped.
    float value = std::max(-1.0f, float(axis.value) / 32767.0f);
    // Values outside the dead zone are not rescaled: 4000 is about 0.12 and becomes 0, while 8000
    // passes as about 0.24.
    stickX_ = std::fabs(value) < kStickDeadZone ? 0.0f : value;
    return true;
}

bool InputMapper::handleControllerButton(const SDL_ControllerButtonEvent& button, bool down) {
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        setArrow(true, down);
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        setArrow(false, down);
        return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        if (down) target_.back();
        return true;
    default:
        return false;
    }
}

bool InputMapper::handleWindowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        setBackground(true);
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        setBackground(false);
        return true;
    default:
        return false;
    }
}

// Losing focus and minimising come in pairs; the application hears once.
void InputMapper::setBackground(bool background) {
    // Window events and application events share this one flag, so whichever arrives first makes
    // the call and the others that agree with it do nothing.
    if (background == inBackground_) return;
    inBackground_ = background;
    if (background) {
        target_.enterBackground();
    } else {
        target_.enterForeground();
    }
}

} // namespace engine
