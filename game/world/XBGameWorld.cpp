#include "game/world/XBGameWorld.h"

#include "engine/core/Log.h"
#include "game/world/XBGameScripts.h"
#include "game/world/XBWumpoController.h"

namespace vorn {

XBGameWorld* XBGameWorld::create() { return engine::autoreleased(new XBGameWorld()); }

XBGameWorld::XBGameWorld() = default;

XBGameWorld::~XBGameWorld() = default;

XBScriptComponent* XBGameWorld::createScriptByName(const char* name) { return XBGameScripts::create(name); }

void XBGameWorld::onStart() {
    engine::log("XBGameWorld: not built yet");
    XBGameField::onStart();
}
void XBGameWorld::onEnterFrame(float dt) { XBGameField::onEnterFrame(dt); }
void XBGameWorld::onObjectCreated(XBGameObject* object) { XBGameField::onObjectCreated(object); }
void XBGameWorld::touchesBegan(const engine::TouchSet& touches, engine::Event* event) {
    XBGameField::touchesBegan(touches, event);
}
void XBGameWorld::touchesMoved(const engine::TouchSet& touches, engine::Event* event) {
    XBGameField::touchesMoved(touches, event);
}
void XBGameWorld::touchesEnded(const engine::TouchSet& touches, engine::Event* event) {
    XBGameField::touchesEnded(touches, event);
}
void XBGameWorld::didAccelerate(const engine::Acceleration&) {}
void XBGameWorld::onKey(XBGameObject*, b2Contact*) {}
void XBGameWorld::onSpike(XBGameObject*, b2Contact*) {}
void XBGameWorld::doWumpoHurt(XBScriptComponent*) { engine::log("XBGameWorld: doWumpoHurt not built yet"); }
void XBGameWorld::doWumpoOut() { engine::log("XBGameWorld: doWumpoOut not built yet"); }
void XBGameWorld::doWumpoLoss() { levelOver = true; }
void XBGameWorld::doLevelComplete() { levelOver = true; }
bool XBGameWorld::playSoundDistance(const char*, int, int) { return false; }

} // namespace vorn
