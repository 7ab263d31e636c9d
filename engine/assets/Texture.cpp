/*
 * Takes over a decoded image's pixels, gives the texture a process-wide id and answers texel reads
 * until the pixels are released.
 */
#include "engine/assets/Texture.h"

#include <utility>

namespace engine {
namespace {

std::uint64_t nextTextureId() {
    static std::uint64_t last = 0;
    return ++last;
}

} // namespace

Texture* Texture::create(Image image, float contentScale, std::string path) {
    return autoreleased(new Texture(std::move(image), contentScale, std::move(path)));
}

Texture::Texture(Image image, float contentScale, std::string path)
    : width_(image.width), height_(image.height), pixels_(std::move(image.rgba)), format_(image.format),
      premultipliedAlpha_(image.premultipliedAlpha), contentScale_(contentScale > 0 ? contentScale : 1.0f),
      path_(std::move(path)), id_(nextTextureId()) {}

// Swapping with an empty vector gives the memory back, which clear() alone would not.
void Texture::releasePixels() { std::vector<std::uint8_t>().swap(pixels_); }

Color4B Texture::pixelAt(int x, int y) const {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Four bytes a texel: in a texture 4 wide, (1, 2) starts at (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* texel = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {texel[0], texel[1], texel[2], texel[3]};
}

} // namespace engine
