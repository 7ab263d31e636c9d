/*
 * Picks the states a beam search goes on from by ranking indices, not the candidates themselves,
 * and taking them greedily until the beam is full.
 */
#include "Beam.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace bot {

std::vector<std::size_t> keepBest(const std::vector<Candidate>& candidates, std::size_t width,
                                  std::size_t perPlace) {
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return candidates[a].value > candidates[b].value; });
    std::vector<std::size_t> kept;
    std::unordered_set<std::uint64_t> seen;
    std::unordered_map<std::uint64_t, std::size_t> inPlace;
    for (std::size_t index : order) {
        if (kept.size() == width) break;
        const Candidate& candidate = candidates[index];
        // The key is recorded last, once the other two tests have passed, so a candidate refused
        // for being lost or for a full place does not mark its key as seen.
        if (candidate.lost || inPlace[candidate.place] >= perPlace || !seen.insert(candidate.key).second)
            continue;
        ++inPlace[candidate.place];
        kept.push_back(index);
    }
    return kept;
}

} // namespace bot
