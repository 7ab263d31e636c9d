/*
 * Replays a render queue through SdlRenderer onto a fresh offscreen surface, which is handed to
 * the caller or saved as a PNG.
 */
#include "engine/render/Screenshot.h"

#include <cmath>

#include "engine/render/SdlRenderer.h"
#include "engine/render/Viewport.h"

namespace engine {

std::unique_ptr<OffscreenSurface> renderOffscreen(const RenderQueue& queue, Size designSize,
                                                  Size framePixels) {
    auto surface =
        OffscreenSurface::create(int(std::lround(framePixels.width)), int(std::lround(framePixels.height)));
    if (!surface) return nullptr;
    // Destroyed on return, releasing its textures while the SDL renderer, owned by the returned
    // surface, still exists.
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, Viewport::fixedHeight(framePixels, designSize), kClearColor);
    return surface;
}

bool saveScreenshot(const RenderQueue& queue, Size designSize, Size framePixels, const std::string& path) {
    auto surface = renderOffscreen(queue, designSize, framePixels);
    return surface && surface->savePng(path);
}

} // namespace engine
