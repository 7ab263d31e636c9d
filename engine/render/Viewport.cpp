#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The small slack keeps an exact quotient that float division left a hair
// above a whole number from rounding up a full point.
float roundedUp(float points) { return std::ceil(points - 1e-3f); }

} // namespace

Viewport Viewport::fixedHeight(Size framePixels, Size design) {
    Viewport view;
    // A degenerate frame or design (minimised window, bad profile) keeps a
    // 1:1 mapping rather than dividing by zero.
    if (framePixels.width <= 0 || framePixels.height <= 0 || design.height <= 0) {
        view.frame_ = {std::max(framePixels.width, 1.0f), std::max(framePixels.height, 1.0f)};
        view.design_ = view.frame_;
        return view;
    }
    view.frame_ = framePixels;
    float height = design.height;
    float heightScale = framePixels.height / height;
    float width = roundedUp(framePixels.width / heightScale);
    float narrowest = roundedUp(height * kNarrowestShape);
    float widest = roundedUp(height * kWidestShape);
    if (width < narrowest) {
        // Too tall: the narrowest layout across the whole width, bands above and below.
        view.design_ = {narrowest, height};
        view.scale_ = framePixels.width / narrowest;
        view.offset_ = {0, (framePixels.height - height * view.scale_) / 2};
    } else if (width > widest) {
        // Too wide: the widest layout over the whole height, bands at the sides.
        view.design_ = {widest, height};
        view.scale_ = heightScale;
        view.offset_ = {(framePixels.width - widest * view.scale_) / 2, 0};
    } else {
        view.design_ = {width, height};
        view.scale_ = heightScale;
    }
    return view;
}

Viewport Viewport::exact(Size framePixels, Size design) {
    Viewport view;
    if (framePixels.width <= 0 || framePixels.height <= 0 || design.width <= 0 || design.height <= 0)
        return fixedHeight(framePixels, design);
    view.frame_ = framePixels;
    view.design_ = design;
    view.scale_ = framePixels.height / design.height;
    return view;
}

Rect Viewport::visibleRect() const {
    Point bottomLeft = pixelToDesign({0, frame_.height});
    return {bottomLeft, frame_ / scale_};
}

Point Viewport::pixelToDesign(Point pixel) const {
    return {(pixel.x - offset_.x) / scale_, design_.height - (pixel.y - offset_.y) / scale_};
}

Point Viewport::designToPixel(Point point) const {
    return {point.x * scale_ + offset_.x, (design_.height - point.y) * scale_ + offset_.y};
}

Rect Viewport::designToPixel(const Rect& rect) const {
    Point topLeft = designToPixel(Point(rect.getMinX(), rect.getMaxY()));
    return {topLeft, rect.size * scale_};
}

} // namespace engine
