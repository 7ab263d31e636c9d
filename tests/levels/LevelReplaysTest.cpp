// Every shipped level is won by its committed replay: played headless by the
// game itself, the level ends complete with every blob saved. A level change
// that breaks its replay fails here until tools/level-bot finds a new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/XBAppDelegate.h"
#include "fixtures/pictures/PictureWriter.h"
#include "tools/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(WUMPO_DATA).parent_path() / "content" / "replays";

std::string levelName(std::size_t index) {
    const std::string& file = app::levelFileNames().at(index);
    return file.substr(0, file.size() - 4);
}

class LevelReplaysTest : public testing::TestWithParam<std::size_t> {};

TEST_P(LevelReplaysTest, TheReplayCompletesTheLevelWithEveryBlobSaved) {
    std::size_t index = GetParam();
    fs::path replay = kReplays / (levelName(index) + ".replay");
    ASSERT_TRUE(fs::exists(replay)) << replay;
    pictures::TempFolder folder("levels");
    std::string report = folder.file("report.json");
    ProgramRun run =
        runProgram(std::string(WUMPO_BIN) + " --headless --data '" + WUMPO_DATA + "' --save-dir '" +
                   folder.path().string() + "' --replay '" + replay.string() + "' --report '" + report + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::ifstream in(report);
    nlohmann::json json = nlohmann::json::parse(in);
    const nlohmann::json& level = json["level"];
    ASSERT_TRUE(level.is_object()) << "the run did not end in a level";
    EXPECT_EQ(level.value("outcome", ""), "complete");
    EXPECT_GT(level.value("totalBlobs", 0), 0);
    EXPECT_EQ(level.value("blobsCollected", -1), level.value("totalBlobs", 0));
    // Only a completed level is rated.
    EXPECT_GE(json["progress"]["ratings"].at(index).get<int>(), 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelReplaysTest,
                         testing::Range<std::size_t>(0, app::levelFileNames().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             std::string name = levelName(info.param);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
