/*
 * Gives level scripts their shared access to the world, and turns level parameters into plain
 * values. doInit looks the world up once, and the hero, hurt and sound helpers go through that
 * pointer, doing nothing or returning null or false without it. Effects and prefabs need only a
 * field.
 */
#include "game/objects/XBLevelScript.h"

#include "game/world/XBGameWorld.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/params/XBProperty.h"

namespace vorn {

std::optional<int> XBLevelScript::intOf(const XBProperty* property) {
    // Ints are taken as they are, not through a float.
    if (property->kind == XBProperty::KindInt) return property->intValue;
    std::optional<float> number = property->asNumber();
    // The cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

std::optional<bool> XBLevelScript::boolOf(const XBProperty* property) {
    std::optional<float> number = property->asNumber();
    // Tested before any truncation, so 0.5 is true here although intOf makes it 0.
    return number ? std::optional<bool>(*number != 0.0f) : std::nullopt;
}

void XBLevelScript::doInit(XBGameObject* owner) {
    XBScriptComponent::doInit(owner);
    world = dynamic_cast<XBGameWorld*>(field);
}

XBGameObject* XBLevelScript::getHero() const { return world ? world->getWumpoObject() : nullptr; }

bool XBLevelScript::isHero(const XBGameObject* other) const {
    XBGameObject* hero = getHero();
    // Without a hero even a null object doesn't match.
    return hero && other == hero;
}

void XBLevelScript::hurtHero() {
    if (world) world->doWumpoHurt(this);
}

bool XBLevelScript::playSoundNearby(const char* name) const {
    return world &&
           world->playSoundDistance(name, static_cast<int>(object->px()), static_cast<int>(object->py()));
}

void XBLevelScript::playEffectAnimation(const char* name, int layer, float x, float y) const {
    if (!field) return;
    // The point is scaled to display units: x = 2 at a scale of 32 is placed at 64.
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
