/*
 * Turns frame time into progress: an interval adds up dt and passes its share of the duration to
 * update, while an instant executes on its first update after each start.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float duration = getDuration();
    // Capped, so a 2 s action at 2.5 s gets 1; a zero duration goes straight to 1 without
    // dividing.
    float progress = duration > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration)) : 1.0f;
    update(progress);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    fired_ = false;
}

void ActionInstant::step(float) { update(1); }

void ActionInstant::update(float) {
    if (fired_) return;
    fired_ = true;
    execute();
}

} // namespace engine
