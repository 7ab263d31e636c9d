/*
 * Turns a level's rules and result into JSON values, with an answer for a level that has no
 * scenario.
 */
#include "app/report/ScenarioJson.h"

#include "game/world/XBScenario.h"

namespace app {

namespace {

// A missing point becomes JSON null, so the key stays in the object; a point at 3, 4 becomes [3,
// 4].
nlohmann::ordered_json pointJson(const vorn::XBPoint* point) {
    if (!point) return nullptr;
    return nlohmann::ordered_json::array({point->x, point->y});
}

} // namespace

nlohmann::ordered_json scenarioJson(const vorn::XBScenario* scenario) {
    if (!scenario) return nullptr;
    nlohmann::ordered_json json;
    json["state"] = scenario->getState();
    json["parTime"] = scenario->getLevelTime();
    json["leftTop"] = pointJson(scenario->getLeftTop());
    json["rightBottom"] = pointJson(scenario->getRightBottom());
    return json;
}

nlohmann::ordered_json outcomeJson(const vorn::XBScenario* scenario) {
    using Outcome = vorn::XBScenario::Outcome;
    // Without a scenario nothing can end the level, so it counts as running.
    Outcome outcome = scenario ? scenario->getOutcome() : Outcome::Running;
    if (outcome == Outcome::Complete) return "complete";
    if (outcome == Outcome::Failed) return "failed";
    return "running";
}

nlohmann::ordered_json starsJson(const vorn::XBScenario* scenario) {
    // The stars are read only once the level is complete; running and failed levels give null, not
    // 0.
    if (!scenario || scenario->getOutcome() != vorn::XBScenario::Outcome::Complete) return nullptr;
    return scenario->getStars();
}

} // namespace app
