// wumpo-inspect --world on the fixture level with a hero, a key, a spike and
// the exit house.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace {

struct Inspection {
    int exitCode = -1;
    nlohmann::json doc;
};

Inspection inspectLevel(const std::string& options) {
    std::string command = std::string(WUMPO_INSPECT_BIN) +
                          " hero_level.xml --world --data " WUMPO_FIXTURES
                          "/world --atlas world-atlas.plist " +
                          options + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    Inspection result;
    if (!pipe) return result;
    std::string out;
    std::array<char, 4096> chunk;
    while (std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe.get()))
        out.append(chunk.data(), n);
    int status = pclose(pipe.release());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.doc = nlohmann::json::parse(out, nullptr, false);
    return result;
}

const nlohmann::json& hero(const nlohmann::json& doc) {
    for (const auto& object : doc["objects"])
        if (object["uid"] == "wumpo") return object;
    static const nlohmann::json none;
    return none;
}

std::vector<std::string> events(const nlohmann::json& doc) {
    std::vector<std::string> names;
    for (const auto& event : doc["world"]["events"])
        names.push_back(event["event"]);
    return names;
}

TEST(WorldReportTest, SteeredRightTheHeroTakesTheKeyAndDiesOnceOnTheSpike) {
    Inspection run = inspectLevel("--frames 400 --steer right:30-400 --seed 5");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.doc.is_discarded());
    const nlohmann::json& world = run.doc["world"];
    EXPECT_EQ(world["hero"], "wumpo");
    EXPECT_EQ(world["totalBlobs"], 0);
    EXPECT_EQ(world["levelOver"], true);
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
    Inspection still = inspectLevel("--frames 200");
    ASSERT_EQ(still.exitCode, 0);
    EXPECT_TRUE(events(still.doc).empty());
    EXPECT_NEAR(hero(still.doc)["px"].get<double>(), 150.0, 1.0);
    EXPECT_EQ(still.doc["world"]["levelOver"], false);

    Inspection left = inspectLevel("--frames 60 --steer left:30-60");
    EXPECT_EQ(hero(left.doc)["display"]["flipX"], true);
    EXPECT_LT(hero(left.doc)["px"].get<double>(), 150.0);

    // Right after the first landing the display runs the squash frames.
    Inspection landed = inspectLevel("--frames 26");
    const nlohmann::json& shown = hero(landed.doc)["display"];
    EXPECT_GE(shown["frame"].get<int>(), 11);
    EXPECT_LE(shown["frame"].get<int>(), 15);
}

TEST(WorldReportTest, BadSteeringIsRefused) {
    for (const char* bad : {"--steer up:1-2", "--steer left:5-1", "--tilt sideways:3", "--profile watch"})
        EXPECT_EQ(inspectLevel(bad).exitCode, 2) << bad;
}

} // namespace
