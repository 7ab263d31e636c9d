// The display profile start-up decides from a frame size and a density.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/XBDisplayProfile.h"

namespace {

using Folders = std::vector<std::string>;

Folders withCommon(Folders own) {
    for (const char* common : {"assets", "assets/bgs", "sounds", "scenes", "sounds/common"})
        own.push_back(common);
    return own;
}

struct Case {
    float width, height, dpi;
    bool tablet, hd;
    const char* profile;
    float designWidth, designHeight, contentScale;
    Folders folders;
};

class DisplayProfileTable : public ::testing::TestWithParam<Case> {};

TEST_P(DisplayProfileTable, ChoosesTheProfileFoldersAndScale) {
    const Case& c = GetParam();
    app::XBDisplayProfile profile = app::chooseDisplayProfile({c.width, c.height}, c.dpi);
    EXPECT_EQ(profile.isTablet, c.tablet);
    EXPECT_EQ(profile.isHD, c.hd);
    EXPECT_EQ(profile.resourceProfile, c.profile);
    EXPECT_EQ(profile.designSize.width, c.designWidth);
    EXPECT_EQ(profile.designSize.height, c.designHeight);
    EXPECT_FLOAT_EQ(profile.contentScale, c.contentScale);
    EXPECT_EQ(profile.searchPaths, withCommon(c.folders));
}

INSTANTIATE_TEST_SUITE_P(Devices, DisplayProfileTable,
                         ::testing::Values(
                             // 8 inches wide, 800 high: a tablet of the large folders, whose art is
                             // drawn for the nominal 1024 x 768 (not the widened 1280 x 768).
                             Case{1280,
                                  800,
                                  160,
                                  true,
                                  false,
                                  "ipad",
                                  1024,
                                  768,
                                  1.0f,
                                  {"ipad", "ui-bgs/iphone-hd", "gameassets/medium"}},
                             Case{2048,
                                  1536,
                                  264,
                                  true,
                                  true,
                                  "ipad-hd",
                                  1024,
                                  768,
                                  2.0f,
                                  {"ipad-hd", "ui-bgs/ipad-hd", "gameassets/big"}},
                             Case{1024,
                                  768,
                                  132,
                                  true,
                                  false,
                                  "ipad",
                                  1024,
                                  768,
                                  1.0f,
                                  {"ipad", "ui-bgs/iphone-hd", "gameassets/medium"}},
                             // 2.9 inches wide: a phone, high density.
                             Case{960,
                                  640,
                                  326,
                                  false,
                                  true,
                                  "iphone-hd",
                                  480,
                                  320,
                                  2.0f,
                                  {"iphone-hd", "ui-bgs/iphone-hd", "gameassets/medium"}},
                             // The small phone searches "gameassets/small" before "iphone".
                             Case{480,
                                  320,
                                  163,
                                  false,
                                  false,
                                  "iphone",
                                  480,
                                  320,
                                  1.0f,
                                  {"gameassets/small", "iphone", "ui-bgs/iphone"}},
                             // 6.4 inches wide but only 480 high: still a phone.
                             Case{1024,
                                  480,
                                  160,
                                  false,
                                  true,
                                  "iphone-hd",
                                  480,
                                  320,
                                  2.0f,
                                  {"iphone-hd", "ui-bgs/iphone-hd", "gameassets/medium"}},
                             // Exactly 6 inches is not wider than six.
                             Case{960,
                                  640,
                                  160,
                                  false,
                                  true,
                                  "iphone-hd",
                                  480,
                                  320,
                                  2.0f,
                                  {"iphone-hd", "ui-bgs/iphone-hd", "gameassets/medium"}},
                             // A density of 0 or less cannot be measured against: a phone.
                             Case{2048,
                                  1536,
                                  0,
                                  false,
                                  true,
                                  "iphone-hd",
                                  480,
                                  320,
                                  2.0f,
                                  {"iphone-hd", "ui-bgs/iphone-hd", "gameassets/medium"}},
                             Case{2048,
                                  1536,
                                  -96,
                                  false,
                                  true,
                                  "iphone-hd",
                                  480,
                                  320,
                                  2.0f,
                                  {"iphone-hd", "ui-bgs/iphone-hd", "gameassets/medium"}}));

TEST(DisplayProfile, NamesTheChoiceInItsLogLine) {
    EXPECT_STREQ(app::chooseDisplayProfile({2048, 1536}, 264).directoryLine,
                 "Tablet-HD: Huge resource directory");
    EXPECT_STREQ(app::chooseDisplayProfile({1280, 800}, 160).directoryLine,
                 "Tablet: Large resource directory");
    EXPECT_STREQ(app::chooseDisplayProfile({960, 640}, 326).directoryLine,
                 "Phone-HD: Medium resource directory");
    EXPECT_STREQ(app::chooseDisplayProfile({480, 320}, 163).directoryLine, "Phone: Small resource directory");
}

} // namespace
