/*
 * Turns a scene file or a prefab definition into game objects in one flat registry, starts them
 * when the field enters the running scene, and then drives them frame by frame. A frame runs the
 * delayed calls, the physics step, the objects pass, the deletion of marked objects, the effect
 * displays and the screen, in that order. Touches go to the object hit, then to the field's hooks,
 * then to the global scripts. Several loops walk a copy of a list, because the calls they make can
 * change the original.
 */
#include "vorn/field/XBGameField.h"

#include <algorithm>
#include <cstring>

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "vorn/field/XBPrefabCache.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/params/XBUtils.h"
#include "vorn/physics/XBPhysics.h"
#include "vorn/physics/XBPhysicsUnits.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/widgets/XBText.h"

namespace vorn {

namespace {

// Names the scheduled callback, so that Free() cancels the one that onEnter() registered.
constexpr const char* kFrameKey = "XBGameField::onEnterFrame";
// Delayed calls count down in 60ths of their delay by 25 per second of
// frame time: the field's clock, which the game's timings are tuned to.
constexpr float kDelayUnitsPerSecond = 60.0f;
// Example: a delay of 2 becomes 120 units, and at 25 units per second it fires after 4.8 seconds
// of frame time.
constexpr float kDelayCountdownPerSecond = 25.0f;

// A null on either side never matches, not even null against null, so an object without a uid, idd
// or tag is never found by a null search.
bool sameText(const engine::String* value, const char* text) { return value && text && value->str() == text; }

// Gives "" for a missing attribute, so that the result can go straight into strcmp, a log format
// or a string, none of which takes null.
const char* attributeOrEmpty(const tinyxml2::XMLElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

} // namespace

void stopEffect(unsigned id) { engine::AudioEngine::shared().stopEffect(id); }

XBGameField* XBGameField::create() { return engine::autoreleased(new XBGameField()); }

// The anchor and the screen exist from construction on and are used without null checks. The
// physics stays null until createPhysics(), so its users test it first.
XBGameField::XBGameField() : sceneAnchor(XBPoint::node()), screen(XBScreen::create()) {}

XBGameField::~XBGameField() {
    // Free() leaves the pending calls in place. Clearing them here releases the targets they hold
    // before the registry is emptied.
    delayedCalls.clear();
    Free();
}

void XBGameField::createPhysics() {
    if (physics) return;
    physics = std::make_unique<XBPhysics>();
    physics->initWithField(this);
}

// --- Loading ---

void XBGameField::loadSceneWithFile(engine::String* path) {
    loadSceneWithFile(path ? path->str() : std::string());
}

void XBGameField::windowResized() {
    engine::Size window = engine::Director::shared().getVisibleSize();
    screen->setView(window.width, window.height);
    engine::Vector<XBGameObject> present = objects; // a script may add or remove objects
    for (XBGameObject* object : present)
        for (XBScriptComponent* script : object->getScripts())
            script->onWindowResized();
    engine::Layer::windowResized();
}

void XBGameField::loadSceneWithFile(const std::string& path) {
    engine::log("starting loading scene");
    sceneFile = path;
    visibleOrigin = engine::Director::shared().getVisibleOrigin();
    interfaceScaleX = interfaceScaleY = 1.0f;
    // The screen survives from one load to the next, so it is added only when it is not a child
    // already.
    if (screen->getParent() != this) addChild(screen);
    screen->setPosition(visibleOrigin);
    screen->setField(this);
    // Prefabs created while the scene loads see this as false and are only initialised; onStart()
    // starts them later with the rest.
    started = false;

    // Lives until this call returns: the elements are valid during preInit() and doInit(), but no
    // object may keep a pointer to one afterwards.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = XBUtils::loadXmlFile(path, doc, "XBGameField");
    // After a failed load sceneFile already names the new path and started is false, while
    // sceneAnchor and the registry are as they were.
    if (!root) return;
    sceneAnchor = XBPoint::nodeX(static_cast<float>(root->IntAttribute("aX", 0)),
                                 static_cast<float>(root->IntAttribute("aY", 0)));

    engine::log("creating objects");
    const tinyxml2::XMLElement* list = root->FirstChildElement("objects");
    if (!list) engine::log("XBGameField: %s has no objects", path.c_str());
    for (auto* element = list ? list->FirstChildElement() : nullptr; element;
         element = element->NextSiblingElement())
        createObjectFromDef(element);

    engine::log("init objects");
    // Initialising waits until the whole file is built, so doInit() can look up objects that come
    // later in the scene. The count is taken first: objects that an init adds are not initialised
    // here, and createPrefabByName() does that for its own.
    std::size_t count = objects.size();
    for (std::size_t i = 0; i < count && i < objects.size(); ++i)
        objects.at(i)->doInit();
}

// Picks the class and never returns null, which buildObject() relies on. The factoryName counts
// only together with type COMPONENT: with it, "XBButton" gives an XBButton; with another type or
// none, the same factoryName gives a plain object.
XBGameObject* XBGameField::newObjectForDefinition(const tinyxml2::XMLElement* element) {
    const char* type = element->Attribute("type");
    if (!type) engine::log("XBGameField: object %s has no type", attributeOrEmpty(element, "uid"));
    if (!type || std::strcmp(type, "COMPONENT") != 0) return XBGameObject::create();
    const char* factoryName = attributeOrEmpty(element, "factoryName");
    if (std::strcmp(factoryName, "XBButton") == 0) return XBButton::create();
    // The key in the data is not spelled like the class, and the comparison is exact.
    if (std::strcmp(factoryName, "XBBText") == 0) return XBText::create();
    // Built plain, so its sub-objects and the scene's references to it still work.
    std::string failed = std::string("XBGameField: unknown factoryName ") + factoryName;
    XBUtils::logFailedAssertion(failed.c_str(), __func__, __LINE__);
    return XBGameObject::create();
}

XBGameObject* XBGameField::createObjectFromDef(const tinyxml2::XMLElement* element) {
    return buildObject(element, nullptr);
}

XBGameObject* XBGameField::createObjectFromDef2(const tinyxml2::XMLElement* element, engine::Array* list) {
    return buildObject(element, list);
}

// Works depth first and registers a parent before its children. A root holding A (which holds B)
// and C is registered as root, A, B, C. The update pass and the touch test follow that order, so a
// parent is stepped before its children and wins a touch that both could take.
XBGameObject* XBGameField::buildObject(const tinyxml2::XMLElement* element, engine::Array* prefabList) {
    XBGameObject* object = newObjectForDefinition(element);
    // Needed ahead of preInit(): a scene object reaches addObject(), which also does this, only
    // after its parameters have been read.
    object->addToField(this);
    // A prefab's objects are registered first, so their parameters can refer
    // to each other by uid in the order they are built.
    if (prefabList) addObject(object);
    object->preInit(element);
    const char* uid = element->Attribute("uid");
    if (!uid) engine::log("XBGameField: object element without uid");
    object->setUid(uid ? engine::String::create(uid) : nullptr);
    if (prefabList) {
        prefabList->addObject(object);
    } else {
        // Registered only now, so while a scene object reads its parameters, a search finds the
        // objects built before it but not the object itself.
        addObject(object);
    }
    const tinyxml2::XMLElement* subobjects = element->FirstChildElement("subobjects");
    if (!subobjects) engine::log("XBGameField: object %s has no subobjects", uid ? uid : "");
    for (auto* child = subobjects ? subobjects->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
        object->addXObject(buildObject(child, prefabList));
    return object;
}

// --- Starting and the frame loop ---

void XBGameField::onEnter() {
    engine::Layer::onEnter();
    engine::log("field start:");
    onStart();
    engine::Vector<XBGameObject> present = objects;
    for (XBGameObject* object : present)
        object->firstFrame();
    // Scheduled last, so that the first frame step comes after the start and first-frame calls
    // above.
    schedule(kFrameKey, [this](float dt) { onEnterFrame(dt); });
}

void XBGameField::onStart() {
    // Set before the objects start: a prefab created by one of them is not in the copy below, so
    // createPrefabByName() has to start it at once, which it does only when this is true.
    started = true;
    engine::Vector<XBGameObject> present = objects;
    for (XBGameObject* object : present) {
        object->onStart();
        onObjectCreated(object);
    }
    setTouchEnabled(true);
    // Again: an object's start may have loaded a scene, which clears it.
    started = true;
}

void XBGameField::onEnterFrame(float dt) {
    // Time beyond the limit is dropped, not caught up: after a hitch of 0.5 seconds the game moves
    // on by 0.033333.
    dt = std::min(dt, kMaxFrameTime);
    runDelayedCalls(dt);
    // Tested after the delayed calls, so a call that pauses the field already stops this frame,
    // and one that resumes it lets this frame go on.
    if (paused || freeing) return;
    // Contacts reach objects and scripts inside the step.
    if (physics) physics->step(dt);
    engine::Vector<XBGameObject> marked;
    // dt goes in by reference, so a change made to it during the pass also reaches the effect
    // displays and the screen below.
    updateObjects(dt, marked);
    // Deleting a parent deletes its sub-objects too, and these may be marked as well; the flag
    // keeps them from being deleted twice.
    for (XBGameObject* object : marked)
        if (!object->getIsDeleted()) deleteObject(object);
    stepMovics(dt);
    screen->onEnterFrame(dt);
}

void XBGameField::runDelayedCalls(float dt) {
    if (delayedCalls.empty()) return;
    // Calls added by a firing call wait for the next frame.
    engine::Vector<XBSimpleWrapper> pending = delayedCalls;
    for (XBSimpleWrapper* call : pending) {
        // With frames of 1/30 second a call loses about 0.83 units each time, so a delay of 1 (60
        // units) takes about 72 frames.
        call->remaining -= dt * kDelayCountdownPerSecond;
        if (call->remaining > 0) continue;
        // Out of the list before it runs: the call may schedule itself again.
        engine::Ptr<XBSimpleWrapper> firing = call;
        delayedCalls.eraseObject(call);
        if (firing->callback) firing->callback();
    }
}

void XBGameField::updateObjects(float& dt, engine::Vector<XBGameObject>& marked) {
    // Objects added during the pass are first updated in the next frame.
    std::size_t count = objects.size();
    passing = true;
    for (std::size_t i = 0; i < count; ++i) {
        XBGameObject* object = objects.at(i);
        // Steps can remove objects, which leaves fewer than were counted; a null entry ends the
        // pass.
        if (!object) break;
        // A false result asks for deletion. That waits for the end of the pass, as erasing here
        // would shift the indexes of the objects still to come.
        if (!object->stepFrame(dt)) marked.pushBack(object);
    }
    passing = false;
    leftDuringPass.clear();
}

void XBGameField::stepMovics(float dt) {
    if (movics.empty()) return;
    engine::Vector<XBMovicDisplay> present = movics;
    engine::Layer* gameLayer = screen->getGameLayer();
    for (XBMovicDisplay* display : present) {
        display->update(dt);
        if (display->isPlaying()) continue;
        // The copy still holds the display after this, so its parent can be read. It is taken off
        // the game layer only if it is still there, since it may have been moved or removed
        // meanwhile.
        movics.eraseObject(display);
        if (display->getParent() == gameLayer) gameLayer->removeChild(display);
    }
}

// --- Registry ---

void XBGameField::addObject(XBGameObject* object) {
    object->addToField(this);
    // Appended, so a new object comes last in the update order and yields to earlier ones in the
    // touch test.
    objects.pushBack(object);
}

// Unlike deleteObject(), leaves sub-objects, listener lists and delayed calls alone. Free()
// reaches the sub-objects through the registry and clears the listener lists itself.
void XBGameField::removeObject(XBGameObject* object) {
    // The registry may hold the last reference, so this keeps the object alive until the function
    // ends.
    engine::Ptr<XBGameObject> keep = object;
    screen->xRemoveObject(object);
    object->setIsDeleted(true);
    leaveRegistry(object);
}

void XBGameField::leaveRegistry(XBGameObject* object) {
    // The object stepping may be the one leaving (its script deleting it, or
    // loading a scene): what leaves during the pass lives until it ends.
    if (passing) leftDuringPass.pushBack(object);
    objects.eraseObject(object);
}

void XBGameField::deleteObject(XBGameObject* object) {
    engine::Ptr<XBGameObject> keep = object;
    // The hook comes first, while the object is still registered, linked to its parent and on
    // display.
    onObjectDeleted(object);
    screen->xRemoveObject(object);
    if (XBGameObject* parent = object->getXParent()) parent->removeXChild(object);
    // Each recursive call unlinks the child from this object, which is what shortens the list; the
    // loop depends on that to end.
    while (!object->getChidren().empty())
        deleteObject(object->getChidren().front());
    object->setIsDeleted(true);
    // Copied before Free(), so that forgetDeleted() still has the scripts to compare with,
    // whatever the object lets go of.
    engine::Vector<XBScriptComponent> scripts = object->getScripts();
    object->Free();
    leaveRegistry(object);
    globalObjectListeners.eraseObject(object);
    forgetDeleted(object, scripts);
}

void XBGameField::forgetDeleted(XBGameObject* object, const engine::Vector<XBScriptComponent>& scripts) {
    for (XBScriptComponent* script : scripts)
        globalListeners.eraseObject(script);
    // A freed script's object is gone: a call on it would reach a dead object.
    engine::Vector<XBSimpleWrapper> pending = delayedCalls;
    for (XBSimpleWrapper* call : pending) {
        // Compared by address. A call aimed at the field itself has a null target, so deleting an
        // object does not cancel it.
        engine::Object* target = call->target.get();
        bool aimedAtDeleted = target == object;
        for (XBScriptComponent* script : scripts)
            aimedAtDeleted = aimedAtDeleted || target == script;
        if (aimedAtDeleted) delayedCalls.eraseObject(call);
    }
}

// A linear search in which the first registered match wins. Two instances of one prefab carry the
// same uids, so this finds the object of the older instance.
XBGameObject* XBGameField::findObjectByUID(const char* uid) const {
    for (XBGameObject* object : objects)
        if (sameText(object->getUid(), uid)) return object;
    return nullptr;
}

XBGameObject* XBGameField::findObjectByIDD(const char* idd) const {
    for (XBGameObject* object : objects)
        if (sameText(object->getIdd(), idd)) return object;
    return nullptr;
}

engine::Array* XBGameField::findAllObjectByTag(const char* tag) const {
    engine::Array* found = engine::Array::create();
    for (XBGameObject* object : objects)
        if (sameText(object->getTag(), tag)) found->addObject(object);
    return found;
}

void XBGameField::setObjectPositionX(const char* idd, float x) {
    if (XBGameObject* object = findObjectByIDD(idd)) object->setPosition(x, object->py());
}

XBGameObject* XBGameField::findObjectByTouch(engine::Point point) const {
    for (XBGameObject* object : objects) {
        XBMovicDisplay* display = object->getMDisplay();
        if (!display || !object->getListenEvents() || !display->isVisible()) continue;
        // A display taken off its layer is nowhere on screen.
        engine::Node* parent = display->getParent();
        if (parent && display->boundingBox().containsPoint(parent->convertToNodeSpace(point))) return object;
    }
    return nullptr;
}

// --- Prefabs ---

XBGameObject* XBGameField::createPrefabByName(const char* name, float x, float y) {
    const tinyxml2::XMLElement* element = XBPrefabCache::sharedPrefabCache()->getPrefabByName(name);
    if (!element) {
        engine::log("XBGameField: prefab %s not found", name ? name : "");
        return nullptr;
    }
    engine::Array* list = engine::Array::create();
    XBGameObject* root = createObjectFromDef2(element, list);
    // The whole prefab moves by the distance between the root's defined place and the wanted one.
    // With a root defined at (100, 50) and a call for (300, 80), dx is 200 and dy is 30, so a part
    // defined at (120, 50) lands at (320, 80).
    float dx = x - root->px();
    float dy = y - root->py();
    // Moves the body alone and keeps its angle. Box2D works in metres, hence the conversion;
    // objects without a body are passed over.
    auto placeBody = [](XBGameObject* object, float px, float py) {
        if (b2Body* body = object->getxBody()) body->SetTransform(toMetres(px, py), body->GetAngle());
    };
    // Every body lands before any joint of the prefab is made, so that the
    // joints join the bodies where they land.
    for (engine::Object* item : *list) {
        auto* object = static_cast<XBGameObject*>(item);
        placeBody(object, object->px() + dx, object->py() + dy);
    }
    for (engine::Object* item : *list) {
        auto* object = static_cast<XBGameObject*>(item);
        object->doInit();
        // The first loop moved only the bodies, so the object's own position gets the shift here
        // for the first time.
        object->setPosition(object->px() + dx, object->py() + dy);
        // In a field that has not started, the prefab is only initialised; onStart() and onEnter()
        // make the remaining calls for it.
        if (started) object->onStart();
        // onStart() may have moved the object, so the body is placed again from its present
        // position.
        placeBody(object, object->px(), object->py());
        if (started) {
            onObjectCreated(object);
            object->firstFrame();
        }
    }
    return root;
}

// --- Touches ---

void XBGameField::touchesBegan(const engine::TouchSet& touches, engine::Event* event) {
    routeTouches(touches, event, TouchPhase::Began);
}

void XBGameField::touchesMoved(const engine::TouchSet& touches, engine::Event* event) {
    routeTouches(touches, event, TouchPhase::Moved);
}

void XBGameField::touchesEnded(const engine::TouchSet& touches, engine::Event* event) {
    routeTouches(touches, event, TouchPhase::Ended);
}

// For each touch: first the global object listeners (moves and ends only), then the hit test, then
// the object hit, then the field's hook, which is called even when nothing was hit.
void XBGameField::routeTouches(const engine::TouchSet& touches, engine::Event* event, TouchPhase phase) {
    for (engine::Touch* touch : touches) {
        // Before the hit test: a button the finger has left lets go of it
        // first, so that sliding back onto it does not press it again.
        if (phase != TouchPhase::Began) {
            engine::Vector<XBGameObject> listeners = globalObjectListeners;
            for (XBGameObject* listener : listeners) {
                if (phase == TouchPhase::Moved) listener->onGlobalTouchMoved(touch, event);
                if (phase == TouchPhase::Ended) listener->onGlobalTouchEnded(touch, event);
            }
        }
        // Every display is tested in its own parent's space from the touch's
        // place on screen, so a game layer moved by the camera and an
        // interface on the fixed top layer are both hit where they are seen.
        // Registry order decides between overlapping objects, whatever layer.
        engine::Ptr<XBGameObject> hit = findObjectByTouch(touch->getLocation());
        switch (phase) {
        case TouchPhase::Began:
            if (hit) hit->onTouchBegan(touch, event, hit);
            onObjectTouchesBegan(touches, event, hit, touch);
            break;
        case TouchPhase::Moved:
            // A finger sliding onto an object presses it.
            if (hit) hit->onTouchBegan(touch, event, hit);
            onObjectTouchesMoved(touches, event, hit, touch);
            break;
        case TouchPhase::Ended:
            if (hit) hit->onTouchEnded(touch, event, hit);
            onObjectTouchesEnded(touches, event, hit, touch);
            break;
        }
    }
    // The scripts get the whole set once per event, after each touch in it has been routed, not
    // once per touch.
    engine::Vector<XBScriptComponent> listeners = globalListeners;
    for (XBScriptComponent* script : listeners) {
        switch (phase) {
        case TouchPhase::Began:
            script->onWorldTouchesBegan(touches, event);
            break;
        case TouchPhase::Moved:
            script->onWorldTouchesMoved(touches, event);
            break;
        case TouchPhase::Ended:
            script->onWorldTouchesEnded(touches, event);
            break;
        }
    }
}

// An entry stays until it is removed by hand, its object is deleted or Free() clears the list.
void XBGameField::addGlobalListener(XBScriptComponent* script) { globalListeners.pushBack(script); }

void XBGameField::removeGlobalListener(XBScriptComponent* script) { globalListeners.eraseObject(script); }

void XBGameField::addGlobalObjectListener(XBGameObject* object) { globalObjectListeners.pushBack(object); }

void XBGameField::removeGlobalObjectListener(XBGameObject* object) {
    globalObjectListeners.eraseObject(object);
}

// --- Contacts ---

void XBGameField::beginContact(XBGameObject* a, XBGameObject* b, b2Contact* contact) {
    // Both sides are asked separately, each being given the other. Box2D locks its world while
    // stepping, so a handler must not create or destroy bodies; marking an object leaves its
    // deletion until after the objects pass.
    if (a->getListenContacts()) a->beginContact(b, contact);
    if (b->getListenContacts()) b->beginContact(a, contact);
}

void XBGameField::endContact(XBGameObject* a, XBGameObject* b, b2Contact* contact) {
    // Box2D also reports the end of a contact when a touching body is destroyed, so this can
    // arrive outside the physics step.
    if (a->getListenContacts()) a->endContact(b, contact);
    if (b->getListenContacts()) b->endContact(a, contact);
}

void XBGameField::onPreSolve(XBGameObject* a, XBGameObject* b, b2Contact* contact,
                             const b2Manifold* manifold) {
    // Has a flag of its own, apart from begin and end, as Box2D can call this step after step
    // while two bodies touch.
    if (a->getListenSolve()) a->onPreSolve(b, contact, manifold);
    if (b->getListenSolve()) b->onPreSolve(a, contact, manifold);
}

void XBGameField::onPostSolve(XBGameObject* a, XBGameObject* b, b2Contact* contact,
                              const b2ContactImpulse* impulse) {
    // The impulse belongs to Box2D and is valid only during the call; a handler that needs it
    // later must copy the values.
    if (a->getListenSolve()) a->onPostSolve(b, contact, impulse);
    if (b->getListenSolve()) b->onPostSolve(a, contact, impulse);
}

// --- Delayed calls, pause, effects ---

void XBGameField::executeWithDelay(std::function<void()> callback, engine::Object* target, float delay) {
    XBSimpleWrapper* call = XBSimpleWrapper::create();
    call->callback = std::move(callback);
    // The field outlives its own calls; holding itself would keep it forever.
    if (target != this) call->target = target;
    // A delay of zero or less does not fire at once: the call still joins the list and fires on
    // the next run of runDelayedCalls().
    call->remaining = delay * kDelayUnitsPerSecond;
    delayedCalls.pushBack(call);
}

void XBGameField::pause(bool on) {
    engine::log("field paused");
    // Stops only the part of the frame after the delayed calls. Touch routing does not look at
    // this flag, so objects still get touches in a paused field.
    paused = on;
}

void XBGameField::playMovic(XBMovicDisplay* display) {
    // The display's layer is read at this moment, so it has to be set before, as addAnimation()
    // does.
    screen->getGameLayer()->addChild(display, display->getLayer());
    movics.pushBack(display);
}

XBMovicDisplay* XBGameField::addAnimation(const char* name, int layer) {
    XBMovicDisplay* display = XBMovicDisplay::create();
    display->setMainDisplay(name, true);
    display->setLayer(layer);
    playMovic(display);
    return display;
}

unsigned XBGameField::playEffect(const char* name) { return playSound(name, false); }

unsigned XBGameField::playLoopEffect(const char* name) { return playSound(name, true); }

unsigned XBGameField::playSound(const char* name, bool loop) {
    // The field does not remember the id. A caller that starts a looping effect must keep it to
    // end the sound with stopEffect().
    return engine::AudioEngine::shared().playEffect(XBGameManager::soundFile(name), loop);
}

// --- Points ---

void XBGameField::pointToGlobal(XBPoint* point) const {
    // The anchor is taken from x but added to y: with an anchor of (10, 20), the point (100, 100)
    // becomes (90, 120). The point is changed in place, so a second call shifts it again.
    point->x -= sceneAnchor->x;
    point->y += sceneAnchor->y;
}

void XBGameField::arrayToGlobal(engine::Array* points) const {
    for (engine::Object* item : *points)
        if (auto* point = dynamic_cast<XBPoint*>(item)) pointToGlobal(point);
}

// Adds only the object's position, without the scene anchor: for an object at (50, 30), the point
// (10, 10) becomes (60, 40). Items that are not points are skipped.
void XBGameField::convertArrayToGlobal(engine::Array* points, const XBGameObject* object) const {
    for (engine::Object* item : *points) {
        if (auto* point = dynamic_cast<XBPoint*>(item)) {
            point->x += object->px();
            point->y += object->py();
        }
    }
}

// --- Hooks and the factory ---

XBScriptComponent* XBGameField::createScriptByName(const char* name) {
    // Knows the base class alone; a derived field overrides this to offer its own scripts. Null
    // means that the name is unknown.
    if (name && std::strcmp(name, "XBScriptComponent") == 0) return XBScriptComponent::create();
    return nullptr;
}

// Hooks for derived fields. This one is called after the object's onStart(), the next before
// anything of the object is taken apart.
void XBGameField::onObjectCreated(XBGameObject*) {}
void XBGameField::onObjectDeleted(XBGameObject*) {}
void XBGameField::onObjectTouchesBegan(const engine::TouchSet&, engine::Event*, XBGameObject*,
                                       engine::Touch*) {}
void XBGameField::onObjectTouchesMoved(const engine::TouchSet&, engine::Event*, XBGameObject*,
                                       engine::Touch*) {}
void XBGameField::onObjectTouchesEnded(const engine::TouchSet&, engine::Event*, XBGameObject*,
                                       engine::Touch*) {}

// --- Tear-down ---

void XBGameField::Free() {
    unschedule(kFrameKey);
    // No contact reaches an object that is leaving.
    if (physics && physics->getWorld()) physics->getWorld()->SetContactListener(nullptr);
    // Makes onEnterFrame() return before it touches the registry while the objects are leaving.
    freeing = true;
    // Objects only leave: their scripts get no Free at tear-down.
    while (!objects.empty()) {
        XBGameObject* object = objects.front();
        // An object already flagged needs no second removal. Both branches take the front object
        // out of the registry, which is what ends the loop.
        if (object->getIsDeleted()) {
            leaveRegistry(object);
        } else {
            removeObject(object);
        }
    }
    // Comes after the registry is emptied: Box2D bodies do not outlive their world, and no
    // registered object is left to use one.
    physics.reset();
    movics.clear();
    globalListeners.clear();
    globalObjectListeners.clear();
    // The started flag and the delayed calls are not reset here; the next load clears the flag,
    // and the destructor drops the calls.
    paused = false;
    freeing = false;
}

} // namespace vorn
