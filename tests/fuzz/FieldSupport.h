#pragma once

// The scene and prefab harnesses run a field with physics in a headless
// director, as the game does, with the game's data and the fixtures searched
// for what a file names (prefabs, assets, frames, skeletons).

#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/SkeletonXmlReader.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/field/XBGameField.h"

namespace fuzz {

// The game's frames, animations and anchors and the display fixtures'
// skeletons, so that the displays a file names can be built.
inline void loadAssets() {
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setSearchPaths({WUMPO_FIXTURES "/vorn", WUMPO_FIXTURES "/display", WUMPO_DATA "/gameassets/small",
                          WUMPO_DATA "/assets"});
    vorn::XBAssetsCache* assets = vorn::XBAssetsCache::sharedAssetsCache();
    assets->loadAnimationsDX("assets.xml");
    assets->loadAnimationsFromFile("common.plist");
    std::string skeletons = engine::FileUtils::readFile(WUMPO_FIXTURES "/display/frogs.xml");
    engine::ArmatureDataManager::shared().addArmatureData(engine::readSkeletonXml(skeletons, "frogs.xml"),
                                                          "frogs.xml");
}

inline engine::Headless& headless() {
    static engine::Headless running;
    static bool loaded = [] {
        loadAssets();
        return true;
    }();
    (void)loaded;
    return running;
}

// A field with a physics world, to load into.
inline vorn::XBGameField* fieldWithPhysics() {
    vorn::XBGameField* field = vorn::XBGameField::create();
    field->createPhysics();
    return field;
}

// Runs the field in a scene for a few frames (it starts in the first), then
// lets the scene go.
inline void runFrames(vorn::XBGameField* field, unsigned frames) {
    engine::Headless& director = headless();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(field);
    director.director().runWithScene(scene);
    director.step(frames);
    director.director().runWithScene(engine::Scene::create());
    director.step(1);
}

} // namespace fuzz
