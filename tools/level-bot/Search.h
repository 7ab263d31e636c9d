#pragma once

#include <string>

namespace bot {

// How one attempt searches: each step tries every pair of held inputs over
// `span` frames each, then keeps the second for `rollout` frames more, in a
// forked copy of the run, and plays the first input of the best pair.
struct SearchOptions {
    int level = 0;
    unsigned seed = 1;
    unsigned span = 12;
    unsigned rollout = 36;
    unsigned maxFrames = 7200; // two minutes
    std::string saveFolder;    // settings and progress of the run
    std::string replayFile;    // written when the attempt wins
    std::string lostFile;      // written when it does not, to be watched: `wumpo --replay`
    bool verbose = false;      // each step's input and score on standard error
};

struct SearchResult {
    bool won = false;
    unsigned long frames = 0;
    float timeSpent = 0;
    int blobs = 0, totalBlobs = 0, stars = 0;
};

// Plays one level to a win or until the run is lost or too long.
SearchResult searchLevel(const SearchOptions& options);

} // namespace bot
