#pragma once

#include <cstdint>
#include <vector>

namespace content {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// An RGBA picture, 8 bits a channel, straight alpha, rows from the top.
// Drawing is integer arithmetic only, so the same shapes give the same bytes
// on every machine and compiler.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width * height)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const Rgba& at(int x, int y) const { return pixels_[std::size_t(y * width_ + x)]; }
    const std::vector<Rgba>& pixels() const { return pixels_; }

    void set(int x, int y, Rgba colour) { pixels_[std::size_t(y * width_ + x)] = colour; }
    // The part of the picture from (x, y), `width` × `height` pixels.
    Canvas crop(int x, int y, int width, int height) const;

    // Lays `colour` over the pixel with `coverage` of 255 (source over).
    void blend(int x, int y, Rgba colour, int coverage);
    // Copies `source` with its top-left at (x, y), replacing what is there.
    void paste(const Canvas& source, int x, int y);

    // Shapes in pixel units (x right, y down), antialiased by 4×4 samples a pixel.
    void fillEllipse(double cx, double cy, double rx, double ry, Rgba colour);
    void fillRoundedRect(double x, double y, double w, double h, double radius, Rgba colour);

  private:
    template <typename Inside>
    void fillShape(double left, double top, double right, double bottom, Rgba colour, Inside inside);

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

} // namespace content
