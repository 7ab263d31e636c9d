/*
 * Starts the game without a window and drives it from code. The constructor puts the host, the
 * device profile and the runner in place before it launches the application, which relies on them.
 * startLevel then hands scenes to the director, and runningWorld looks into the one that is
 * running.
 */
#include "app/HeadlessGame.h"

#include "app/LevelStart.h"
#include "app/bridge/XBDesktopHost.h"
#include "engine/platform/Director.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Scene.h"
#include "scenes/XBWGame.h"

namespace app {

HeadlessGame::HeadlessGame(const engine::DeviceProfile& device, float dt, const std::string& saveFolder,
                           const std::string& seed)
    : deviceProfile(device) {
    vorn::XBDesktopHost::install(true);
    engine::Device::setProfile(device);
    headless = std::make_unique<engine::Headless>(engine::HeadlessOptions{dt, device.frame, saveFolder});
    engine::Headless* runner = headless.get();
    // The callback keeps a plain pointer to the runner, so it is good only while headless lives.
    // It fits the design size it is given to the device's frame.
    application = std::make_unique<XBAppDelegate>([runner, device](engine::Size design) {
        runner->director().setDesignSize(engine::Viewport::fixedHeight(device.frame, design).designSize(),
                                         device.frame);
    });
    seedRandom(seed);
    application->applicationDidFinishLaunching();
}

// The runner goes first: it lets the scenes go while the application still exists.
HeadlessGame::~HeadlessGame() { headless.reset(); }

bool HeadlessGame::startLevel(std::size_t index) {
    engine::Scene* scene = levelScene(std::to_string(index));
    if (!scene) return false;
    engine::Director& director = engine::Director::shared();
    // The first scene has nothing to replace, so it goes in through runWithScene.
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
    return true;
}

vorn::XBGameWorld* HeadlessGame::runningWorld() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene || scene->childrenCount() == 0) return nullptr;
    auto* game = dynamic_cast<vorn::XBWGame*>(scene->getChildren().at(0));
    return game ? game->getWorld() : nullptr;
}

} // namespace app
