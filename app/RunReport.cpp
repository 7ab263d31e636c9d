/*
 * Gathers what happened during a run and writes it as one JSON document. After each frame it notes
 * a change of the running scene and widens the range of positions the hero has reached in the
 * current world. Writing joins these notes with the frame count, the log lines, the progress and
 * the world as it stands at that moment.
 */
#include "app/RunReport.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "game/world/XBGameWorld.h"
#include "scene-report/WorldJson.h"

namespace app {

namespace {

// Gives the class name without its namespaces: "vorn::XBWGame" becomes "XBWGame". If demangling
// fails, the raw type name is used. The demangler allocates its result with malloc, hence the free
// as deleter.
std::string demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? name.get() : type.name();
    std::size_t scope = text.rfind("::");
    return scope == std::string::npos ? text : text.substr(scope + 2);
}

// The level's world: a child of the running scene's layer.
vorn::XBGameWorld* runningWorld() {
    const engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene || scene->childrenCount() == 0) return nullptr;
    for (engine::Node* child : scene->getChildren().at(0)->getChildren())
        if (auto* world = dynamic_cast<vorn::XBGameWorld*>(child)) return world;
    return nullptr;
}

} // namespace

std::string RunReport::sceneName(const engine::Scene* scene) {
    if (!scene || scene->childrenCount() == 0) return {};
    const engine::Node& layer = *scene->getChildren().at(0);
    // Applied to a reference, typeid gives the class of the actual layer rather than engine::Node.
    return demangled(typeid(layer));
}

void RunReport::afterFrame() {
    // Comes before the early return below, because the hero moves while the scene stays the same.
    noteHero();
    engine::Scene* running = engine::Director::shared().getRunningScene();
    // Scenes are compared by identity, so a restart into a new scene of the same class gets an
    // entry of its own.
    if (running == lastScene.get()) return;
    lastScene = running;
    if (running) scenes.emplace_back(engine::Director::shared().getTotalFrames(), sceneName(running));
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
    // The first position sets all four bounds. Starting from zero would pull the origin in: a hero
    // moving from x 100 to 250 must give 100 and 250, not 0 and 250.
    if (!heroExtent) heroExtent = Extent{x, x, y, y};
    heroExtent->minX = std::min(heroExtent->minX, x);
    heroExtent->maxX = std::max(heroExtent->maxX, x);
    heroExtent->minY = std::min(heroExtent->minY, y);
    heroExtent->maxY = std::max(heroExtent->maxY, y);
}

nlohmann::json RunReport::levelJson() const {
    const vorn::XBGameWorld* world = runningWorld();
    if (!world) return nullptr;
    nlohmann::json level = inspect::worldJson(*world);
    // Set first so that the key is present even without an extent.
    level["heroExtent"] = nullptr;
    // The extent belongs to the world seen after the last frame; another world must not be given
    // its numbers.
    if (heroExtent && world == heroWorld.get())
        level["heroExtent"] = {{"minX", heroExtent->minX},
                               {"maxX", heroExtent->maxX},
                               {"minY", heroExtent->minY},
                               {"maxY", heroExtent->maxY}};
    return level;
}

nlohmann::json RunReport::toJson() const {
    nlohmann::json sceneList = nlohmann::json::array();
    for (const auto& [frame, name] : scenes)
        sceneList.push_back({{"frame", frame}, {"scene", name}});
    return {{"frames", engine::Director::shared().getTotalFrames()},
            {"scenes", sceneList},
            {"log", log.lines()},
            {"level", levelJson()},
            {"progress", nlohmann::json(inspect::progressJson())}};
}

bool RunReport::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << toJson().dump(2) << "\n";
    if (out.flush()) return true;
    engine::log("wumpo: cannot write the report %s", path.c_str());
    return false;
}

} // namespace app
