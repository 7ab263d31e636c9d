#pragma once

#include <nlohmann/json.hpp>

namespace vorn {
class XBScenario;
}

namespace app {

// The level rules of a world, for the run report and the inspector. Each takes
// the world's scenario, none when the level has none.
//
// { "state", "parTime", "leftTop": [x, y], "rightBottom": [x, y] } or null;
// a corner the level file did not give is null.
nlohmann::ordered_json scenarioJson(const vorn::XBScenario* scenario);
// What the scenario last asked the HUD to show: "running", "complete" or
// "failed".
nlohmann::ordered_json outcomeJson(const vorn::XBScenario* scenario);
// The stars of a completed level (1 to 3), else null.
nlohmann::ordered_json starsJson(const vorn::XBScenario* scenario);

} // namespace app
