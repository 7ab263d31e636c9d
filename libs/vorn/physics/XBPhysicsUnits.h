#pragma once

#include <box2d/box2d.h>

namespace vorn {

// Scene values are design pixels, physics values metres: 32 pixels a metre.
// Scene and display rotations are degrees clockwise; Box2D angles are radians
// counter-clockwise, hence the sign change in both directions.
inline constexpr float kPixelsPerMetre = 32.0f;
inline constexpr float kDegreesPerRadian = 57.29578f;
// The joint limits of scene files are converted with this factor, not π/180.
inline constexpr float kLimitRadiansPerDegree = 0.017453292f;

inline float toMetres(float pixels) { return pixels / kPixelsPerMetre; }
inline b2Vec2 toMetres(float x, float y) { return b2Vec2(x / kPixelsPerMetre, y / kPixelsPerMetre); }
inline float toPixels(float metres) { return metres * kPixelsPerMetre; }

inline float bodyAngleFromDegrees(float degrees) { return -(degrees * b2_pi / 180.0f); }
inline float displayRotationFromBodyAngle(float radians) { return -(radians * kDegreesPerRadian); }

} // namespace vorn
