#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

// Timed call-backs, each named by its target and a key. Calls run in the
// order they were scheduled. Unscheduling (a call's own or another's) takes
// effect at once, also inside a call; a call scheduled inside a call starts
// in the next frame. Targets are not held: the owner unschedules itself
// before it dies (Node does so); a target is held only while its call runs.
class Scheduler {
  public:
    using Func = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Interval 0: every frame, given the frame's dt. Otherwise the first
    // frame where the time accumulated since the last call (since scheduling
    // plus `delay` for the first) reaches the interval, given that time.
    // `repeat` counts the calls after the first. A key scheduled again keeps
    // its place and takes the new call-back and timing.
    void schedule(Object* target, const std::string& key, Func func, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(Object* target, const std::string& key);
    void unscheduleAllForTarget(Object* target);
    void unscheduleAll();
    bool isScheduled(const Object* target, const std::string& key) const;

    // A paused target's calls wait and their time stands still.
    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(const Object* target) const;

    // Runs the calls that are due.
    void update(float dt);

  private:
    struct Timer;
    Timer* find(const Object* target, const std::string& key) const;
    void drop(Timer& timer);
    void fire(Timer& timer, float dt);
    void pruneWhenIdle();
    void prune();

    // Unscheduling only marks a timer (its call-back may be running); the
    // walk that frees marked timers runs when no update is under way.
    std::vector<std::unique_ptr<Timer>> timers_;                      // in scheduling order
    std::unordered_map<const Object*, std::vector<Timer*>> byTarget_; // live timers only
    int busy_ = 0;
    std::size_t deadTimers_ = 0;
};

} // namespace engine
