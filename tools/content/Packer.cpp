#include "Packer.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr int kStep = 32;

// Where the rectangles go on a width × height page, or nullopt.
std::optional<std::vector<PackPlace>> tryPage(const std::vector<PackSize>& sizes, int padding, int width,
                                              int height) {
    std::vector<stbrp_rect> rects(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i)
        rects[i] = {int(i), sizes[i].width + padding, sizes[i].height + padding, 0, 0, 0};
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context context;
    // The page less one padding: every rectangle carries its padding on its right and lower side.
    stbrp_init_target(&context, width - padding, height - padding, nodes.data(), int(nodes.size()));
    if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) return std::nullopt;
    std::vector<PackPlace> places(sizes.size());
    for (const stbrp_rect& rect : rects)
        places[std::size_t(rect.id)] = {rect.x + padding, rect.y + padding};
    return places;
}

// The area, with long thin pages made a little dearer than square ones.
double cost(int width, int height) {
    return double(width) * height * (1.0 + 0.15 * std::abs(std::log2(double(width) / height)));
}

} // namespace

std::optional<Packing> packRectangles(const std::vector<PackSize>& sizes, int padding, int maxSide) {
    int widest = 1, area = 0;
    for (const PackSize& size : sizes) {
        widest = std::max(widest, size.width + 2 * padding);
        area += (size.width + padding) * (size.height + padding);
    }
    std::optional<Packing> best;
    for (int width = (widest + kStep - 1) / kStep * kStep; width <= maxSide; width += kStep) {
        // The least height in steps that fits, found by halving.
        int low = std::max(1, area / width / kStep), high = maxSide / kStep;
        if (!tryPage(sizes, padding, width, high * kStep)) continue;
        while (low < high) {
            int middle = (low + high) / 2;
            if (tryPage(sizes, padding, width, middle * kStep))
                high = middle;
            else
                low = middle + 1;
        }
        int height = high * kStep;
        if (!best || cost(width, height) < cost(best->width, best->height))
            best = Packing{width, height, *tryPage(sizes, padding, width, height)};
        if (height == kStep) break; // wider pages cannot be smaller
    }
    return best;
}

} // namespace content
