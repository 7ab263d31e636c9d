/*
 * Brings the game up and handles its leaving and regaining the screen or the focus. Start-up order
 * matters: shared caches are emptied, the display profile is decided, and the view, game manager
 * and file search are set from it before the levels, prefabs and assets are loaded. The intro
 * scene runs last, when all of that is in place. Afterwards, the background stops animation, music
 * and effects, while a lost focus pauses the music alone.
 */
#include "app/XBAppDelegate.h"

#include <cmath>

#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Vector.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWIntro.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWNavigation.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/field/XBPrefabCache.h"
#include "vorn/widgets/XBFocusNavigator.h"

namespace app {

namespace {
constexpr float kTabletTtfFontScale = 2.0f;
// From this number on the file names end in "m", as in "Forest 6m.xml"; the earlier ones are
// written out in the list.
constexpr int kFirstNumberedForest = 6;
constexpr int kLastForest = 25;
const char* const kFileLookup = "fileLookup.plist";
} // namespace

const std::vector<std::string>& levelFileNames() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. Six names are written out and the loop adds 6 to 25, which makes 26.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list{"Tutorial.xml", "Forest 1.xml", "Forest 2.xml",
                                      "Forest 3.xml", "Forest 4.xml", "Forest 5.xml"};
        for (int number = kFirstNumberedForest; number <= kLastForest; ++number)
            list.push_back("Forest " + std::to_string(number) + "m.xml");
        return list;
    }();
    return names;
}

void forgetLoadedGame() {
    vorn::XBPrefabCache::sharedPrefabCache()->reset();
    vorn::XBAssetsCache::sharedAssetsCache()->reset();
    engine::AnimationCache::shared().removeAllAnimations();
    engine::SpriteFrameCache::shared().removeAllSpriteFrames();
    engine::TextureCache::shared().reset();
    engine::ArmatureDataManager::shared().reset();
    engine::BitmapLabel::purgeFontCache();
    vorn::XBWMainMenu::forgetFirstVisit();
    vorn::XBWLevelSelect::setAssetsLoaded(false);
    vorn::XBWGame::forgetPrepared();
}

XBAppDelegate::XBAppDelegate(DesignResolution setDesign) : setDesignResolution(std::move(setDesign)) {}

bool XBAppDelegate::applicationDidFinishLaunching() {
    forgetLoadedGame();
    engine::Director& director = engine::Director::shared();
    director.setDisplayStats(false);
    // The headless replay clock also divides the frame count by 60, so the two rates have to
    // change together.
    director.setAnimationInterval(1.0 / 60);
    director.startAnimation();
    decideProfile();
    // The callback may be empty, in which case the view is left alone. It is called before the
    // intro is created, so that the scene finds the win size already set.
    if (setDesignResolution) setDesignResolution(profile.designSize);
    storeProfile();
    useResources();
    loadGameData();
    // Both are installed ahead of the first scene, so that no scene runs without them.
    vorn::XBWNavigation::install();
    vorn::XBFocusNavigator::shared().install();
    director.runWithScene(vorn::XBWIntro::scene());
    return true;
}

void XBAppDelegate::decideProfile() {
    engine::Size frame = engine::Device::getFrameSize();
    float dpi = engine::Device::getDPI();
    engine::log("dpi: %d", static_cast<int>(std::lround(dpi)));
    // Only a log line: chooseDisplayProfile makes the same test itself and falls back to a phone.
    if (!isUsableDpi(dpi)) engine::log("dpi %g is not a screen density: the device counts as a phone", dpi);
    profile = chooseDisplayProfile(frame, dpi);
    if (profile.isTablet) engine::log("isTablet");
    engine::log("%s", profile.directoryLine);
}

// Runs before loadGameData, so the manager already holds these values when levels, prefabs and
// assets are loaded.
void XBAppDelegate::storeProfile() const {
    vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    manager->isTablet = profile.isTablet;
    manager->isHD = profile.isHD;
    manager->designSize = profile.designSize;
    manager->resourceProfile = profile.resourceProfile;
}

void XBAppDelegate::useResources() const {
    engine::Director::shared().setContentScaleFactor(profile.contentScale);
    engine::FileUtils::shared().setSearchPaths(profile.searchPaths);
    // Font and picture names the data ships under other names ("HoboStd.ttf").
    if (engine::FileUtils::shared().isFileExist(kFileLookup))
        engine::FileUtils::shared().loadFilenameLookupDictionaryFromFile(kFileLookup);
}

void XBAppDelegate::loadGameData() const {
    vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    manager->doInit(); // one pack, also when a process starts the game again (tests)
    // The levels go into the pack in the order of levelFileNames, so changing that list changes
    // the order of play.
    engine::Vector<vorn::XBLevel> levels;
    for (const std::string& name : levelFileNames())
        levels.pushBack(vorn::XBLevel::nodeScene(name.c_str(), 0, -1));
    manager->createPackWithLevels(levels);
    // Comes after the pack is created, so that the levels exist when the stored progress is
    // loaded.
    manager->loadUser();

    manager->setTtfFontScale(profile.isTablet ? kTabletTtfFontScale : 1.0f);
    vorn::XBPrefabCache* prefabs = vorn::XBPrefabCache::sharedPrefabCache();
    prefabs->loadPrefabsFromFile("prefabs.xml");
    // Only tablet or phone counts here. The high-density variants use the same prefab file and
    // differ through the folders searched.
    prefabs->loadPrefabsFromFile(profile.isTablet ? "prefabs-ui-ipad.xml" : "prefabs-ui.xml");
    vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsDX("assets.xml");
}

void XBAppDelegate::applicationDidEnterBackground() {
    engine::log("Background");
    engine::Director::shared().stopAnimation();
    engine::AudioEngine::shared().pauseBackgroundMusic();
    engine::AudioEngine::shared().pauseAllEffects();
}

// Mirrors applicationDidEnterBackground call by call; whatever one of them stops, the other has to
// start again.
void XBAppDelegate::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    engine::AudioEngine::shared().resumeBackgroundMusic();
    engine::AudioEngine::shared().resumeAllEffects();
}

} // namespace app

namespace app {

// Unlike going to the background, this leaves animation and sound effects running.
void XBAppDelegate::applicationDidLoseFocus() {
    engine::log("Focus lost");
    engine::AudioEngine::shared().pauseBackgroundMusic();
}

void XBAppDelegate::applicationDidGainFocus() { engine::AudioEngine::shared().resumeBackgroundMusic(); }

} // namespace app
