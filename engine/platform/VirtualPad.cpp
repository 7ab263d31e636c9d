/*
 * Attaches a software-made controller to SDL and feeds it button and axis values through an open
 * joystick handle. The object exists only once both attaching and opening have succeeded, so the
 * other methods use the handle without checking it. Device indices shift as pads come and go, so
 * the destructor finds its device again by instance id.
 */
#include "engine/platform/VirtualPad.h"

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<VirtualPad> VirtualPad::attach() {
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Every button and axis a game controller has, so SDL maps them one to one.
    description.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    // One bit per axis: with SDL's six controller axes, (1 << 6) - 1 is 63, bits 0 to 5 set.
    description.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    description.name = "Wumpo Zuff virtual pad";
    int index = SDL_JoystickAttachVirtualEx(&description);
    if (index < 0) {
        log("VirtualPad: cannot attach a virtual pad: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        log("VirtualPad: cannot open the virtual pad: %s", SDL_GetError());
        // The device is already attached here and no object will own it, so it must be detached
        // before giving up.
        SDL_JoystickDetachVirtual(index);
        return nullptr;
    }
    return std::unique_ptr<VirtualPad>(new VirtualPad(index, joystick));
}

VirtualPad::~VirtualPad() {
    // Read before the close, which ends the handle's use; the search below needs the id.
    SDL_JoystickID instance = instanceId();
    SDL_JoystickClose(joystick_);
    // The index may have moved since; detach the one that is ours.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
            SDL_JoystickDetachVirtual(index);
            return;
        }
    }
    SDL_JoystickDetachVirtual(deviceIndex_);
}

bool VirtualPad::setButton(SDL_GameControllerButton button, bool down) {
    // SDL applies the value at its next joystick update, so a press and release set between two
    // updates yield no event.
    if (SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED) == 0) return true;
    log("VirtualPad: cannot set button %d: %s", int(button), SDL_GetError());
    return false;
}

bool VirtualPad::setAxis(SDL_GameControllerAxis axis, Sint16 value) {
    if (SDL_JoystickSetVirtualAxis(joystick_, axis, value) == 0) return true;
    log("VirtualPad: cannot set axis %d: %s", int(axis), SDL_GetError());
    return false;
}

SDL_JoystickID VirtualPad::instanceId() const { return SDL_JoystickInstanceID(joystick_); }

} // namespace engine
