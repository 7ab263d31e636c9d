#pragma once

namespace engine {
class Scene;
}

namespace app {

// Where the demo's data lives, below the data folder.
inline constexpr const char* kDemoAtlas = "demo/demo-atlas.plist";
inline constexpr const char* kDemoFont = "fonts/demo-font.fnt";
inline constexpr const char* kDemoTtfFont = "fonts/DejaVuSans.ttf";

// Tags of the scene's children that change as it runs.
inline constexpr int kDemoHeroTag = 1;    // the bouncing Sprite
inline constexpr int kDemoCounterTag = 2; // the BitmapLabel counting its landings

// A small scene of the engine alone, shown until the game exists: a round
// hero bouncing on a platform in its squash-and-stretch frames, coins
// spinning and crates in one sprite batch, birds crossing (one flipped),
// clouds and bushes on a parallax background that drifts to and fro, a TTF
// title with a wrapped centred subtitle and a bitmap-font counter of the
// hero's bounces. Its data comes from FileUtils' resource root, which
// start-up sets (see DataFolder.h).
engine::Scene* createDemoScene();

} // namespace app
