#pragma once

#include <optional>

#include "engine/core/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// The timeline maths of skeletal animation: plain functions on plain data.

// A bone's full state at one moment of a movement.
struct BonePose {
    BoneValues values;
    int displayIndex = 0;
    int z = 0;

    bool operator==(const BonePose&) const = default;
};

// Maps linear progress t (0..1) through an easing value: 0 linear, (0, 1]
// easing out, [-1, 0) easing in, (1, 2] easing in and out; the magnitude mixes
// the curve with the straight line. Values outside [-1, 2] are clamped.
float ease(float t, float easing);

// The values a fraction t of the way from `from` to `to`. Angles turn the
// short way round.
BoneValues interpolate(const BoneValues& from, const BoneValues& to, float t);

// The pose of a bone at `frame` (raw frames from the movement's start). Each
// key frame lasts its duration; between two key frames the values move by the
// first one's easing, or `movementEasing` when it has none, or linearly. The
// last key frame holds. Display index and z step with the key frames.
BonePose sampleTimeline(const BoneTimeline& timeline, float frame, std::optional<float> movementEasing);

// Bone values as a node shows them: nodes rotate and scale but do not skew.
// With skewX == skewY this is exact. Otherwise the bone's x axis (its
// direction) keeps its angle and length, and the y axis is turned onto the
// perpendicular with its length cut to the projection, which keeps the area
// and the handedness (a mirrored bone stays mirrored) and drops the shear.
struct NodePlacement {
    Point position;
    float rotation = 0; // clockwise degrees
    float scaleX = 1;
    float scaleY = 1;
};
NodePlacement placementOf(const BoneValues& values);

} // namespace engine
