/*
 * Searches for winning input by looking ahead from the current frame and then committing to a
 * short step. bestStep has tryPair play each pair of inputs in a forked child, which sends its
 * score back through a pipe, so the parent's game does not move. searchLevel plays the first input
 * of the best pair and searches again from there.
 */
#include "Search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "BotRun.h"

namespace bot {

namespace {

// The order settles ties: a later pair must score strictly more, so Right is preferred.
constexpr std::array<Steer, 3> kSteers{Steer::Right, Steer::None, Steer::Left};
// A trajectory that dies counts far below one that lives, whatever it reached.
constexpr double kDeathPenalty = 1e6;
constexpr unsigned kCheckEvery = 6;

// The best progress of `first` then `second`, measured in a forked copy so
// the run itself stays where it is.
double tryPair(BotRun& run, Steer first, Steer second, const SearchOptions& options) {
    int channel[2];
    if (pipe(channel) != 0) return -1e18;
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        double best = -1e18;
        bool died = false;
        unsigned total = options.span * 2 + options.rollout;
        for (unsigned frame = 0; frame < total && !died; frame += kCheckEvery) {
            run.play(frame < options.span ? first : second, kCheckEvery);
            Progress progress = run.progress();
            if (progress.won) {
                // A win replaces any earlier score and ends the look-ahead.
                best = progress.score;
                break;
            }
            died = progress.lost;
            if (!died) best = std::max(best, progress.score);
        }
        if (died) best -= kDeathPenalty;
        ssize_t written = write(channel[1], &best, sizeof best);
        // Leaves without running destructors or flushing output buffers copied from the parent.
        _exit(written == sizeof best ? 0 : 1);
    }
    // With this end closed, a child that dies without writing gives end of file here instead of
    // blocking the read.
    close(channel[1]);
    double value = -1e18;
    if (child > 0) {
        if (read(channel[0], &value, sizeof value) != sizeof value) value = -1e18;
        waitpid(child, nullptr, 0);
    }
    close(channel[0]);
    return value;
}

Steer bestStep(BotRun& run, const SearchOptions& options) {
    Steer best = Steer::Right;
    // Below the -1e18 of a failed try, so even then a step is chosen.
    double bestValue = -1e19;
    for (Steer first : kSteers)
        for (Steer second : kSteers) {
            double value = tryPair(run, first, second, options);
            if (value > bestValue) {
                bestValue = value;
                best = first;
            }
        }
    return best;
}

} // namespace

SearchResult searchLevel(const SearchOptions& options) {
    BotRun run(options.level, options.seed, options.saveFolder);
    SearchResult result;
    while (run.frames() < options.maxFrames) {
        Steer steer = bestStep(run, options);
        // With span 12 and rollout 36, nine tries of 60 frames decide these 12.
        run.play(steer, options.span);
        Progress progress = run.progress();
        if (options.verbose)
            std::fprintf(stderr, "level-bot: frame %lu steer %d score %.0f\n", run.frames(), int(steer),
                         progress.score);
        if (progress.lost) break;
        if (progress.won) {
            // A win counts only once its replay is written.
            result.won = run.save(options.replayFile);
            break;
        }
    }
    // A lost attempt's input stays beside, to be watched: `wumpo --replay`.
    if (!result.won && !options.lostFile.empty()) run.save(options.lostFile);
    result.frames = run.frames();
    result.timeSpent = run.timeSpent();
    result.blobs = run.blobsCollected();
    result.totalBlobs = run.totalBlobs();
    result.stars = run.stars();
    return result;
}

} // namespace bot
