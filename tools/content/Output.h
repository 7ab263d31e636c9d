#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace content {

struct Placed {
    int x, y;
};

// Pictures placed on one page in shelves, tallest first (ties in the order
// given), `padding` pixels apart and from the edges.
struct Page {
    Canvas canvas;
    std::vector<Placed> placed; // the top-left corner of each picture, in order
};

// nullopt when the pictures do not fit on a `width` × `height` page.
std::optional<Page> packPage(const std::vector<const Canvas*>& pictures, int width, int height, int padding);

// `base` + `extension` ("data/demo/demo-atlas" + ".png").
std::filesystem::path withExtension(std::filesystem::path base, const char* extension);

// Write a file, making its folder; false (reported) on failure.
bool savePng(const Canvas& canvas, const std::filesystem::path& path);
bool writeText(const std::string& text, const std::filesystem::path& path);

} // namespace content
