#include "engine/platform/Scheduler.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ptr.h"

namespace engine {

struct Scheduler::Timer {
    Object* target;
    std::string key;
    Func func;
    float interval;
    unsigned repeat;
    float delay;
    double elapsed = 0; // since the last call (or since scheduling)
    unsigned calls = 0;
    bool paused = false;
    bool dead = false; // unscheduled; kept until no call runs
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { unscheduleAll(); }

Scheduler::Timer* Scheduler::find(const Object* target, const std::string& key) const {
    auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return nullptr;
    for (Timer* timer : found->second) {
        if (timer->key == key) return timer;
    }
    return nullptr;
}

void Scheduler::schedule(Object* target, const std::string& key, Func func, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !func) {
        log("Scheduler: schedule needs a target and a call-back (key \"%s\")", key.c_str());
        return;
    }
    Timer* timer = find(target, key);
    if (!timer) {
        timers_.push_back(std::make_unique<Timer>());
        timer = timers_.back().get();
        timer->target = target;
        timer->key = key;
        byTarget_[target].push_back(timer);
    }
    timer->func = std::move(func);
    timer->interval = interval < 0 ? 0 : interval;
    timer->repeat = repeat;
    timer->delay = delay < 0 ? 0 : delay;
    timer->elapsed = 0;
    timer->calls = 0;
    timer->paused = paused;
}

void Scheduler::drop(Timer& timer) {
    timer.dead = true;
    ++deadTimers_;
    auto found = byTarget_.find(timer.target);
    if (found == byTarget_.end()) return;
    std::erase(found->second, &timer);
    if (found->second.empty()) byTarget_.erase(found);
}

void Scheduler::unschedule(Object* target, const std::string& key) {
    if (Timer* timer = find(target, key)) drop(*timer);
    pruneWhenIdle();
}

void Scheduler::unscheduleAllForTarget(Object* target) {
    auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return;
    std::vector<Timer*> timers = found->second;
    for (Timer* timer : timers)
        drop(*timer);
    pruneWhenIdle();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) {
        if (!timer->dead) drop(*timer);
    }
    pruneWhenIdle();
}

bool Scheduler::isScheduled(const Object* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::pauseTarget(Object* target) {
    auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return;
    for (Timer* timer : found->second)
        timer->paused = true;
}

void Scheduler::resumeTarget(Object* target) {
    auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return;
    for (Timer* timer : found->second)
        timer->paused = false;
}

bool Scheduler::isTargetPaused(const Object* target) const {
    auto found = byTarget_.find(target);
    return found != byTarget_.end() && !found->second.empty() && found->second.front()->paused;
}

void Scheduler::update(float dt) {
    ++busy_;
    // Timers scheduled during the walk are past `count`: they start next frame.
    std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = *timers_[i];
        if (!timer.dead && !timer.paused) fire(timer, dt);
    }
    --busy_;
    if (deadTimers_ > 0) prune();
}

void Scheduler::fire(Timer& timer, float dt) {
    timer.elapsed += dt;
    bool first = timer.calls == 0;
    float due = first && timer.delay > 0 ? timer.delay : timer.interval;
    if (timer.elapsed < due) return;
    float passed = static_cast<float>(timer.elapsed);
    timer.elapsed = 0;
    ++timer.calls;
    // The last call unschedules before it runs, so that the call may
    // schedule its key afresh.
    if (timer.repeat != kRepeatForever && timer.calls > timer.repeat) drop(timer);
    // The call may release its own target; the function itself lives on
    // until the walk is over (dead timers are pruned after it). It runs from
    // a local, as the call may schedule its key again, replacing it.
    Ptr<Object> keepTarget(timer.target);
    Func running = std::exchange(timer.func, nullptr);
    running(passed);
    if (!timer.func) timer.func = std::move(running);
}

void Scheduler::pruneWhenIdle() {
    if (busy_ == 0 && deadTimers_ > 32 && deadTimers_ * 2 > timers_.size()) prune();
}

// Frees unscheduled timers. Destroying a call-back may free objects that
// unschedule in turn: those are only marked, and freed next time.
void Scheduler::prune() {
    if (busy_ > 0) return;
    ++busy_;
    std::vector<std::unique_ptr<Timer>> kept;
    std::vector<std::unique_ptr<Timer>> dead;
    kept.reserve(timers_.size());
    for (auto& timer : timers_)
        (timer->dead ? dead : kept).push_back(std::move(timer));
    timers_ = std::move(kept);
    deadTimers_ = 0;
    dead.clear();
    --busy_;
}

} // namespace engine
