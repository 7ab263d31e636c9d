#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

namespace vorn {

class XBGameWorld;

// The layer whose scene plays one level: every way into a level makes a new
// one. When it enters the running scene it makes a fresh game world with
// physics, loads the level's scene file into it and adds it as its only
// child; leaving the level replaces the scene and the world goes with it.
class XBWGame : public engine::Layer {
  public:
    // The scene of the game manager's current level.
    static engine::Scene* scene();
    // The scene of any level file (a developer's start straight in a file).
    static engine::Scene* sceneWithFile(const std::string& file);
    ~XBWGame() override;

    void onEnter() override;

    // A level file outside the shipped data may bring its own art: its
    // folder is searched first, and its "assets.xml" and every frame list
    // (".plist") in it are loaded. Shipped levels need none of this.
    static void useLevelFolder(const std::string& file);

    // The level file this scene loads.
    const std::string& getLevelFile() const { return levelFile; }
    // The world, once the layer has entered the running scene (held as its child).
    XBGameWorld* getWorld() const { return world; }

  private:
    explicit XBWGame(std::string file);
    static engine::Scene* sceneFor(XBWGame* layer);
    // Once per process: texture settings and the interface's animations.
    static void prepareOnce();

    std::string levelFile;
    XBGameWorld* world = nullptr;
};

} // namespace vorn
