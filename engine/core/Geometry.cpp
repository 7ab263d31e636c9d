/*
 * Builds, combines and inverts 2D affine maps, returning new values and leaving the operand
 * unchanged. The translate, scale and rotate steps act in the map's own space, while concat puts
 * the other map after this one.
 */
#include "engine/core/Geometry.h"

#include <algorithm>

namespace engine {

AffineTransform AffineTransform::translated(float x, float y) const {
    AffineTransform t = *this;
    // The offset passes through the linear part: with a = 2 and c = 0, translated(5, 0) adds 10 to
    // tx.
    t.tx += a * x + c * y;
    t.ty += b * x + d * y;
    return t;
}

AffineTransform AffineTransform::scaled(float sx, float sy) const {
    return {a * sx, b * sx, c * sy, d * sy, tx, ty};
}

AffineTransform AffineTransform::rotated(float radians) const {
    float s = std::sin(radians);
    float k = std::cos(radians);
    // A quarter turn of the identity gives a = 0, b = 1, c = -1, d = 0, up to rounding, so (1, 0)
    // maps to (0, 1).
    return {a * k + c * s, b * k + d * s, c * k - a * s, d * k - b * s, tx, ty};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A map that flattens the plane has no inverse, and dividing by its determinant would give
    // infinities or NaN.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::apply(const Rect& r) const {
    // After a rotation or a negative scale any corner may be the extreme one, so all four are
    // mapped.
    Point corners[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                        apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
