#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The uncompressed texel layouts a texture may be stored in. In memory every
// texture is straight RGBA8; the format records what precision its texels
// carry (a PVR file's own layout, or the default format an image was
// quantised to when it was loaded).
enum class PixelFormat {
    RGBA8888,
    RGB888,
    RGB565,
    RGBA4444,
    RGBA5551,
    A8,   // alpha only; colour reads white so a tint colours it
    L8,   // luminance, opaque
    LA88, // luminance and alpha
};

const char* pixelFormatName(PixelFormat format);
std::size_t bytesPerPixel(PixelFormat format);

// One texel in `format` (16-bit layouts little-endian, first channel in the
// high bits; byte layouts in channel order) to and from straight RGBA8.
// Narrow channels are widened by bit replication so 0 and full stay exact.
void unpackPixel(PixelFormat format, const std::uint8_t* packed, std::uint8_t* rgba);
void packPixel(PixelFormat format, const std::uint8_t* rgba, std::uint8_t* packed);

// Drops the precision `format` cannot hold from `pixelCount` RGBA8 texels,
// in place: what a texture stored in that format would show.
void quantisePixels(PixelFormat format, std::uint8_t* rgba, std::size_t pixelCount);

} // namespace engine
