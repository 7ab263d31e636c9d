#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Array.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "engine/core/Vector.h"
#include "engine/scene/Layer.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/params/XBPoint.h"
#include "vorn/screen/XBScreen.h"
#include "vorn/objects/XBScriptComponent.h"
#include "vorn/objects/XBSimpleWrapper.h"

class b2Contact;
struct b2ContactImpulse;
struct b2Manifold;

namespace tinyxml2 {
class XMLElement;
}

namespace vorn {

class XBPhysics;

// Stops a sound effect started by a field.
void stopEffect(unsigned id);

// A layer that turns one scene file into game objects and runs them: the
// registry of objects, the screen with its display layers, delayed calls,
// touch and contact routing, prefab instances and sound effects.
//
// Objects are never deleted while events are delivered: they are marked with
// doDelete and the frame loop deletes them after the objects pass.
class XBGameField : public engine::Layer {
  public:
    // The longest frame the loop processes; slower frames count as this.
    static constexpr float kMaxFrameTime = 0.033333f;

    static XBGameField* create();
    ~XBGameField() override;

    virtual XBPhysics* getPhysics() const { return physics.get(); }
    virtual XBScreen* getScreen() const { return screen.get(); }
    // The camera's view takes the new design size, then every object's
    // scripts hear of it, then the nodes below.
    void windowResized() override;
    // Starts every object (when the field enters the running scene).
    virtual void onStart();
    virtual XBScriptComponent* createScriptByName(const char* name);
    // The frame loop.
    virtual void onEnterFrame(float dt);
    virtual void onObjectCreated(XBGameObject* object);
    virtual void onObjectDeleted(XBGameObject* object);
    // Once per routed touch, with the object hit or none.
    virtual void onObjectTouchesBegan(const engine::TouchSet& touches, engine::Event* event,
                                      XBGameObject* object, engine::Touch* touch);
    virtual void onObjectTouchesMoved(const engine::TouchSet& touches, engine::Event* event,
                                      XBGameObject* object, engine::Touch* touch);
    virtual void onObjectTouchesEnded(const engine::TouchSet& touches, engine::Event* event,
                                      XBGameObject* object, engine::Touch* touch);

    void onEnter() override;
    void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

    // Gives the field a physics world; a host that wants one asks before
    // loading. A second call keeps the first world.
    void createPhysics();

    // Loads a scene file: every object built, registered and initialised.
    // A file that cannot be read or parsed is one log line; nothing is built.
    void loadSceneWithFile(engine::String* path);
    void loadSceneWithFile(const std::string& path);
    // The path the last load was given ("" before any).
    const std::string& getSceneFile() const { return sceneFile; }

    void addObject(XBGameObject* object);
    // Takes the object out without Free (tear-down).
    void removeObject(XBGameObject* object);
    // Full deletion during play: hook, display, sub-objects, Free.
    void deleteObject(XBGameObject* object);
    XBGameObject* findObjectByUID(const char* uid) const;
    XBGameObject* findObjectByIDD(const char* idd) const;
    // A new array, empty when nothing matches.
    engine::Array* findAllObjectByTag(const char* tag) const;
    void setObjectPositionX(const char* idd, float x);
    // The first object in registry order that listens to events, has a
    // visible display on a node and whose display contains the point (world
    // space).
    XBGameObject* findObjectByTouch(engine::Point point) const;
    XBGameObject* createObjectFromDef(const tinyxml2::XMLElement* element);
    // The same for prefabs: registered before its parameters are read, and
    // every object built is appended to list (root first, pre-order).
    XBGameObject* createObjectFromDef2(const tinyxml2::XMLElement* element, engine::Array* list);
    // Builds the prefab with its root at (x, y); none for an unknown name.
    XBGameObject* createPrefabByName(const char* name, float x, float y);

    void addGlobalListener(XBScriptComponent* script);
    void removeGlobalListener(XBScriptComponent* script);
    void addGlobalObjectListener(XBGameObject* object);
    void removeGlobalObjectListener(XBGameObject* object);

    // Contacts from the physics world's listener, body A's object first.
    void beginContact(XBGameObject* a, XBGameObject* b, b2Contact* contact);
    void endContact(XBGameObject* a, XBGameObject* b, b2Contact* contact);
    void onPreSolve(XBGameObject* a, XBGameObject* b, b2Contact* contact, const b2Manifold* manifold);
    void onPostSolve(XBGameObject* a, XBGameObject* b, b2Contact* contact, const b2ContactImpulse* impulse);

    // Calls callback after delay seconds of the field's own clock (which runs
    // at 25/60 of real time, also while paused). The target is held until
    // the call fires or the field goes.
    void executeWithDelay(std::function<void()> callback, engine::Object* target, float delay);
    template <class T> void executeWithDelay(void (T::*callback)(), T* target, float delay) {
        executeWithDelay([callback, target] { (target->*callback)(); }, target, delay);
    }
    void pause(bool on);
    bool isPaused() const { return paused; }
    // A level's field: keys and pads steer, and move the focus only inside an
    // open window.
    bool getFocusInWindowsOnly() const { return focusInWindowsOnly; }
    void setFocusInWindowsOnly(bool value) { focusInWindowsOnly = value; }
    bool isStarted() const { return started; }

    // One-shot effect displays, stepped until they stop playing.
    void playMovic(XBMovicDisplay* display);
    XBMovicDisplay* addAnimation(const char* name, int layer);
    // Sound files are the name with ".mp3".
    unsigned playEffect(const char* name);
    unsigned playLoopEffect(const char* name);

    void pointToGlobal(XBPoint* point) const;
    void arrayToGlobal(engine::Array* points) const;
    void convertArrayToGlobal(engine::Array* points, const XBGameObject* object) const;

    const engine::Vector<XBGameObject>& getObjects() const { return objects; }
    const engine::Vector<XBMovicDisplay>& getMovics() const { return movics; }
    XBPoint* getSceneAnchor() const { return sceneAnchor.get(); }
    float getWorldScale() const { return worldScale; }
    void setWorldScale(float scale) { worldScale = scale; }
    float getInterfaceScaleX() const { return interfaceScaleX; }
    float getInterfaceScaleY() const { return interfaceScaleY; }
    void setInterfaceScale(float x, float y) {
        interfaceScaleX = x;
        interfaceScaleY = y;
    }
    engine::Point getVisibleOrigin() const { return visibleOrigin; }

    // Tear-down: objects removed without Free, lists released.
    void Free();

  protected:
    XBGameField();

    bool paused = false;
    bool focusInWindowsOnly = false;
    engine::Vector<XBGameObject> objects;
    engine::Vector<XBScriptComponent> globalListeners;
    engine::Vector<XBMovicDisplay> movics;
    engine::Vector<XBSimpleWrapper> delayedCalls;
    engine::Vector<XBGameObject> globalObjectListeners;
    engine::Ptr<XBPoint> sceneAnchor;
    bool started = false;
    bool freeing = false;
    std::unique_ptr<XBPhysics> physics;
    engine::Ptr<XBScreen> screen;
    float worldScale = 1.0f;
    std::string sceneFile;
    float interfaceScaleX = 1.0f;
    float interfaceScaleY = 1.0f;
    engine::Point visibleOrigin;

  private:
    enum class TouchPhase { Began, Moved, Ended };

    // True while the objects pass runs; the objects that leave the registry
    // meanwhile are held in leftDuringPass until it ends.
    bool passing = false;
    engine::Vector<XBGameObject> leftDuringPass;

    XBGameObject* newObjectForDefinition(const tinyxml2::XMLElement* element);
    // Builds an object and its sub-objects; prefabList is set for prefabs.
    XBGameObject* buildObject(const tinyxml2::XMLElement* element, engine::Array* prefabList);
    void runDelayedCalls(float dt);
    // Drops what still points at a deleted object's scripts: their global
    // touch listening and the delayed calls aimed at them or the object.
    void forgetDeleted(XBGameObject* object, const engine::Vector<XBScriptComponent>& scripts);
    void updateObjects(float& dt, engine::Vector<XBGameObject>& toDelete);
    void leaveRegistry(XBGameObject* object);
    void stepMovics(float dt);
    void routeTouches(const engine::TouchSet& touches, engine::Event* event, TouchPhase phase);
    unsigned playSound(const char* name, bool loop);
};

} // namespace vorn
