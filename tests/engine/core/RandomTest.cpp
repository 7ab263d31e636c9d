/*
 * Checks that the shared generator is repeatable: one seed gives one sequence, whether the seed
 * was chosen by the caller or taken from the clock. The generator is global state, so each test
 * seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace {

std::vector<std::uint32_t> draw(int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(engine::Random::next());
    return values;
}

TEST(Random, TheSameSeedRepeatsTheSequence) {
    engine::Random::seed(42);
    std::vector<std::uint32_t> first = draw(50);
    engine::Random::seed(42);
    EXPECT_EQ(draw(50), first);
    engine::Random::seed(43);
    EXPECT_NE(draw(50), first);
    EXPECT_EQ(engine::Random::getSeed(), 43u);
}

TEST(Random, TheSequenceIsTheStandardMersenneTwister) {
    // The value the language standard fixes for the 10000th draw after the
    // default seed: every build gives the same runs.
    engine::Random::seed(5489u);
    std::uint32_t value = 0;
    for (int i = 0; i < 10000; ++i)
        value = engine::Random::next();
    EXPECT_EQ(value, 4123659995u);
}

TEST(Random, ValuesSpreadOverTheWholeRange) {
    // With a fixed seed the count is the same on each run; about 500 of 1000 values should have
    // the top bit set, and the bounds leave 100 either way.
    engine::Random::seed(7);
    int high = 0;
    for (std::uint32_t value : draw(1000))
        high += value >= 0x80000000u ? 1 : 0;
    EXPECT_GT(high, 400);
    EXPECT_LT(high, 600);
}

TEST(Random, SeedingFromTheClockReportsTheSeedUsed) {
    std::uint32_t used = engine::Random::seedFromClock();
    EXPECT_EQ(engine::Random::getSeed(), used);
    std::vector<std::uint32_t> first = draw(5);
    engine::Random::seed(used);
    EXPECT_EQ(draw(5), first);
}

} // namespace
