#include "app/LevelStart.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/XBAppDelegate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Director.h"
#include "engine/platform/LaunchOptions.h"
#include "scenes/XBWAssets.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevelPack.h"

namespace app {

namespace {

bool isNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// What the loading screen loads before the first level of a run, all at
// once: a level started straight from the command line needs it too. The
// level select goes by the same flag, so neither loads it twice.
void loadLevelGraphics() {
    if (vorn::XBWLevelSelect::getAssetsLoaded()) return;
    vorn::XBWLevelSelect::setAssetsLoaded(true);
    vorn::XBWAssets* loader = vorn::XBWAssets::create();
    loader->createStep1();
    loader->createStep2();
    loader->createStep3();
    loader->createStep4();
}

engine::Scene* levelScene(const std::string& level) {
    // The sound the main menu would have set up on the way to the level.
    vorn::XBWMainMenu::setUpSoundOnce();
    if (!isNumber(level)) {
        // From the current folder, as a shell user means it, not the data's.
        std::string file = std::filesystem::absolute(level).string();
        // The shipped graphics first, so that the level's folder may replace them.
        loadLevelGraphics();
        vorn::XBWGame::useLevelFolder(file);
        return vorn::XBWGame::sceneWithFile(file);
    }
    vorn::XBLevelPack* pack = vorn::XBGameManager::sharedGameManager()->getPack();
    std::size_t index = std::strtoul(level.c_str(), nullptr, 10);
    if (!pack || index >= pack->count()) {
        engine::log("wumpo: there is no level %s", level.c_str());
        return nullptr;
    }
    pack->setCurLevel(static_cast<int>(index));
    loadLevelGraphics();
    return vorn::XBWGame::scene();
}

std::uint32_t seedRandom(const std::string& seed) {
    std::string error;
    std::optional<std::uint32_t> given = seed.empty() ? std::nullopt : engine::parseSeed(seed, error);
    if (!error.empty()) engine::log("wumpo: seed %s; seeding from the clock", error.c_str());
    std::uint32_t used = given ? *given : engine::Random::seedFromClock();
    if (given) engine::Random::seed(used);
    engine::log("wumpo: random seed %u", used);
    return used;
}

} // namespace

bool startLevel(const std::string& level) {
    engine::Scene* scene = levelScene(level);
    if (!scene) return false;
    engine::Director::shared().replaceScene(scene);
    return true;
}

std::uint32_t launchGame(XBAppDelegate& application, const std::string& seed) {
    std::uint32_t used = seedRandom(seed);
    application.applicationDidFinishLaunching();
    return used;
}

} // namespace app
