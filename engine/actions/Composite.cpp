#include "engine/actions/Composite.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Holds the actions that are there; a null one is a caller's slip.
std::vector<Ptr<FiniteTimeAction>> held(const std::vector<FiniteTimeAction*>& actions, const char* kind) {
    std::vector<Ptr<FiniteTimeAction>> result;
    for (FiniteTimeAction* action : actions) {
        if (action)
            result.emplace_back(action);
        else
            log("%s: a null action is skipped", kind);
    }
    return result;
}

} // namespace

// --- Sequence ---

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<Ptr<FiniteTimeAction>> list = held(actions, "Sequence");
    float duration = 0;
    for (const auto& action : list)
        duration += action->getDuration();
    return autoreleased(new Sequence(std::move(list), duration));
}

Sequence::Sequence(std::vector<Ptr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)) {
    float at = 0;
    for (const auto& action : actions_) {
        starts_.push_back(at);
        at += action->getDuration();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// The progress is over the whole line: every action that ends by now is
// finished (update(1), so its end state is exact) before the next one gets
// the rest, which is how leftover time passes on.
void Sequence::update(float t) {
    float now = t * getDuration();
    while (current_ < actions_.size()) {
        // A call-back may have stopped us (its node removed): touch nothing.
        if (!getTarget()) return;
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(getTarget());
            currentStarted_ = true;
        }
        float start = starts_[current_];
        float duration = action->getDuration();
        // The last action stays current to the end: an ease that springs
        // past the end of the line and back moves it past its end and back.
        bool last = current_ + 1 == actions_.size();
        if (last && duration > 0) {
            action->update(t == 1.0f ? 1.0f : (now - start) / duration);
            return;
        }
        if (t < 1.0f && now < start + duration) {
            action->update((now - start) / duration);
            return;
        }
        action->update(1);
        if (!getTarget()) return;
        action->stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<Ptr<FiniteTimeAction>> list = held(actions, "Spawn");
    float duration = 0;
    for (const auto& action : list)
        duration = std::max(duration, action->getDuration());
    return autoreleased(new Spawn(std::move(list), duration));
}

Spawn::Spawn(std::vector<Ptr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)), finished_(actions_.size(), true) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        finished_[i] = false;
    }
}

// Each action runs on its own clock. One as long as the spawn follows its
// progress as given, so an ease that springs past the end moves it past
// its end and back; a shorter one ends with update(1) and waits.
void Spawn::update(float t) {
    float now = t * getDuration();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!getTarget()) return;
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i];
        float duration = action->getDuration();
        bool whole = duration >= getDuration();
        float local = duration <= 0 ? 1.0f : whole ? t : std::min(1.0f, now / duration);
        action->update(local);
        if (!whole && local >= 1.0f && getTarget()) {
            finished_[i] = true;
            action->stop();
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    ActionInterval::stop();
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    while (getTarget() && inner_->isDone()) {
        double leftover = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(getTarget());
        // An empty round has no time to carry: one round per frame.
        if (inner_->getDuration() <= 0) return;
        inner_->step(static_cast<float>(leftover));
    }
}

void RepeatForever::update(float t) { inner_->update(t); }

} // namespace engine
