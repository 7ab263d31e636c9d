/*
 * Finds the key frame that covers a moment of a timeline, eases the progress through it and blends
 * its values with the next key frame's; a separate step turns bone values into a node's placement.
 * Nothing is stored between calls.
 */
#include "engine/skeleton/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The difference b - a of two angles in degrees, brought into [-180, 180).
float angleDelta(float a, float b) {
    // From 350 to 10 degrees: -340 + 180 is -160, fmod keeps the sign, adding 360 gives 200, and
    // the result is 20, not -340.
    float delta = std::fmod(b - a + 180.0f, 360.0f);
    if (delta < 0) delta += 360.0f;
    return delta - 180.0f;
}

} // namespace

float ease(float t, float easing) {
    easing = std::clamp(easing, -1.0f, 2.0f);
    float curve = t;
    float weight = 0;
    if (easing > 1) {
        curve = (1 - std::cos(t * std::numbers::pi_v<float>)) / 2;
        weight = easing - 1;
    } else if (easing > 0) {
        // At t 0.5 with easing 0.5 the curve gives 0.75 and the mix 0.625.
        curve = 1 - (1 - t) * (1 - t);
        weight = easing;
    } else if (easing < 0) {
        curve = t * t;
        weight = -easing;
    }
    return lerp(t, curve, weight);
}

BoneValues interpolate(const BoneValues& from, const BoneValues& to, float t) {
    BoneValues values;
    values.x = lerp(from.x, to.x, t);
    values.y = lerp(from.y, to.y, t);
    values.skewX = from.skewX + angleDelta(from.skewX, to.skewX) * t;
    values.skewY = from.skewY + angleDelta(from.skewY, to.skewY) * t;
    values.scaleX = lerp(from.scaleX, to.scaleX, t);
    values.scaleY = lerp(from.scaleY, to.scaleY, t);
    values.pivotX = lerp(from.pivotX, to.pivotX, t);
    values.pivotY = lerp(from.pivotY, to.pivotY, t);
    return values;
}

NodePlacement placementOf(const BoneValues& values) {
    constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
    // skewX 0 and skewY 60 give a shear of 60 degrees, whose cosine halves scaleY.
    const float shear = (values.skewY - values.skewX) * kRadiansPerDegree;
    return {{values.x, values.y}, values.skewY, values.scaleX, values.scaleY * std::cos(shear)};
}

BonePose sampleTimeline(const BoneTimeline& timeline, float frame, std::optional<float> movementEasing) {
    const std::vector<KeyFrame>& frames = timeline.frames;
    if (frames.empty()) return {};
    float start = 0;
    std::size_t index = 0;
    // A frame on a boundary belongs to the later key frame: with durations 5 and 5, frame 5 is the
    // second one's start. Key frames of zero duration are passed over.
    while (index + 1 < frames.size() && start + frames[index].duration <= frame) {
        start += frames[index].duration;
        ++index;
    }
    const KeyFrame& key = frames[index];
    BonePose pose{key.values, key.displayIndex, key.z};
    if (index + 1 == frames.size() || key.duration <= 0) return pose;
    const float progress = std::clamp((frame - start) / key.duration, 0.0f, 1.0f);
    const float easing = key.easing.value_or(movementEasing.value_or(0));
    pose.values = interpolate(key.values, frames[index + 1].values, ease(progress, easing));
    return pose;
}

} // namespace engine
