#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// How design points map onto a frame of pixels under the fixed-height policy:
// the design height stays, the scale is frame height / design height, and the
// design width follows the frame (frame width / scale, rounded up so the whole
// frame is covered). Points have their origin bottom-left, y up; pixels
// top-left, y down.
class Viewport {
  public:
    Viewport() = default;
    // `design`: the nominal design resolution; only its height is kept.
    static Viewport fixedHeight(Size framePixels, Size design);

    Size framePixels() const { return frame_; }
    Size designSize() const { return design_; }
    float scale() const { return scale_; } // pixels per point

    Point pixelToDesign(Point pixel) const;
    Point designToPixel(Point point) const;
    // The pixel rectangle (top-left origin) covering a design rectangle.
    Rect designToPixel(const Rect& rect) const;

  private:
    Size frame_{1, 1};
    Size design_{1, 1};
    float scale_ = 1;
};

} // namespace engine
