#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/Texels.h"

namespace engine {

// For a software renderer: textures with a tint already multiplied into
// their texels, as SDL's colour and alpha modulation multiplies them. SDL
// has no fast blitter for a modulated blend onto an RGBA target and draws
// each such pixel through its generic one, ten times slower than a plain
// blend: a tinted letter of a label cost tens of microseconds. Drawn
// untinted from here, the same quad takes SDL's fast blend (whose rounding
// differs from the generic one's by at most two levels a channel).
//
// Only the parts asked for are tinted, in blocks, so that a fade (a new
// tint each frame) tints the few letters it shows, not a whole font page.
// A tint not asked for in the last frame is let go. Making one clears a
// texture of the source's size (SDL clears its memory), a frame's work for a
// large atlas: only textures up to a font page's size are tinted whole.
// Of a larger one, only the part a quad shows is tinted, as a picture of
// its own (a part and a tint each), which the quad is then drawn from.
class TintedPictureCache {
  public:
    static constexpr int kBlockSize = 32;                // texels a side
    static constexpr long long kLargestTexels = 1 << 20; // of a texture tinted

    // Whether tints of the whole of `texture` are made here (of parts otherwise).
    static bool takes(const Texture& texture) {
        return (long long)texture.getPixelsWide() * texture.getPixelsHigh() <= kLargestTexels;
    }

    // `renderer` is not owned and must outlive this object.
    explicit TintedPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TintedPictureCache();
    TintedPictureCache(const TintedPictureCache&) = delete;
    TintedPictureCache& operator=(const TintedPictureCache&) = delete;

    // `texture` (its texels read from `texels`) tinted by `tint` at least
    // over `area` (texels); nullptr when SDL cannot make it (logged).
    SDL_Texture* tinted(const Texture& texture, Texels texels, SDL_Color tint, const SDL_Rect& area,
                        unsigned long frame);
    // The texels `part` of `texture` (a texture not taken whole) tinted by
    // `tint`, as a picture of the part's size; nullptr when SDL cannot make
    // it (logged) or the part holds no texel of the texture.
    SDL_Texture* tintedPart(const Texture& texture, Texels texels, SDL_Color tint, const SDL_Rect& part,
                            unsigned long frame);
    // Lets go of the tints not asked for in `frame` or the frame before it.
    void dropUnused(unsigned long frame);
    std::size_t size() const { return pictures_.size(); }

  private:
    struct Key {
        std::uint64_t texture;
        std::uint32_t tint;
        SDL_Rect part; // all 0 for the whole texture
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Picture {
        SDL_Texture* texture = nullptr;
        int blocksWide = 0;
        std::vector<bool> tintedBlocks; // row by row; a part's is one
        unsigned long lastFrame = 0;
    };

    Picture& pictureFor(const Texture& texture, SDL_Color tint, const SDL_Rect& part);
    void tintBlocks(Picture& picture, const Texture& texture, Texels texels, SDL_Color tint,
                    const SDL_Rect& area);
    void copyTinted(SDL_Texture* picture, const SDL_Rect& into, Texels texels, const SDL_Rect& from,
                    SDL_Color tint);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Picture, KeyHash> pictures_;
    std::vector<std::uint8_t> rows_; // the tinted texels on their way up
};

} // namespace engine
