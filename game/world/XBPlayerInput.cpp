#include "game/world/XBPlayerInput.h"

#include "engine/core/Log.h"

namespace vorn {

XBPlayerInput::XBPlayerInput(XBGameWorld* owner) : world(owner) {}

void XBPlayerInput::setInputType(int type) {
    inputType = type;
    engine::log("XBPlayerInput: not built yet");
}
void XBPlayerInput::setEnabled(bool on) { enabled = on; }
void XBPlayerInput::onTouchesBegan(const engine::TouchSet&, engine::Event*) {}
void XBPlayerInput::onTouchesMoved(const engine::TouchSet&, engine::Event*) {}
void XBPlayerInput::onTouchesEnded(const engine::TouchSet&, engine::Event*) {}
void XBPlayerInput::onAccelerate(const engine::Acceleration&) {}
void XBPlayerInput::startLeft() {}
void XBPlayerInput::startRight() {}
void XBPlayerInput::stop() {}

} // namespace vorn
