#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <future>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Ptr.h"
#include "engine/render/Texels.h"

namespace engine {

// For a software renderer: parts of textures scaled once, with linear
// filtering, to the pixel size they are drawn at, so that drawing them again
// is a plain blit. SDL's software renderer otherwise converts and scales a
// scaled quad through temporary pictures every time it is drawn, which for a
// level's backgrounds and its few hundred ground tiles is most of a frame. A scaled part not asked for in the
// last frame is let go, so a zoom does not pile them up.
//
// Scaling a screen-sized part takes longer than a frame, so a part about to
// scroll in can be scaled ahead on a worker thread; a part asked for while
// it is still being scaled waits for it. Either way the picture is the same.
// Pictures are kept in tiles of one size, but for those along the right and
// bottom edges, cut to what is left of the picture (a whole tile there would
// hold mostly nothing: a fifth of the memory of a level's backgrounds).
// Making a tile costs a part of a millisecond (SDL clears its memory), a
// screenful of them several: spare whole tiles are made one a frame
// beforehand, and those of a picture let go serve the next one.
class ScaledPictureCache {
  public:
    static constexpr int kTileSize = 512; // pixels a side

    // `renderer` is not owned and must outlive this object.
    explicit ScaledPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    // Waits for the parts still being scaled.
    ~ScaledPictureCache();
    ScaledPictureCache(const ScaledPictureCache&) = delete;
    ScaledPictureCache& operator=(const ScaledPictureCache&) = delete;

    // Rows of a tile by what drawing them takes: nothing (every pixel
    // clear), a copy (every pixel opaque) or a blend.
    struct Band {
        enum Kind { Clear, Opaque, Blended };
        int top, height;
        Kind kind;
    };
    struct Tile {
        SDL_Texture* texture;
        SDL_Rect area;           // where it lies in the picture
        std::vector<Band> bands; // top to bottom, every row of the area in one
    };
    struct Scaled {
        std::vector<Tile> tiles; // none when SDL cannot make it (logged)
    };

    // The part `source` (texels) of `texture`, read from `texels`, scaled to
    // `width` x `height` pixels, made on its first use in a while. Valid
    // until `dropUnused`.
    const Scaled& scaled(const Texture& texture, Texels texels, const SDL_Rect& source, int width, int height,
                         unsigned long frame);
    // Starts scaling that part on a worker thread unless it is made or on
    // its way, another part started this frame or too few tiles are spare.
    void scaleAhead(const Texture& texture, Texels texels, const SDL_Rect& source, int width, int height,
                    unsigned long frame);
    // Keeps `count` spare whole tiles from now on: makes one unless they are there.
    void keepSpareTiles(std::size_t count);
    // The tiles a picture of `width` x `height` pixels takes, and of them the whole ones.
    static std::size_t tilesFor(int width, int height);
    static std::size_t fullTilesFor(int width, int height);
    // Lets go of the parts not asked for in `frame` or the frame before it
    // (one still being scaled once it is done).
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
    // Where a worker writes a tile: its texture's locked pixels.
    struct TileTarget {
        SDL_Rect area;
        void* pixels;
        int pitch;
    };
    // What scaling a picture reads and writes.
    struct Job {
        SDL_Surface* whole; // the source texture's pixels
        SDL_Rect source;
        SDL_Surface* part; // the scaled picture, without pixels of its own
        std::vector<TileTarget> tiles;
    };
    struct Picture {
        Scaled scaled;
        unsigned long lastFrame = 0;
        // While it is scaled: its tiles locked, the source held, the job's
        // surfaces, and the bands of each tile to come.
        bool locked = false;
        Ptr<Texture> source;
        SDL_Surface *whole = nullptr, *part = nullptr;
        std::future<std::vector<std::vector<Band>>> scaling;
    };

    static std::vector<std::vector<Band>> scaleIntoTiles(Job job);
    void start(Picture& picture, const Key& key, const Texture& texture, Texels texels, std::launch how);
    void finish(Picture& picture);
    void unlock(Picture& picture);
    void freeSurfaces(Picture& picture);
    void release(Picture& picture);
    SDL_Texture* makeTile(int width, int height) const;
    // A spare one where it is whole and there is one.
    SDL_Texture* takeTile(int width, int height);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Picture, KeyHash> pictures_;
    std::vector<SDL_Texture*> spareTiles_;
    std::size_t spareTilesKept_ = 0;
    unsigned long lastStartAhead_ = 0;
};

} // namespace engine
