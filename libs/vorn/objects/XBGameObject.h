#pragma once

#include <cstdint>
#include <functional>
#include <typeinfo>

#include "engine/core/Dictionary.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "engine/core/Vector.h"

class b2Body;
class b2Contact;
class b2Shape;
struct b2ContactImpulse;
struct b2Filter;
struct b2Manifold;

namespace engine {
class Array;
class Event;
class Touch;
} // namespace engine
namespace tinyxml2 {
class XMLElement;
}

namespace vorn {

class XBGameField;
class XBMovicDisplay;
class XBProperty;
class XBScriptComponent;

// The entity of a scene: identifiers, a position in scene units, the flags
// that decide which events the field delivers, an optional body and display,
// an ordered list of scripts, and a tree of sub-objects. Every event it
// receives goes to its scripts in the order they were added.
class XBGameObject : public engine::Object {
  public:
    using ContactCallback = std::function<void(XBGameObject* self, b2Contact* contact)>;

    static XBGameObject* create();
    ~XBGameObject() override;

    virtual bool setPropertyByName(const char* name, XBProperty* property);
    // Resets the object and reads "params", "rigidbody" and "display".
    virtual void preInit(const tinyxml2::XMLElement* element);
    // Reads the other components: shapes, joints and scripts.
    virtual void doInit();
    virtual void onStart();
    virtual void onEnterFrame(float& dt);
    virtual void onTouchBegan(engine::Touch* touch, engine::Event* event, XBGameObject* object);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event, XBGameObject* object);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event, XBGameObject* object);
    // Any touch that moves or ends anywhere, for objects registered as global
    // object listeners; delivered also while the field is paused, when no
    // frame step runs. Nothing here.
    virtual void onGlobalTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onGlobalTouchEnded(engine::Touch* touch, engine::Event* event);

    void addToField(XBGameField* newField) { field = newField; }
    virtual XBGameField* getField() const { return field; }
    virtual void setField(XBGameField* newField) { field = newField; }
    virtual engine::String* getUid() const { return uid.get(); }
    virtual void setUid(engine::String* value) { uid = value; }
    virtual engine::String* getIdd() const { return idd.get(); }
    virtual void setIdd(engine::String* value) { idd = value; }
    virtual engine::String* getTag() const { return tag.get(); }
    virtual void setTag(engine::String* value) { tag = value; }
    virtual engine::String* getAlias() const { return alias.get(); }
    virtual void setAlias(engine::String* value) { alias = value; }
    virtual XBGameObject* getXParent() const { return xParent; }
    virtual void setXParent(XBGameObject* parent) { xParent = parent; }
    virtual const engine::Vector<XBGameObject>& getChidren() const { return chidren; }
    virtual b2Body* getxBody() const { return xBody; }
    virtual XBMovicDisplay* getMDisplay() const { return mDisplay.get(); }
    virtual bool getListenEvents() const { return listenEvents; }
    virtual void setListenEvents(bool value) { listenEvents = value; }
    virtual bool getListenContacts() const { return listenContacts; }
    virtual void setListenContacts(bool value) { listenContacts = value; }
    virtual bool getListenSolve() const { return listenSolve; }
    virtual void setListenSolve(bool value) { listenSolve = value; }
    virtual bool getDoUpdate() const { return doUpdate; }
    virtual void setDoUpdate(bool value) { doUpdate = value; }
    virtual float getPx() const { return px_; }
    virtual void setPx(float value) { px_ = value; }
    virtual float getPy() const { return py_; }
    virtual void setPy(float value) { py_ = value; }
    virtual float getVisible() const { return visible; }
    virtual void setVisible(float value) { visible = value; }
    virtual float getPosition() const { return position; }
    virtual bool getToDelete() const { return toDelete; }
    virtual bool getIsDeleted() const { return isDeleted; }
    virtual void setIsDeleted(bool value) { isDeleted = value; }
    virtual float getRotation() const { return rotation; }
    virtual void setRotation(float degrees) { rotation = degrees; }
    virtual bool getIsFrozen() const { return isFrozen; }
    virtual void setIsFrozen(bool value) { isFrozen = value; }
    virtual bool getPerfomanceManagerEnabled() const { return perfomanceManagerEnabled; }
    virtual void setPerfomanceManagerEnabled(bool value) { perfomanceManagerEnabled = value; }
    virtual engine::Dictionary* getUserData() const { return userData.get(); }
    virtual bool getDisplayParenting() const { return displayParenting; }
    virtual void setDisplayParenting(bool value) { displayParenting = value; }
    // A window (property "window"): while it is open, keys and pads move the
    // focus only among its buttons. Its owner clears it once the window is
    // on its way out.
    bool isFocusWindow() const { return focusWindow; }
    void setFocusWindow(bool value) { focusWindow = value; }
    virtual bool getReceiveCommands() const { return receiveCommands; }
    virtual void setReceiveCommands(bool value) { receiveCommands = value; }

    float px() const { return px_; }
    float py() const { return py_; }
    const engine::Vector<XBScriptComponent>& getScripts() const { return scripts; }
    int getScriptCount() const { return static_cast<int>(scripts.size()); }

    void firstFrame();
    // Stores the position and moves a display that follows its object.
    void setPosition(float x, float y);
    // The object's part of the field's frame pass; false, doing nothing, when
    // it is marked for deletion (doDelete). Unless it is frozen: its scripts'
    // onEnterFrame when doUpdate is set, its display's step, then
    // the follow of an enabled body (getxBody, which a subclass may answer):
    // the object goes where the body is, and a display that turns with its
    // object takes the body's angle (changes below a small tolerance are
    // left alone). The field holds an object that leaves it during its pass,
    // so the step may go on after a script deleted its own object.
    bool stepFrame(float& dt);
    void setMDisplay(XBMovicDisplay* display);
    void updateDisplay();
    void setFreeze(bool freeze);
    void doDelete() { toDelete = true; }

    // Runtime scripts: attached, initialised and started at once, without
    // parameters. createScript returns none when the field cannot make one.
    XBScriptComponent* createScript(const char* name);
    XBScriptComponent* createScript2(XBScriptComponent* script);
    // Detaches without calling the script's Free.
    void removeScript(XBScriptComponent* script);
    // The first script of exactly the class with this run-time type name.
    XBScriptComponent* componentByClass(const char* typeName) const;
    // The first script whose inheritsFrom(typeName) is true.
    XBScriptComponent* componentBySimilarClass(const char* typeName) const;
    template <class T> T* componentByClass() const {
        return static_cast<T*>(componentByClass(typeid(T).name()));
    }
    template <class T> T* componentBySimilarClass() const {
        return dynamic_cast<T*>(componentBySimilarClass(typeid(T).name()));
    }

    void executeCommand(const char* command, const engine::Object* argument);
    void onConsoleCommand(XBGameObject* sender, const char* command, engine::Array* arguments);

    void addXObject(XBGameObject* child);
    void removeXChild(XBGameObject* child);
    XBGameObject* findSubObjectID(const char* idd) const;
    XBGameObject* findSubObject(const char* idd) const { return findSubObjectID(idd); }
    int getChildrenCount() const { return static_cast<int>(chidren.size()); }
    void addChildrenDisplaysToParent();
    void setChildrenOpacity(std::uint8_t opacity);

    // The field deletes the object during play: the body goes, then every
    // script gets Free and leaves the list.
    void Free();

    // Physics (the field must have physics). Bodies are built in preInit,
    // shapes and joints in doInit, so a joint's "body2" may name any object
    // of the scene. An element that Box2D cannot hold is one log line naming
    // the object's uid and the reason; nothing is built for it.
    void initRigidBodyComponent(const tinyxml2::XMLElement* element);
    void initShapeComponent(const tinyxml2::XMLElement* element);
    // A fixture on the body from the shape and the element's "density",
    // "friction", "restitution", "isSensor" and "idd".
    void createShape(const b2Shape& shape, const tinyxml2::XMLElement* element);
    void initJointComponent(const tinyxml2::XMLElement* element);
    // Off remembers the body's gravity scale (once, however often it is
    // switched off) and sets 0; on gives the remembered scale back (1.0
    // until one was remembered) and wakes the body.
    void enableGravity(bool on);
    // Destroys the body (right after the physics step when called inside
    // it) and clears it for the object and every script.
    void removeRigidBody();
    void resetForces();
    void setFilter(const b2Filter& filter);

    // Contacts, delivered by the field when the flags allow: to the scripts
    // in order, and for beginContact then to the contact callback.
    void beginContact(XBGameObject* other, b2Contact* contact);
    void endContact(XBGameObject* other, b2Contact* contact);
    void onPreSolve(XBGameObject* other, b2Contact* contact, const b2Manifold* manifold);
    void onPostSolve(XBGameObject* other, b2Contact* contact, const b2ContactImpulse* impulse);
    // One callback per object; a new one replaces the old. The target is
    // not held.
    void setContactCallback(ContactCallback callback) { contactCallback = std::move(callback); }
    template <class T> void setContactCallback(void (T::*callback)(XBGameObject*, b2Contact*), T* target) {
        contactCallback = [callback, target](XBGameObject* self, b2Contact* contact) {
            (target->*callback)(self, contact);
        };
    }
    void clearContactCallback() { contactCallback = nullptr; }

  protected:
    XBGameObject() = default;

    engine::Vector<XBScriptComponent> scripts;
    const tinyxml2::XMLElement* definition = nullptr;
    ContactCallback contactCallback;
    float savedGravityScale = 1.0f;
    bool gravityOff = false;
    XBGameField* field = nullptr;
    engine::Ptr<engine::String> uid, idd, tag, alias;
    XBGameObject* xParent = nullptr;
    engine::Vector<XBGameObject> chidren;
    b2Body* xBody = nullptr;
    engine::Ptr<XBMovicDisplay> mDisplay;
    bool listenEvents = false;
    bool listenContacts = false;
    bool listenSolve = false;
    bool doUpdate = false;
    float px_ = 0;
    float py_ = 0;
    float visible = 0;
    float position = 0;
    bool toDelete = false;
    bool isDeleted = false;
    float rotation = 0;
    bool isFrozen = false;
    bool perfomanceManagerEnabled = true;
    engine::Ptr<engine::Dictionary> userData;
    bool displayParenting = false;
    bool focusWindow = false;
    bool receiveCommands = false;

  private:
    template <class F> void forEachScript(F&& call);
    void resetForDefinition();
    void readParams(const tinyxml2::XMLElement* params);
    void buildDisplay(const tinyxml2::XMLElement* element);
    void readScript(const tinyxml2::XMLElement* element);
    // "rigidbody", "shape" and "joint" need the field's physics world.
    void readPhysicsComponent(const tinyxml2::XMLElement* element);
    // The frame pass runs these for every object: they are inline, so that
    // they compile into it. A display already where it should be is not
    // touched, so resting bodies leave their nodes' transforms as they are.
    void placeAt(float x, float y);
    // Where the display goes for an object at (x, y): world layers scaled by
    // the field, interface layers by its interface scale from the visible
    // origin.
    engine::Point displayPositionFor(float x, float y) const;
    void followBody(const b2Body& body);
    // The uid for log lines, also before the field has set it.
    const char* nameForLog() const;
    // The element's integer "type"; false after a log line when it has none
    // or the object has no body to build on.
    bool canBuildOnBody(const tinyxml2::XMLElement* element, int& type) const;
    void attachScript(XBScriptComponent* script);
};

} // namespace vorn
