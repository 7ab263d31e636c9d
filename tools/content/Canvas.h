#pragma once

#include <cstdint>
#include <vector>

namespace content {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// An RGBA picture, 8 bits a channel, straight alpha, rows from the top.
// Blending is integer arithmetic only, so the same pictures give the same
// bytes on every machine and compiler.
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

  private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

} // namespace content
