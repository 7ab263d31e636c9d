/*
 * Runs the start-up text parsers for device profiles and window sizes over accepted and rejected
 * spellings, then puts the two named profiles through a tablet test. Both parsers return an empty
 * optional on failure and explain it through the error string.
 */
#include <gtest/gtest.h>

#include "engine/platform/LaunchOptions.h"

using namespace engine;

namespace {

TEST(LaunchOptionsTest, ProfilesByNameOrBySizeAndDensity) {
    struct Case {
        const char* text;
        std::optional<DeviceProfile> expected;
    };
    const Case cases[] = {
        {"phone", kPhoneProfile},
        {"tablet", kTabletProfile},
        {"2048x1536@264", DeviceProfile{{2048, 1536}, 264}},
        {"480x320@163", DeviceProfile{{480, 320}, 163}},
        {"Phone", std::nullopt},
        {"1024x768", std::nullopt}, // no density
        {"1024x768@", std::nullopt},
        {"1024x@132", std::nullopt},
        {"0x768@132", std::nullopt},
        {"1024x768@-5", std::nullopt},
        {"1024x768@132dpi", std::nullopt},
        {"99999x768@132", std::nullopt}, // past any screen
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Fresh for each case, because the check below reads an empty string as success.
        std::string error;
        auto profile = parseDeviceProfile(c.text, error);
        EXPECT_EQ(profile, c.expected) << c.text;
        EXPECT_EQ(error.empty(), c.expected.has_value()) << c.text;
    }
}

TEST(LaunchOptionsTest, WindowSizes) {
    std::string error;
    EXPECT_EQ(parseFrameSize("1280x800", error), Size(1280, 800));
    EXPECT_FALSE(parseFrameSize("1280*800", error));
    // The message must quote the rejected text. The string is shared by the calls here, so this
    // check has to follow the failure it is about.
    EXPECT_NE(error.find("1280*800"), std::string::npos);
    EXPECT_FALSE(parseFrameSize("1280x", error));
    EXPECT_FALSE(parseFrameSize("x800", error));
    EXPECT_FALSE(parseFrameSize(" 1280x800", error));
}

// Start-up's tablet test (width / dpi > 6 and height > 480) on the named profiles.
TEST(LaunchOptionsTest, NamedProfilesAreAPhoneAndATablet) {
    // For example, 2048x1536 at 264 dpi is 2048 / 264 = 7.8 inches wide and 1536 high, so it
    // counts as a tablet.
    auto isTablet = [](const DeviceProfile& p) { return p.frame.width / p.dpi > 6 && p.frame.height > 480; };
    EXPECT_FALSE(isTablet(kPhoneProfile));
    EXPECT_TRUE(isTablet(kTabletProfile));
}

} // namespace
