#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace engine {

// For a software renderer: a square texture of one colour, filled again
// when asked for another, which a large flat-colour quad is drawn from tile
// by tile. SDL fills a blended rectangle pixel by pixel through its generic
// blender (a screen-sized fade cost 19 ms at 2048x1536); a texture's copy
// blends on SDL's fast path, whose rounding differs from the fill's by at
// most two levels a channel. An opaque colour is copied without blending:
// the same pixels as the fill.
class ColourTile {
  public:
    static constexpr int kSize = 256; // pixels a side

    // `renderer` is not owned and must outlive this object.
    explicit ColourTile(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ColourTile();
    ColourTile(const ColourTile&) = delete;
    ColourTile& operator=(const ColourTile&) = delete;

    // The tile, all of it `colour`, ready to be drawn; nullptr when SDL
    // cannot make it (logged once).
    SDL_Texture* filledWith(SDL_Color colour);

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    bool failed_ = false;
    std::optional<std::uint32_t> filled_; // the colour's bytes, once filled
};

} // namespace engine
