/*
 * Joins a scene object's position, Box2D body, display and scripts. Setup takes two passes over
 * the same XML element: `preInit` reads the params, body and display, then `doInit` adds the
 * shapes, joints and scripts that need them and drops the element. `onStart` places the display,
 * and from then on `stepFrame` runs the scripts, advances the display and copies the body's
 * position and angle back. Touches, contacts and commands reach the scripts through
 * `forEachScript`. The shared position is `px_`, `py_`, in unscaled pixels; scaling happens only
 * on the way to the display.
 */
#include "vorn/objects/XBGameObject.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <typeinfo>

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "engine/core/Log.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBScriptComponent.h"
#include "vorn/params/XBComponentParams.h"
#include "vorn/params/XBProperty.h"
#include "vorn/params/XBUtils.h"
#include "vorn/physics/XBBodyBuilder.h"
#include "vorn/physics/XBJointBuilder.h"
#include "vorn/physics/XBPhysics.h"
#include "vorn/physics/XBPhysicsUnits.h"
#include "vorn/physics/XBShapeBuilder.h"
#include "vorn/screen/XBScreen.h"

namespace vorn {

namespace {

// Below this the display keeps its rotation: no node update for noise.
constexpr float kRotationTolerance = 0.04f;

bool named(const char* text, const char* name) { return text && std::strcmp(text, name) == 0; }

// A null on either side is no match, so objects without an idd are not found by a null search.
bool sameText(const engine::String* value, const char* text) { return value && text && value->str() == text; }

// Bit for bit: one comparison, and a coordinate going from 0 to -0 still
// counts as a change.
bool samePoint(engine::Point a, engine::Point b) {
    // Padding bytes would make the comparison below unreliable. Comparing bits also lets an
    // unchanged NaN count as equal, where == would report a change every frame.
    static_assert(sizeof(engine::Point) == 2 * sizeof(float), "a point is its two coordinates");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Returns "" rather than null, so the result can go straight to a %s.
const char* uidAttribute(const tinyxml2::XMLElement* element) {
    const char* uid = element ? element->Attribute("uid") : nullptr;
    return uid ? uid : "";
}

const char* uidText(const XBGameObject* object) {
    return object->getUid() ? object->getUid()->getCString() : "";
}

} // namespace

XBGameObject* XBGameObject::create() {
    auto* object = new XBGameObject();
    object->autorelease();
    return object;
}

XBGameObject::~XBGameObject() = default;

template <class F> void XBGameObject::forEachScript(F&& call) {
    // A script may add or remove scripts (itself included) from inside an
    // event: the event goes to the scripts present when it started that are
    // still attached, each held while it runs, so none is skipped or told
    // twice. Scripts added meanwhile hear the next event.
    if (scripts.empty()) return;
    if (scripts.size() == 1) {
        // The usual single script is spared the copy of the list, but still has to be held, as it
        // may remove itself during the call.
        engine::Ptr<XBScriptComponent> only = scripts.front();
        call(only.get());
        return;
    }
    engine::Vector<XBScriptComponent> present = scripts;
    for (XBScriptComponent* script : present)
        if (scripts.contains(script)) call(script);
}

// Returns whether the name is known, not whether a value was set: "px" with a value that is not a
// number returns true and changes nothing. For the text properties, a value that is not a string
// is passed on as null.
bool XBGameObject::setPropertyByName(const char* name, XBProperty* property) {
    auto* text = dynamic_cast<engine::String*>(property->objectValue);
    std::optional<float> number = property->asNumber();
    if (named(name, "idd")) {
        setIdd(text);
    } else if (named(name, "tag")) {
        setTag(text);
    } else if (named(name, "alias")) {
        setAlias(text);
    } else if (named(name, "px")) {
        if (number) setPx(*number);
    } else if (named(name, "py")) {
        if (number) setPy(*number);
    } else if (named(name, "rotation")) {
        if (number) setRotation(*number);
    } else if (named(name, "visible")) {
        // Any value but 0 counts as fully visible, so 0.5 becomes 1.
        if (number) setVisible(*number != 0 ? 1.0f : 0.0f);
    } else if (named(name, "displayParenting")) {
        if (number) setDisplayParenting(*number != 0);
    } else if (named(name, "window")) {
        if (number) setFocusWindow(*number != 0);
    } else {
        return false;
    }
    return true;
}

void XBGameObject::resetForDefinition() {
    // Without this `buildDisplay` would keep the old display, since it returns when there is one.
    // The position and the body are not reset here.
    mDisplay.reset();
    perfomanceManagerEnabled = true;
    listenEvents = listenContacts = listenSolve = doUpdate = false;
    toDelete = isDeleted = isFrozen = displayParenting = receiveCommands = false;
    savedGravityScale = 1.0f;
    gravityOff = false;
    contactCallback = nullptr;
    userData = engine::Dictionary::create();
    scripts.clear();
}

void XBGameObject::preInit(const tinyxml2::XMLElement* element) {
    // Must come before the params are read, because it clears flags such as `displayParenting`
    // that they may set.
    resetForDefinition();
    // A plain pointer into the loaded document, which must stay alive until `doInit` has run.
    definition = element;
    const tinyxml2::XMLElement* components = element->FirstChildElement("components");
    if (!components) {
        engine::log("XBGameObject:: object %s has no components", uidAttribute(element));
        return;
    }
    // The order matters: the params set `px_` and `py_`, which the body starts from and the
    // display is placed at.
    readParams(components->FirstChildElement("params"));
    if (auto* rigidbody = components->FirstChildElement("rigidbody")) readPhysicsComponent(rigidbody);
    if (auto* display = components->FirstChildElement("display")) buildDisplay(display);
}

void XBGameObject::readParams(const tinyxml2::XMLElement* params) {
    if (!params) {
        engine::log("XBGameObject:: object %s has no params", uidAttribute(definition));
        return;
    }
    for (auto* p = params->FirstChildElement("p"); p; p = p->NextSiblingElement("p"))
        XBUtils::writeParamToObject(this, p, field);
}

void XBGameObject::buildDisplay(const tinyxml2::XMLElement* element) {
    if (mDisplay) return;
    const char* assetName = element->Attribute("assetName");
    if (!assetName) {
        engine::log("XBGameObject:: display of %s has no assetName", uidAttribute(definition));
        assetName = "";
    }
    // Goes through the setter so that scripts already attached learn of the new display.
    setMDisplay(XBMovicDisplay::create());
    float scale = 1;
    // A missing or unreadable attribute leaves the display's own scale alone, so the value left
    // over in `scale` is never applied by mistake.
    if (element->QueryFloatAttribute("mscaleX", &scale) == tinyxml2::XML_SUCCESS) mDisplay->setScaleX(scale);
    if (element->QueryFloatAttribute("mscaleY", &scale) == tinyxml2::XML_SUCCESS) mDisplay->setScaleY(scale);
    if (element->IntAttribute("isSkeleton", 0) == 1) {
        mDisplay->setAsSkeleton(assetName, element->FloatAttribute("skeletonScale", 1.0f));
    } else {
        // A still is shown under its own name; an animated asset by its first
        // animation.
        mDisplay->setMainDisplay(assetName, !XBMovicDisplay::hasAnimationNamed(assetName));
    }
    // Must be set before the position, because the sign of the layer decides which scaling
    // `displayPositionFor` uses.
    mDisplay->setLayer(element->IntAttribute("layer", 0));
    if (field) field->getScreen()->xAddObject(this);
    // The coordinates are unchanged, but they were read before there was a display to move.
    setPosition(px_, py_);
}

// Walks the components in document order and picks out shapes, joints and scripts; the others were
// handled by `preInit`. A second call finds no definition and does nothing.
void XBGameObject::doInit() {
    const tinyxml2::XMLElement* components =
        definition ? definition->FirstChildElement("components") : nullptr;
    for (auto* item = components ? components->FirstChildElement() : nullptr; item;
         item = item->NextSiblingElement()) {
        const char* name = item->Name();
        if (named(name, "shape") || named(name, "joint")) {
            readPhysicsComponent(item);
        } else if (named(name, "script")) {
            readScript(item);
        }
    }
    // The definition belongs to a document that the loader discards next.
    definition = nullptr;
}

void XBGameObject::readScript(const tinyxml2::XMLElement* element) {
    const char* name = element->Attribute("name");
    if (!name) {
        engine::log("XBGameObject:: script without a name in %s", uidText(this));
        return;
    }
    XBScriptComponent* script = field ? field->createScriptByName(name) : nullptr;
    if (!script) {
        engine::log("XBGameObject:: script %s not found!", name);
        return;
    }
    // The script is attached and given its owner before its params are written, so it can use the
    // object while receiving them. Its `onStart` waits for the object's own, unlike in
    // `attachScript`.
    scripts.pushBack(script);
    script->doInit(this);
    for (auto* p = element->FirstChildElement("p"); p; p = p->NextSiblingElement("p"))
        XBUtils::writeParamToScript(script, p, field);
}

void XBGameObject::readPhysicsComponent(const tinyxml2::XMLElement* element) {
    if (!field || !field->getPhysics()) {
        engine::log("XBGameObject:: %s of %s skipped: the field has no physics", element->Name(),
                    uidAttribute(definition));
        return;
    }
    const char* name = element->Name();
    if (named(name, "rigidbody")) {
        initRigidBodyComponent(element);
    } else if (named(name, "shape")) {
        initShapeComponent(element);
    } else if (named(name, "joint")) {
        initJointComponent(element);
    }
}

// Falls back to the XML attribute because the uid may not be set while the object is still being
// built; after `doInit` the definition is gone and the fallback is "".
const char* XBGameObject::nameForLog() const { return uid ? uid->getCString() : uidAttribute(definition); }

// Fills `type` for the caller and logs the reason for each refusal. Both shapes and joints need
// the body, which is why the rigidbody is read in the earlier pass.
bool XBGameObject::canBuildOnBody(const tinyxml2::XMLElement* element, int& type) const {
    if (element->QueryIntAttribute("type", &type) != tinyxml2::XML_SUCCESS) {
        engine::log("XBGameObject:: %s of %s has no type", element->Name(), nameForLog());
        return false;
    }
    if (!xBody) {
        engine::log("XBGameObject:: %s of %s: the object has no body", element->Name(), nameForLog());
        return false;
    }
    return true;
}

void XBGameObject::initRigidBodyComponent(const tinyxml2::XMLElement* element) {
    XBPhysics* physics = field ? field->getPhysics() : nullptr;
    // One body per object: a second rigidbody element is ignored.
    if (!physics || xBody) return;
    std::optional<b2BodyDef> def = XBBodyBuilder::bodyDef(XBComponentParams(element, field), px_, py_);
    if (!def) {
        engine::log("XBGameObject:: rigidbody of %s: its position or angle is not a number", nameForLog());
        return;
    }
    xBody = physics->createBody(*def, this);
    // In `preInit` the display does not exist yet, so this covers a body made later; otherwise the
    // angle arrives through `followBody`.
    if (xBody && mDisplay) mDisplay->setRotation(displayRotationFromBodyAngle(xBody->GetAngle()));
}

void XBGameObject::initShapeComponent(const tinyxml2::XMLElement* element) {
    int type = -1;
    if (!field || !field->getPhysics() || !canBuildOnBody(element, type)) return;
    // One element may give several shapes, and each becomes a fixture with the same params.
    for (const auto& shape : XBShapeBuilder::build(XBComponentParams(element, field), type, nameForLog()))
        createShape(*shape, element);
    if (type == 3) engine::log("%s", idd ? idd->getCString() : "");
}

void XBGameObject::createShape(const b2Shape& shape, const tinyxml2::XMLElement* element) {
    XBPhysics* physics = field ? field->getPhysics() : nullptr;
    if (!physics || !xBody) return;
    XBComponentParams params(element, field);
    b2FixtureDef def = XBShapeBuilder::fixtureDef(params, nameForLog());
    // Box2D clones the shape when it makes the fixture, so this pointer has to be valid only for
    // the call below.
    def.shape = &shape;
    physics->createFixture(xBody, def, params.string("idd"));
}

void XBGameObject::initJointComponent(const tinyxml2::XMLElement* element) {
    int type = -1;
    if (!field || !field->getPhysics() || !canBuildOnBody(element, type)) return;
    XBJointBuilder::build(XBComponentParams(element, field), type, xBody, *field->getPhysics(), nameForLog());
}

// Example: for a body with scale 0.5, switching off saves 0.5 and sets 0, switching off again
// keeps the 0.5, and switching on restores it.
void XBGameObject::enableGravity(bool on) {
    if (!xBody) return;
    if (on) {
        xBody->SetGravityScale(savedGravityScale);
        gravityOff = false;
        // A body that fell asleep while floating would otherwise stay up.
        xBody->SetAwake(true);
        return;
    }
    // Only the first switch-off sees the body's own scale; later ones see 0.
    if (!gravityOff) savedGravityScale = xBody->GetGravityScale();
    gravityOff = true;
    xBody->SetGravityScale(0);
}

void XBGameObject::removeRigidBody() {
    if (!xBody) return;
    // Without the field's physics the world has gone, and the body with it.
    if (XBPhysics* physics = field ? field->getPhysics() : nullptr) physics->destroyBody(xBody);
    // Cleared before the scripts are told, so one that calls back into the object finds no body,
    // and a nested call returns at once.
    xBody = nullptr;
    forEachScript([](XBScriptComponent* script) { script->clearBody(); });
}

// Stops the body where it is by zeroing its velocities; position and angle stay. Setting a zero
// velocity does not wake a sleeping body.
void XBGameObject::resetForces() {
    if (!xBody) return;
    xBody->SetLinearVelocity(b2Vec2(0, 0));
    xBody->SetAngularVelocity(0);
}

void XBGameObject::setFilter(const b2Filter& filter) {
    if (!xBody) return;
    // Every fixture gets the same filter, and Box2D re-checks their existing contacts. A shape
    // added later starts with the filter from its own params.
    for (b2Fixture* fixture = xBody->GetFixtureList(); fixture; fixture = fixture->GetNext())
        fixture->SetFilterData(filter);
}

void XBGameObject::onStart() {
    // Scripts go first, so a position, rotation or display they set here is what gets shown below.
    forEachScript([](XBScriptComponent* script) { script->onStart(); });
    if (!mDisplay) return;
    setPosition(px_, py_);
    // With a body, the display's angle comes from `followBody` instead.
    if (!xBody) mDisplay->setRotation(rotation);
}

void XBGameObject::firstFrame() {
    forEachScript([](XBScriptComponent* script) { script->firstFrame(); });
}

// `dt` is passed by reference: a script that changes it changes it for the scripts after it and
// for the display update in `stepFrame`.
void XBGameObject::onEnterFrame(float& dt) {
    forEachScript([&dt](XBScriptComponent* script) { script->onEnterFrame(dt); });
}

void XBGameObject::onTouchBegan(engine::Touch* touch, engine::Event* event, XBGameObject* object) {
    forEachScript([&](XBScriptComponent* script) { script->onTouchBegan(touch, event, object); });
}

void XBGameObject::onTouchEnded(engine::Touch* touch, engine::Event* event, XBGameObject* object) {
    forEachScript([&](XBScriptComponent* script) { script->onTouchEnded(touch, event, object); });
}

void XBGameObject::onTouchMoved(engine::Touch* touch, engine::Event* event, XBGameObject* object) {
    forEachScript([&](XBScriptComponent* script) { script->onTouchMoved(touch, event, object); });
}

void XBGameObject::onGlobalTouchMoved(engine::Touch*, engine::Event*) {}

void XBGameObject::onGlobalTouchEnded(engine::Touch*, engine::Event*) {}

// Needs a display. Example: x = 100 on layer -1, with interface scale 0.5 and origin 20, lands at
// 70; on layer 0 with world scale 2 it lands at 200.
inline engine::Point XBGameObject::displayPositionFor(float x, float y) const {
    if (mDisplay->getLayer() < 0) {
        // Interface layers are fixed on screen: scaled for the profile and
        // placed from the visible origin.
        float scaleX = field ? field->getInterfaceScaleX() : 1.0f;
        float scaleY = field ? field->getInterfaceScaleY() : 1.0f;
        engine::Point origin = field ? field->getVisibleOrigin() : engine::Point();
        return engine::Point(x * scaleX + origin.x, y * scaleY + origin.y);
    }
    float scale = field ? field->getWorldScale() : 1.0f;
    return engine::Point(x * scale, y * scale);
}

inline void XBGameObject::placeAt(float x, float y) {
    // The coordinates are recorded even when there is no display or it does not follow the object.
    px_ = x;
    py_ = y;
    if (!mDisplay || !mDisplay->getSyncWithObject()) return;
    engine::Point displayPosition = displayPositionFor(x, y);
    // A resting object gives the same point every frame, and this spares its node the update.
    if (!samePoint(displayPosition, mDisplay->getPosition())) mDisplay->setPosition(displayPosition);
}

inline void XBGameObject::followBody(const b2Body& body) {
    b2Vec2 position = body.GetPosition();
    // Box2D works in its own length unit, so the position is converted to pixels first; the
    // display scale is applied after that.
    placeAt(toPixels(position.x), toPixels(position.y));
    if (!mDisplay || mDisplay->getFixedRotation() || !mDisplay->getSyncWithObject()) return;
    float angle = displayRotationFromBodyAngle(body.GetAngle());
    // Compared with the angle shown, not with the previous frame's: a slow turn of 0.01 per frame
    // adds up and is shown once it passes 0.04.
    if (std::fabs(angle - mDisplay->getRotation()) > kRotationTolerance) mDisplay->setRotation(angle);
}

// Moves the object and its display but not the body. While an enabled body exists, the next
// unfrozen `stepFrame` puts the body's position back.
void XBGameObject::setPosition(float x, float y) { placeAt(x, y); }

bool XBGameObject::stepFrame(float& dt) {
    // False is returned only for an object marked for deletion; a frozen one is skipped but still
    // returns true. A script that sets the mark during this frame takes effect on the next call.
    if (toDelete) return false;
    if (isFrozen) return true;
    // Scripts run before the body is followed, so a body they move is shown at its new place in
    // the same frame.
    if (doUpdate) onEnterFrame(dt);
    if (mDisplay && mDisplay->needsStep()) mDisplay->update(dt);
    // Fetched after the scripts have run, since one of them may have removed the body. A disabled
    // body is not followed, which leaves the position to `setPosition`.
    b2Body* body = getxBody();
    if (body && body->IsEnabled()) followBody(*body);
    return true;
}

void XBGameObject::setMDisplay(XBMovicDisplay* display) {
    mDisplay = display;
    updateDisplay();
}

void XBGameObject::updateDisplay() {
    XBMovicDisplay* display = mDisplay.get();
    forEachScript([display](XBScriptComponent* script) { script->updateDisplay(display); });
}

void XBGameObject::setFreeze(bool freeze) {
    isFrozen = freeze;
    // Putting a Box2D body to sleep also zeroes its velocities and forces, so after unfreezing it
    // starts from rest.
    if (xBody) xBody->SetAwake(!freeze);
}

// For scripts added while the object is in play, hence `onStart` at once. It is in the list before
// `doInit`, so it can already be found by the component lookups.
void XBGameObject::attachScript(XBScriptComponent* script) {
    scripts.pushBack(script);
    script->doInit(this);
    script->onStart();
}

XBScriptComponent* XBGameObject::createScript(const char* name) {
    // Without a field no script can be made by name, and that is reported like an unknown name.
    XBScriptComponent* script = field ? field->createScriptByName(name) : nullptr;
    if (!script) {
        engine::log("XBGameObject:: script %s not found!", name ? name : "");
        return nullptr;
    }
    attachScript(script);
    return script;
}

XBScriptComponent* XBGameObject::createScript2(XBScriptComponent* script) {
    if (script) attachScript(script);
    return script;
}

// Only detaches: the script's `Free` is not called. Removed during an event before its turn, it
// does not hear that event.
void XBGameObject::removeScript(XBScriptComponent* script) { scripts.eraseObject(script); }

// Matches the exact class only, and the first attached wins. The name has to be the `typeid`
// spelling, which differs between compilers, so get it from `typeid(...).name()` rather than
// writing it by hand.
XBScriptComponent* XBGameObject::componentByClass(const char* typeName) const {
    if (!typeName) return nullptr;
    for (XBScriptComponent* script : scripts)
        if (std::strcmp(typeid(*script).name(), typeName) == 0) return script;
    return nullptr;
}

// Also accepts derived classes, as each script answers for its own ancestry; the first match in
// attachment order is returned.
XBScriptComponent* XBGameObject::componentBySimilarClass(const char* typeName) const {
    if (!typeName) return nullptr;
    for (XBScriptComponent* script : scripts)
        if (script->inheritsFrom(typeName)) return script;
    return nullptr;
}

void XBGameObject::executeCommand(const char* command, const engine::Object* argument) {
    // Off after `resetForDefinition`, so an object ignores commands until this is switched on.
    // `onConsoleCommand` does not look at the flag.
    if (!receiveCommands) return;
    forEachScript([&](XBScriptComponent* script) { script->executeCommand(command, argument); });
}

void XBGameObject::onConsoleCommand(XBGameObject* sender, const char* command, engine::Array* arguments) {
    forEachScript([&](XBScriptComponent* script) { script->onConsoleCommand(sender, command, arguments); });
}

void XBGameObject::addXObject(XBGameObject* child) {
    if (!child) return;
    child->setXParent(this);
    chidren.pushBack(child);
}

void XBGameObject::removeXChild(XBGameObject* child) {
    // Keeps a child of another parent from losing its link to that parent.
    if (!chidren.contains(child)) return;
    // Done before the erase, which may release the last hold on the child.
    child->setXParent(nullptr);
    chidren.eraseObject(child);
}

// Searches depth first: a child, then everything below it, then the next child. The object itself
// is not tested.
XBGameObject* XBGameObject::findSubObjectID(const char* text) const {
    for (XBGameObject* child : chidren) {
        if (sameText(child->getIdd(), text)) return child;
        if (XBGameObject* found = child->findSubObjectID(text)) return found;
    }
    return nullptr;
}

void XBGameObject::addChildrenDisplaysToParent() {
    if (!mDisplay) return;
    for (XBGameObject* child : chidren) {
        engine::Ptr<XBMovicDisplay> display = child->getMDisplay();
        if (!display) continue;
        // Read before the display changes parent, while the value is still in the old parent's
        // coordinates.
        engine::Point previous = display->getPosition();
        display->removeFromParentAndCleanup(true);
        mDisplay->addChild(display, display->getZOrder());
        // Makes the position relative to the new parent: a child at 130 under a parent at 100 gets
        // 30.
        display->setPosition(previous - mDisplay->getPosition());
    }
}

void XBGameObject::setChildrenOpacity(std::uint8_t opacity) {
    // Reaches direct children only; those without a display are skipped.
    for (XBGameObject* child : chidren)
        if (XBMovicDisplay* display = child->getMDisplay()) display->setOpacity(opacity);
}

void XBGameObject::Free() {
    // The body goes first, while the scripts are still attached to hear `clearBody`.
    removeRigidBody();
    // The front is read afresh each round rather than iterated, so a script may change the list
    // from its own `Free`. The Ptr holds the script until it has been erased.
    while (!scripts.empty()) {
        engine::Ptr<XBScriptComponent> script = scripts.front();
        script->Free();
        scripts.eraseObject(script);
    }
}

// Box2D reports contacts from inside a world step, when bodies cannot be created or destroyed; a
// script that wants either has to put it off until the step is over.
void XBGameObject::beginContact(XBGameObject* other, b2Contact* contact) {
    forEachScript([&](XBScriptComponent* script) { script->beginContact(other, contact); });
    // Tested after the scripts have run, so a callback set or cleared by one of them counts for
    // this same contact.
    if (contactCallback) contactCallback(this, contact);
}

// Box2D also ends contacts when a touching body is destroyed, so this can come outside a world
// step.
void XBGameObject::endContact(XBGameObject* other, b2Contact* contact) {
    forEachScript([&](XBScriptComponent* script) { script->endContact(other, contact); });
}

// Runs before the contact is solved, so a script can still disable it; Box2D keeps that for the
// current step only.
void XBGameObject::onPreSolve(XBGameObject* other, b2Contact* contact, const b2Manifold* manifold) {
    forEachScript([&](XBScriptComponent* script) { script->onPreSolve(other, contact, manifold); });
}

// The impulse belongs to the solver and is valid only during the call, so a script must copy what
// it wants to keep.
void XBGameObject::onPostSolve(XBGameObject* other, b2Contact* contact, const b2ContactImpulse* impulse) {
    forEachScript([&](XBScriptComponent* script) { script->onPostSolve(other, contact, impulse); });
}

} // namespace vorn
