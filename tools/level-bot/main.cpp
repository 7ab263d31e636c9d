// Finds, headless, input that wins levels with every blob freed, and writes
// each win as a replay that `wumpo --replay` plays back bit for bit. Levels
// are searched side by side, one attempt a process holding its states in
// forked copies, at most `--jobs` of them playing frames at once; a level
// whose attempt fails is tried again with a wider beam and a longer look-ahead.
#include <CLI/CLI.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>

#include "Search.h"
#include "WorkerPool.h"
#include "app/DataFolder.h"
#include "app/XBAppDelegate.h"
#include "engine/assets/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// The steps, look-aheads and beam widths of the attempts, in the order they
// are tried. Every one looks ahead long enough for a frog's or a mushroom's
// throw and the landing after it.
// Each change of the held input costs a little, so that the replays hold
// their input longer and forgive input played a little late.
struct Attempt {
    unsigned span, lookAhead, width;
    bool turns; // the look-ahead turns once, after a span
    double changeCost;
};
constexpr Attempt kAttempts[] = {{10, 120, 6, false, 30}, {10, 150, 8, true, 30}, {8, 240, 16, true, 10}};
constexpr int kMaxJobs = 3;

struct Job {
    int level;
    std::size_t attempt;
    std::chrono::steady_clock::time_point started;
};

std::string levelName(int level) {
    std::string file = app::levelFileNames().at(static_cast<std::size_t>(level));
    return file.substr(0, file.size() - 4);
}

// Runs one attempt in this (forked) process and prints its table row.
int runAttempt(int level, const Attempt& attempt, const std::string& outFolder, unsigned seed,
               bot::WorkerPool& workers, bool verbose) {
    bot::SearchOptions options;
    options.level = std::to_string(level);
    options.seed = seed;
    options.span = attempt.span;
    options.lookAhead = attempt.lookAhead;
    options.width = attempt.width;
    options.turns = attempt.turns;
    options.changeCost = attempt.changeCost;
    options.workers = &workers;
    options.verbose = verbose;
    options.saveFolder = (fs::temp_directory_path() / ("level-bot-" + std::to_string(getpid()))).string();
    fs::create_directories(options.saveFolder);
    options.replayFile = (fs::path(outFolder) / (levelName(level) + ".replay")).string();
    options.lostFile = (fs::temp_directory_path() / ("level-bot " + levelName(level) + ".replay")).string();
    bot::SearchResult result = bot::searchLevel(options);
    std::error_code ignored;
    fs::remove_all(options.saveFolder, ignored);
    std::printf("level-bot: %-12s %s time %.2f s blobs %d/%d stars %d frames %lu (span %u, look-ahead %u%s, "
                "beam %u)\n",
                levelName(level).c_str(), result.won ? "won " : "lost", double(result.timeSpent),
                result.blobs, result.totalBlobs, result.stars, result.frames, attempt.span, attempt.lookAhead,
                attempt.turns ? " with a turn" : "", attempt.width);
    std::fflush(stdout);
    return result.won ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Searches headless for input that wins levels, and writes the replays."};
    std::vector<int> levels;
    std::string outFolder = "content/replays", dataFolder;
    unsigned seed = 1;
    int jobs = kMaxJobs;
    bool verbose = false;
    cli.add_option("levels", levels, "Level numbers (the tutorial is 0; default: all)");
    cli.add_option("--out", outFolder, "Where the replays go (default: content/replays)");
    cli.add_option("--data", dataFolder, "The game's data folder")->check(CLI::ExistingDirectory);
    cli.add_option("--seed", seed, "Seed of the random source (default: 1)");
    cli.add_option("--jobs", jobs, "Levels searched at once, and processes playing at once")
        ->check(CLI::Range(1, kMaxJobs));
    cli.add_flag("--verbose", verbose, "Print every step's input and score");
    CLI11_PARSE(cli, argc, argv);

    if (!dataFolder.empty()) engine::FileUtils::shared().setResourceRoot(fs::absolute(dataFolder).string());
    app::useDataFolderUnlessSet();
    fs::create_directories(outFolder);
    int count = static_cast<int>(app::levelFileNames().size());
    if (levels.empty())
        for (int level = 0; level < count; ++level)
            levels.push_back(level);
    std::deque<Job> waiting;
    for (int level : levels) {
        if (level < 0 || level >= count) {
            std::fprintf(stderr, "level-bot: there is no level %d\n", level);
            return 2;
        }
        waiting.push_back({level, 0, {}});
    }
    bot::WorkerPool workers(jobs);
    std::map<pid_t, Job> running;
    int failed = 0;
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && static_cast<int>(running.size()) < jobs) {
            Job job = waiting.front();
            waiting.pop_front();
            job.started = std::chrono::steady_clock::now();
            std::fflush(stdout);
            pid_t child = fork();
            if (child == 0)
                _exit(runAttempt(job.level, kAttempts[job.attempt], outFolder, seed, workers, verbose));
            running[child] = job;
        }
        int status = 0;
        pid_t done = wait(&status);
        if (done < 0) break;
        Job job = running.at(done);
        running.erase(done);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - job.started).count();
        bool won = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::printf("level-bot: %-12s attempt %zu searched %.1f s\n", levelName(job.level).c_str(),
                    job.attempt + 1, seconds);
        if (won) continue;
        if (job.attempt + 1 < std::size(kAttempts)) {
            waiting.push_back({job.level, job.attempt + 1, {}});
        } else {
            std::printf("level-bot: %s: no win found\n", levelName(job.level).c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
