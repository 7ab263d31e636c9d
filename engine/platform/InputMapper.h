#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/Geometry.h"
#include "engine/render/Viewport.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// What the desktop's input turns into: the phone's touches, accelerometer,
// back button and application life cycle.
class InputTarget {
  public:
    virtual ~InputTarget() = default;
    // `location` in design points.
    virtual void touch(TouchPhase phase, int id, Point location) = 0;
    // In g, as a phone's accelerometer reports it.
    virtual void accelerate(double x, double y, double z) = 0;
    virtual void back() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

// Turns SDL events into touches, tilt and life-cycle calls. Pure mapping: it
// opens no window and no device, so it runs on pushed events in tests.
//
// Touch ids: the mouse is 0, touch-screen fingers take the lowest free id
// from 1 for as long as they are down, and the two arrow-key zones have
// ids of their own; an id stays the same from began to ended.
class InputMapper {
  public:
    static constexpr int kMouseTouchId = 0;
    static constexpr int kLeftKeyTouchId = 1000;
    static constexpr int kRightKeyTouchId = 1001;
    // The tilt an arrow key or a full stick gives, in g: past the strongest
    // tilt the game tells apart.
    static constexpr double kFullTilt = 0.3;
    static constexpr float kStickDeadZone = 0.15f;

    explicit InputMapper(InputTarget& target) : target_(target) {}

    // The window's size in its own (event) coordinates and the design height.
    void setViewport(const Viewport& viewport) { viewport_ = viewport; }
    const Viewport& viewport() const { return viewport_; }

    // Returns whether the event was input this mapper consumed.
    bool handle(const SDL_Event& event);
    // Once a frame after the events: in tilt controls, one accelerometer
    // reading from the keys and the stick (a phone reports continuously);
    // leaving tap controls lets go of key-held touches.
    void endFrame();

    // The reading tilt controls would give now (x sideways, z gravity).
    double tiltX() const;

  private:
    bool handleKey(const SDL_KeyboardEvent& key, bool down);
    void setArrow(bool left, bool down);
    void syncKeyTouches();
    void syncKeyTouch(bool left, bool wanted);
    bool handleMouseButton(const SDL_MouseButtonEvent& button, bool down);
    bool handleMouseMotion(const SDL_MouseMotionEvent& motion);
    bool handleFinger(const SDL_TouchFingerEvent& finger, TouchPhase phase);
    bool handleControllerAxis(const SDL_ControllerAxisEvent& axis);
    bool handleControllerButton(const SDL_ControllerButtonEvent& button, bool down);
    bool handleWindowEvent(const SDL_WindowEvent& window);
    void setBackground(bool background);
    int allocateFingerId();
    Point keyZoneLocation(bool left) const;

    InputTarget& target_;
    Viewport viewport_;
    bool mouseDown_ = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    bool leftTouchDown_ = false;
    bool rightTouchDown_ = false;
    float stickX_ = 0;
    bool inBackground_ = false;
};

} // namespace engine
