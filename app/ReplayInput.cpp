/*
 * Turns the key and pad lines of a replay into SDL events and delivers them along one of two
 * routes. With a window, keys are pushed into SDL's queue, while pad changes are set on a virtual
 * pad that is attached once and then kept. Headless, the same events go straight into an input
 * mapper, which passes them on to its director target. Both routes look names up through the same
 * two helpers, so a name that one does not know is logged and skipped by the other too.
 */
#include "app/ReplayInput.h"

#include <cctype>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Director.h"

namespace app {

namespace {

// Key names the window's keyboard handling knows, and single letters.
struct NamedKey {
    const char* name;
    SDL_Keycode key;
    Uint16 modifiers;
};
// Names match exactly, case included, and are tried before the single-character rule in keyEvent.
// Shift+Tab has the same key code as Tab and differs only in its modifier, so it needs a row of
// its own.
constexpr NamedKey kKeys[] = {
    {"Left", SDLK_LEFT, 0},       {"Right", SDLK_RIGHT, 0},         {"Up", SDLK_UP, 0},
    {"Down", SDLK_DOWN, 0},       {"Tab", SDLK_TAB, 0},             {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT},
    {"Return", SDLK_RETURN, 0},   {"Space", SDLK_SPACE, 0},         {"Escape", SDLK_ESCAPE, 0},
    {"Backspace", SDLK_BACKSPACE, 0}, {"F5", SDLK_F5, 0},
};

std::optional<SDL_Event> keyEvent(const ReplayEvent& event) {
    SDL_Event sdl{};
    sdl.type = event.down ? SDL_KEYDOWN : SDL_KEYUP;
    sdl.key.state = event.down ? SDL_PRESSED : SDL_RELEASED;
    for (const NamedKey& known : kKeys) {
        if (event.control == known.name) {
            sdl.key.keysym.sym = known.key;
            sdl.key.keysym.mod = known.modifiers;
            return sdl;
        }
    }
    // Digits pass as well as letters. SDL's codes for them are the lower-case ASCII characters, so
    // "A" and "a" both give SDLK_a, without a shift modifier. The casts matter because the ctype
    // functions are undefined for negative char values.
    if (event.control.size() == 1 && std::isalnum(static_cast<unsigned char>(event.control[0]))) {
        sdl.key.keysym.sym = std::tolower(static_cast<unsigned char>(event.control[0]));
        return sdl;
    }
    engine::log("replay: frame %lu: no key %s", event.frame, event.control.c_str());
    return std::nullopt;
}

std::optional<SDL_Event> padEvent(const ReplayEvent& event, SDL_JoystickID pad) {
    SDL_Event sdl{};
    if (event.kind == ReplayEvent::Kind::PadAxis) {
        SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(event.control.c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID) {
            engine::log("replay: frame %lu: no pad axis %s", event.frame, event.control.c_str());
            return std::nullopt;
        }
        sdl.type = SDL_CONTROLLERAXISMOTION;
        sdl.caxis.which = pad;
        sdl.caxis.axis = static_cast<Uint8>(axis);
        sdl.caxis.value = static_cast<Sint16>(event.value);
        return sdl;
    }
    // Whatever is not an axis is read as a button, so touch or back events must not be sent here.
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(event.control.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        engine::log("replay: frame %lu: no pad button %s", event.frame, event.control.c_str());
        return std::nullopt;
    }
    sdl.type = event.down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    sdl.cbutton.which = pad;
    sdl.cbutton.button = static_cast<Uint8>(button);
    sdl.cbutton.state = event.down ? SDL_PRESSED : SDL_RELEASED;
    return sdl;
}

} // namespace

std::optional<SDL_Event> sdlEventFor(const ReplayEvent& event, SDL_JoystickID pad) {
    if (event.kind == ReplayEvent::Kind::Key) return keyEvent(event);
    return padEvent(event, pad);
}

void WindowReplayInput::feed(const ReplayEvent& event) {
    if (event.kind == ReplayEvent::Kind::Key) {
        // SDL copies the event into its queue, so the local one may go away at once.
        if (std::optional<SDL_Event> key = keyEvent(event)) SDL_PushEvent(&*key);
        return;
    }
    // A failed attach is remembered in padFailed; later pad events are then dropped without
    // another try.
    if (!pad && !padFailed) {
        // A replay plays whether or not the window has the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        pad = engine::VirtualPad::attach();
        padFailed = !pad;
    }
    if (!pad) return;
    // Checked through the same names, then set on the pad itself.
    std::optional<SDL_Event> sdl = padEvent(event, pad->instanceId());
    if (!sdl) return;
    // The translated event is not pushed as well: the pad reports the change itself, and the press
    // would arrive twice.
    if (sdl->type == SDL_CONTROLLERAXISMOTION)
        pad->setAxis(static_cast<SDL_GameControllerAxis>(sdl->caxis.axis), sdl->caxis.value);
    else
        pad->setButton(static_cast<SDL_GameControllerButton>(sdl->cbutton.button), event.down);
}

// The target's clock counts director frames at sixty a second instead of reading real time, so
// frame 90 is 1.5 seconds however fast the run goes.
HeadlessReplayInput::HeadlessReplayInput(engine::Size design, std::function<void()> back)
    : target([] { return double(engine::Director::shared().getTotalFrames()) / 60.0; }) {
    target.setBackHandler(std::move(back));
    mapper.setViewport(engine::Viewport::fixedHeight(design, design));
}

void HeadlessReplayInput::feed(const ReplayEvent& event) {
    // No pad is attached here; pad events carry instance id 0, so the mapper sees them as coming
    // from one pad.
    if (std::optional<SDL_Event> sdl = sdlEventFor(event, 0)) mapper.handle(*sdl);
}

} // namespace app
