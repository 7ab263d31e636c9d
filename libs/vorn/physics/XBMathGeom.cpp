/*
 * Converts between vectors and angles in degrees, and measures and rotates vectors.
 */
#include "vorn/physics/XBMathGeom.h"

#include <cmath>
#include <numbers>

#include "vorn/params/XBPoint.h"

namespace vorn {

namespace {
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
}

float XBMathGeom::VectorAngle(const b2Vec2& v) {
    float degrees = std::atan2(v.y, v.x) / kRadiansPerDegree;
    // atan2 gives negative angles below the x axis: (0, -1) is -90 and becomes 270.
    return degrees < 0 ? degrees + 360.0f : degrees;
}

b2Vec2 XBMathGeom::GetVectorFromAngle(float angle) {
    float a = angle * kRadiansPerDegree;
    return {10.0f * std::cos(a), 10.0f * std::sin(a)};
}

float XBMathGeom::SqrDist(float x1, float y1, float x2, float y2) {
    float dx = x1 - x2;
    float dy = y1 - y2;
    return dx * dx + dy * dy;
}

void XBMathGeom::rotateVector(XBPoint* point, float angle) {
    float length = point->getLength();
    float a = angle * kRadiansPerDegree;
    float c = std::cos(a);
    float s = std::sin(a);
    // Both coordinates are computed from the old ones before Set stores either.
    point->Set(point->x * c - point->y * s, point->x * s + point->y * c);
    // Restores the length from before, so rounding does not add up over repeated turns.
    point->Normalize(length);
}

} // namespace vorn
