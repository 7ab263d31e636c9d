/*
 * Readies the process-wide file lookup, game manager, prefab cache and asset caches for one
 * display profile, so that a level can be built afterwards. A profile is first looked up by name;
 * prepareLevel then turns it and the data roots into search paths, and the later steps resolve
 * bare file names through those paths. The results stay in shared singletons, so nothing is
 * returned and the call has to come before the level's scene is made.
 */
#include "LevelSetup.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/field/XBPrefabCache.h"

namespace inspect {

namespace {

constexpr float kTabletTtfFontScale = 2.0f;

// The inspector's two profiles: the small phone and the tablet.
std::vector<std::string> profileFolders(bool tablet) {
    if (tablet) return {"ipad", "ui-bgs/iphone-hd", "gameassets/medium"};
    return {"gameassets/small", "iphone", "ui-bgs/iphone"};
}

const std::vector<std::string> kCommonFolders{"assets", "assets/bgs", "sounds", "scenes", "sounds/common"};

bool found(const std::string& name) { return engine::FileUtils::shared().isFileExist(name); }

// Earlier entries win, so one root's folders are used up before the next root is tried. On the
// phone with roots A and B the list starts A/gameassets/small, A/iphone, A/ui-bgs/iphone, goes on
// through A/assets to A/sounds/common and A itself, and only then reaches B.
std::vector<std::string> searchPaths(bool tablet, const std::vector<std::string>& roots) {
    std::vector<std::string> paths;
    std::vector<std::string> folders = profileFolders(tablet);
    folders.insert(folders.end(), kCommonFolders.begin(), kCommonFolders.end());
    for (const std::string& root : roots) {
        for (const std::string& folder : folders)
            paths.push_back(root + "/" + folder);
        paths.push_back(root);
    }
    paths.push_back(""); // the working folder, for scene paths given from there
    return paths;
}

void loadAtlases(bool tablet) {
    vorn::XBAssetsCache* assets = vorn::XBAssetsCache::sharedAssetsCache();
    if (found("common.plist")) assets->loadAnimationsFromFile("common.plist");
    for (const char* background : {"bgs/bg0.plist", "bgs/bg1.plist", "bgs/bg2.plist", "firefly.plist"})
        if (found(background)) engine::SpriteFrameCache::shared().addSpriteFramesWithFile(background);
    std::vector<std::string> forest;
    // The tablet collects each atlas that is found, while the phone stops at the first: once
    // magicforest0 is in the list, forest.empty() is false and the other two are passed over.
    for (const char* atlas : {"magicforest0.plist", "magicforest1.plist", "magicforest2.plist"})
        if (found(atlas) && (tablet || forest.empty())) forest.push_back(atlas);
    if (!forest.empty()) assets->loadAnimationsFromFileList(forest);
    int sets = tablet ? 2 : 1;
    for (int set = 1; set <= sets; ++set) {
        std::string number = std::to_string(set);
        std::string data = "duzur_ozuzor" + number + ".xml";
        if (!found(data)) continue;
        engine::ArmatureDataManager::shared().addArmatureFileInfo(
            "magicforest_skeletons" + number + ".png", "magicforest_skeletons" + number + ".plist", data);
    }
}

} // namespace

bool parseLevelProfile(const std::string& name, LevelProfile& profile) {
    if (name == "phone") {
        profile = LevelProfile{false, {480, 320}};
    } else if (name == "tablet") {
        profile = LevelProfile{true, {1024, 768}};
    } else {
        // An unknown name leaves the caller's profile as it was.
        return false;
    }
    return true;
}

void prepareLevel(const LevelProfile& profile, const std::vector<std::string>& dataRoots) {
    // This has to come first: each found() below asks FileUtils, which looks through these paths.
    engine::FileUtils::shared().setSearchPaths(searchPaths(profile.tablet, dataRoots));
    vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    manager->isTablet = profile.tablet;
    manager->designSize = profile.designSize;
    manager->resourceProfile = profile.tablet ? "ipad" : "iphone";
    if (profile.tablet) manager->setTtfFontScale(kTabletTtfFontScale);
    vorn::XBPrefabCache* prefabs = vorn::XBPrefabCache::sharedPrefabCache();
    if (found("prefabs.xml")) prefabs->loadPrefabsFromFile("prefabs.xml");
    const char* interface = profile.tablet ? "prefabs-ui-ipad.xml" : "prefabs-ui.xml";
    if (found(interface)) prefabs->loadPrefabsFromFile(interface);
    if (found("assets.xml")) vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsDX("assets.xml");
    loadAtlases(profile.tablet);
}

} // namespace inspect
