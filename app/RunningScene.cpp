/*
 * Finds the running layer and, through it, the level's world, giving null at whichever step has
 * nothing to offer.
 */
#include "app/RunningScene.h"

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/XBWGame.h"

namespace app {

engine::Node* runningLayer() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    return scene && scene->childrenCount() ? scene->getChildren().at(0) : nullptr;
}

vorn::XBGameWorld* runningWorld() {
    // A dynamic_cast of null is null, so a missing layer needs no separate test.
    auto* game = dynamic_cast<vorn::XBWGame*>(runningLayer());
    return game ? game->getWorld() : nullptr;
}

} // namespace app
