#include "game/world/XBScenario.h"

#include <cstring>
#include <typeinfo>

#include "engine/core/Log.h"

namespace vorn {

XBScenario* XBScenario::create() {
    auto* scenario = new XBScenario();
    scenario->autorelease();
    return scenario;
}

XBScenario::~XBScenario() = default;

int XBScenario::starsFor(int, float) {
    engine::log("XBScenario: not built yet");
    return 3;
}

void XBScenario::onEnterFrame(float&) {}
void XBScenario::onStart() {
    XBScriptComponent::onStart();
    engine::log("XBScenario: not built yet");
}
bool XBScenario::setPropertyByName(const char* name, XBProperty* property) {
    return XBScriptComponent::setPropertyByName(name, property);
}
bool XBScenario::inheritsFrom(const char* typeName) const {
    if (typeName && std::strcmp(typeName, typeid(XBScenario).name()) == 0) return true;
    return XBScriptComponent::inheritsFrom(typeName);
}
void XBScenario::setState(int newState) { state = newState; }
void XBScenario::onChooseControls(bool) { engine::log("XBScenario: not built yet"); }
void XBScenario::onDoor(XBGameObject*, b2Contact*) {}
void XBScenario::doComplete() { engine::log("XBScenario: not built yet"); }
void XBScenario::doFailed() { engine::log("XBScenario: not built yet"); }
void XBScenario::showComplete() {}
void XBScenario::showFailed() {}

} // namespace vorn
