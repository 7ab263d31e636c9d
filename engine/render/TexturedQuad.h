#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Texture;

// Appends the quad covering `localRect` (node space, points) mapped by
// `world`, showing the `texels` rectangle (pixels, top-left origin) of
// `texture` upright.
void addTexturedQuad(RenderQueue& queue, const Texture& texture, const AffineTransform& world,
                     const Rect& localRect, const Rect& texels, Color4B color);

// A node's displayed colour and opacity as one vertex colour.
inline Color4B vertexColor(Color3B color, std::uint8_t opacity) {
    return {color.r, color.g, color.b, opacity};
}

} // namespace engine
