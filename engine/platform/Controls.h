#pragma once

namespace engine {

// How the desktop keys and the gamepad stand in for the phone's steering:
// in tap controls the arrow keys hold a touch in the left or right screen
// zone, in tilt controls the arrows and the stick tilt the accelerometer.
// The game sets the mode from the player's stored choice.
enum class ControlMode { Tap, Tilt };

void setControlMode(ControlMode mode);
ControlMode controlMode();

} // namespace engine
