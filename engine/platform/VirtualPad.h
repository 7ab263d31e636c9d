#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

// A game controller that exists only in SDL: attached, it is announced like
// a plugged-in pad, and the buttons and axes set here come out of SDL's event
// loop as real controller events. What tests and hand-written replays play a
// pad with. Needs SDL's game controller subsystem (the window starts it).
class VirtualPad {
  public:
    // nullptr and a log line when SDL cannot attach one.
    static std::unique_ptr<VirtualPad> attach();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // False and a log line when SDL refuses.
    bool setButton(SDL_GameControllerButton button, bool down);
    bool setAxis(SDL_GameControllerAxis axis, Sint16 value);
    SDL_JoystickID instanceId() const;

  private:
    VirtualPad(int deviceIndex, SDL_Joystick* joystick) : deviceIndex_(deviceIndex), joystick_(joystick) {}

    int deviceIndex_;
    SDL_Joystick* joystick_;
};

} // namespace engine
