/*
 * Runs tables of texts through the parsers for device profile, window size, seed and frame step. A
 * parser returns an optional and takes an error string, and the tables check that the two agree: a
 * value with no message, or a message with no value. The last test measures the two named profiles
 * by the tablet rule.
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
        // A new string for each row, so a message from an earlier text cannot be taken for this
        // one's.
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
    // The message has to quote the rejected text, so the player can see which option was wrong.
    EXPECT_NE(error.find("1280*800"), std::string::npos);
    EXPECT_FALSE(parseFrameSize("1280x", error));
    EXPECT_FALSE(parseFrameSize("x800", error));
    // C's number functions skip leading spaces, so a parser built on them has to refuse this text
    // itself.
    EXPECT_FALSE(parseFrameSize(" 1280x800", error));
}

// A seed is taken only as it is written: nothing odd is quietly turned into another seed.
TEST(LaunchOptionsTest, SeedsAreWholeNumbersInTheirRange) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> expected;
    };
    // 4294967295 is the largest 32-bit value; one more must be refused, not wrapped round to 0,
    // and -1 must not wrap to the top.
    const Case cases[] = {
        {"0", 0u},
        {"7", 7u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"1e30", std::nullopt},
        {"nan", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(parseSeed(c.text, error), c.expected) << c.text;
        EXPECT_EQ(error.empty(), c.expected.has_value()) << c.text;
        if (!c.expected) {
            EXPECT_NE(error.find(std::string("\"") + c.text + "\""), std::string::npos) << error;
        }
    }
}

TEST(LaunchOptionsTest, FrameStepsAreFiniteAndAboveZero) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    // The limits are those of float: 1e-50 is too small and would become 0, and 1e39 lies above
    // the largest float, about 3.4e38.
    const Case cases[] = {
        {"0.0166666675", 0.0166666675f},
        {"0.5", 0.5f},
        {"1e-3", 0.001f},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"0", std::nullopt},
        {"-0.1", std::nullopt},
        {"1e-50", std::nullopt},
        {"1e39", std::nullopt},
        {"0.1s", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(parseFrameStep(c.text, error), c.expected) << c.text;
        EXPECT_EQ(error.empty(), c.expected.has_value()) << c.text;
    }
}

// Start-up's tablet test (width / dpi > 6 and height > 480) on the named profiles.
TEST(LaunchOptionsTest, NamedProfilesAreAPhoneAndATablet) {
    // For example 2048x1536 at 264 is about 7.8 inches wide and counts as a tablet; 480x320 at 163
    // is about 2.9 and does not.
    auto isTablet = [](const DeviceProfile& p) { return p.frame.width / p.dpi > 6 && p.frame.height > 480; };
    EXPECT_FALSE(isTablet(kPhoneProfile));
    EXPECT_TRUE(isTablet(kTabletProfile));
}

} // namespace
