#pragma once

#include <box2d/box2d.h>

namespace vorn {

class XBPoint;

// Vector helpers of the scripts. Angles are degrees, counter-clockwise from
// the positive x axis, y up.
class XBMathGeom {
  public:
    // The direction of v in [0, 360).
    static float VectorAngle(const b2Vec2& v);
    // A vector of length 10 (not 1) pointing at the angle: the scripts scale
    // their speeds with that in mind.
    static b2Vec2 GetVectorFromAngle(float angle);
    static float SqrDist(float x1, float y1, float x2, float y2);
    // Rotates the point in place, keeping its length.
    static void rotateVector(XBPoint* point, float angle);
};

} // namespace vorn
