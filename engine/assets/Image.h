#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PixelFormat.h"

namespace engine {

// Decoded pixels in CPU memory: RGBA8, rows top first, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    PixelFormat format = PixelFormat::RGBA8888; // precision of the source texels
    bool fromPvr = false;                       // PVR keeps its own format; other images take the default
    bool premultipliedAlpha = false;            // the source declared premultiplied colour

    std::size_t pixelCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
};

// The largest image decoded: beyond any texture the game draws. A header
// that claims more is damaged, and decoding it would allocate what it claims.
inline constexpr std::uint32_t kMaxImageSide = 8192;
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{64} << 20;

// Whether an image of the declared size may be decoded; false with the reason
// in `error` (none a side, or more than the limits above).
bool checkImageSize(std::uint64_t width, std::uint64_t height, std::string& error);

// Decodes a whole image file: PNG (stb) or JPEG (SDL_image), PVR v2 or v3 with an
// uncompressed layout, any of them optionally wrapped in CCZ. The kind is
// told by the content, not the name; other kinds are refused. The declared
// size is checked before anything is decoded. On failure returns false and
// says why in `error` (no log: the caller names the file).
bool decodeImage(std::string_view bytes, Image& image, std::string& error);

// Divides colour by alpha in place so premultiplied sources end up straight
// (`premultipliedAlpha` keeps saying what the source was).
void unpremultiplyAlpha(Image& image);

} // namespace engine
