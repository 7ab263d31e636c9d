/*
 * Makes one streaming texture on the first request and rewrites its pixels only when the requested
 * colour, alpha included, differs from the one last written. A failed creation is remembered, so
 * later calls return nullptr at once.
 */
#include "engine/render/ColourTile.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

ColourTile::~ColourTile() {
    if (texture_) SDL_DestroyTexture(texture_);
}

SDL_Texture* ColourTile::filledWith(SDL_Color colour) {
    if (failed_) return nullptr;
    if (!texture_) {
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, kSize, kSize);
        if (!texture_) {
            failed_ = true;
            log("ColourTile: cannot make a %dx%d tile: %s", kSize, kSize, SDL_GetError());
            return nullptr;
        }
    }
    const std::uint8_t bytes[4] = {colour.r, colour.g, colour.b, colour.a}; // RGBA32's byte order
    std::uint32_t texel;
    std::memcpy(&texel, bytes, sizeof texel);
    if (filled_ != texel) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return nullptr;
        // Rows are stepped by the pitch SDL gives, which may be wider than the row's own pixels.
        for (int row = 0; row < kSize; ++row) {
            auto* into = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + row * pitch);
            std::fill(into, into + kSize, texel);
        }
        SDL_UnlockTexture(texture_);
        // Recorded only after the write, so a failed lock leaves the old record and the next call
        // tries again.
        filled_ = texel;
    }
    SDL_SetTextureBlendMode(texture_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return texture_;
}

} // namespace engine
