#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Image.h"

namespace engine {

// Decodes a whole PNG file into `image`'s width, height and straight RGBA8
// pixels (the other fields are the caller's). False with the reason in
// `error` when it is damaged.
bool decodePng(std::string_view bytes, Image& image, std::string& error);

} // namespace engine
