#pragma once

#include <string>

namespace bot {

class WorkerPool;

// How one attempt searches: a beam of the `width` best states. At every step
// each state grows a child per held input (right, nothing, left) over `span`
// frames, so the input may change every span, in the air too; children that
// come out the same are merged, each left is worth the best progress of
// holding one input (or, with `turns`, one and then another) for `lookAhead`
// frames more (long enough for a frog's or a mushroom's throw and the landing
// after it), and the best `width` go on, at most `perPlace` of one stretch of
// the level.
struct SearchOptions {
    std::string level; // as `wumpo --level` takes it: a number of the pack or a scene file
    unsigned seed = 1;
    unsigned span = 10;
    unsigned lookAhead = 120;
    unsigned width = 8;
    unsigned perPlace = 2;         // states of one stretch of the level (BotRun::placeKey) the beam keeps
    bool turns = false;            // look ahead with a turn after the first span
    double changeCost = 0;         // what each change of the held input costs (score units)
    unsigned maxFrames = 7200;     // two minutes
    WorkerPool* workers = nullptr; // none: as many processes play at once as there are states
    std::string saveFolder;        // settings and progress of the run
    std::string replayFile;        // written when the attempt wins
    std::string lostFile;          // written when it does not (unless empty), to be watched: `wumpo --replay`
    bool verbose = false;          // each step's beam and its best on standard error
};

struct SearchResult {
    bool won = false;
    unsigned long frames = 0;
    float timeSpent = 0;
    int blobs = 0, totalBlobs = 0, stars = 0;
};

// Plays one level to a win or until every state is lost or too long. The
// same options give the same replay.
SearchResult searchLevel(const SearchOptions& options);

} // namespace bot
