#include "game/objects/XBLevelScript.h"

#include <cstring>
#include <typeinfo>

#include "game/world/XBGameWorld.h"
#include "vorn/XBMovicDisplay.h"
#include "vorn/XBProperty.h"

namespace vorn {

bool XBLevelScript::inheritsFrom(const char* typeName) const {
    return (typeName && std::strcmp(typeName, typeid(XBLevelScript).name()) == 0) ||
           XBScriptComponent::inheritsFrom(typeName);
}

std::optional<int> XBLevelScript::intOf(const XBProperty* property) {
    switch (property->kind) {
    case XBProperty::KindInt:
        return property->intValue;
    case XBProperty::KindBoolean:
        return property->boolValue ? 1 : 0;
    case XBProperty::KindNumber:
        return static_cast<int>(property->numberValue);
    default:
        return std::nullopt;
    }
}

std::optional<bool> XBLevelScript::boolOf(const XBProperty* property) {
    if (property->kind == XBProperty::KindNumber) return property->numberValue != 0.0f;
    std::optional<int> value = intOf(property);
    return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

XBGameWorld* XBLevelScript::getWorld() const { return dynamic_cast<XBGameWorld*>(field); }

XBGameObject* XBLevelScript::getHero() const {
    XBGameWorld* world = getWorld();
    return world ? world->getWumpoObject() : nullptr;
}

bool XBLevelScript::isHero(const XBGameObject* other) const {
    XBGameObject* hero = getHero();
    return hero && other == hero;
}

void XBLevelScript::hurtHero() {
    if (XBGameWorld* world = getWorld()) world->doWumpoHurt(this);
}

bool XBLevelScript::playSoundNearby(const char* name) const {
    XBGameWorld* world = getWorld();
    return world &&
           world->playSoundDistance(name, static_cast<int>(object->px()), static_cast<int>(object->py()));
}

void XBLevelScript::playEffectAnimation(const char* name, int layer, float x, float y) const {
    if (!field) return;
    float scale = field->getWorldScale();
    XBMovicDisplay* effect = field->addAnimation(name, layer);
    effect->play(false, false);
    effect->setPosition(x * scale, y * scale);
}

XBScriptComponent* XBLevelScript::firstScriptOf(XBGameObject* root) const {
    return root->getScripts().front();
}

void XBLevelScript::dropPrefab(XBGameObject* root, const char* prefab, const char* className) const {
    engine::log("prefab %s does not start with the script %s: nothing created", prefab, className);
    root->doDelete();
}

} // namespace vorn
