#include "game/world/XBWumpoDisplay.h"

#include <cstring>
#include <typeinfo>

#include "engine/core/Log.h"

namespace vorn {

XBWumpoDisplay* XBWumpoDisplay::create() { return engine::autoreleased(new XBWumpoDisplay()); }

XBWumpoDisplay::~XBWumpoDisplay() = default;

bool XBWumpoDisplay::inheritsFrom(const char* typeName) const {
    return (typeName && std::strcmp(typeName, typeid(XBWumpoDisplay).name()) == 0) ||
           XBScriptComponent::inheritsFrom(typeName);
}

void XBWumpoDisplay::onStart() {
    XBScriptComponent::onStart();
    engine::log("XBWumpoDisplay: not built yet");
}
void XBWumpoDisplay::onEnterFrame(float&) {}
void XBWumpoDisplay::beginContact(XBGameObject*, b2Contact*) {}
void XBWumpoDisplay::setState(int newState) { state = newState; }
void XBWumpoDisplay::onBouncePlayed(XBMovicDisplay*) {}
void XBWumpoDisplay::onPlayed2(XBMovicDisplay*) {}
bool XBWumpoDisplay::squashes(b2Contact*) const { return false; }

} // namespace vorn
