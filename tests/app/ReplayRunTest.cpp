// wumpo replays a run headless bit for bit, records what it was given, and
// reports the scenes it reached.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "fixtures/pictures/PictureWriter.h"

namespace {

// Runs the built game as a child process and judges it by what it leaves behind: exit status, JSON
// report, recorded replay and console output. runGame starts the process, and the fixture's
// replayed() wraps it with the fixture replay, a cleared save folder and a report path, then hands
// back the parsed JSON. Tests that play another replay or expect a refusal call runGame
// themselves. Recordings are read back here through app::parseReplay, so they are compared as
// replays and not as raw files.
const std::string kReplay = WUMPO_FIXTURES "/menus/first-level-phone.replay";

// A file that cannot be opened gives an empty string, so a missing report or recording only shows
// when its text is parsed.
std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int runGame(const std::string& arguments, const std::string& output = "/dev/null") {
    // The order of the redirections matters: stderr joins stdout after stdout has gone to the
    // output file, so both end up there.
    std::string command = std::string(WUMPO_BIN) + " --headless " + arguments + " >" + output + " 2>&1";
    int status = std::system(command.c_str());
    // Exit statuses run from 0 to 255, so -1 cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ReplayRunTest : public ::testing::Test {
  protected:
    // One run of the fixture replay with a fresh save folder; its report.
    nlohmann::json replayed(const std::string& extra = {}) {
        // Progress saved by an earlier call would change the next run, and two runs in one test
        // must give equal reports.
        std::filesystem::remove_all(folder.file("save"));
        std::string report = folder.file("report.json");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
        // return one.
        EXPECT_EQ(runGame("--replay " + kReplay + " --save-dir " + folder.file("save") + " --report " +
                          report + " " + extra),
                  0);
        // With exceptions off, text that is not JSON gives a discarded value; is_object() is false
        // for it, which callers check before indexing.
        return nlohmann::json::parse(textOf(report), nullptr, false);
    }

    pictures::TempFolder folder{"replay_run"};
};

TEST_F(ReplayRunTest, DrivesTheFlowToTheFirstLevelTheSameWayEveryRun) {
    nlohmann::json first = replayed();
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["frames"], 1700);
    std::vector<std::string> reached;
    for (const auto& entry : first["scenes"])
        reached.push_back(entry["scene"]);
    // Whole vectors are compared, so an extra, repeated or reordered scene fails as well as a
    // missing one.
    EXPECT_EQ(reached, (std::vector<std::string>{"XBWIntro", "XBWMainMenu", "XBWLevelSelect", "XBWStory",
                                                 "XBWAssets", "XBWGame"}));
    EXPECT_EQ(first["scenes"][1]["frame"], 181); // the intro's three seconds
    ASSERT_TRUE(first["level"].is_object());
    EXPECT_EQ(first["level"]["outcome"], "running");
    EXPECT_EQ(first["progress"]["current"], 0);
    EXPECT_EQ(first["progress"]["ratings"].size(), 26u);
    // The first report is already parsed into memory, so this second run may overwrite its file.
    EXPECT_EQ(replayed(), first); // every key, the log too
}

TEST_F(ReplayRunTest, RecordingAReplayedRunWritesTheSameInput) {
    // The returned report is not needed; replayed() has already checked the exit status.
    replayed("--record " + folder.file("again.replay"));
    std::string error;
    std::optional<app::Replay> given = app::parseReplay(textOf(kReplay), error);
    std::optional<app::Replay> recorded = app::parseReplay(textOf(folder.file("again.replay")), error);
    ASSERT_TRUE(given && recorded) << error;
    // Both sides pass through the same formatter, so the header is compared along with the events.
    EXPECT_EQ(app::formatReplay(*recorded), app::formatReplay(*given));
}

// The tutorial's winning run: from the start at (200, 120) over the step
// to the house at 2150, bouncing over ground no lower than 0; where there is
// no level there is no extent.
TEST_F(ReplayRunTest, TheLevelReportsTheHerosExtentOverTheRun) {
    std::string report = folder.file("tutorial.json");
    // replayed() plays only kReplay, so this run builds its own command line.
    ASSERT_EQ(runGame("--replay '" + std::string(WUMPO_DATA "/../content/replays/Tutorial.replay") +
                      "' --save-dir " + folder.file("save") + " --report " + report),
              0);
    // A report without a level yields null here, and the next check stops the test.
    nlohmann::json level = nlohmann::json::parse(textOf(report), nullptr, false)["level"];
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level["outcome"], "complete");
    const nlohmann::json& extent = level["heroExtent"];
    ASSERT_TRUE(extent.is_object()) << level.dump();
    EXPECT_LE(extent["minX"].get<float>(), 200);
    // The two bounds on maxX bracket the house at 2150.
    EXPECT_GT(extent["maxX"].get<float>(), 2000);
    EXPECT_LT(extent["maxX"].get<float>(), 2400);
    EXPECT_GE(extent["minY"].get<float>(), 0);
    EXPECT_LE(extent["minY"].get<float>(), 120);
    // The bounce is measured from the lowest point reached: with minY at 20, maxY must pass 120.
    EXPECT_GT(extent["maxY"].get<float>(), extent["minY"].get<float>() + 100);
}

// One replay serves every profile: played on another device, its touches
// land where they were on the screen (scaled by the two design sizes), and
// the run records what the director was given.
TEST_F(ReplayRunTest, OnAnotherProfileTouchesAreMappedByTheDesignSizes) {
    struct Case {
        const char* profile;
        float designWidth, designHeight;
    };
    for (const Case& played : {Case{"tablet", 1024, 768}, Case{"1136x640@326", 568, 320}}) {
        SCOPED_TRACE(played.profile);
        // The loop below stops at the same 500 frames; change both together.
        replayed(std::string("--frames 500 --profile ") + played.profile + " --record " +
                 folder.file("mapped.replay"));
        std::string error;
        std::optional<app::Replay> given = app::parseReplay(textOf(kReplay), error);
        std::optional<app::Replay> recorded = app::parseReplay(textOf(folder.file("mapped.replay")), error);
        ASSERT_TRUE(given && recorded) << error;
        // On the tablet the scales are 1024 / 480 and 768 / 320, so a touch at (240, 160) is
        // expected at (512, 384).
        float scaleX = played.designWidth / 480, scaleY = played.designHeight / 320;
        std::size_t touchEvents = 0;
        // The parser refuses frames that go backwards, so the first event past 500 ends the
        // search.
        for (std::size_t i = 0; i < given->events.size() && given->events[i].frame <= 500; ++i) {
            const app::ReplayEvent& event = given->events[i];
            if (event.touches.empty()) continue;
            ++touchEvents;
            ASSERT_LT(i, recorded->events.size());
            ASSERT_EQ(recorded->events[i].touches.size(), event.touches.size());
            EXPECT_EQ(recorded->events[i].frame, event.frame);
            for (std::size_t k = 0; k < event.touches.size(); ++k) {
                // Equality is exact, so the scale must be a float worked out first and then
                // multiplied; another order could round differently.
                EXPECT_EQ(recorded->events[i].touches[k].second.x, event.touches[k].second.x * scaleX);
                EXPECT_EQ(recorded->events[i].touches[k].second.y, event.touches[k].second.y * scaleY);
            }
        }
        // Keeps the test from passing because no touch was compared.
        EXPECT_EQ(touchEvents, 4u);
    }
}

TEST_F(ReplayRunTest, AFileThatIsNotAReplayIsTurnedAwayWithItsReason) {
    pictures::writeFile(folder.file("bad.replay"), "wumpo-replay 9\n");
    // A replay over the cap is refused before it is read, whatever it holds.
    std::string huge = textOf(kReplay);
    // One byte over 4194304. The text in front is a valid replay, so only its size can be the
    // reason for refusal.
    huge.resize((4u << 20) + 1, '\n');
    pictures::writeFile(folder.file("huge.replay"), huge);
    struct Case {
        std::string replay;
        const char* reason;
    };
    // /dev/zero never ends, so the game has to refuse it by its file type and not by reading it
    // through.
    const std::vector<Case> cases = {
        {folder.file("bad.replay"), "wumpo-replay"},
        {"/dev/zero", "/dev/zero: not a regular file"},
        {folder.file("huge.replay"), "too large (4194305 bytes, at most 4194304)"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.replay);
        std::string output = folder.file("output.txt");
        // Exactly 2 is wanted: any other failure, a crash included, does not count as a refusal.
        EXPECT_EQ(runGame("--replay " + bad.replay + " --save-dir " + folder.file("save"), output), 2);
        EXPECT_NE(textOf(output).find(bad.reason), std::string::npos) << textOf(output);
    }
}

} // namespace
