#include "Search.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Beam.h"
#include "BotRun.h"
#include "StateTree.h"

namespace bot {

namespace {

const std::vector<Steer> kSteers{Steer::Right, Steer::None, Steer::Left};
constexpr std::size_t kEveryOne = std::numeric_limits<std::size_t>::max();

// What a look-ahead plays: each input held, or, with `turns`, each input for
// a span and then each input again (a turn in the air, say after a throw).
std::vector<Plan> plansOf(const SearchOptions& options) {
    std::vector<Plan> plans;
    for (Steer first : kSteers) {
        if (!options.turns) {
            plans.push_back({first, 0, first});
            continue;
        }
        for (Steer then : kSteers)
            plans.push_back({first, options.span, then});
    }
    return plans;
}

SearchResult resultOf(const Report& report, bool won) {
    SearchResult result;
    result.won = won;
    result.frames = report.frames;
    result.timeSpent = report.timeSpent;
    result.blobs = report.blobs;
    result.totalBlobs = report.totalBlobs;
    result.stars = report.stars;
    return result;
}

// The states as the beam weighs them; every change of input so far costs
// `changeCost`, so that of two ways alike the one with fewer, longer holds
// goes on (it forgives input a little late better).
std::vector<Candidate> candidatesOf(const StateTree& tree, const std::vector<StateTree::Id>& states,
                                    bool byLookAhead, double changeCost) {
    std::vector<Candidate> candidates;
    for (StateTree::Id state : states) {
        const Report& report = tree.report(state);
        double value =
            (byLookAhead ? report.lookAhead : report.progress.score) - changeCost * report.inputChanges;
        candidates.push_back({report.key, report.place, value, report.progress.lost});
    }
    return candidates;
}

// The states of `states` at `kept`, and the others let go.
std::vector<StateTree::Id> keepOnly(StateTree& tree, const std::vector<StateTree::Id>& states,
                                    const std::vector<std::size_t>& kept) {
    std::vector<StateTree::Id> keep, others;
    for (std::size_t index : kept)
        keep.push_back(states[index]);
    for (StateTree::Id state : states)
        if (std::find(keep.begin(), keep.end(), state) == keep.end()) others.push_back(state);
    tree.drop(others);
    return keep;
}

// The best of `states` by its own progress (a win before all).
StateTree::Id bestOf(const StateTree& tree, const std::vector<StateTree::Id>& states) {
    return *std::max_element(states.begin(), states.end(), [&](StateTree::Id a, StateTree::Id b) {
        return tree.report(a).progress.score < tree.report(b).progress.score;
    });
}

// Lets every state of `states` go but `chosen`, writes its input to `file`
// (when one is named) and tells what it reached.
SearchResult finish(StateTree& tree, const std::vector<StateTree::Id>& states, StateTree::Id chosen,
                    const std::string& file, bool won) {
    std::vector<StateTree::Id> others;
    for (StateTree::Id state : states)
        if (state != chosen) others.push_back(state);
    tree.drop(others);
    Report report = tree.report(chosen);
    if (file.empty()) {
        tree.drop({chosen});
        return resultOf(report, false);
    }
    bool saved = tree.save(chosen, file);
    return resultOf(report, won && saved);
}

} // namespace

SearchResult searchLevel(const SearchOptions& options) {
    BotRun run(options.level, options.seed, options.saveFolder);
    StateTree tree(run, options.workers, options.width * (kSteers.size() + 1) + 1);
    std::vector<StateTree::Id> beam{tree.root()};
    std::vector<Plan> plans = plansOf(options);
    // A lost attempt's input goes to `lostFile` when one is named, to be watched: `wumpo --replay`.
    while (tree.report(beam.front()).frames < options.maxFrames) {
        std::vector<StateTree::Id> children = tree.grow(beam, kSteers, options.span);
        StateTree::Id best = bestOf(tree, children);
        if (tree.report(best).progress.won) return finish(tree, children, best, options.replayFile, true);
        std::vector<std::size_t> distinct =
            keepBest(candidatesOf(tree, children, false, options.changeCost), kEveryOne, kEveryOne);
        if (distinct.empty()) return finish(tree, children, best, options.lostFile, false);
        std::vector<StateTree::Id> alive = keepOnly(tree, children, distinct);
        if (options.lookAhead > 0) tree.lookAhead(alive, plans, options.lookAhead);
        beam = keepOnly(tree, alive,
                        keepBest(candidatesOf(tree, alive, options.lookAhead > 0, options.changeCost),
                                 options.width, options.perPlace));
        if (options.verbose) {
            const Report& lead = tree.report(beam.front());
            std::fprintf(
                stderr,
                "level-bot: frame %lu: %zu of %zu children distinct; the best at %.0f, %.0f, score %.0f "
                "(look-ahead %.0f)\n",
                lead.frames, alive.size(), children.size(), double(lead.heroX), double(lead.heroY),
                lead.progress.score, lead.lookAhead);
        }
    }
    return finish(tree, beam, beam.front(), options.lostFile, false);
}

} // namespace bot
