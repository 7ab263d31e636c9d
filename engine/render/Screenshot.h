#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Viewport.h"

namespace engine {

class RenderQueue;

// The colour behind everything a frame draws.
inline constexpr Color4B kClearColor{0, 0, 0, 255};

// Draws a frame's queue as a window of `framePixels` showing `designSize`
// (fixed height) would, with the same drawing code, on an offscreen software
// renderer. nullptr when SDL cannot make the surface (logged).
std::unique_ptr<OffscreenSurface> renderOffscreen(const RenderQueue& queue, Size designSize,
                                                  Size framePixels);

// The same through a viewport worked out already (bands included).
std::unique_ptr<OffscreenSurface> renderOffscreen(const RenderQueue& queue, const Viewport& viewport);

// Written to a PNG file; false and a log line on failure.
bool saveScreenshot(const RenderQueue& queue, const Viewport& viewport, const std::string& path);

} // namespace engine
