/*
 * Blends, cuts and pastes over one row-major array of pixels. Blending and pasting skip whatever
 * falls outside the canvas, while cropping reads through the unchecked accessor, so its rectangle
 * must lie inside the picture.
 */
#include "Canvas.h"

#include <algorithm>

namespace content {

void Canvas::blend(int x, int y, Rgba colour, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    Rgba& dst = pixels_[std::size_t(y * width_ + x)];
    int srcA = colour.a * std::min(coverage, 255) / 255;
    int keptA = dst.a * (255 - srcA) / 255; // what shows through of the old pixel
    int outA = srcA + keptA;
    // Both sides are transparent here, and leaving now keeps mix from dividing by zero.
    if (outA == 0) return;
    // Each side counts by the alpha it contributes, and outA / 2 rounds to nearest: white at
    // coverage 128 over opaque black has srcA 128, keptA 127 and outA 255, which gives 128.
    auto mix = [&](int src, int old) { return std::uint8_t((src * srcA + old * keptA + outA / 2) / outA); };
    dst = {mix(colour.r, dst.r), mix(colour.g, dst.g), mix(colour.b, dst.b), std::uint8_t(outA)};
}

Canvas Canvas::crop(int x, int y, int width, int height) const {
    Canvas part(width, height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            part.set(col, row, at(x + col, y + row));
    return part;
}

void Canvas::paste(const Canvas& source, int x, int y) {
    for (int row = 0; row < source.height(); ++row)
        for (int col = 0; col < source.width(); ++col)
            if (x + col >= 0 && y + row >= 0 && x + col < width_ && y + row < height_)
                pixels_[std::size_t((y + row) * width_ + x + col)] = source.at(col, row);
}

} // namespace content
