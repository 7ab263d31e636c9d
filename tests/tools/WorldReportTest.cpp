// wumpo-inspect --world on the fixture level with a hero, a key, a spike and
// the exit house.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/WorldReport.h"

namespace {

// Every run shares the level, data folder and atlas; the options are appended last, so a test only
// states what it varies.
WorldReport inspectLevel(const std::string& options) {
    return WorldReport::run(
        "hero_level.xml --world --data " WUMPO_FIXTURES "/world --atlas world-atlas.plist " + options);
}

// Returns a reference into the report, which must stay alive while it is used. Without the hero, a
// static null value gives the reference something to point to.
const nlohmann::json& hero(const nlohmann::json& doc) {
    for (const auto& object : doc["objects"])
        if (object["uid"] == "wumpo") return object;
    static const nlohmann::json none;
    return none;
}

// Keeps the order of the report, so tests can compare the sequence of events as well as their
// number.
std::vector<std::string> events(const nlohmann::json& doc) {
    std::vector<std::string> names;
    for (const auto& event : doc["world"]["events"])
        names.push_back(event["event"]);
    return names;
}

TEST(WorldReportTest, SteeredRightTheHeroTakesTheKeyAndDiesOnceOnTheSpike) {
    WorldReport run = inspectLevel("--frames 400 --steer right:30-400 --seed 5");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.doc.is_discarded());
    const nlohmann::json& world = run.doc["world"];
    EXPECT_EQ(world["hero"], "wumpo");
    EXPECT_EQ(world["totalBlobs"], 0);
    EXPECT_EQ(world["levelOver"], true);
    // Comparing the full list shows that the key came before the spike and that the hero was lost
    // only once, although steering goes on to frame 400.
    EXPECT_EQ(events(run.doc), (std::vector<std::string>{"key", "hurt", "loss", "failed"}));
    EXPECT_GT(world["timeSpent"].get<double>(), 0.0);
    EXPECT_TRUE(world["windows"].is_array());
    for (const char* key : {"scenario", "outcome", "stars"})
        EXPECT_TRUE(world.contains(key)) << key;
    const nlohmann::json& shown = hero(run.doc)["display"];
    EXPECT_EQ(shown["visible"], false);
    EXPECT_EQ(shown["flipX"], false);
    EXPECT_GT(hero(run.doc)["px"].get<double>(), 800.0);
    EXPECT_EQ(run.doc["progress"]["current"], 0);
}

TEST(WorldReportTest, TheHeroBouncesInPlaceFacesLeftWhenSteeredAndSquashesOnThePad) {
    WorldReport still = inspectLevel("--frames 200");
    ASSERT_EQ(still.exitCode, 0);
    EXPECT_TRUE(events(still.doc).empty());
    // The hero starts at 150; bouncing without steering may move it sideways by at most 1.
    EXPECT_NEAR(hero(still.doc)["px"].get<double>(), 150.0, 1.0);
    EXPECT_EQ(still.doc["world"]["levelOver"], false);

    // Steering lasts until the final frame, so the report catches the hero while it is still
    // turned left.
    WorldReport left = inspectLevel("--frames 60 --steer left:30-60");
    EXPECT_EQ(hero(left.doc)["display"]["flipX"], true);
    EXPECT_LT(hero(left.doc)["px"].get<double>(), 150.0);

    // Right after the first landing the display runs the squash frames.
    WorldReport landed = inspectLevel("--frames 26");
    const nlohmann::json& shown = hero(landed.doc)["display"];
    // A range rather than one frame: any of frames 11 to 15 counts as the squash.
    EXPECT_GE(shown["frame"].get<int>(), 11);
    EXPECT_LE(shown["frame"].get<int>(), 15);
}

TEST(WorldReportTest, BadSteeringIsRefused) {
    // Exit code 2 sets a refused argument apart from success and from a run that crashed, which
    // gives -1. "left:5-1" has a known direction but ends before it starts.
    for (const char* bad : {"--steer up:1-2", "--steer left:5-1", "--tilt sideways:3", "--profile watch"})
        EXPECT_EQ(inspectLevel(bad).exitCode, 2) << bad;
}

} // namespace
