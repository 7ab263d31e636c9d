#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr int kSamples = 4; // per pixel side

} // namespace

void Canvas::blend(int x, int y, Rgba colour, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    Rgba& dst = pixels_[std::size_t(y * width_ + x)];
    int srcA = colour.a * std::min(coverage, 255) / 255;
    int keptA = dst.a * (255 - srcA) / 255; // what shows through of the old pixel
    int outA = srcA + keptA;
    if (outA == 0) return;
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

template <typename Inside>
void Canvas::fillShape(double left, double top, double right, double bottom, Rgba colour, Inside inside) {
    int x0 = std::max(0, int(std::floor(left))), y0 = std::max(0, int(std::floor(top)));
    int x1 = std::min(width_, int(std::ceil(right))), y1 = std::min(height_, int(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
            blend(x, y, colour, hits * 255 / (kSamples * kSamples));
        }
    }
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, Rgba colour) {
    if (rx <= 0 || ry <= 0) return;
    fillShape(cx - rx, cy - ry, cx + rx, cy + ry, colour, [&](double px, double py) {
        double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

void Canvas::fillRoundedRect(double x, double y, double w, double h, double radius, Rgba colour) {
    if (w <= 0 || h <= 0) return;
    radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
    fillShape(x, y, x + w, y + h, colour, [&](double px, double py) {
        if (px < x || py < y || px > x + w || py > y + h) return false;
        // Distance past the inner rectangle the corners are rounded around.
        double dx = std::max({x + radius - px, px - (x + w - radius), 0.0});
        double dy = std::max({y + radius - py, py - (y + h - radius), 0.0});
        return dx * dx + dy * dy <= radius * radius;
    });
}

} // namespace content
