/*
 * Creates scenes that start out fitted to the window's size.
 */
#include "engine/scene/Scene.h"

namespace engine {

Scene* Scene::create() { return autoreleased(new Scene()); }

Scene::Scene() { fitToWindow(); }

} // namespace engine
