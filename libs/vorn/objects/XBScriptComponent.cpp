/*
 * Supplies the default behaviour of scripts: events are ignored, while attaching and starting fill
 * in the pointers that subclasses work with. These arrive in two steps, object and field in
 * doInit, then display and body in onStart. The second step reads through the stored object, so it
 * must not run before the first.
 */
#include "vorn/objects/XBScriptComponent.h"

#include <cstring>
#include <typeinfo>

#include "vorn/objects/XBGameObject.h"
#include "vorn/params/XBProperty.h"

namespace vorn {

XBScriptComponent* XBScriptComponent::create() {
    auto* script = new XBScriptComponent();
    script->autorelease();
    return script;
}

void XBScriptComponent::onEnterFrame(float&) {}

void XBScriptComponent::doInit(XBGameObject* owner) {
    object = owner;
    field = owner->getField();
}

// Takes copies of the object's current pointers; a later change reaches them through updateDisplay
// or clearBody.
void XBScriptComponent::onStart() {
    display = object->getMDisplay();
    body = object->getxBody();
}

void XBScriptComponent::Free() {}
void XBScriptComponent::firstFrame() {}
void XBScriptComponent::executeCommand(const char*, const engine::Object*) {}
void XBScriptComponent::onConsoleCommand(XBGameObject*, const char*, engine::Array*) {}

bool XBScriptComponent::setPropertyByName(const char* name, XBProperty* property) {
    if (!name || std::strcmp(name, "idd") != 0) return false;
    // A value that is not a string casts to null and so clears idd, yet the name still counts as
    // handled.
    setIdd(dynamic_cast<engine::String*>(property->objectValue));
    return true;
}

void XBScriptComponent::onTouchBegan(engine::Touch*, engine::Event*, XBGameObject*) {}
void XBScriptComponent::onTouchMoved(engine::Touch*, engine::Event*, XBGameObject*) {}
void XBScriptComponent::onTouchEnded(engine::Touch*, engine::Event*, XBGameObject*) {}
void XBScriptComponent::onWorldTouchesBegan(const engine::TouchSet&, engine::Event*) {}
void XBScriptComponent::onWorldTouchesMoved(const engine::TouchSet&, engine::Event*) {}
void XBScriptComponent::onWorldTouchesEnded(const engine::TouchSet&, engine::Event*) {}
void XBScriptComponent::beginContact(XBGameObject*, b2Contact*) {}
void XBScriptComponent::endContact(XBGameObject*, b2Contact*) {}
void XBScriptComponent::onPreSolve(XBGameObject*, b2Contact*, const b2Manifold*) {}
void XBScriptComponent::onPostSolve(XBGameObject*, b2Contact*, const b2ContactImpulse*) {}

// Ends the chain of inheritsFrom calls: a name that no subclass claimed is compared here last, and
// null gives false.
bool XBScriptComponent::inheritsFrom(const char* typeName) const {
    return typeName && std::strcmp(typeName, typeid(XBScriptComponent).name()) == 0;
}

void XBScriptComponent::setIdd(engine::String* newIdd) { idd = newIdd; }

} // namespace vorn
