// wumpo-inspect --world on the scenario's fixture level: a hero, a scenario
// with bounds and a par time of 60 s, the exit house and no cages; the HUD
// from the interface tests' prefabs.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/ProgramRun.h"

namespace {

nlohmann::json inspectLevel(const std::string& level, const std::string& steering) {
    ProgramRun run = runProgram(
        std::string(WUMPO_INSPECT_BIN) + " " + level +
        " --world --data " WUMPO_FIXTURES "/scenario --data " WUMPO_DATA " --prefabs " WUMPO_FIXTURES
        "/ui/hud_prefabs.xml --assets assets.xml --atlas scenario.plist --frames 800 --steer " +
        steering);
    EXPECT_EQ(run.exitCode, 0);
    return nlohmann::json::parse(run.out, nullptr, false);
}

int eventCount(const nlohmann::json& world, const std::string& name) {
    int count = 0;
    for (const auto& event : world["events"])
        count += event["event"] == name ? 1 : 0;
    return count;
}

TEST(ScenarioReportTest, SteeredToTheDoorTheLevelIsWonWithStarsFromTheParTime) {
    nlohmann::json doc = inspectLevel("level.xml", "right:1-700");
    const nlohmann::json& world = doc["world"];
    EXPECT_EQ(world["outcome"], "complete");
    EXPECT_EQ(world["stars"], 3); // a few seconds against 60
    EXPECT_EQ(world["scenario"]["state"], 3);
    EXPECT_EQ(world["scenario"]["parTime"], 60);
    EXPECT_EQ(world["scenario"]["leftTop"], nlohmann::json::array({0.0, 900.0}));
    EXPECT_EQ(world["scenario"]["rightBottom"], nlohmann::json::array({3000.0, -300.0}));
    EXPECT_EQ(eventCount(world, "complete"), 1);
    EXPECT_EQ(eventCount(world, "failed"), 0);
    EXPECT_EQ(world["windows"], nlohmann::json::array({"level complete"}));
    // The level is recorded with its stars.
    EXPECT_EQ(doc["progress"]["finished"], 0);
    EXPECT_EQ(doc["progress"]["ratings"], nlohmann::json::array({3}));
}

TEST(ScenarioReportTest, SteeredOffTheGroundTheLevelIsLost) {
    nlohmann::json doc = inspectLevel("level.xml", "left:1-700");
    const nlohmann::json& world = doc["world"];
    EXPECT_EQ(world["outcome"], "failed");
    EXPECT_TRUE(world["stars"].is_null());
    EXPECT_EQ(world["levelOver"], true);
    EXPECT_EQ(eventCount(world, "failed"), 1);
    EXPECT_EQ(world["windows"], nlohmann::json::array({"level failed"}));
    EXPECT_EQ(doc["progress"]["ratings"], nlohmann::json::array({-1}));
}

} // namespace
