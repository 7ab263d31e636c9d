#pragma once

#include <optional>
#include <vector>

namespace content {

struct PackSize {
    int width, height;
};

struct PackPlace {
    int x, y;
};

struct Packing {
    int width = 0, height = 0;     // the page
    std::vector<PackPlace> places; // the top-left corner of each rectangle, in order
};

// Packs rectangles (stb's skyline packer), `padding` pixels apart and from
// the edges, on the page of least area (long thin pages count a little more)
// no side of which is above `maxSide`: widths in steps of 32, the height as
// small as the width allows. nullopt
// when they do not fit at all.
std::optional<Packing> packRectangles(const std::vector<PackSize>& sizes, int padding, int maxSide);

} // namespace content
