#pragma once

#include <semaphore.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BotRun.h"

namespace bot {

class WorkerPool;

// What a held state tells the search about itself.
struct Report {
    Progress progress;
    std::uint64_t key = 0, place = 0;
    unsigned long frames = 0;
    float heroX = 0, heroY = 0;
    int inputChanges = 0;
    float timeSpent = 0;
    int blobs = 0, totalBlobs = 0, stars = 0;
    double lookAhead = 0; // the best progress the last look-ahead found
    bool saved = false;
};

// A look-ahead's input: `first` held for `firstFrames` frames, then `then`.
struct Plan {
    Steer first = Steer::None;
    unsigned firstFrames = 0;
    Steer then = Steer::None;
};

// States of one run held at once, each by a forked process that waits at
// its frame for what to do next: grow children that play on from there,
// look ahead in throwaway copies, save its input as a replay, or go. The
// processes talk through memory they share with the search's process and
// play frames only while they hold a worker of the pool. Every state holds
// its run exactly, so a state's input played from the start reaches it.
class StateTree {
  public:
    using Id = std::size_t;

    // `run` at its frame becomes the first state; at most `capacity` states
    // are held at once.
    StateTree(BotRun& run, WorkerPool* workers, std::size_t capacity);
    ~StateTree(); // lets every state still held go
    StateTree(const StateTree&) = delete;
    StateTree& operator=(const StateTree&) = delete;

    Id root() const { return 0; }
    // Each parent grows one child per steer, holding it `frames` frames (less
    // when the run is won or lost on the way); the parents are gone after it.
    // The children come parent by parent, in the order of the steers.
    std::vector<Id> grow(const std::vector<Id>& parents, const std::vector<Steer>& steers, unsigned frames);
    // Each state's look-ahead: the best progress of playing each plan for
    // `frames` frames, in copies so the state stays where it is; the frames
    // it takes cost a little, and a copy that loses the run counts far below
    // one that does not.
    void lookAhead(const std::vector<Id>& states, const std::vector<Plan>& plans, unsigned frames);
    const Report& report(Id state) const;
    // Writes the state's input as a replay; the state is gone after it.
    bool save(Id state, const std::string& path);
    void drop(const std::vector<Id>& states);

  private:
    struct Slot;
    struct Board;

    Slot& slot(Id state) const;
    Id take();
    // Frees the slot of a state whose process is gone or told to go.
    void release(Id state);
    void command(Id state);
    void awaitReports(std::size_t count);
    [[noreturn]] void serve(Id self);
    std::optional<Id> growChild(Id self);
    double lookAheadOf(Id self);
    double playAhead(const Plan& plan, unsigned frames);
    void play(Id self, Steer steer, unsigned frames);
    void fillReport(Id self);

    BotRun& run;
    WorkerPool* workers;
    std::size_t capacity;
    Board* board = nullptr;
    std::size_t boardBytes = 0;
    std::vector<Id> freeSlots;
    std::vector<Id> held;
};

} // namespace bot
