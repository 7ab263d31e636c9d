/*
 * Describes a level's world and the player's progress through the pack as JSON. The values are
 * read from the live objects at the time of the call and nothing is kept between calls. Both use
 * ordered_json, so keys come out in the order they are set here unless a caller converts them to
 * plain json.
 */
#include "app/report/WorldJson.h"

#include "app/report/ScenarioJson.h"
#include "game/ui/XBGameUIController.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBGhostRace.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/manager/XBLevelPack.h"

namespace app {

namespace {

nlohmann::ordered_json eventsJson(const vorn::XBGameWorld& world) {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const vorn::XBGameWorld::Event& event : world.getEvents())
        events.push_back({{"frame", event.frame}, {"event", event.name}});
    return events;
}

// A world without an interface controller gives an empty array, not null.
nlohmann::ordered_json windowsJson(const vorn::XBGameWorld& world) {
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    if (const vorn::XBGameUIController* ui = vorn::XBGameUIController::of(&world))
        for (const std::string& window : ui->openWindows())
            windows.push_back(window);
    return windows;
}

} // namespace

nlohmann::ordered_json worldJson(const vorn::XBGameWorld& world) {
    const vorn::XBGameObject* hero = world.getWumpoObject();
    nlohmann::ordered_json json;
    // Null stands both for no hero and for a hero without a uid.
    json["hero"] = hero && hero->getUid() ? nlohmann::ordered_json(hero->getUid()->str()) : nullptr;
    json["blobsCollected"] = world.getBlobsCollected();
    json["totalBlobs"] = world.getTotalBlobs();
    json["timeSpent"] = world.getTimeSpent();
    json["levelOver"] = world.getLevelOver();
    json["scenario"] = scenarioJson(world.getScenario());
    json["outcome"] = outcomeJson(world.getScenario());
    json["stars"] = starsJson(world.getScenario());
    json["windows"] = windowsJson(world);
    json["events"] = eventsJson(world);
    const vorn::XBGhostRace* race = world.getGhostRace();
    // A plain true or false: true only when there is a race and it has a ghost.
    json["ghost"] = race && race->getGhost();
    return json;
}

nlohmann::ordered_json progressJson() {
    const vorn::XBLevelPack* pack = vorn::XBGameManager::sharedGameManager()->getPack();
    if (!pack) return nullptr;
    nlohmann::ordered_json ratings = nlohmann::ordered_json::array();
    nlohmann::ordered_json scores = nlohmann::ordered_json::array();
    nlohmann::ordered_json bestTimes = nlohmann::ordered_json::array();
    // One pass fills the three arrays, so the same position in each means the same level, in the
    // pack's order. A level skipped in one of them would shift the rest out of step.
    for (const vorn::XBLevel* level : pack->getLevels()) {
        ratings.push_back(level->getRating());
        scores.push_back(level->score);
        bestTimes.push_back(level->getBestTime());
    }
    const vorn::XBLevel* current = pack->getCurrentLevel();
    return {{"finished", pack->getFinishedLevel()},
            {"current", current ? current->index : -1},
            {"ratings", ratings},
            {"scores", scores},
            {"bestTimes", bestTimes}};
}

} // namespace app
