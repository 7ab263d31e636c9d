#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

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
    view.scale_ = framePixels.height / design.height;
    // The small slack keeps an exact quotient that float division left a hair
    // above a whole number from rounding up a full point.
    view.design_ = {std::ceil(framePixels.width / view.scale_ - 1e-3f), design.height};
    return view;
}

Point Viewport::pixelToDesign(Point pixel) const {
    return {pixel.x / scale_, design_.height - pixel.y / scale_};
}

Point Viewport::designToPixel(Point point) const {
    return {point.x * scale_, (design_.height - point.y) * scale_};
}

Rect Viewport::designToPixel(const Rect& rect) const {
    Point topLeft = designToPixel(Point(rect.getMinX(), rect.getMaxY()));
    return {topLeft, rect.size * scale_};
}

} // namespace engine
