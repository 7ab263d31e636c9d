// The shipped main menu as a player first sees it, phone and tablet: the game
// run headless over data/ and its last frame compared with a golden picture
// (tests/fixtures/content/golden; WUMPO_UPDATE_GOLDENS=1 writes a missing one).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/GoldenImage.h"

namespace fs = std::filesystem;

namespace {

class MenuGoldenTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "menu-golden-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// The intro takes three seconds; the buttons have flown in a second later.
TEST_P(MenuGoldenTest, TheMainMenuShowsTheShippedArt) {
    const std::string profile = GetParam();
    const fs::path shot = folder_ / (profile + ".png");
    std::string command = std::string(WUMPO_BIN) + " --headless --frames 330 --profile " + profile +
                          " --data '" + WUMPO_DATA + "' --save-dir '" + (folder_ / "save").string() +
                          "' --screenshot '" + shot.string() + "' >'" + (folder_ / "log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    expectMatchesGolden(shot.string(),
                        std::string(WUMPO_FIXTURES) + "/content/golden/main-menu-" + profile + ".png");
}

INSTANTIATE_TEST_SUITE_P(Profiles, MenuGoldenTest, ::testing::Values("phone", "tablet"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
