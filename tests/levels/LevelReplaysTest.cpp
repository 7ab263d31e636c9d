// Every shipped level is won by its committed replay: played headless by the
// game itself, the level ends complete with every blob saved. A level change
// that breaks its replay fails here until tools/level-bot finds a new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/XBAppDelegate.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/world/XBScenario.h"
#include "tools/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(WUMPO_DATA).parent_path() / "content" / "replays";

std::string levelName(std::size_t index) {
    const std::string& file = app::levelFileNames().at(index);
    return file.substr(0, file.size() - 4);
}

// The run report of `replay` played headless by the game.
nlohmann::json playReplay(const fs::path& replay) {
    pictures::TempFolder folder("levels");
    std::string report = folder.file("report.json");
    ProgramRun run =
        runProgram(std::string(WUMPO_BIN) + " --headless --data '" + WUMPO_DATA + "' --save-dir '" +
                   folder.path().string() + "' --replay '" + replay.string() + "' --report '" + report + "'");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::ifstream in(report);
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

class LevelReplaysTest : public testing::TestWithParam<std::size_t> {};

TEST_P(LevelReplaysTest, TheReplayCompletesTheLevelWithEveryBlobSaved) {
    std::size_t index = GetParam();
    fs::path replay = kReplays / (levelName(index) + ".replay");
    ASSERT_TRUE(fs::exists(replay)) << replay;
    nlohmann::json json = playReplay(replay);
    const nlohmann::json& level = json["level"];
    ASSERT_TRUE(level.is_object()) << "the run did not end in a level";
    EXPECT_EQ(level.value("outcome", ""), "complete");
    EXPECT_GT(level.value("totalBlobs", 0), 0);
    EXPECT_EQ(level.value("blobsCollected", -1), level.value("totalBlobs", 0));
    // The replay is a clean, quick run: it earns three stars, and the par
    // leaves a run twice as slow one star.
    EXPECT_EQ(level.value("stars", 0), 3);
    EXPECT_EQ(json["progress"]["ratings"].at(index).get<int>(), 3);
    int par = level["scenario"].value("parTime", 0);
    float time = level.value("timeSpent", 0.0f);
    EXPECT_EQ(vorn::XBScenario::starsFor(par, 2 * time), 1)
        << "par " << par << " for a run of " << time << " s";
}

// The tutorial has nothing that moves by itself: its replay's input, all of
// it 15 s later, still wins it, slowly.
TEST(SlowRunTest, TheTutorialWonFifteenSecondsLateEarnsOneStar) {
    std::ifstream in(kReplays / "Tutorial.replay");
    std::string text, line;
    for (int number = 0; std::getline(in, line); ++number) {
        std::istringstream words(line);
        long frame = 0;
        // The header's five lines, then an input a line, its frame first.
        if (number >= 5 && words >> frame) line = std::to_string(frame + 900) + line.substr(line.find(' '));
        text += line + "\n";
    }
    pictures::TempFolder folder("slow");
    std::string slow = folder.file("slow.replay");
    pictures::writeFile(slow, text);
    nlohmann::json level = playReplay(slow)["level"];
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level.value("outcome", ""), "complete");
    EXPECT_GT(level.value("timeSpent", 0.0f), 15.0f);
    EXPECT_EQ(level.value("stars", 0), 1);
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
