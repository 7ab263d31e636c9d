#include "app/report/RunReport.h"

#include <algorithm>
#include <fstream>

#include "app/RunningScene.h"
#include "app/report/LayoutReport.h"
#include "app/report/TypeName.h"
#include "app/report/WorldJson.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "game/world/XBGameWorld.h"
#include "vorn/manager/XBGameManager.h"

namespace app {

namespace {

unsigned long framesRun() { return engine::Director::shared().getTotalFrames(); }

} // namespace

std::string RunReport::sceneName(const engine::Scene* scene) {
    if (!scene || scene->childrenCount() == 0) return {};
    return className(*scene->getChildren().at(0));
}

void RunReport::afterFrame() {
    noteHero();
    noteScene();
}

void RunReport::noteScene() {
    engine::Scene* running = engine::Director::shared().getRunningScene();
    if (running == lastScene.get()) return;
    lastScene = running;
    if (running) scenes.emplace_back(framesRun(), sceneName(running));
}

// A new level (a restart too) starts a new extent.
void RunReport::noteHero() {
    vorn::XBGameWorld* world = runningWorld();
    if (world != heroWorld.get()) {
        heroWorld = world;
        heroExtent.reset();
    }
    const vorn::XBGameObject* hero = world ? world->getWumpoObject() : nullptr;
    if (!hero) return;
    float x = hero->px(), y = hero->py();
    if (!heroExtent) heroExtent = Extent{x, x, y, y};
    heroExtent->minX = std::min(heroExtent->minX, x);
    heroExtent->maxX = std::max(heroExtent->maxX, x);
    heroExtent->minY = std::min(heroExtent->minY, y);
    heroExtent->maxY = std::max(heroExtent->maxY, y);
}

nlohmann::json RunReport::scenesJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [frame, name] : scenes)
        list.push_back({{"frame", frame}, {"scene", name}});
    return list;
}

nlohmann::json RunReport::levelJson() const {
    const vorn::XBGameWorld* world = runningWorld();
    if (!world) return nullptr;
    nlohmann::json level = worldJson(*world);
    level["heroExtent"] = nullptr;
    if (heroExtent && world == heroWorld.get())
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
    nlohmann::json report = {{"frames", framesRun()},
                              {"scenes", scenesJson()},
                              {"log", log.lines()},
                              {"level", levelJson()},
                              {"progress", nlohmann::json(progressJson())},
                              {"settings", settingsJson()}};
    report.update(layoutJson());
    return report;
}

bool RunReport::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << toJson().dump(2) << "\n";
    if (out.flush()) return true;
    engine::log("wumpo: cannot write the report %s", path.c_str());
    return false;
}

} // namespace app
