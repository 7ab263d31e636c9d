/*
 * Keeps textures scaled to their drawn size, keyed by source texture id, source rectangle and
 * target size. A lookup stamps its entry with the caller's frame number and makes the picture on a
 * miss; dropUnused later compares those stamps with the current frame. The map owns the SDL
 * textures, so whatever removes an entry must destroy its texture too.
 */
#include "engine/render/ScaledPictureCache.h"

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Stops at the first pixel whose alpha byte, the fourth in RGBA32, is below 255.
bool isOpaque(const SDL_Surface& rgba) {
    for (int y = 0; y < rgba.h; ++y) {
        const std::uint8_t* row = static_cast<const std::uint8_t*>(rgba.pixels) + y * rgba.pitch;
        for (int x = 0; x < rgba.w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

} // namespace

bool ScaledPictureCache::Key::operator==(const Key& other) const {
    return texture == other.texture && x == other.x && y == other.y && w == other.w && h == other.h &&
           width == other.width && height == other.height;
}

std::size_t ScaledPictureCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::uint64_t>()(key.texture);
    // Multiplying before each xor makes the order of the parts count, so swapped width and height
    // normally hash apart. Overflow simply wraps, as the type is unsigned.
    for (int part : {key.x, key.y, key.w, key.h, key.width, key.height})
        hash = hash * 1000003u ^ std::hash<int>()(part);
    return hash;
}

ScaledPictureCache::~ScaledPictureCache() {
    for (auto& [key, picture] : pictures_)
        if (picture.scaled.texture) SDL_DestroyTexture(picture.scaled.texture);
}

ScaledPictureCache::Scaled ScaledPictureCache::scaled(const Texture& texture, const SDL_Rect& source,
                                                      int width, int height, unsigned long frame) {
    Key key{texture.getId(), source.x, source.y, source.w, source.h, width, height};
    auto found = pictures_.find(key);
    // A failed picture is stored as well, with a null texture, so asking for it every frame
    // neither retries nor logs again until the entry is dropped.
    if (found == pictures_.end())
        found = pictures_.emplace(key, Picture{make(texture, source, width, height), frame}).first;
    found->second.lastFrame = frame;
    return found->second.scaled;
}

ScaledPictureCache::Scaled ScaledPictureCache::make(const Texture& texture, const SDL_Rect& source, int width,
                                                    int height) const {
    // SDL only reads the texture's pixels through this surface.
    Surface whole(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.getData()),
                                                     texture.getPixelsWide(), texture.getPixelsHigh(), 32,
                                                     texture.getPixelsWide() * 4, SDL_PIXELFORMAT_RGBA32),
                  SDL_FreeSurface);
    Surface part(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                 SDL_FreeSurface);
    SDL_Texture* made = nullptr;
    // SDL_SoftStretchLinear needs both surfaces in the same format. The texture gets its own copy
    // of the pixels, so both surfaces can be freed on return.
    if (whole && part && SDL_SoftStretchLinear(whole.get(), &source, part.get(), nullptr) == 0)
        made = SDL_CreateTextureFromSurface(renderer_, part.get());
    if (!made) {
        log("ScaledPictureCache: cannot scale part of %s to %dx%d: %s", texture.getPath().c_str(), width,
            height, SDL_GetError());
        return {nullptr, false};
    }
    return {made, isOpaque(*part)};
}

void ScaledPictureCache::dropUnused(unsigned long frame) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // A picture last used in frame 5 stays in frame 6 (6 - 5 = 1) and goes in frame 7. The
        // subtraction is unsigned, so `frame` must not be behind a stamp.
        if (frame - it->second.lastFrame > 1) {
            if (it->second.scaled.texture) SDL_DestroyTexture(it->second.scaled.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
