// The whole game by one kind of input in a real X window: a replay of keys
// alone, and one of a game pad alone (a virtual pad SDL announces to the
// window), each from the intro through the menus, the story and the won
// tutorial to the next level, its pause window, home and quit, asserted from
// the run report. The replays run at a fixed step without waiting for the
// display's pace, so they play as they do headless, only sooner; headless
// (the same input mapping without a window) they must give the same run.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/pictures/PictureWriter.h"
#include "window/XDisplay.h"

namespace {

struct InputOnlyRun {
    const char* replay; // in tests/fixtures/flow
    const char* input;  // the report's "input" at the end
    bool musicMuted, fxMuted;
};

void PrintTo(const InputOnlyRun& run, std::ostream* out) { *out << run.replay; }

class InputOnlyRunTest : public ::testing::TestWithParam<std::tuple<InputOnlyRun, bool>> {
  protected:
    bool inWindow() const { return std::get<1>(GetParam()); }
    void SetUp() override {
        if (!inWindow()) return;
        if (!xdisplay::PrivateDisplay::available())
            GTEST_SKIP() << "Xvfb, openbox and xdotool are needed (scripts/bootstrap installs them)";
        display = std::make_unique<xdisplay::PrivateDisplay>(folder.path());
        ASSERT_TRUE(display->ready());
    }

    // The replay in a window of the phone's design size, or headless; false
    // when the game did not end by itself.
    bool play(const std::string& replay) {
        std::vector<std::string> command{WUMPO_BIN,
                                         "--replay",
                                         replay,
                                         "--save-dir",
                                         folder.file("save"),
                                         "--report",
                                         folder.file("report.json")};
        if (inWindow()) {
            command.insert(command.end(), {"--window", "480x320", "--fast"});
        } else {
            command.push_back("--headless");
        }
        xdisplay::Background game(command, display ? display->name() : "", folder.file("game.log"));
        return game.ended(120);
    }
    nlohmann::json report() {
        std::ifstream in(folder.file("report.json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    static std::vector<std::string> names(const nlohmann::json& list, const char* key) {
        std::vector<std::string> found;
        for (const auto& entry : list)
            found.push_back(entry[key]);
        return found;
    }

    pictures::TempFolder folder{"input_only_run"};
    std::unique_ptr<xdisplay::PrivateDisplay> display;
};

TEST_P(InputOnlyRunTest, FromTheIntroToQuitting) {
    const InputOnlyRun& run = std::get<0>(GetParam());
    ASSERT_TRUE(play(std::string(WUMPO_FIXTURES) + "/flow/" + run.replay)) << "the game did not end";
    nlohmann::json written = report();
    ASSERT_FALSE(written.is_discarded()) << "no report";

    EXPECT_EQ(names(written["scenes"], "scene"),
              (std::vector<std::string>{"XBWIntro", "XBWMainMenu", "XBWLevelSelect", "XBWStory", "XBWAssets",
                                        "XBWGame", "XBWShowAds", "XBWGame", "XBWMainMenu"}));
    // The tutorial won, the next level left from its pause window.
    ASSERT_EQ(written["levels"].size(), 2u) << written["levels"].dump();
    EXPECT_EQ(written["levels"][0]["level"], 0);
    EXPECT_EQ(written["levels"][0]["outcome"], "complete");
    EXPECT_EQ(written["levels"][1]["level"], 1);
    EXPECT_EQ(written["levels"][1]["outcome"], "running");
    EXPECT_EQ(written["progress"]["finished"], 0);
    EXPECT_GT(written["progress"]["ratings"][0].get<int>(), 0);
    EXPECT_EQ(names(written["windows"], "window"),
              (std::vector<std::string>{"level complete", "pause", "quit"}));
    EXPECT_EQ(names(written["windows"], "scene"),
              (std::vector<std::string>{"XBWGame", "XBWGame", "XBWMainMenu"}));

    // "yes" in the quit window ended the run before the replay did, and no
    // other kind of input was used on the way.
    EXPECT_TRUE(written["quit"].get<bool>());
    EXPECT_LT(written["frames"].get<int>(), 3000);
    EXPECT_EQ(written["input"], run.input);
    // The pause window's sound buttons, pressed by the same input.
    EXPECT_EQ(written["settings"]["musicMuted"], run.musicMuted);
    EXPECT_EQ(written["settings"]["fxMuted"], run.fxMuted);
    EXPECT_EQ(written["settings"]["controls"], "tap");
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputOnlyRunTest,
                         ::testing::Combine(::testing::Values(InputOnlyRun{"keyboard.replay", "keyboard",
                                                                           true, false},
                                                              InputOnlyRun{"pad.replay", "pad", false, true}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<InputOnlyRun, bool>>& info) {
                             std::string input =
                                 std::get<0>(info.param).input == std::string("pad") ? "Pad" : "Keyboard";
                             return input + (std::get<1>(info.param) ? "InAWindow" : "Headless");
                         });

} // namespace
