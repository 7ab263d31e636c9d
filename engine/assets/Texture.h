#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Image.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

namespace engine {

// Decoded pixels ready to draw: straight (not premultiplied) RGBA8 in CPU
// memory, rows top first. A backend uploads them when it first draws the
// texture and may key its GPU copy by `getId`, which no other texture shares
// during the process.
class Texture : public Object {
  public:
    // `contentScale`: pixels per point (the director's content scale factor).
    static Texture* create(Image image, float contentScale, std::string path = {});

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // nullptr once the pixels are let go.
    const std::uint8_t* getData() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    std::size_t getDataSize() const { return pixels_.size(); }
    // The straight RGBA8 texel at (x, y), y counted from the top row
    // (transparent once the pixels are let go).
    Color4B pixelAt(int x, int y) const;
    // Frees the pixels: the backend that uploaded them, the only one to draw
    // this texture, keeps the copy it draws from. Sizes stay.
    void releasePixels();

    std::uint64_t getId() const { return id_; }
    Size getContentSize() const { return {width_ / contentScale_, height_ / contentScale_}; }
    Size getContentSizeInPixels() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    float getContentScale() const { return contentScale_; }
    // Whether the source carried premultiplied colour (undone in the data).
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    // The precision of the texels: the PVR layout or the default format the
    // image was quantised to.
    PixelFormat getPixelFormat() const { return format_; }
    // The full path the texture cache knows it by ("" for made textures).
    const std::string& getPath() const { return path_; }

  private:
    Texture(Image image, float contentScale, std::string path);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    PixelFormat format_;
    bool premultipliedAlpha_;
    float contentScale_;
    std::string path_;
    std::uint64_t id_;
};

} // namespace engine
