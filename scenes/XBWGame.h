#pragma once

#include <string>

#include "engine/core/Ptr.h"
#include "engine/scene/Sprite.h"
#include "scenes/XBWLayer.h"

namespace engine {
class RenderQueue;
class Scene;
} // namespace engine

namespace vorn {

class XBGameWorld;

// The layer whose scene plays one level: every way into a level makes a new
// one. When it enters the running scene it makes a fresh game world with
// physics, loads the level's scene file into it and adds it as its only
// child; leaving the level replaces the scene and the world goes with it.
// Where the window's shape leaves bands around the layout, the world is
// clipped to the layout and the menu background, drawn first, fills the
// bands.
class XBWGame : public XBWLayer {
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
    // The next level scene prepares again, as the first of a process does.
    static void forgetPrepared();

    // The level file this scene loads.
    const std::string& getLevelFile() const { return levelFile; }
    // The world, once the layer has entered the running scene (held as its child).
    XBGameWorld* getWorld() const { return world; }

  private:
    explicit XBWGame(std::string file);
    static engine::Scene* sceneFor(XBWGame* layer);
    // Once per start of the game: texture settings and the interface's animations.
    static void prepareOnce();

    void layOut() override;
    void visitWithTransform(engine::RenderQueue* queue,
                            const engine::AffineTransform& parentToWorld) override;

    std::string levelFile;
    XBGameWorld* world = nullptr;
    // Held, not a child: drawn before the clip the world is drawn in.
    engine::Ptr<engine::Sprite> backdrop;
    bool bands = false;
};

} // namespace vorn
