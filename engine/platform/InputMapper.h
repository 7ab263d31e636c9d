#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/Geometry.h"
#include "engine/platform/Navigation.h"
#include "engine/render/Viewport.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// What the desktop's input turns into: the phone's touches, accelerometer,
// back button and application life cycle, and the focus moves of keys and
// pads.
class InputTarget {
  public:
    virtual ~InputTarget() = default;
    // `location` in design points.
    virtual void touch(TouchPhase phase, int id, Point location) = 0;
    // In g, as a phone's accelerometer reports it.
    virtual void accelerate(double x, double y, double z) = 0;
    virtual void back() = 0;
    virtual void navigate(Navigation navigation) = 0;
    // The player switched to another kind of input.
    virtual void useDevice(InputDevice device) = 0;
    // Whether the arrows and the pad steer now (a level is played) rather
    // than move the focus.
    virtual bool steers() const = 0;
    // Minimised (the phone's background) and back.
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Another window (or browser tab) took the keyboard, and gave it back.
    virtual void loseFocus() = 0;
    virtual void gainFocus() = 0;
};

// Turns SDL events into touches, tilt, focus moves and life-cycle calls.
// Pure mapping: it opens no window and no device, so it runs on pushed
// events in tests.
//
// Steering: the arrows, A and D, the D-pad and the left stick. In tap
// controls a held direction holds a touch in that side's screen zone; in tilt
// controls the directions (the stick by how far it leans) tilt the
// accelerometer. While the target does not steer, the arrows, the D-pad and
// the stick (both axes) move the focus instead; Tab and Shift+Tab step
// through the buttons; Return, Space and the pad's A press; Esc, Backspace,
// the pad's B and Back are the back button; the pad's Start is the back
// button while a level is played (it pauses) and a press elsewhere; any other
// key or pad button is "any".
//
// Touch ids: the mouse is 0, touch-screen fingers take the lowest free id
// from 1 for as long as they are down, and the two steering zones have ids
// of their own; an id stays the same from began to ended.
class InputMapper {
  public:
    static constexpr int kMouseTouchId = 0;
    static constexpr int kLeftKeyTouchId = 1000;
    static constexpr int kRightKeyTouchId = 1001;
    // The tilt an arrow key or a full stick gives, in g: past the strongest
    // tilt the game tells apart.
    static constexpr double kFullTilt = 0.3;
    static constexpr float kStickDeadZone = 0.15f;
    // A stick leaning this far holds a direction (tap controls) or moves the
    // focus once; it must come back inside the release line to move again.
    static constexpr float kStickPush = 0.5f;
    static constexpr float kStickRelease = 0.35f;

    explicit InputMapper(InputTarget& target) : target_(target) {}

    // The window's size in its own (event) coordinates and the design height.
    void setViewport(const Viewport& viewport) { viewport_ = viewport; }
    const Viewport& viewport() const { return viewport_; }

    // Returns whether the event was input this mapper consumed.
    bool handle(const SDL_Event& event);
    // Once a frame after the events: in tilt controls, one accelerometer
    // reading from the directions held (a phone reports continuously);
    // leaving tap controls, or steering, lets go of the zone touches.
    void endFrame();

    // The reading tilt controls would give now (x sideways, z gravity).
    double tiltX() const;

  private:
    // Where a held direction comes from; each holds left and right apart.
    enum Source { kArrows, kLetters, kDpad, kStick, kSources };

    bool handleKey(const SDL_KeyboardEvent& key, bool down);
    bool handleNavigationKey(SDL_Keycode key, Uint16 modifiers, bool down, bool repeat);
    void setHeld(Source source, bool left, bool down);
    bool held(bool left) const;
    void syncKeyTouches();
    void syncKeyTouch(bool left, bool wanted);
    bool handleMouseButton(const SDL_MouseButtonEvent& button, bool down);
    bool handleMouseMotion(const SDL_MouseMotionEvent& motion);
    bool handleFinger(const SDL_TouchFingerEvent& finger, TouchPhase phase);
    bool handleControllerAxis(const SDL_ControllerAxisEvent& axis);
    void leanStick(float& lean, bool& pushed, float value, Navigation towardsNegative,
                   Navigation towardsPositive);
    bool handleControllerButton(const SDL_ControllerButtonEvent& button, bool down);
    bool handleWindowEvent(const SDL_WindowEvent& window);
    void use(InputDevice device);
    void navigate(Navigation navigation);
    void setBackground(bool background);
    void setFocused(bool focused);
    int allocateFingerId();
    Point keyZoneLocation(bool left) const;

    InputTarget& target_;
    Viewport viewport_;
    bool mouseDown_ = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    bool leftHeld_[kSources] = {};
    bool rightHeld_[kSources] = {};
    bool leftTouchDown_ = false;
    bool rightTouchDown_ = false;
    float stickX_ = 0;
    float stickY_ = 0;
    bool stickPushedX_ = false;
    bool stickPushedY_ = false;
    InputDevice device_ = InputDevice::Touch;
    bool inBackground_ = false;
    bool focused_ = true;
};

} // namespace engine
