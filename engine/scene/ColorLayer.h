#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour: draws one untextured quad over its content
// size in its colour and displayed opacity.
class ColorLayer : public Layer {
  public:
    // The size of the window.
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);

    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;

  protected:
    ColorLayer(Color4B color, Size size);
};

} // namespace engine
