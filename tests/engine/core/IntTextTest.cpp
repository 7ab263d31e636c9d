/*
 * Pins how readInt turns text into an int and what it logs on the way. Each case gives a text, the
 * value it must read as and the single log line expected, if one is; a capture opened per reading
 * keeps the lines of different cases apart.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/IntText.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

TEST(IntTextTest, ReadsLikeAtoiClampsAndLogsFaults) {
    struct Case {
        std::string text;
        int value;
        const char* logged; // what the one log line says, or none
    } cases[] = {
        {"12", 12, nullptr},
        {"  -7", -7, nullptr},
        {"+5", 5, nullptr},
        {"12abc", 12, nullptr},
        {"10.7", 10, nullptr},
        {"", 0, nullptr},
        {" \t", 0, nullptr},
        {"2147483647", INT_MAX, nullptr},
        {"-2147483648", INT_MIN, nullptr},
        {"2147483648", INT_MAX, "is out of range: read as 2147483647"},
        {"-99999999999999999999999", INT_MIN, "is out of range: read as -2147483648"},
        {"abc", 0, "is not a number: read as 0"},
        {"-", 0, "is not a number: read as 0"},
        {"+-5", 0, "is not a number: read as 0"},
        {"true", 0, "is not a number: read as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        LogCapture capture;
        EXPECT_EQ(readInt(c.text, "int parameter"), c.value);
        // Leading blanks, trailing text and blank input are accepted silently; a log line is due
        // just for out-of-range values and text with no leading number.
        if (!c.logged) {
            EXPECT_TRUE(capture.lines().empty());
            continue;
        }
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0], "int parameter \"" + c.text + "\" " + c.logged);
    }
}

TEST(IntTextTest, LongTextsAreCutInTheLogLine) {
    LogCapture capture;
    std::string digits(500, '9');
    EXPECT_EQ(readInt(digits, "int parameter"), INT_MAX);
    ASSERT_EQ(capture.lines().size(), 1u);
    // Of the 500 digits the log keeps the first 40 and adds three dots, while the value is still
    // clamped from the whole text.
    EXPECT_EQ(capture.lines()[0], "int parameter \"" + digits.substr(0, 40) +
                                      "...\" is out of range: read as " + std::to_string(INT_MAX));
}

} // namespace
