// The beam's choice of the states it goes on with: the best first, one of
// each key, a few of each place, none that is lost, the same every time.
#include <gtest/gtest.h>

#include <limits>

#include "Beam.h"

namespace {

using bot::Candidate;
constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

struct BeamCase {
    const char* what;
    std::vector<Candidate> candidates;
    std::size_t width, perPlace;
    std::vector<std::size_t> kept;
};

class BeamTest : public testing::TestWithParam<BeamCase> {};

TEST_P(BeamTest, KeepsTheBestDistinctStates) {
    const BeamCase& c = GetParam();
    EXPECT_EQ(bot::keepBest(c.candidates, c.width, c.perPlace), c.kept) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeamTest,
    testing::Values(
        BeamCase{"best first, cut at the width", {{1, 1, 5}, {2, 2, 9}, {3, 3, 7}}, 2, kAny, {1, 2}},
        BeamCase{"lost states go, however good", {{1, 1, 5}, {2, 2, 9, true}, {3, 3, 7}}, 3, kAny, {2, 0}},
        BeamCase{"of one key only the best", {{4, 1, 5}, {4, 2, 9}, {5, 3, 1}}, 3, kAny, {1, 2}},
        BeamCase{"ties go to the earlier", {{1, 1, 3}, {2, 2, 3}, {3, 3, 3}}, 2, kAny, {0, 1}},
        BeamCase{"a place keeps its best few, the rest of the width goes elsewhere",
                 {{1, 7, 9}, {2, 7, 8}, {3, 7, 7}, {4, 8, 1}},
                 3,
                 2,
                 {0, 1, 3}},
        BeamCase{"nothing left", {{1, 1, 5, true}}, 4, kAny, {}}));

} // namespace
