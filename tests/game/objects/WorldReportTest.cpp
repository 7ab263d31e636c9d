// wumpo-inspect --world on the level objects' fixture levels, with the shipped
// data: what the blobs, creatures and hazards do shows in the world's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/WorldReport.h"

namespace {

// The path macros and the literals beside them join into one string at compile time, so the spaces
// inside the literals are what separate the arguments. The seed is the same in each test, so runs
// do not differ by it.
WorldReport inspect(const std::string& level, const std::string& options) {
    return WorldReport::run(
        level + " --world --data " WUMPO_FIXTURES "/objects --data " WUMPO_DATA " --seed 3 " + options);
}

// Keeps the order of the report, so a test can compare the whole sequence and catch an extra,
// missing or misplaced event.
std::vector<std::string> events(const nlohmann::json& doc) {
    std::vector<std::string> names;
    for (const auto& event : doc["world"]["events"])
        names.push_back(event["event"]);
    return names;
}

// Returns a reference into doc, so the document must outlive it. The first object with the uid
// wins. An unknown uid gives the static null value, which stays valid after the return and lets a
// test check for absence with is_null().
const nlohmann::json& objectNamed(const nlohmann::json& doc, const std::string& uid) {
    for (const auto& object : doc["objects"])
        if (object["uid"] == uid) return object;
    static const nlohmann::json none;
    return none;
}

TEST(ObjectsInspectTest, TheHeroFreesTheBlobWhichParksAndFliesIntoTheDoorAfterIt) {
    WorldReport run = inspect("objects_blobs.xml", "--frames 500 --steer right:60-500");
    ASSERT_EQ(run.exitCode, 0);
    // A discarded value is what nlohmann::json gives for text it could not parse, so the test
    // stops here before indexing it.
    ASSERT_FALSE(run.doc.is_discarded());
    const nlohmann::json& world = run.doc["world"];
    EXPECT_EQ(events(run.doc), (std::vector<std::string>{"blob freed", "complete"}));
    EXPECT_EQ(world["totalBlobs"], 1);
    EXPECT_EQ(world["blobsCollected"], 1);
    EXPECT_EQ(world["outcome"], "complete");
    // Null here means that no object with this uid is left in the report.
    EXPECT_TRUE(objectNamed(run.doc, "cage").is_null());
    const nlohmann::json& blob = objectNamed(run.doc, "blob");
    EXPECT_NEAR(blob["px"].get<double>(), 900, 0.01);
    EXPECT_NEAR(blob["py"].get<double>(), 40, 0.01);
    EXPECT_TRUE(blob["body"].is_null());
    EXPECT_EQ(blob["display"]["visible"], false);
    EXPECT_NEAR(blob["display"]["scaleX"].get<double>(), -2, 1e-4);
}

TEST(ObjectsInspectTest, TheHeroFallingOnAShownSpikeIsHurtOnceAndTheLevelFails) {
    WorldReport run = inspect("objects_hazards.xml", "--frames 300");
    ASSERT_EQ(run.exitCode, 0);
    // The whole list is compared, so a second "hurt" would fail the test.
    EXPECT_EQ(events(run.doc), (std::vector<std::string>{"hurt", "loss", "failed"}));
    EXPECT_EQ(run.doc["world"]["outcome"], "failed");
}

TEST(ObjectsInspectTest, TheFlowerSwallowsTheHeroWhileTheCreaturesGoAboutTheirBusiness) {
    WorldReport run = inspect("objects_creatures.xml", "--frames 700");
    ASSERT_EQ(run.exitCode, 0);
    // Being swallowed leads straight to the loss, with no "hurt" before it.
    EXPECT_EQ(events(run.doc), (std::vector<std::string>{"loss", "failed"}));
    const nlohmann::json& hero = objectNamed(run.doc, "wumpo");
    EXPECT_EQ(hero["body"]["type"], "static");
    EXPECT_EQ(hero["display"]["visible"], false);
    // The hero ends 22 to the left of 3100, so at 3078, give or take 1.
    EXPECT_NEAR(hero["px"].get<double>(), 3100 - 22, 1.0);
    // The lizard threw its crate to the left; the blob followed the hero.
    EXPECT_LT(objectNamed(run.doc, "prey")["px"].get<double>(), 2300);
    EXPECT_GT(objectNamed(run.doc, "blob")["px"].get<double>(), 2200);
}

} // namespace
