#pragma once

// The scene and prefab harnesses run a field with physics in a headless
// director, as the game does, with the fixtures' data folder searched for
// what a file names (prefabs, assets, frames).

#include <optional>

#include "engine/assets/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"
#include "vorn/XBGameField.h"

namespace fuzz {

inline engine::Headless& headless() {
    static engine::Headless running;
    static bool searched = [] {
        engine::FileUtils::shared().setSearchPaths({WUMPO_FIXTURES "/vorn"});
        return true;
    }();
    (void)searched;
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
