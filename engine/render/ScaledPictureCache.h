#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

class Texture;

// For a software renderer: parts of textures scaled once, with linear
// filtering, to the pixel size they are drawn at, so that drawing them again
// is a plain blended blit. SDL's software renderer otherwise converts and
// scales a scaled quad through temporary pictures every time it is drawn,
// which for a level's backgrounds is most of a frame. A scaled part not
// drawn in the last frame is let go, so a zoom does not pile them up.
class ScaledPictureCache {
  public:
    // `renderer` is not owned and must outlive this object.
    explicit ScaledPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledPictureCache();
    ScaledPictureCache(const ScaledPictureCache&) = delete;
    ScaledPictureCache& operator=(const ScaledPictureCache&) = delete;

    struct Scaled {
        SDL_Texture* texture; // nullptr when SDL cannot make it (logged)
        bool opaque;          // every pixel's alpha is full
    };

    // The part `source` (texels) of `texture` scaled to `width` x `height`
    // pixels, made on its first use in a while.
    Scaled scaled(const Texture& texture, const SDL_Rect& source, int width, int height, unsigned long frame);
    // Lets go of the parts not asked for in `frame` or the frame before it.
    void dropUnused(unsigned long frame);
    std::size_t size() const { return pictures_.size(); }

  private:
    struct Key {
        std::uint64_t texture;
        int x, y, w, h, width, height;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Picture {
        Scaled scaled;
        unsigned long lastFrame;
    };

    Scaled make(const Texture& texture, const SDL_Rect& source, int width, int height) const;

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Picture, KeyHash> pictures_;
};

} // namespace engine
