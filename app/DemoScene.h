#pragma once

namespace engine {
class Scene;
}

namespace app {

// A small scene of the engine alone, shown until the game exists: colour
// layers moving, turning, scaling and fading by actions, over a parallax
// background that drifts to and fro.
engine::Scene* createDemoScene();

} // namespace app
