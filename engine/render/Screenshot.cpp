/*
 * Turns a render queue into a picture by running the ordinary frame drawing once on a surface
 * sized from the viewport. The overloads feed one another, and saving adds the PNG step.
 */
#include "engine/render/Screenshot.h"

#include <cmath>

#include "engine/render/SdlRenderer.h"
#include "engine/render/Viewport.h"

namespace engine {

std::unique_ptr<OffscreenSurface> renderOffscreen(const RenderQueue& queue, Size designSize,
                                                  Size framePixels) {
    return renderOffscreen(queue, Viewport::fixedHeight(framePixels, designSize));
}

std::unique_ptr<OffscreenSurface> renderOffscreen(const RenderQueue& queue, const Viewport& viewport) {
    Size frame = viewport.framePixels();
    auto surface = OffscreenSurface::create(int(std::lround(frame.width)), int(std::lround(frame.height)));
    if (!surface) return nullptr;
    // Made after the surface and so destroyed before it, while the SDL renderer its textures
    // belong to still exists.
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport, kClearColor);
    return surface;
}

bool saveScreenshot(const RenderQueue& queue, const Viewport& viewport, const std::string& path) {
    auto surface = renderOffscreen(queue, viewport);
    return surface && surface->savePng(path);
}

} // namespace engine
