#include "vorn/screen/XBSmoothFollowerHelper.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Steps are expressed per frame of 25 a second.
constexpr float kStepsPerSecond = 25;
// A step left over after following at most this big stops at once.
constexpr float kCoastStop = 0.2f;
// The smallest step while following, and the largest when the step changes
// by more than the limit.
constexpr float kMinStep = 0.5f;
constexpr float kMaxStep = 11;
// Moving faster than this towards positive coordinates raises the limit.
constexpr float kFastVelocity = 5;
constexpr float kFastVelocityMargin = 3;

} // namespace

float XBSmoothFollowerHelper::update(float dt, float cam, float goal, float velocity, float position) {
    float relative = goal - cam;
    if (mode == kResting) return rest(dt, cam, std::fabs(relative), std::fabs(position - cam));
    return chase(dt, cam, relative, velocity);
}

float XBSmoothFollowerHelper::rest(float dt, float cam, float distanceToGoal, float distanceToTarget) {
    if (distanceToGoal > normalDistance || distanceToTarget > normalDistance) {
        // Following starts with the next step.
        mode = kFollowing;
        lastStep = 0;
    }
    if (std::fabs(lastStep) > kCoastStop) {
        // Slow down towards zero without passing it: a step that overshot
        // would swing between the two signs and never settle.
        float slower = std::max(std::fabs(lastStep) - dt * kStepsPerSecond, 0.0f);
        lastStep = std::copysign(slower, lastStep);
    } else {
        lastStep = 0;
    }
    return cam + lastStep * dt * kStepsPerSecond;
}

float XBSmoothFollowerHelper::chase(float dt, float cam, float relative, float velocity) {
    float distance = std::fabs(relative);
    if (distance < normalDistance) {
        mode = kResting;
        return cam;
    }
    float limit = velocity > kFastVelocity ? velocity + kFastVelocityMargin : kMaxStep;
    float step = 5 * (distance - normalDistance) / 11;
    if (relative < 0) step = -step;
    if (std::fabs(step) < kMinStep) step = step < 0 ? -kMinStep : kMinStep;
    if (std::fabs(lastStep - step) > limit) step = relative < 0 ? -kMaxStep : kMaxStep;
    lastStep = step * dt * kStepsPerSecond;
    return cam + lastStep;
}

} // namespace vorn
