#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "app/Replay.h"
#include "engine/platform/DirectorInput.h"
#include "engine/platform/InputMapper.h"
#include "engine/platform/VirtualPad.h"

namespace app {

// A replay's key or pad line as the SDL event a keyboard or pad would give
// (a pad event names the pad `pad`); nullopt, after a log line, for a key,
// button or axis it does not know.
std::optional<SDL_Event> sdlEventFor(const ReplayEvent& event, SDL_JoystickID pad);

// Plays a replay's keys and pad in a window as real input: keys are pushed
// into SDL's event queue, the pad is a virtual one attached on its first use,
// so both come out of the window's event loop.
class WindowReplayInput {
  public:
    void feed(const ReplayEvent& event);

  private:
    std::unique_ptr<engine::VirtualPad> pad;
    bool padFailed = false;
};

// Plays a replay's keys and pad headless through the same input mapping the
// window has, into the director; `endFrame` once a frame after the events.
class HeadlessReplayInput {
  public:
    HeadlessReplayInput(engine::Size design, std::function<void()> back);
    void feed(const ReplayEvent& event);
    void endFrame() { mapper.endFrame(); }

  private:
    engine::DirectorInput target;
    engine::InputMapper mapper{target};
};

} // namespace app
