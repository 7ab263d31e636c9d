#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/render/Texels.h"

namespace engine {

class Texture;

// For a software renderer: turned quads drawn as pictures that are turned
// once and then blitted. SDL's software renderer draws a turned quad as two
// blended triangles through temporary pictures, several times the cost of a
// blit of the same pixels; a sprite that stays put (a prop set at an angle)
// is then one blit a frame, and one that turns pays for one turn a frame,
// still less than the triangles. Pictures take their texels as the
// triangles do (corners cut to whole pixels and texels, each pixel centre
// showing the texel it falls on). A picture not drawn in the last frame is
// let go.
class TurnedPictureCache {
  public:
    // `renderer` is not owned and must outlive this object.
    explicit TurnedPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TurnedPictureCache();
    TurnedPictureCache(const TurnedPictureCache&) = delete;
    TurnedPictureCache& operator=(const TurnedPictureCache&) = delete;

    struct Turned {
        SDL_Texture* texture; // nullptr when SDL cannot make it (logged)
        SDL_Rect target;      // where it goes, in whole pixels
    };

    // The picture of a quad (corners bottom-left, bottom-right, top-left,
    // top-right, in target pixels) that is a parallelogram with its texture
    // upright in it; nullopt for any other, or one larger than `largestArea`
    // pixels.
    std::optional<Turned> turned(const Texture& texture, Texels texels, const SDL_Vertex* quad,
                                 double largestArea, unsigned long frame);
    // Lets go of the pictures not asked for in `frame` or the frame before it.
    void dropUnused(unsigned long frame);
    std::size_t size() const { return pictures_.size(); }

  private:
    // The quad's corners in whole pixels from where its bounds start, and
    // in whole texels: the same key draws the same pixels, wherever the
    // quad stands.
    struct Key {
        std::uint64_t texture;
        std::array<int, 16> corners;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Picture {
        SDL_Texture* texture; // nullptr when it could not be made
        unsigned long lastFrame;
    };

    SDL_Texture* make(const Texture& texture, Texels texels, const Key& key, int width, int height) const;

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Picture, KeyHash> pictures_;
};

} // namespace engine
