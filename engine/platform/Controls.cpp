/*
 * Keeps the control mode in one process-wide variable, Tap until set.
 */
#include "engine/platform/Controls.h"

namespace engine {

namespace {
ControlMode currentMode = ControlMode::Tap;
}

void setControlMode(ControlMode mode) { currentMode = mode; }
ControlMode controlMode() { return currentMode; }

} // namespace engine
