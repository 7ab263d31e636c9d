// The screens a player meets, phone and tablet, with the shipped art: the
// game run headless over data/ (menus from the intro, levels from small
// fixture levels of tests/fixtures/content/levels, so the shipped levels may
// change) and its last frame compared with a golden picture
// (tests/fixtures/content/golden; WUMPO_UPDATE_GOLDENS=1 writes a missing one).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>

#include "support/GoldenImage.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(WUMPO_FIXTURES) + "/content/";

struct Screen {
    const char* name; // of the golden, before "-PROFILE.png"
    // The run's options after --headless and --profile.
    std::string (*options)(const std::string& profile);
    // The fixture folder copied into the save folder first: "save" has three levels won, so the level
    // select shows stars, best times and locks; "ghost-save" a ghost of the tutorial. Null for none.
    const char* save;
};

const Screen kScreens[] = {
    // The intro takes three seconds; the buttons have flown in a second later.
    {"main-menu", [](const std::string&) { return std::string("--frames 330"); }, nullptr},
    // "play" tapped in the main menu; the level select has faded in.
    {"level-select",
     [](const std::string& profile) {
         return "--replay '" + kFixtures + "level-select-" + profile + ".replay'";
     },
     "save"},
    // "options" tapped in the main menu, then Down twice: the focus on the music volume, over its label.
    {"options",
     [](const std::string& profile) { return "--replay '" + kFixtures + "options-" + profile + ".replay'"; },
     nullptr},
    // Back pressed in a level once its banner has gone: the pause window over the HUD.
    {"pause",
     [](const std::string&) {
         return "--level '" + kFixtures + "levels/hud_level.xml' --replay '" + kFixtures + "pause.replay'";
     },
     nullptr},
    // The hero starts in the door of a level without cages; the window's stars have come in. The level
    // has the tutorial's file name, so its run counts as the tutorial's: a first best time.
    {"level-complete",
     [](const std::string&) {
         return "--seed 1 --frames 400 --level '" + kFixtures + "complete/Tutorial.xml'";
     },
     nullptr},
    // The ghost of the best run, translucent under the hero, on its way past the key.
    {"ghost",
     [](const std::string&) { return "--seed 1 --frames 150 --level '" + kFixtures + "ghost/Tutorial.xml'"; },
     "ghost-save"},
};

// Lines the engine and the framework log for a picture, animation, frame
// list, sound, font glyph or prefab they could not find.
void expectNothingMissing(const fs::path& log) {
    const std::regex missing("not found|missing|cannot (load|read|be decoded)");
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        EXPECT_FALSE(std::regex_search(line, missing)) << line;
}

// The test's parameter as ctest and gtest name it.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

class ScreenGoldenTest : public ::testing::TestWithParam<std::tuple<Screen, const char*>> {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "screen-golden-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_P(ScreenGoldenTest, ShowsTheShippedArt) {
    const auto& [screen, profile] = GetParam();
    const fs::path shot = folder_ / "shot.png", save = folder_ / "save";
    fs::create_directories(save);
    if (screen.save)
        for (const fs::directory_entry& file : fs::directory_iterator(kFixtures + screen.save))
            fs::copy_file(file.path(), save / file.path().filename());
    std::string command = std::string(WUMPO_BIN) + " --headless --profile " + profile + " " +
                          screen.options(profile) + " --data '" + WUMPO_DATA + "' --save-dir '" +
                          save.string() + "' --screenshot '" + shot.string() + "' >'" +
                          (folder_ / "log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    expectNothingMissing(folder_ / "log");
    expectMatchesGolden(shot.string(), kFixtures + "golden/" + screen.name + "-" + profile + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGoldenTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values("phone", "tablet")),
                         [](const auto& info) {
                             std::string name =
                                 std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
