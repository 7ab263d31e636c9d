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

// What each profile sets.
struct Expected {
    const char* profile;
    bool tablet, hd;
    engine::Size design;
    float contentScale;
    Folders folders;
};
const Expected kProfiles[] = {
    {"ipad", true, false, {1024, 768}, 1.0f, {"ipad", "ui-bgs/iphone-hd", "gameassets/medium"}},
    {"ipad-hd", true, true, {1024, 768}, 2.0f, {"ipad-hd", "ui-bgs/ipad-hd", "gameassets/big"}},
    {"iphone-hd", false, true, {480, 320}, 2.0f, {"iphone-hd", "ui-bgs/iphone-hd", "gameassets/medium"}},
    // The small phone searches "gameassets/small" before "iphone".
    {"iphone", false, false, {480, 320}, 1.0f, {"gameassets/small", "iphone", "ui-bgs/iphone"}},
};

// A device and the profile it gets.
struct Device {
    engine::Size frame;
    float dpi;
    const char* profile;
};

class DisplayProfileTable : public ::testing::TestWithParam<Device> {};

TEST_P(DisplayProfileTable, ChoosesTheProfileFoldersAndScale) {
    const Device& device = GetParam();
    const Expected* expected = nullptr;
    for (const Expected& candidate : kProfiles)
        if (std::string(candidate.profile) == device.profile) expected = &candidate;
    ASSERT_NE(expected, nullptr);
    app::XBDisplayProfile profile = app::chooseDisplayProfile(device.frame, device.dpi);
    EXPECT_EQ(profile.resourceProfile, expected->profile);
    EXPECT_EQ(profile.isTablet, expected->tablet);
    EXPECT_EQ(profile.isHD, expected->hd);
    EXPECT_EQ(profile.designSize, expected->design);
    EXPECT_FLOAT_EQ(profile.contentScale, expected->contentScale);
    EXPECT_EQ(profile.searchPaths, withCommon(expected->folders));
}

INSTANTIATE_TEST_SUITE_P(Devices, DisplayProfileTable,
                         ::testing::Values(
                             // 8 inches wide, 800 high: a tablet of the large folders, whose art is drawn
                             // for the nominal 1024 x 768 (not the widened 1280 x 768): scale 1.
                             Device{{1280, 800}, 160, "ipad"}, Device{{2048, 1536}, 264, "ipad-hd"},
                             Device{{1024, 768}, 132, "ipad"},
                             // 2.9 inches wide: a phone, high density.
                             Device{{960, 640}, 326, "iphone-hd"}, Device{{480, 320}, 163, "iphone"},
                             // 6.4 inches wide but only 480 high; exactly 6 inches wide: phones.
                             Device{{1024, 480}, 160, "iphone-hd"}, Device{{960, 640}, 160, "iphone-hd"},
                             // A density of 0 or less cannot be measured against: a phone.
                             Device{{2048, 1536}, 0, "iphone-hd"}, Device{{2048, 1536}, -96, "iphone-hd"}));

// A build without the tablet-HD art (the browser page's) gives the largest screens the tablet's.
TEST(DisplayProfile, WithoutTheTabletHDArtLargeTabletsTakeTheTablets) {
    app::XBDisplayProfile profile = app::chooseDisplayProfile({2048, 1536}, 264, false);
    EXPECT_EQ(profile.resourceProfile, "ipad");
    EXPECT_FALSE(profile.isHD);
    EXPECT_FLOAT_EQ(profile.contentScale, 1.0f);
    EXPECT_EQ(profile.searchPaths.front(), "ipad");
    EXPECT_EQ(app::chooseDisplayProfile({960, 640}, 326, false).resourceProfile, "iphone-hd");
}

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
