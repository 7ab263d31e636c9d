#include "engine/scene/Scene.h"

#include "engine/platform/Director.h"

namespace engine {

Scene* Scene::create() { return autoreleased(new Scene()); }

Scene::Scene() {
    setAnchorPoint(Point(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::shared().getWinSize());
}

} // namespace engine
