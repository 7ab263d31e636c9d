#pragma once

namespace engine {

// What keys and pad buttons ask of the screen's buttons, besides the back
// button: move the focus, press the focused button, or "any other key" (a
// screen that waits for one).
enum class Navigation { Up, Down, Left, Right, Next, Previous, Press, Any };

// The kind of input the player used last: hints name it, and the focus shows
// only for keys and pads.
enum class InputDevice { Touch, Keyboard, Gamepad };

// Whoever moves the focus: the director hands it each navigation as its frame
// delivers the input, and asks it whether the arrows and the pad steer the
// hero now (a level is played with no window open) instead of moving focus.
class NavigationTarget {
  public:
    virtual ~NavigationTarget() = default;
    virtual void navigate(Navigation navigation) = 0;
    virtual bool wantsSteering() const = 0;
};

// The words replays and tests use: "up", "down", "left", "right", "next",
// "previous", "press", "any"; "touch", "keyboard", "pad". Readers return
// false for an unknown word.
const char* navigationName(Navigation navigation);
bool navigationNamed(const char* name, Navigation& navigation);
const char* inputDeviceName(InputDevice device);
bool inputDeviceNamed(const char* name, InputDevice& device);

} // namespace engine
