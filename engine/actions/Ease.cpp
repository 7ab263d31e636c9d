/*
 * Bends the progress of a wrapped interval action: update passes curve(t) to the inner action, and
 * start and stop are forwarded so that both work on the same target. The create functions go
 * through easable first and give nullptr for a null action.
 */
#include "engine/actions/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool easable(const ActionInterval* action) {
    if (!action) log("Ease: no action to ease");
    return action != nullptr;
}

} // namespace

// Reads the action's duration at once, so the action must not be null.
ActionEase::ActionEase(ActionInterval* action) : ActionInterval(action->getDuration()), inner_(action) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(curve(t)); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return easable(action) ? autoreleased(new EaseElasticOut(action, period > 0 ? period : 0.3f)) : nullptr;
}

float EaseElasticOut::curve(float t) const {
    // The ends are returned as they are: with period 0.3 the formula gives about 1.0005 at t = 1.
    if (t <= 0 || t >= 1) return t;
    float shift = period_ / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / period_) + 1;
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return easable(action) ? autoreleased(new EaseExponentialIn(action)) : nullptr;
}

// The power alone would give 2^-10, about 0.001, at t = 0.
float EaseExponentialIn::curve(float t) const { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return easable(action) ? autoreleased(new EaseExponentialOut(action)) : nullptr;
}

float EaseExponentialOut::curve(float t) const { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return easable(action) ? autoreleased(new EaseExponentialInOut(action)) : nullptr;
}

float EaseExponentialInOut::curve(float t) const {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // u runs from -1 to 1 over the whole range: t = 0.25 gives u = -0.5 and a result of about
    // 0.016, t = 0.75 gives u = 0.5 and about 0.984.
    float u = 2 * t - 1;
    return t < 0.5f ? 0.5f * std::pow(2.0f, 10 * u) : 0.5f * (2 - std::pow(2.0f, -10 * u));
}

} // namespace engine
