#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// How design points map onto a frame of pixels under the fixed-height policy:
// the design height stays, the scale is frame height / design height, and the
// design width follows the frame (frame width / scale, rounded up so the whole
// frame is covered). Points have their origin bottom-left, y up; pixels
// top-left, y down.
//
// The layouts are drawn for shapes from 4:3 to 21:9. A frame outside that
// range keeps the design at the nearer limit, as large as fits, centred: the
// bands left over (above and below a tall frame, beside a very wide one) are
// still part of the visible area, in points beyond the design rectangle, so a
// scene can fill them with its backdrop.
class Viewport {
  public:
    static constexpr float kNarrowestShape = 4.0f / 3.0f;
    static constexpr float kWidestShape = 21.0f / 9.0f;

    Viewport() = default;
    // `design`: the nominal design resolution; only its height is kept.
    static Viewport fixedHeight(Size framePixels, Size design);
    // The design as given over the whole frame, scaled by their heights (no
    // bands): for a caller that has worked the design size out itself.
    static Viewport exact(Size framePixels, Size design);

    Size framePixels() const { return frame_; }
    Size designSize() const { return design_; }
    float scale() const { return scale_; } // pixels per point
    // Where the design rectangle's top-left corner lands, in pixels.
    Point offset() const { return offset_; }
    // The whole frame in design points: the design rectangle and the bands.
    Rect visibleRect() const;

    Point pixelToDesign(Point pixel) const;
    Point designToPixel(Point point) const;
    // The pixel rectangle (top-left origin) covering a design rectangle.
    Rect designToPixel(const Rect& rect) const;

    bool operator==(const Viewport&) const = default;

  private:
    Size frame_{1, 1};
    Size design_{1, 1};
    float scale_ = 1;
    Point offset_;
};

} // namespace engine
