/*
 * Checks how a scaled picture is cut into tiles: their pixels against SDL's own stretch of the
 * whole picture, and their number against a table of sizes. The pixel test scales a tiny gradient
 * through the cache, locks the tiles one by one and compares them row by row with the matching
 * part of the stretched picture. The counting test needs no renderer, as it calls static functions
 * only.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/assets/Texture.h"
#include "engine/core/Ptr.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/ScaledPictureCache.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A w x h opaque texture whose every texel differs from its neighbours.
Texture* gradientTexture(int w, int h) {
    // The steps of 40 fit a byte up to x or y = 6 (240) and wrap from 7 on; the 6 x 5 texture used
    // below stays under that.
    Image image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.rgba.insert(image.rgba.end(),
                              {std::uint8_t(x * 40), std::uint8_t(y * 40), std::uint8_t((x + y) * 20), 255});
    return Texture::create(std::move(image), 1.0f);
}

class ScaledPictureCacheTest : public EngineTest {};

// A picture a little over one tile each way: a whole tile, and along the
// right and bottom edges tiles cut to what is left, which together hold the
// same pixels as the picture scaled in one piece.
TEST_F(ScaledPictureCacheTest, EdgeTilesAreCutToThePictureAndHoldItsPixels) {
    // One whole tile and a remainder each way make 2 x 2 = 4 tiles, of which one is whole.
    constexpr int kWidth = ScaledPictureCache::kTileSize + 88, kHeight = ScaledPictureCache::kTileSize + 8;
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::create(8, 8);
    ASSERT_TRUE(surface);
    Ptr<Texture> texture = gradientTexture(6, 5);
    // Declared after the surface and so destroyed before it, while the renderer it was given still
    // exists.
    ScaledPictureCache cache(surface->renderer());
    const SDL_Rect source{0, 0, 6, 5};
    const Texels texels{texture->getData(), 6 * 4};
    const ScaledPictureCache::Scaled& scaled = cache.scaled(*texture, texels, source, kWidth, kHeight, 1);
    ASSERT_EQ(scaled.tiles.size(), 4u);
    EXPECT_EQ(ScaledPictureCache::fullTilesFor(kWidth, kHeight), 1u);

    // This surface borrows the texture's pixels without copying them, so the texture must outlive
    // it; freeing the surface leaves them alone. The stretch only reads from it, which makes the
    // const_cast harmless.
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture->getData()), 6,
                                                            5, 32, 6 * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(whole && expected);
    ASSERT_EQ(SDL_SoftStretchLinear(whole, &source, expected, nullptr), 0);
    long long covered = 0;
    for (const ScaledPictureCache::Tile& tile : scaled.tiles) {
        int w = 0, h = 0;
        ASSERT_EQ(SDL_QueryTexture(tile.texture, nullptr, nullptr, &w, &h), 0);
        EXPECT_EQ(w, tile.area.w);
        EXPECT_EQ(h, tile.area.h);
        covered += (long long)w * h;
        // The software renderer's streaming texture gives back its own pixels when locked.
        void* pixels = nullptr;
        int pitch = 0;
        // The locked tile and the expected surface have their own pitches, which may exceed four
        // bytes a pixel, so rows are compared one at a time.
        ASSERT_EQ(SDL_LockTexture(tile.texture, nullptr, &pixels, &pitch), 0);
        for (int row = 0; row < h; ++row)
            ASSERT_EQ(std::memcmp(static_cast<const std::uint8_t*>(pixels) + row * pitch,
                                  static_cast<const std::uint8_t*>(expected->pixels) +
                                      (tile.area.y + row) * expected->pitch + tile.area.x * 4,
                                  std::size_t(w) * 4),
                      0)
                << "tile at " << tile.area.x << "," << tile.area.y << " row " << row;
        SDL_UnlockTexture(tile.texture);
    }
    // Matching pixels alone would not reveal a missing strip, so the areas must also add up to the
    // whole picture.
    EXPECT_EQ(covered, (long long)kWidth * kHeight);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(whole);
}

TEST_F(ScaledPictureCacheTest, TilesArePartsOfTheTileSizeAtTheEdges) {
    constexpr int kTile = ScaledPictureCache::kTileSize;
    struct Case {
        int width, height;
        std::size_t tiles, whole;
    };
    // The sizes fit tiles of 512 a side: 2304 x 854 takes 5 x 2 = 10 tiles, of which 4 x 1 are
    // whole, while one pixel less than a tile still takes a tile but no whole one.
    for (Case c : {Case{kTile, kTile, 1, 1}, Case{kTile - 1, kTile, 1, 0}, Case{2048, 1536, 12, 12},
                   Case{2048, 1104, 12, 8}, Case{2304, 854, 10, 4}, Case{200, 100, 1, 0}}) {
        EXPECT_EQ(ScaledPictureCache::tilesFor(c.width, c.height), c.tiles) << c.width << "x" << c.height;
        EXPECT_EQ(ScaledPictureCache::fullTilesFor(c.width, c.height), c.whole) << c.width << "x" << c.height;
    }
}

} // namespace
