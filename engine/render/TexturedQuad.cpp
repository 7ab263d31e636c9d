/*
 * Turns a pixel rectangle of a texture and a node-space rectangle into one quad of world-space
 * vertices for the render queue.
 */
#include "engine/render/TexturedQuad.h"

#include "engine/assets/Texture.h"

namespace engine {

void addTexturedQuad(RenderQueue& queue, const Texture& texture, const AffineTransform& world,
                     const Rect& localRect, const Rect& texels, Color4B color) {
    float w = float(texture.getPixelsWide()), h = float(texture.getPixelsHigh());
    float left = texels.getMinX() / w, right = texels.getMaxX() / w;
    float top = texels.getMinY() / h, bottom = texels.getMaxY() / h;
    // Node y runs up but texel y runs down, so the minimum-y corners take `bottom`: rows 16 to 32
    // of a 64-pixel page give top 0.25, bottom 0.5.
    Vertex corners[4] = {
        {world.apply(Point(localRect.getMinX(), localRect.getMinY())), {left, bottom}, color},
        {world.apply(Point(localRect.getMaxX(), localRect.getMinY())), {right, bottom}, color},
        {world.apply(Point(localRect.getMinX(), localRect.getMaxY())), {left, top}, color},
        {world.apply(Point(localRect.getMaxX(), localRect.getMaxY())), {right, top}, color},
    };
    queue.addQuad(&texture, corners);
}

} // namespace engine
