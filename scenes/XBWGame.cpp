/*
 * Takes a level file from the choice of a level to a running world. The static makers wrap a new
 * layer in a scene; building the layer loads the shared interface art if that is not done yet,
 * while the world waits until the layer enters. The layout then decides whether the frame is
 * larger than the window, and drawing uses that answer to put the backdrop outside a clip and the
 * world inside it.
 */
#include "scenes/XBWGame.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/XBGameScripts.h"
#include "game/world/XBGameWorld.h"
#include "scenes/XBWMenuParts.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/bridge/XBPlatformBridge.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/manager/XBLevelPack.h"

namespace vorn {

namespace {

// Shared by the level scenes of the process, so the interface art loads for the first one and not
// again until forgetPrepared resets this.
bool prepared = false;

// The current level's file, or "" after a log line when there is none.
std::string currentLevelFile() {
    XBLevelPack* pack = XBGameManager::sharedGameManager()->getPack();
    XBLevel* level = pack ? pack->getCurrentLevel() : nullptr;
    if (!level) engine::log("XBWGame: no current level to play");
    return level ? level->fileName : std::string();
}

} // namespace

engine::Scene* XBWGame::scene() { return sceneFor(new XBWGame(currentLevelFile())); }

engine::Scene* XBWGame::sceneWithFile(const std::string& file) { return sceneFor(new XBWGame(file)); }

engine::Scene* XBWGame::sceneFor(XBWGame* layer) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::autoreleased(layer));
    return scene;
}

XBWGame::XBWGame(std::string file) : levelFile(std::move(file)) {
    prepareOnce();
    XBPlatformBridge::shared().cacheAdsForLocation("maim");
}

XBWGame::~XBWGame() = default;

void XBWGame::prepareOnce() {
    if (prepared) return;
    // The texture settings come first, so that they already hold when ui.plist is loaded.
    engine::TextureCache::shared().setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    engine::TextureCache::shared().setPvrImagesHavePremultipliedAlpha(true);
    XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile("ui.plist");
    prepared = true;
}

void XBWGame::forgetPrepared() { prepared = false; }

void XBWGame::useLevelFolder(const std::string& file) {
    std::error_code error;
    // Absolute: a relative search path would be taken below the data folder.
    std::filesystem::path folder =
        std::filesystem::absolute(std::filesystem::path(file), error).parent_path();
    // A path that gives no existing folder changes nothing: neither the search paths nor the
    // animations are touched.
    if (error || !std::filesystem::is_directory(folder, error)) return;
    std::vector<std::string> paths = engine::FileUtils::shared().searchPaths();
    // An empty list meant the data folder alone: it stays searched.
    if (paths.empty()) paths.push_back(".");
    paths.insert(paths.begin(), folder.string());
    engine::FileUtils::shared().setSearchPaths(paths);
    if (std::filesystem::exists(folder / "assets.xml"))
        XBAssetsCache::sharedAssetsCache()->loadAnimationsDX((folder / "assets.xml").string().c_str());
    // In name order, so every run loads them alike.
    std::vector<std::string> frameLists;
    // Bare file names are enough, as the folder is now first in the search paths. The iterator
    // gives them in no fixed order.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".plist") frameLists.push_back(entry.path().filename().string());
    std::sort(frameLists.begin(), frameLists.end());
    if (!frameLists.empty()) XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFileList(frameLists);
}

void XBWGame::onEnter() {
    engine::Layer::onEnter();
    // The world makes the game's scripts, interface and effects.
    XBGameScripts::install();
    world = XBGameWorld::create();
    world->createPhysics();
    world->loadSceneWithFile(levelFile);
    addChild(world);
    layOut();
}

void XBWGame::layOut() {
    engine::Director& director = engine::Director::shared();
    engine::Rect frame = director.getFrameInPoints();
    engine::Size window = director.getWinSize();
    // Half a point of slack keeps rounding from counting as a band: a frame 1024.3 wide over a
    // window of 1024 has none, one of 1100 has.
    bands = frame.size.width > window.width + 0.5f || frame.size.height > window.height + 0.5f;
    // Made the first time bands appear and kept from then on; while there are no bands,
    // visitWithTransform passes it over.
    if (bands && !backdrop) {
        backdrop = engine::Sprite::create("main_menu_bg.jpg");
        if (backdrop) backdrop->setAnchorPoint({0, 0});
    }
    if (backdrop) placeMenuBackground(backdrop);
}

void XBWGame::visitWithTransform(engine::RenderQueue* queue, const engine::AffineTransform& parentToWorld) {
    if (!queue || !bands || !isVisible()) {
        XBWLayer::visitWithTransform(queue, parentToWorld);
        return;
    }
    // The backdrop is no child, so the transform it hangs under is worked out here. The base call
    // below gets parentToWorld unchanged, as it applies the layer's own transform itself.
    engine::AffineTransform toWorld = nodeToParentTransform().concat(parentToWorld);
    if (backdrop) backdrop->visitWithTransform(queue, toWorld);
    // The clip has to be popped once the world is drawn, or it would go on cutting whatever is
    // drawn next.
    queue->pushClip(toWorld.apply(engine::Rect(engine::Point(), engine::Director::shared().getWinSize())));
    XBWLayer::visitWithTransform(queue, parentToWorld);
    queue->popClip();
}

} // namespace vorn
