#include "scenes/XBWAssets.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/platform/Director.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/ColorLayer.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWMenuParts.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/manager/XBGameManager.h"

namespace vorn {

namespace {

const char* const kFrameKey = "XBWAssets::onEnterFrame";
const char* const kCommon = "common.plist";
const char* const kFireflies = "firefly.plist";

std::vector<std::string> backgrounds() { return {"bgs/bg0.plist", "bgs/bg1.plist", "bgs/bg2.plist"}; }

void useTextureFormat(engine::PixelFormat format) {
    engine::TextureCache::shared().setDefaultPixelFormat(format);
}

// Profiles with the big forest: every one the game picks but the small phone.
bool hasFullForest(const std::string& profile) {
    return profile == "iphone-hd" || profile == "ipad" || profile == "ipad-hd";
}

} // namespace

XBWAssets* XBWAssets::create() { return engine::autoreleased(new XBWAssets()); }

engine::Scene* XBWAssets::scene() { return sceneWith(create()); }

XBWAssets::XBWAssets() {
    background = addMenuBackground(this, 0);
    // Under the opaque cover it is never seen: drawing it would only cost a full-screen picture a frame.
    if (background) background->setVisible(false); // a missing picture is logged
    cover = engine::ColorLayer::create({0, 0, 0, 255});
    label = engine::BitmapLabel::create("LOADING...", "font.fnt");
    cover->addChild(label);
    addChild(cover);
    layOut();
    useTextureFormat(engine::PixelFormat::RGBA5551);
    engine::TextureCache::shared().setPvrImagesHavePremultipliedAlpha(true);
    schedule(kFrameKey, [this](float dt) { onEnterFrame(dt); });
    setState(kWaiting);
}

// The menu background, covered all along, is a screenful of pixels a level
// does not draw (but in the bands of a window of another shape, which loads
// it again): it goes with this scene unless something else holds it.
XBWAssets::~XBWAssets() {
    if (background) background->removeFromParent();
    engine::TextureCache::shared().removeUnusedTextures();
}

void XBWAssets::layOut() {
    placeMenuBackground(background);
    coverFrame(cover);
    // In the cover's space, which starts at the frame's corner.
    engine::Size window = engine::Director::shared().getWinSize();
    label->setPosition(engine::Point(window.width / 2, window.height / 2) - cover->getPosition());
}

void XBWAssets::setState(int newState) {
    state = newState;
    if (state == kWaiting) waitFrames = 0;
}

void XBWAssets::onEnterFrame(float&) {
    switch (state) {
    case kWaiting:
        // The test comes after the increment, so the 101st frame enters state 1 and the first step
        // runs on the frame after it.
        if (++waitFrames > kWaitFrames) setState(1);
        break;
    case 1:
        createStep1();
        setState(2);
        break;
    case 2:
        createStep2();
        setState(3);
        break;
    case 3:
        createStep3();
        setState(4);
        break;
    case 4:
        createStep4();
        // Later textures (the level's own) load at full depth again.
        useTextureFormat(engine::PixelFormat::RGBA8888);
        fadeToScene(XBWGame::scene());
        // Frames that still arrive during the fade then do nothing; otherwise step 4 would run
        // again and start another fade.
        setState(kDone);
        break;
    default:
        break;
    }
}

void XBWAssets::createStep1() {
    engine::TextureCache::shared().setPvrImagesHavePremultipliedAlpha(true);
    decodeAhead();
    useTextureFormat(engine::PixelFormat::RGBA8888);
    XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile(kCommon);
}

// Every picture of the four steps starts decoding on worker threads, each in its step's format, so
// that each step waits only for what is not decoded by then.
void XBWAssets::decodeAhead() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    const std::string& profile = XBGameManager::sharedGameManager()->resourceProfile;
    // The largest first.
    useTextureFormat(engine::PixelFormat::RGBA4444);
    frames.prepareSpriteFramesWithFiles(forestAtlases(profile));
    std::vector<std::string> skeletonImages;
    for (const SkeletonSet& set : skeletonSets(profile))
        skeletonImages.push_back(set[0]);
    engine::TextureCache::shared().decodeAhead(skeletonImages);
    useTextureFormat(engine::PixelFormat::RGBA5551);
    frames.prepareSpriteFramesWithFiles(backgrounds());
    useTextureFormat(engine::PixelFormat::RGBA8888);
    frames.prepareSpriteFramesWithFiles({kCommon, kFireflies});
}

void XBWAssets::createStep2() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    useTextureFormat(engine::PixelFormat::RGBA5551);
    frames.addSpriteFramesWithFiles(backgrounds());
    useTextureFormat(engine::PixelFormat::RGBA8888);
    frames.addSpriteFramesWithFile(kFireflies);
}

void XBWAssets::createStep3() {
    // Two bytes a pixel as well, but with four bits of alpha, which keeps sixteen levels of
    // transparency.
    useTextureFormat(engine::PixelFormat::RGBA4444);
    std::vector<std::string> atlases = forestAtlases(XBGameManager::sharedGameManager()->resourceProfile);
    if (!atlases.empty()) XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFileList(atlases);
}

void XBWAssets::createStep4() {
    useTextureFormat(engine::PixelFormat::RGBA4444);
    // An unrecognised profile gives an empty list, so the loop loads nothing.
    for (const SkeletonSet& set : skeletonSets(XBGameManager::sharedGameManager()->resourceProfile))
        engine::ArmatureDataManager::shared().addArmatureFileInfo(set[0], set[1], set[2]);
}

std::vector<std::string> XBWAssets::forestAtlases(const std::string& resourceProfile) {
    if (resourceProfile == "iphone") return {"magicforest0.plist"};
    if (hasFullForest(resourceProfile))
        return {"magicforest0.plist", "magicforest1.plist", "magicforest2.plist"};
    // An unrecognised profile loads no atlas, and createStep3 then skips the cache call.
    return {};
}

std::vector<XBWAssets::SkeletonSet> XBWAssets::skeletonSets(const std::string& resourceProfile) {
    const SkeletonSet first{"magicforest_skeletons1.png", "magicforest_skeletons1.plist",
                            "duzur_ozuzor1.xml"};
    const SkeletonSet second{"magicforest_skeletons2.png", "magicforest_skeletons2.plist",
                             "duzur_ozuzor2.xml"};
    if (resourceProfile == "iphone") return {first};
    if (hasFullForest(resourceProfile)) return {first, second};
    return {};
}

} // namespace vorn
