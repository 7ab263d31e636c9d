// Finds, headless, input that wins levels with every blob freed, and writes
// each win as a replay that `wumpo --replay` plays back bit for bit. Levels
// are searched side by side, one attempt a process holding its states in
// forked copies, at most `--jobs` of them playing frames at once; a level
// whose attempt fails is tried again with a wider beam and a longer look-ahead.
// Each attempt leads a process group of its own with its states, so that
// stopping the bot (Ctrl-C, a SIGTERM, its terminal closing, or its end by any
// other means) ends every copy it forked.
#include <CLI/CLI.hpp>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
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

// Where an attempt's run keeps its settings and progress, and where the
// replays go.
struct Folders {
    fs::path work;    // the bot's own temporary folder
    std::string out;  // the replays of wins
    std::string lost; // the replays of attempts that do not win; empty for none
};

// Runs one attempt in this (forked) process and prints its table row.
int runAttempt(const Job& job, const Folders& folders, unsigned seed, bot::WorkerPool& workers,
               bool verbose) {
    const Attempt& attempt = kAttempts[job.attempt];
    std::string name = levelName(job.level),
                attemptName = name + " attempt " + std::to_string(job.attempt + 1);
    bot::SearchOptions options;
    options.level = std::to_string(job.level);
    options.seed = seed;
    options.span = attempt.span;
    options.lookAhead = attempt.lookAhead;
    options.width = attempt.width;
    options.turns = attempt.turns;
    options.changeCost = attempt.changeCost;
    options.workers = &workers;
    options.verbose = verbose;
    options.saveFolder = (folders.work / attemptName).string();
    fs::create_directories(options.saveFolder);
    options.replayFile = (fs::path(folders.out) / (name + ".replay")).string();
    if (!folders.lost.empty())
        options.lostFile = (fs::path(folders.lost) / (attemptName + ".replay")).string();
    bot::SearchResult result = bot::searchLevel(options);
    std::error_code ignored;
    fs::remove_all(options.saveFolder, ignored);
    std::printf("level-bot: %-12s %s time %.2f s blobs %d/%d stars %d frames %lu (span %u, look-ahead %u%s, "
                "beam %u)\n",
                name.c_str(), result.won ? "won " : "lost", double(result.timeSpent), result.blobs,
                result.totalBlobs, result.stars, result.frames, attempt.span, attempt.lookAhead,
                attempt.turns ? " with a turn" : "", attempt.width);
    std::fflush(stdout);
    return result.won ? 0 : 1;
}

// Ctrl-C, kill's default and a closed terminal.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// In an attempt and in every state it forks (they inherit it): a stop
// signal ends the attempt's whole process group at once.
void endGroup(int) { kill(0, SIGKILL); }

// The forked attempt leads a process group of its own, which its states
// join, and gets a SIGTERM when the bot ends, however it ends.
void becomeAttempt(pid_t bot, const sigset_t& mask) {
    setpgid(0, 0);
    struct sigaction stop {};
    stop.sa_handler = endGroup;
    for (int number : kStopSignals)
        sigaction(number, &stop, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != bot) _exit(1); // the bot ended before the line above
    sigprocmask(SIG_SETMASK, &mask, nullptr);
}

// The levels waiting for an attempt and the attempts running, by process.
struct Queue {
    std::deque<Job> waiting;
    std::map<pid_t, Job> running;
    int failed = 0;

    // Tells how the attempt ended, and tries the level again when it did
    // not win and there is an attempt left.
    void ended(pid_t attempt, int status) {
        Job job = running.at(attempt);
        running.erase(attempt);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - job.started).count();
        std::printf("level-bot: %-12s attempt %zu searched %.1f s\n", levelName(job.level).c_str(),
                    job.attempt + 1, seconds);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        if (job.attempt + 1 < std::size(kAttempts)) {
            waiting.push_back({job.level, job.attempt + 1, {}});
        } else {
            std::printf("level-bot: %s: no win found\n", levelName(job.level).c_str());
            ++failed;
        }
    }

    // Ends every running attempt with its states at once.
    void stop() {
        for (const auto& attempt : running)
            kill(-attempt.first, SIGKILL);
        for (const auto& attempt : running)
            while (waitpid(attempt.first, nullptr, 0) < 0 && errno == EINTR) {
            }
        running.clear();
    }
};

// Ends the bot by `received` as it would have ended without waiting for its attempts.
[[noreturn]] void endBy(int received, const sigset_t& mask) {
    signal(received, SIG_DFL);
    raise(received);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    _exit(1);
}

// The bot's own folder below the temporary one, made for this run alone.
fs::path makeWorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "level-bot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "level-bot: cannot make a folder %s: %s\n", pattern.c_str(),
                     std::strerror(errno));
        std::exit(2);
    }
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Searches headless for input that wins levels, and writes the replays."};
    std::vector<int> levels;
    Folders folders;
    folders.out = "content/replays";
    std::string dataFolder;
    unsigned seed = 1;
    int jobs = kMaxJobs;
    bool verbose = false;
    cli.add_option("levels", levels, "Level numbers (the tutorial is 0; default: all)");
    cli.add_option("--out", folders.out, "Where the replays go (default: content/replays)");
    cli.add_option("--lost", folders.lost,
                   "Where the replays of attempts that do not win go, to be watched (default: nowhere)");
    cli.add_option("--data", dataFolder, "The game's data folder")->check(CLI::ExistingDirectory);
    cli.add_option("--seed", seed, "Seed of the random source (default: 1)");
    cli.add_option("--jobs", jobs, "Levels searched at once, and processes playing at once")
        ->check(CLI::Range(1, kMaxJobs));
    cli.add_flag("--verbose", verbose,
                 "Print every step of the search: its distinct states, the best one's place and score");
    CLI11_PARSE(cli, argc, argv);

    if (!dataFolder.empty()) engine::FileUtils::shared().setResourceRoot(fs::absolute(dataFolder).string());
    app::useDataFolderUnlessSet();
    fs::create_directories(folders.out);
    if (!folders.lost.empty()) fs::create_directories(folders.lost);
    int count = static_cast<int>(app::levelFileNames().size());
    if (levels.empty())
        for (int level = 0; level < count; ++level)
            levels.push_back(level);
    Queue queue;
    for (int level : levels) {
        if (level < 0 || level >= count) {
            std::fprintf(stderr, "level-bot: there is no level %d\n", level);
            return 2;
        }
        queue.waiting.push_back({level, 0, {}});
    }
    folders.work = makeWorkFolder();
    // The bot waits for its attempts' ends and for the stop signals alike.
    sigset_t watched, mask;
    sigemptyset(&watched);
    sigaddset(&watched, SIGCHLD);
    for (int number : kStopSignals)
        sigaddset(&watched, number);
    sigprocmask(SIG_BLOCK, &watched, &mask);
    bot::WorkerPool workers(jobs);
    pid_t self = getpid();
    std::error_code ignored;
    while (!queue.waiting.empty() || !queue.running.empty()) {
        while (!queue.waiting.empty() && static_cast<int>(queue.running.size()) < jobs) {
            Job job = queue.waiting.front();
            job.started = std::chrono::steady_clock::now();
            std::fflush(stdout);
            pid_t child = fork();
            if (child < 0) {
                std::fprintf(stderr, "level-bot: cannot start an attempt: %s\n", std::strerror(errno));
                queue.stop();
                fs::remove_all(folders.work, ignored);
                return 2;
            }
            if (child == 0) {
                becomeAttempt(self, mask);
                _exit(runAttempt(job, folders, seed, workers, verbose));
            }
            setpgid(child, child);
            queue.waiting.pop_front();
            queue.running[child] = job;
        }
        int received = sigwaitinfo(&watched, nullptr);
        if (received == SIGCHLD) {
            int status = 0;
            for (pid_t done; (done = waitpid(-1, &status, WNOHANG)) > 0;)
                queue.ended(done, status);
        } else if (received > 0) {
            std::fprintf(stderr, "level-bot: %s: stopping %zu attempts\n", strsignal(received),
                         queue.running.size());
            queue.stop();
            fs::remove_all(folders.work, ignored);
            endBy(received, mask);
        }
    }
    fs::remove_all(folders.work, ignored);
    return queue.failed == 0 ? 0 : 1;
}
