// The level bot's search on a small level compiled as the generator compiles
// the shipped ones: the only way on is a mushroom's throw across a pit onto
// ground too high to bounce onto, and the replay it writes wins when the
// game plays it. The same level searched again gives the same input.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Level.h"
#include "Search.h"
#include "WorkerPool.h"
#include "engine/assets/FileUtils.h"
#include "fixtures/pictures/PictureWriter.h"
#include "support/EngineTest.h"
#include "tools/ProgramRun.h"

namespace {

// Wumpo's own bounce tops out below the high ground's edge.
constexpr float kHighGround = 200;
const char* const kThrowLevel = "bounds 0 1000 1200 -300\n"
                                "par 30\n"
                                "hero 350 120\n"
                                "ground 0 600 0\n"
                                "mushroom 540 0\n"
                                "ground 700 1200 200\n"
                                "cage 850 230 0\n"
                                "house 1050 200\n";

std::string contentsOf(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SearchTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::shared().setResourceRoot(WUMPO_DATA);
        std::string error;
        auto scene = content::compileLevel(kThrowLevel, error);
        ASSERT_TRUE(scene) << error;
        std::ofstream(level) << *scene;
    }

    // A narrow, short-sighted search: enough for this level, and quick.
    bot::SearchOptions options(const std::string& replay, unsigned maxFrames) {
        bot::SearchOptions search;
        search.level = level;
        search.span = 10;
        search.lookAhead = 60;
        search.width = 3;
        search.maxFrames = maxFrames;
        search.workers = &workers;
        search.saveFolder = folder.file("save");
        search.replayFile = folder.file(replay);
        search.lostFile = folder.file(replay);
        return search;
    }

    pictures::TempFolder folder{"bot"};
    std::string level = folder.file("throw.xml");
    bot::WorkerPool workers{2};
};

TEST_F(SearchTest, RidesAMushroomAcrossAPitOntoHigherGround) {
    bot::SearchResult result = bot::searchLevel(options("won.replay", 1800));
    ASSERT_TRUE(result.won);
    EXPECT_EQ(result.blobs, 1);
    EXPECT_EQ(result.stars, 3);

    std::string report = folder.file("report.json");
    ProgramRun run = runProgram(std::string(WUMPO_BIN) + " --headless --data '" + WUMPO_DATA +
                                "' --save-dir '" + folder.file("replay-save") + "' --replay '" +
                                folder.file("won.replay") + "' --report '" + report + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    nlohmann::json played = nlohmann::json::parse(contentsOf(report));
    const nlohmann::json& level = played["level"];
    EXPECT_EQ(level.value("outcome", ""), "complete");
    EXPECT_EQ(level.value("blobsCollected", 0), 1);
    EXPECT_GT(level["heroExtent"].value("maxY", 0.0f), kHighGround);
}

TEST_F(SearchTest, TheSameLevelGivesTheSameInput) {
    bot::searchLevel(options("first.replay", 90));
    bot::searchLevel(options("second.replay", 90));
    std::string first = contentsOf(folder.file("first.replay"));
    EXPECT_NE(first.find(" began "), std::string::npos) << first;
    EXPECT_EQ(first, contentsOf(folder.file("second.replay")));
}

// An attempt that does not win writes its input only where it is asked to.
TEST_F(SearchTest, ALostAttemptWritesNoReplayUnlessOneIsAsked) {
    bot::SearchOptions search = options("won.replay", 30);
    search.lostFile.clear();
    EXPECT_FALSE(bot::searchLevel(search).won);
    for (const auto& file : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(file.path().extension(), ".replay") << file.path();

    search.lostFile = folder.file("lost.replay");
    EXPECT_FALSE(bot::searchLevel(search).won);
    EXPECT_NE(contentsOf(search.lostFile).find("wumpo-replay 1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(search.replayFile));
}

} // namespace
