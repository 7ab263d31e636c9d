/*
 * Checks how a par time and a time spent become one, two or three stars. A single parameterised
 * test runs each row of the table below, so a new boundary needs a new row and no new code.
 */
#include <gtest/gtest.h>

#include "game/world/XBScenario.h"

namespace {

struct StarsCase {
    int parTime;
    float timeSpent;
    int stars;
};

class StarsTest : public ::testing::TestWithParam<StarsCase> {};

TEST_P(StarsTest, ThePercentageOfParTimeReachedDecidesTheStars) {
    const StarsCase& c = GetParam();
    // The share is par time over time spent: 60 over 75 s is 80 % and gives two stars. A quicker
    // run has the higher share, and 60 over 20 s gives 300 %.
    EXPECT_EQ(vorn::XBScenario::starsFor(c.parTime, c.timeSpent), c.stars)
        << "par " << c.parTime << " s, spent " << c.timeSpent << " s";
}

// The cut-offs are pinned from both sides: 90 gives three stars and 89 two, 75 gives two and 74
// one.
INSTANTIATE_TEST_SUITE_P(Boundaries, StarsTest,
                         ::testing::Values(StarsCase{60, 75.0f, 2},  // 80 %
                                           StarsCase{60, 60.0f, 3},  // 100 %
                                           StarsCase{60, 20.0f, 3},  // 300 %
                                           StarsCase{60, 81.1f, 1},  // 73 %
                                           StarsCase{90, 100.0f, 3}, // exactly 90 %
                                           StarsCase{89, 100.0f, 2}, // exactly 89 %
                                           StarsCase{75, 100.0f, 2}, // exactly 75 %
                                           StarsCase{74, 100.0f, 1}, // exactly 74 %
                                           StarsCase{1, 500.0f, 1},  // the default par time
                                           // Reached before the first counted frame: no
                                           // division by a time that is not above 0.
                                           StarsCase{60, 0.0f, 3}, StarsCase{60, -1.0f, 3}));

} // namespace
