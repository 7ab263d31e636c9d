/*
 * Follows a run frame by frame and turns what it saw into one JSON document at the end. After each
 * frame the running scene, level, hero and open windows are compared with what the last frame
 * left, and a change adds an entry stamped with the frame count. Those entries only pile up; the
 * state of the level, the settings, the progress and the layout is read afresh when the document
 * is built. That makes the moment of building matter: a level must still be running then to be
 * described.
 */
#include "app/report/RunReport.h"

#include <algorithm>
#include <fstream>

#include "app/RunningScene.h"
#include "app/report/LayoutReport.h"
#include "app/report/TypeName.h"
#include "app/report/WorldJson.h"
#include "engine/platform/Director.h"
#include "engine/platform/Navigation.h"
#include "engine/scene/Scene.h"
#include "game/ui/XBGameUIController.h"
#include "game/world/XBGameWorld.h"
#include "scenes/XBWMainMenu.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/manager/XBLevelPack.h"

namespace app {

namespace {

// Stamps the noted entries and gives the report's "frames" too, so the two can be compared
// directly.
unsigned long framesRun() { return engine::Director::shared().getTotalFrames(); }

// The pack's current level, which a level scene plays; -1 without one.
int currentLevelIndex() {
    const vorn::XBLevelPack* pack = vorn::XBGameManager::sharedGameManager()->getPack();
    const vorn::XBLevel* level = pack ? pack->getCurrentLevel() : nullptr;
    return level ? level->index : -1;
}

// The windows open over the running screen: a level's interface windows, the
// main menu's quit window.
std::vector<std::string> windowsOpenNow() {
    // A running level is asked first and settles the answer: the menu is looked at only when no
    // level runs. A level without an interface controller counts as having no windows.
    if (const vorn::XBGameWorld* world = runningWorld()) {
        const vorn::XBGameUIController* ui = vorn::XBGameUIController::of(world);
        return ui ? ui->openWindows() : std::vector<std::string>{};
    }
    // The cast gives null for a layer of another class and for no layer, and both end in the empty
    // list.
    auto* menu = dynamic_cast<vorn::XBWMainMenu*>(runningLayer());
    if (menu && menu->getQuitWindow()) return {"quit"};
    return {};
}

} // namespace

std::string RunReport::sceneName(const engine::Scene* scene) {
    // The child count is checked first because at(0) needs a child to exist.
    if (!scene || scene->childrenCount() == 0) return {};
    return className(*scene->getChildren().at(0));
}

// noteLevel must come before noteHero: it drops the old level's extent, so the hero's first
// position in a new level starts a new one. The other way round, that position would stretch the
// old extent and then be thrown away with it.
void RunReport::afterFrame() {
    noteLevel();
    noteHero();
    noteScene();
    noteWindows();
}

void RunReport::noteScene() {
    engine::Scene* running = engine::Director::shared().getRunningScene();
    // Compares identity, not class, so a new scene of the same class is a new entry. Having no
    // scene is remembered as well but adds no entry.
    if (running == lastScene.get()) return;
    lastScene = running;
    if (running) scenes.emplace_back(framesRun(), sceneName(running));
}

// A new level (a restart too) is a new entry and starts a new extent.
void RunReport::noteLevel() {
    vorn::XBGameWorld* world = runningWorld();
    // levelWorld keeps the last world alive, so a restarted level cannot turn up at the same
    // address and pass for the old one.
    if (world != levelWorld.get()) {
        levelWorld = world;
        heroExtent.reset();
        if (world) levels.push_back({framesRun(), currentLevelIndex(), "running"});
    }
    if (!world) return;
    // levels has an entry here: a world that is not null either was just added above or was added
    // when it became levelWorld. The outcome is refreshed every frame, so the entry keeps the last
    // one seen once the level is gone.
    if (const vorn::XBGameUIController* ui = vorn::XBGameUIController::of(world))
        levels.back().outcome = ui->outcome();
}

void RunReport::noteHero() {
    vorn::XBGameWorld* world = runningWorld();
    const vorn::XBGameObject* hero = world ? world->getWumpoObject() : nullptr;
    if (!hero) return;
    float x = hero->px(), y = hero->py();
    // The first position is both minimum and maximum. With (10, 5) and then (4, 8) the extent goes
    // from 10, 10, 5, 5 to minX 4, maxX 10, minY 5, maxY 8.
    if (!heroExtent) heroExtent = Extent{x, x, y, y};
    heroExtent->minX = std::min(heroExtent->minX, x);
    heroExtent->maxX = std::max(heroExtent->maxX, x);
    heroExtent->minY = std::min(heroExtent->minY, y);
    heroExtent->maxY = std::max(heroExtent->maxY, y);
}

nlohmann::json RunReport::scenesJson() const {
    // Made an array explicitly, since a default JSON value is null and a run without entries
    // should give [].
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [frame, name] : scenes)
        list.push_back({{"frame", frame}, {"scene", name}});
    return list;
}

// Only a window absent after the last frame is noted. With "pause" open in frames 7 and 8, closed
// in 9 and open again in 10, the entries are for 7 and 10.
void RunReport::noteWindows() {
    std::vector<std::string> now = windowsOpenNow();
    for (const std::string& window : now)
        if (std::find(openWindows.begin(), openWindows.end(), window) == openWindows.end())
            windows.push_back({framesRun(), sceneName(engine::Director::shared().getRunningScene()), window});
    // Replaced even when nothing is open, or a window opened a second time would not be noted
    // again.
    openWindows = std::move(now);
}

nlohmann::json RunReport::windowsJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const WindowOpened& opened : windows)
        list.push_back({{"frame", opened.frame}, {"scene", opened.scene}, {"window", opened.window}});
    return list;
}

nlohmann::json RunReport::levelsJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const LevelPlayed& level : levels)
        list.push_back({{"frame", level.frame}, {"level", level.index}, {"outcome", level.outcome}});
    return list;
}

nlohmann::json RunReport::levelJson() const {
    const vorn::XBGameWorld* world = runningWorld();
    if (!world) return nullptr;
    nlohmann::json level = worldJson(*world);
    level["heroExtent"] = nullptr;
    // The extent belongs to levelWorld. A world that started after the last afterFrame has none
    // yet, so it keeps the null set above instead of getting another level's extent.
    if (heroExtent && world == levelWorld.get())
        level["heroExtent"] = {{"minX", heroExtent->minX},
                               {"maxX", heroExtent->maxX},
                               {"minY", heroExtent->minY},
                               {"maxY", heroExtent->maxY}};
    return level;
}

namespace {
// The player's settings as the game holds them now (what the next save stores).
nlohmann::json settingsJson() {
    const vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    return {{"musicMuted", manager->getBgMuted()},
            {"fxMuted", manager->getFxMuted()},
            {"musicVolume", manager->getMusicVolumeStep()},
            {"fxVolume", manager->getFxVolumeStep()},
            {"controls", manager->touchControls == 0 ? "tap" : "tilt"}};
}
} // namespace

nlohmann::json RunReport::toJson() const {
    engine::Director& director = engine::Director::shared();
    // The progress comes as ordered_json, another type, so it is converted explicitly; its keys
    // lose their written order, as nlohmann::json sorts them.
    nlohmann::json report = {{"frames", framesRun()},
                             {"quit", director.isQuitRequested()},
                             {"input", engine::inputDeviceName(director.getInputDevice())},
                             {"scenes", scenesJson()},
                             {"windows", windowsJson()},
                             {"levels", levelsJson()},
                             {"log", log.lines()},
                             {"level", levelJson()},
                             {"progress", nlohmann::json(progressJson())},
                             {"settings", settingsJson()}};
    // Merges the layout's "window" and "buttons" in at the top level. A key of the same name set
    // above would be overwritten.
    report.update(layoutJson());
    return report;
}

bool RunReport::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << toJson().dump(2) << "\n";
    // Output is buffered, so a full disk may show only at the flush. A file that did not open has
    // already put the stream in a failed state, and the same test catches it.
    if (out.flush()) return true;
    engine::log("wumpo: cannot write the report %s", path.c_str());
    return false;
}

} // namespace app
