#pragma once

#include "engine/core/Object.h"

namespace vorn {

// A reference-counted 2D point: what "point" parameters parse into and what
// scripts pass around and store in engine arrays.
class XBPoint : public engine::Object {
  public:
    // New autoreleased points.
    static XBPoint* node();
    static XBPoint* nodeX(float x, float y);
    XBPoint* Clone() const;

    void Set(float newX, float newY);
    float getLength() const;
    // Scales the point to the given length. A zero-length point has no
    // direction and stays as it is.
    void Normalize(float length);
    float getSqDistToPoint(const XBPoint* p) const;
    float getDistToPoint(const XBPoint* p) const;
    // A new point: this + p.
    XBPoint* Add(const XBPoint* p) const;
    // This += p.
    void Add2(const XBPoint* p);

    float x = 0;
    float y = 0;

  private:
    XBPoint(float px, float py) : x(px), y(py) {}
};

} // namespace vorn
