/*
 * Does plain 2D vector arithmetic on heap-allocated points. node, Clone and Add all go through
 * nodeX, which hands out an autoreleased object, while Set, Normalize and Add2 change the point in
 * place.
 */
#include "vorn/params/XBPoint.h"

#include <cmath>

namespace vorn {

XBPoint* XBPoint::node() { return nodeX(0, 0); }

XBPoint* XBPoint::nodeX(float x, float y) {
    auto* point = new XBPoint(x, y);
    point->autorelease();
    return point;
}

XBPoint* XBPoint::Clone() const { return nodeX(x, y); }

void XBPoint::Set(float newX, float newY) {
    x = newX;
    y = newY;
}

float XBPoint::getLength() const { return std::sqrt(x * x + y * y); }

void XBPoint::Normalize(float length) {
    float current = getLength();
    // Dividing by a zero length would turn both coordinates into NaN. Otherwise (3, 4) scaled to
    // 10 gets the factor 2 and becomes (6, 8).
    if (current == 0) return;
    float factor = length / current;
    x *= factor;
    y *= factor;
}

float XBPoint::getSqDistToPoint(const XBPoint* p) const {
    float dx = x - p->x;
    float dy = y - p->y;
    return dx * dx + dy * dy;
}

float XBPoint::getDistToPoint(const XBPoint* p) const { return std::sqrt(getSqDistToPoint(p)); }

XBPoint* XBPoint::Add(const XBPoint* p) const { return nodeX(x + p->x, y + p->y); }

void XBPoint::Add2(const XBPoint* p) {
    x += p->x;
    y += p->y;
}

} // namespace vorn
