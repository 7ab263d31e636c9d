#pragma once

#include "engine/core/Array.h"
#include "engine/core/Object.h"
#include "engine/core/Ptr.h"
#include "engine/core/Values.h"

class b2Body;
class b2Contact;
struct b2ContactImpulse;
struct b2Manifold;

namespace engine {
class Event;
class Touch;
class TouchSet;
} // namespace engine

namespace vorn {

class XBGameField;
class XBGameObject;
class XBMovicDisplay;
class XBProperty;

// Base of every behaviour script. A script belongs to one object, is made by
// name through the field's createScriptByName, and only reacts to the events
// its object and field deliver. The base ignores every event; subclasses
// override what they need and pass unknown parameter names to their base.
class XBScriptComponent : public engine::Object {
  public:
    static XBScriptComponent* create();
    ~XBScriptComponent() override = default;

    virtual void onEnterFrame(float& dt);
    // Attaches the script: object and field become known.
    virtual void doInit(XBGameObject* object);
    // Display and body become known.
    virtual void onStart();
    // The object is being deleted during play.
    virtual void Free();
    virtual void firstFrame();
    // The window's size changed (see engine::Node::windowResized): a script
    // that placed things by it places them again. The default does nothing.
    virtual void onWindowResized() {}
    virtual void executeCommand(const char* command, const engine::Object* argument);
    virtual void onConsoleCommand(XBGameObject* sender, const char* command, engine::Array* arguments);
    // Knows "idd"; false for any other name.
    virtual bool setPropertyByName(const char* name, XBProperty* property);
    virtual void onTouchBegan(engine::Touch* touch, engine::Event* event, XBGameObject* object);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event, XBGameObject* object);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event, XBGameObject* object);
    virtual void onWorldTouchesBegan(const engine::TouchSet& touches, engine::Event* event);
    virtual void onWorldTouchesMoved(const engine::TouchSet& touches, engine::Event* event);
    virtual void onWorldTouchesEnded(const engine::TouchSet& touches, engine::Event* event);
    virtual void beginContact(XBGameObject* other, b2Contact* contact);
    virtual void endContact(XBGameObject* other, b2Contact* contact);
    virtual void onPreSolve(XBGameObject* other, b2Contact* contact, const b2Manifold* manifold);
    virtual void onPostSolve(XBGameObject* other, b2Contact* contact, const b2ContactImpulse* impulse);
    // Whether the script is of the class with this run-time type name
    // (typeid(...).name()) or derives from it. A subclass answers its own
    // name and passes any other to its base.
    virtual bool inheritsFrom(const char* typeName) const;

    virtual engine::String* getIdd() const { return idd.get(); }
    virtual void setIdd(engine::String* newIdd);
    XBGameObject* getXObect() const { return object; }
    XBGameField* getField() const { return field; }

    void updateDisplay(XBMovicDisplay* newDisplay) { display = newDisplay; }
    // Cleared by the object when its body goes.
    void clearBody() { body = nullptr; }

  protected:
    XBScriptComponent() = default;

    XBMovicDisplay* display = nullptr;
    b2Body* body = nullptr;
    engine::Ptr<engine::String> idd;
    XBGameObject* object = nullptr;
    XBGameField* field = nullptr;
};

} // namespace vorn
