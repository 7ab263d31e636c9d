#pragma once

#include <nlohmann/json.hpp>

namespace vorn {
class XBGameWorld;
}

namespace app {

// The level as the world sees it: { "hero", "blobsCollected", "totalBlobs",
// "timeSpent", "levelOver", "scenario", "outcome", "stars", "windows",
// "events": [ { "frame", "event" } ] }.
nlohmann::ordered_json worldJson(const vorn::XBGameWorld& world);
// The game manager's pack after the run, as Flush would store it:
// { "finished", "current", "ratings", "scores" }; null without a pack.
nlohmann::ordered_json progressJson();

} // namespace app
