#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Image.h"

namespace engine {

// PVR containers, version 2 (52-byte header, "PVR!" at byte 44) and version 3
// (52-byte header starting with 0x03525650, then metadata), little-endian,
// uncompressed layouts only. Only the first surface and mipmap level are read.
bool isPvr(std::string_view bytes);
// Fills `image` (fromPvr set; premultipliedAlpha from a v3 file's flags);
// false with the reason in `error` for an unknown layout or truncated data.
bool decodePvr(std::string_view bytes, Image& image, std::string& error);

} // namespace engine
