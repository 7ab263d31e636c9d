#include "StateTree.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "WorkerPool.h"

namespace bot {

namespace {

constexpr std::size_t kMaxSteers = 3, kMaxPlans = 9;
// A look-ahead that loses the run counts far below one that lives, whatever it reached.
constexpr double kDeathPenalty = 1e6;
constexpr double kNothing = -1e18;
constexpr unsigned kCheckEvery = 6;
// What a frame of waiting costs in a look-ahead (score units: about a fifth
// of a frame's travel), so that of two ways to the same progress the sooner
// is worth more, and a look-ahead that could free a blob later does not
// pass for one that frees it now.
constexpr double kPerFrameAhead = 1;
// A held state that hears nothing this long looks whether the search is still there.
constexpr int kIdleSeconds = 2;
// The search gives up on its states when none has answered this long.
constexpr int kAnswerSeconds = 600;

enum class Kind { Grow, LookAhead, Save, Quit };

timespec secondsFromNow(int seconds) {
    timespec when{};
    clock_gettime(CLOCK_REALTIME, &when);
    when.tv_sec += seconds;
    return when;
}

} // namespace

// What the search asks of one state, and what the state answers.
struct StateTree::Slot {
    sem_t wake;
    Kind kind = Kind::Quit;
    unsigned frames = 0;
    std::size_t steerCount = 0;
    Steer steers[kMaxSteers]{};
    Id children[kMaxSteers]{};
    std::size_t planCount = 0;
    Plan plans[kMaxPlans]{};
    double values[kMaxPlans]{};
    char path[1024]{};
    Report report;
};

struct StateTree::Board {
    pid_t search = 0;
    sem_t answered; // posted once for every answer to a command
    Slot slots[1];  // `capacity` of them
};

StateTree::StateTree(BotRun& run, WorkerPool* workers, std::size_t capacity)
    : run(run), workers(workers), capacity(capacity) {
    boardBytes = sizeof(Board) + (capacity - 1) * sizeof(Slot);
    void* shared = mmap(nullptr, boardBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("level-bot: no shared memory for the search's states");
    board = new (shared) Board;
    board->search = getpid();
    sem_init(&board->answered, 1, 0);
    for (Id state = 0; state < capacity; ++state) {
        Slot* slot = new (&board->slots[state]) Slot;
        sem_init(&slot->wake, 1, 0);
    }
    for (Id state = capacity; state-- > 1;)
        freeSlots.push_back(state);
    // States whose parents went on before them end up here, and are let go at once.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    signal(SIGCHLD, SIG_IGN);
    fillReport(root());
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("level-bot: cannot fork the first state");
    if (child == 0) serve(root());
    held.push_back(root());
}

StateTree::~StateTree() {
    try {
        drop(held);
    } catch (const std::exception&) {
        // Held states find the search gone and go by themselves.
    }
    for (Id state = 0; state < capacity; ++state)
        sem_destroy(&board->slots[state].wake);
    sem_destroy(&board->answered);
    munmap(board, boardBytes);
    signal(SIGCHLD, SIG_DFL);
}

StateTree::Slot& StateTree::slot(Id state) const { return board->slots[state]; }

const Report& StateTree::report(Id state) const { return slot(state).report; }

StateTree::Id StateTree::take() {
    if (freeSlots.empty()) throw std::logic_error("level-bot: more states than the search holds");
    Id state = freeSlots.back();
    freeSlots.pop_back();
    held.push_back(state);
    return state;
}

void StateTree::release(Id state) {
    held.erase(std::find(held.begin(), held.end(), state));
    freeSlots.push_back(state);
}

void StateTree::command(Id state) { sem_post(&slot(state).wake); }

void StateTree::awaitReports(std::size_t count) {
    for (std::size_t answer = 0; answer < count; ++answer) {
        timespec until = secondsFromNow(kAnswerSeconds);
        int waited;
        while ((waited = sem_timedwait(&board->answered, &until)) != 0 && errno == EINTR) {
        }
        if (waited != 0) throw std::runtime_error("level-bot: the search's states stopped answering");
    }
}

void StateTree::drop(const std::vector<Id>& states) {
    std::vector<Id> going(states);
    for (Id state : going) {
        slot(state).kind = Kind::Quit;
        command(state);
    }
    for (Id state : going)
        release(state);
    awaitReports(going.size());
}

std::vector<StateTree::Id> StateTree::grow(const std::vector<Id>& parents, const std::vector<Steer>& steers,
                                           unsigned frames) {
    if (steers.size() > kMaxSteers) throw std::logic_error("level-bot: too many steers to grow");
    std::vector<Id> children;
    for (Id parent : parents) {
        Slot& asked = slot(parent);
        asked.kind = Kind::Grow;
        asked.frames = frames;
        asked.steerCount = steers.size();
        for (std::size_t index = 0; index < steers.size(); ++index) {
            asked.steers[index] = steers[index];
            asked.children[index] = take();
            children.push_back(asked.children[index]);
        }
        command(parent);
    }
    awaitReports(children.size());
    // Every child answering means its parent forked them all and is gone.
    for (Id parent : parents)
        release(parent);
    return children;
}

void StateTree::lookAhead(const std::vector<Id>& states, const std::vector<Plan>& plans, unsigned frames) {
    if (plans.size() > kMaxPlans) throw std::logic_error("level-bot: too many plans to look ahead with");
    for (Id state : states) {
        Slot& asked = slot(state);
        asked.kind = Kind::LookAhead;
        asked.frames = frames;
        asked.planCount = plans.size();
        std::copy(plans.begin(), plans.end(), asked.plans);
        command(state);
    }
    awaitReports(states.size());
}

bool StateTree::save(Id state, const std::string& path) {
    Slot& asked = slot(state);
    asked.kind = Kind::Save;
    std::snprintf(asked.path, sizeof asked.path, "%s", path.c_str());
    command(state);
    awaitReports(1);
    release(state);
    return asked.report.saved && path.size() < sizeof asked.path;
}

// --- In the processes that hold the states ---

void StateTree::serve(Id self) {
    for (;;) {
        Slot& mine = slot(self);
        for (;;) {
            timespec until = secondsFromNow(kIdleSeconds);
            if (sem_timedwait(&mine.wake, &until) == 0) break;
            if (errno == ETIMEDOUT && kill(board->search, 0) != 0 && errno == ESRCH) _exit(1);
        }
        switch (mine.kind) {
        case Kind::Grow: {
            std::optional<Id> child = growChild(self);
            if (!child) _exit(0);
            self = *child;
            break;
        }
        case Kind::LookAhead:
            mine.report.lookAhead = lookAheadOf(self);
            sem_post(&board->answered);
            break;
        case Kind::Save:
            mine.report.saved = run.save(mine.path);
            sem_post(&board->answered);
            _exit(0);
        case Kind::Quit:
            sem_post(&board->answered);
            _exit(0);
        }
    }
}

// Forks the children asked for; each plays its steer and answers. In a
// child this gives its own state, in the parent nothing (it is done).
std::optional<StateTree::Id> StateTree::growChild(Id self) {
    const Slot& mine = slot(self);
    for (std::size_t index = 0; index < mine.steerCount; ++index) {
        Id child = mine.children[index];
        pid_t forked = fork();
        if (forked == 0) {
            play(child, mine.steers[index], mine.frames);
            sem_post(&board->answered);
            return child;
        }
        if (forked < 0) {
            // No copy to play it: the child counts as a lost run.
            slot(child).report = slot(self).report;
            slot(child).report.progress.lost = true;
            sem_post(&board->answered);
        }
    }
    return std::nullopt;
}

void StateTree::play(Id self, Steer steer, unsigned frames) {
    {
        WorkerPool::Turn turn(workers);
        for (unsigned frame = 0; frame < frames; ++frame) {
            run.play(steer, 1);
            Progress progress = run.progress();
            if (progress.won || progress.lost) break;
        }
    }
    fillReport(self);
}

void StateTree::fillReport(Id self) {
    Report& report = slot(self).report;
    report.progress = run.progress();
    report.key = run.stateKey();
    report.place = run.placeKey();
    report.frames = run.frames();
    report.heroX = run.heroX();
    report.inputChanges = run.inputChanges();
    report.heroY = run.heroY();
    report.timeSpent = run.timeSpent();
    report.blobs = run.blobsCollected();
    report.totalBlobs = run.totalBlobs();
    report.stars = run.stars();
    report.lookAhead = report.progress.score;
}

// The best progress of `plan` over `frames` frames from here, less the
// frames it took.
double StateTree::playAhead(const Plan& plan, unsigned frames) {
    WorkerPool::Turn turn(workers);
    double reached = kNothing;
    bool lost = false;
    for (unsigned frame = 1; frame <= frames && !lost; ++frame) {
        run.play(frame <= plan.firstFrames ? plan.first : plan.then, 1);
        if (frame % kCheckEvery != 0 && frame != frames) continue;
        Progress progress = run.progress();
        double worth = progress.score - kPerFrameAhead * frame;
        if (progress.won) return worth;
        lost = progress.lost;
        if (!lost) reached = std::max(reached, worth);
    }
    return lost ? reached - kDeathPenalty : reached;
}

double StateTree::lookAheadOf(Id self) {
    Slot& mine = slot(self);
    double best = kNothing;
    for (std::size_t index = 0; index < mine.planCount; ++index) {
        mine.values[index] = kNothing;
        pid_t forked = fork();
        if (forked == 0) {
            mine.values[index] = playAhead(mine.plans[index], mine.frames);
            _exit(0);
        }
        if (forked > 0)
            while (waitpid(forked, nullptr, 0) < 0 && errno == EINTR) {
            }
        best = std::max(best, mine.values[index]);
    }
    return best;
}

} // namespace bot
