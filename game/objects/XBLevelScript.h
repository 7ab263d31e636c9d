#pragma once

#include <optional>

#include "engine/core/Log.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"

namespace vorn {

class XBGameWorld;
class XBMovicDisplay;
class XBProperty;

// The base of the level objects' scripts (blobs, enemies, platforms and
// hazards): what they all ask of the level's world, in one place. In a field
// that is not a game world there is no hero and nothing to report to, so the
// scripts then only animate themselves.
class XBLevelScript : public XBScriptClass<XBLevelScript, XBScriptComponent> {
  public:
    // Finds the world once, when the script is attached.
    void doInit(XBGameObject* owner) override;

    // An int parameter as the level files give it: an int unchanged, a
    // boolean as 0 or 1, a number truncated; none for other kinds.
    static std::optional<int> intOf(const XBProperty* property);
    // A flag parameter: any non-zero int, number or boolean is true.
    static std::optional<bool> boolOf(const XBProperty* property);

  protected:
    XBLevelScript() = default;

    XBGameWorld* getWorld() const { return world; }
    // The world's hero object; none outside a world or before it is found.
    XBGameObject* getHero() const;
    bool isHero(const XBGameObject* other) const;
    void hurtHero();
    // The sound, only when the hero is near this object.
    bool playSoundNearby(const char* name) const;
    // A one-shot effect animation at a scene point, played once.
    void playEffectAnimation(const char* name, int layer, float x, float y) const;
    // The prefab with its root at (x, y) and its first script, which must be
    // a T. A prefab that is missing (the field logs it) or starts with
    // another script gives none and leaves nothing behind.
    template <class T> T* createPrefabWithScript(const char* prefab, float x, float y, const char* className);

  private:
    XBGameWorld* world = nullptr;

    XBScriptComponent* firstScriptOf(XBGameObject* root) const;
    void dropPrefab(XBGameObject* root, const char* prefab, const char* className) const;
};

template <class T>
T* XBLevelScript::createPrefabWithScript(const char* prefab, float x, float y, const char* className) {
    XBGameObject* root = field ? field->createPrefabByName(prefab, x, y) : nullptr;
    if (!root) return nullptr;
    T* script = dynamic_cast<T*>(firstScriptOf(root));
    if (!script) dropPrefab(root, prefab, className);
    return script;
}

} // namespace vorn
