#include "game/world/XBWumpoController.h"

#include <cstring>
#include <typeinfo>

#include "engine/core/Log.h"
#include "game/world/XBWumpoDisplay.h"

namespace vorn {

XBWumpoController* XBWumpoController::create() { return engine::autoreleased(new XBWumpoController()); }

XBWumpoController::XBWumpoController() : doorPoint(XBPoint::node()), flightStep(XBPoint::node()) {}

XBWumpoController::~XBWumpoController() = default;

bool XBWumpoController::inheritsFrom(const char* typeName) const {
    return (typeName && std::strcmp(typeName, typeid(XBWumpoController).name()) == 0) ||
           XBActorController::inheritsFrom(typeName);
}

void XBWumpoController::doInit(XBGameObject* owner) { XBActorController::doInit(owner); }
void XBWumpoController::onStart() {
    XBActorController::onStart();
    engine::log("XBWumpoController: not built yet");
}
void XBWumpoController::onEnterFrame(float& dt) { XBActorController::onEnterFrame(dt); }
void XBWumpoController::beginContact(XBGameObject* other, b2Contact* contact) {
    XBActorController::beginContact(other, contact);
}
void XBWumpoController::onPreSolve(XBGameObject*, b2Contact*, const b2Manifold*) {}
void XBWumpoController::stepLeft() { XBActorController::stepLeft(); }
void XBWumpoController::stepRight() { XBActorController::stepRight(); }
void XBWumpoController::flyToDoor(XBPoint*) {}
void XBWumpoController::setState(int newState) { state = newState; }

} // namespace vorn
