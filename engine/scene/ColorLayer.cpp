/*
 * Draws a flat quad over the layer's content size, taken from the window or from the caller.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/platform/Director.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TexturedQuad.h"

namespace engine {

ColorLayer* ColorLayer::create(Color4B color) {
    return create(color, Director::shared().getWinSize().width, Director::shared().getWinSize().height);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    return autoreleased(new ColorLayer(color, Size(width, height)));
}

// Layer's constructor has already fitted the window, so the size replaces that one while the
// centre anchor stays. Alpha becomes the node's opacity, so later fades act on it.
ColorLayer::ColorLayer(Color4B color, Size size) {
    setContentSize(size);
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

void ColorLayer::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    Size size = getContentSize();
    Color4B color = vertexColor(getDisplayedColor(), getDisplayedOpacity());
    // The same corner order as addTexturedQuad: bottom left, bottom right, top left, top right.
    const Point corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {worldTransform.apply(corners[i]), corners[i], color};
    queue.addQuad(nullptr, vertices);
}

} // namespace engine
