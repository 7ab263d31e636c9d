/*
 * Pairs a 32-bit RGBA surface in memory with a software renderer that draws into it, then reads
 * the result back as single pixels or as a PNG. SDL queues draw commands, so both readers flush
 * the renderer before touching the surface's memory.
 */
#include "engine/render/OffscreenSurface.h"

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        log("OffscreenSurface: bad size %dx%d", widthPixels, heightPixels);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    // Covers a failed surface as well as a failed renderer; SDL_FreeSurface accepts null.
    if (!renderer) {
        log("OffscreenSurface: cannot create a %dx%d software renderer: %s", widthPixels, heightPixels,
            SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<OffscreenSurface>(new OffscreenSurface(surface, renderer));
}

OffscreenSurface::~OffscreenSurface() {
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

Color4B OffscreenSurface::pixelAt(int x, int y) const {
    SDL_RenderFlush(renderer_);
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // Rows lie pitch bytes apart, which can be more than w * 4: with a pitch of 40, pixel (2, 1)
    // starts at byte 48.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool OffscreenSurface::savePng(const std::string& path) const {
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        log("OffscreenSurface: cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
