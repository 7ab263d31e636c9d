#include "game/ui/XBOptionsController.h"

#include <string>
#include <typeinfo>

#include "engine/core/Log.h"

namespace vorn {

XBOptionsController* XBOptionsController::create() { return engine::autoreleased(new XBOptionsController()); }

XBOptionsController::~XBOptionsController() = default;

void XBOptionsController::onStart() {
    XBScriptComponent::onStart();
    engine::log("XBOptionsController::onStart not built yet");
}

bool XBOptionsController::inheritsFrom(const char* typeName) const {
    return (typeName && typeid(XBOptionsController).name() == std::string(typeName)) ||
           XBScriptComponent::inheritsFrom(typeName);
}

void XBOptionsController::onSoundBut(XBGameObject*) {
    engine::log("XBOptionsController::onSoundBut not built yet");
}

void XBOptionsController::onTouchBut(XBGameObject*) {
    engine::log("XBOptionsController::onTouchBut not built yet");
}

void XBOptionsController::onBackBut(XBGameObject*) {
    if (callback) callback(this);
}

void XBOptionsController::showSoundFrame() {}

void XBOptionsController::showControlsFrame() {}

} // namespace vorn
