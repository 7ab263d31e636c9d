#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace engine {

// A picture in memory with a software renderer drawing into it: what the
// headless backend draws on, so a screenshot shows what a window would.
class OffscreenSurface {
  public:
    // nullptr and one log line when SDL cannot make it.
    static std::unique_ptr<OffscreenSurface> create(int widthPixels, int heightPixels);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    // Reads the drawn picture (queued drawing is finished first).
    Color4B pixelAt(int x, int y) const;
    // PNG through SDL_image; false and a log line on failure.
    bool savePng(const std::string& path) const;

  private:
    OffscreenSurface(SDL_Surface* surface, SDL_Renderer* renderer) : surface_(surface), renderer_(renderer) {}

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

} // namespace engine
