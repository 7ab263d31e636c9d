#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bot {

// A state the search may carry on from: its key (BotRun::stateKey), the
// stretch of the level it is in (BotRun::placeKey), what it is worth, and
// whether the run is already lost.
struct Candidate {
    std::uint64_t key = 0;
    std::uint64_t place = 0;
    double value = 0;
    bool lost = false;
};

// The candidates a beam of `width` keeps, best first: lost ones dropped, of
// those with one key only the best, and at most `perPlace` of one place, so
// that the beam spreads over the ways on instead of filling with copies of
// the best; ties go to the earlier, so the same candidates always give the
// same beam.
std::vector<std::size_t> keepBest(const std::vector<Candidate>& candidates, std::size_t width,
                                  std::size_t perPlace);

} // namespace bot
