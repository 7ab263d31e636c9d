// wumpo-inspect --world on the level objects' fixture levels, with the shipped
// data: what the blobs, creatures and hazards do shows in the world's events.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The result of one run. exitCode stays -1 when the tool could not be started or did not exit
// normally, so check it before reading doc.
struct Inspection {
    int exitCode = -1;
    nlohmann::json doc;
};

// Runs the tool through the shell and parses what it prints. The arguments are not quoted, so they
// must not hold spaces or shell characters that are not meant as such. The fixed seed makes runs
// repeatable, and stderr is dropped so that the JSON stands alone.
Inspection inspect(const std::string& level, const std::string& options) {
    std::string command = std::string(WUMPO_INSPECT_BIN) + " " + level +
                          " --world --data " WUMPO_FIXTURES "/objects --data " WUMPO_DATA " --seed 3 " +
                          options + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    Inspection result;
    if (!pipe) return result;
    std::string out;
    std::array<char, 4096> chunk;
    while (std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe.get()))
        out.append(chunk.data(), n);
    // release() hands the pipe over so that it is closed once, here, where the exit status is
    // needed; the deleter is for leaving early.
    int status = pclose(pipe.release());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With exceptions off, bad output gives a discarded value, not a throw.
    result.doc = nlohmann::json::parse(out, nullptr, false);
    return result;
}

// The names in the order they happened. The document is const, so "world" and "events" must exist
// in it.
std::vector<std::string> events(const nlohmann::json& doc) {
    std::vector<std::string> names;
    for (const auto& event : doc["world"]["events"])
        names.push_back(event["event"]);
    return names;
}

// Returns a reference into doc, which must outlive it, or a static null value when no object has
// the uid; callers use that to see that an object is gone.
const nlohmann::json& objectNamed(const nlohmann::json& doc, const std::string& uid) {
    for (const auto& object : doc["objects"])
        if (object["uid"] == uid) return object;
    static const nlohmann::json none;
    return none;
}

TEST(ObjectsInspectTest, TheHeroFreesTheBlobWhichParksAndFliesIntoTheDoorAfterIt) {
    Inspection run = inspect("objects_blobs.xml", "--frames 500 --steer right:60-500");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.doc.is_discarded());
    const nlohmann::json& world = run.doc["world"];
    EXPECT_EQ(events(run.doc), (std::vector<std::string>{"blob freed", "complete"}));
    EXPECT_EQ(world["totalBlobs"], 1);
    EXPECT_EQ(world["blobsCollected"], 1);
    EXPECT_EQ(world["outcome"], "complete");
    EXPECT_TRUE(objectNamed(run.doc, "cage").is_null());
    const nlohmann::json& blob = objectNamed(run.doc, "blob");
    EXPECT_NEAR(blob["px"].get<double>(), 900, 0.01);
    EXPECT_NEAR(blob["py"].get<double>(), 40, 0.01);
    EXPECT_TRUE(blob["body"].is_null());
    EXPECT_EQ(blob["display"]["visible"], false);
    EXPECT_NEAR(blob["display"]["scaleX"].get<double>(), -2, 1e-4);
}

TEST(ObjectsInspectTest, TheHeroFallingOnAShownSpikeIsHurtOnceAndTheLevelFails) {
    Inspection run = inspect("objects_hazards.xml", "--frames 300");
    ASSERT_EQ(run.exitCode, 0);
    // The list is compared as a whole, so a second "hurt" would fail it too.
    EXPECT_EQ(events(run.doc), (std::vector<std::string>{"hurt", "loss", "failed"}));
    EXPECT_EQ(run.doc["world"]["outcome"], "failed");
}

TEST(ObjectsInspectTest, TheFlowerSwallowsTheHeroWhileTheCreaturesGoAboutTheirBusiness) {
    Inspection run = inspect("objects_creatures.xml", "--frames 700");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(events(run.doc), (std::vector<std::string>{"loss", "failed"}));
    const nlohmann::json& hero = objectNamed(run.doc, "wumpo");
    EXPECT_EQ(hero["body"]["type"], "static");
    EXPECT_EQ(hero["display"]["visible"], false);
    // The flower's mouth is 22 pixels left of the flower at x = 3100, so the hero ends at 3078.
    EXPECT_NEAR(hero["px"].get<double>(), 3100 - 22, 1.0);
    // The lizard threw its crate to the left; the blob followed the hero.
    EXPECT_LT(objectNamed(run.doc, "prey")["px"].get<double>(), 2300);
    EXPECT_GT(objectNamed(run.doc, "blob")["px"].get<double>(), 2200);
}

} // namespace
