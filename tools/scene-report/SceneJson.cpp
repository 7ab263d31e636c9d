/*
 * Writes a field's objects and its screen's camera as JSON, reading them through const references.
 * Each object becomes one flat record that gathers its identifiers, flags, relatives, scripts and
 * display, and takes its body from bodyJson. Absent things such as a missing string, display or
 * body are written as null, so an object record has the same keys whatever the object lacks.
 */
#include "SceneJson.h"

#include "PhysicsJson.h"

#include <string>

#include "app/report/TypeName.h"
#include "engine/skeleton/Armature.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/objects/XBScriptComponent.h"
#include "vorn/screen/XBScreen.h"

namespace inspect {

namespace {

using json = nlohmann::ordered_json;

using app::className;

// Keeps a missing string, printed as null, apart from an empty one, printed as "".
json text(const engine::String* value) { return value ? json(value->str()) : json(nullptr); }

json flags(const vorn::XBGameObject& object) {
    return {{"listenEvents", object.getListenEvents()},
            {"listenContacts", object.getListenContacts()},
            {"listenSolve", object.getListenSolve()},
            {"doUpdate", object.getDoUpdate()},
            {"receiveCommands", object.getReceiveCommands()},
            {"isFrozen", object.getIsFrozen()},
            {"displayParenting", object.getDisplayParenting()},
            {"toDelete", object.getToDelete()},
            {"isDeleted", object.getIsDeleted()}};
}

// Pointers are compared with the screen's three layers, so a display hung on some other node is
// reported by that node's class name. The field needs a screen whenever a display has a parent,
// because the layers are read from it.
json parentLayer(const vorn::XBGameField& field, const engine::Node* parent) {
    if (!parent) return nullptr;
    const vorn::XBScreen* screen = field.getScreen();
    if (parent == screen->getGameLayer()) return "game";
    if (parent == screen->getTopLayer()) return "top";
    if (parent == screen->getBottomLayer()) return "bottom";
    return className(*parent);
}

json display(const vorn::XBGameField& field, const vorn::XBMovicDisplay* shown) {
    if (!shown) return nullptr;
    engine::Point anchor = shown->getAnchorPoint();
    const engine::Armature* skeleton = shown->getArmature();
    std::string animation = shown->getAnimationName();
    // A skeleton's name takes precedence; without an armature the main display's name stands as
    // the asset.
    return {{"asset", skeleton ? skeleton->getName() : shown->getMainDisplayName()},
            {"animation", animation.empty() ? json(nullptr) : json(animation)},
            {"frame", shown->curFrame()},
            {"state", shown->getState()},
            {"layer", shown->getLayer()},
            {"parentLayer", parentLayer(field, shown->getParent())},
            {"x", shown->getPositionX()},
            {"y", shown->getPositionY()},
            {"rotation", shown->getRotation()},
            {"scaleX", shown->getScaleX()},
            {"scaleY", shown->getScaleY()},
            {"visible", shown->isVisible()},
            {"opacity", shown->getOpacity()},
            {"flipX", shown->isFlipX()},
            {"anchor", {anchor.x, anchor.y}}};
}

json pair(float x, float y) { return json::array({x, y}); }

// Parent and children appear as uids rather than nested objects, so an object is printed at its
// own place in the list and the tree can't send this into recursion. Relatives without a uid print
// as null.
json objectJson(const vorn::XBGameField& field, const vorn::XBGameObject& object) {
    json children = json::array();
    for (const vorn::XBGameObject* child : object.getChidren())
        children.push_back(text(child->getUid()));
    json scripts = json::array();
    for (const vorn::XBScriptComponent* script : object.getScripts())
        scripts.push_back({{"class", className(*script)}, {"idd", text(script->getIdd())}});
    const vorn::XBGameObject* parent = object.getXParent();
    return {{"uid", text(object.getUid())},
            {"idd", text(object.getIdd())},
            {"tag", text(object.getTag())},
            {"alias", text(object.getAlias())},
            {"class", className(object)},
            {"px", object.px()},
            {"py", object.py()},
            {"rotation", object.getRotation()},
            {"visible", object.getVisible()},
            {"flags", flags(object)},
            {"parent", parent ? text(parent->getUid()) : json(nullptr)},
            {"children", children},
            {"scripts", scripts},
            {"display", display(field, object.getMDisplay())},
            {"body", bodyJson(object.getxBody())}};
}

} // namespace

// Bounds are a bare array in the order left, right, top, bottom, so a reader must go by position.
json screenJson(const vorn::XBScreen& screen) {
    const vorn::XBScreen::Bounds& bounds = screen.getBounds();
    engine::Point layer = screen.getGameLayer()->getPosition();
    return {{"cam", pair(screen.camX(), screen.camY())},
            {"realCam", pair(screen.realCamX(), screen.realCamY())},
            {"gameLayer", pair(layer.x, layer.y)},
            {"bounds", json::array({bounds.left, bounds.right, bounds.top, bounds.bottom})}};
}

json objectsJson(const vorn::XBGameField& field) {
    json objects = json::array();
    // The registry's pointers are dereferenced as they come, so the field must hold no null
    // entries.
    for (const vorn::XBGameObject* object : field.getObjects())
        objects.push_back(objectJson(field, *object));
    return objects;
}

} // namespace inspect
