#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Draws its children clipped to its own rectangle (from its position, its
// content size) while clipping is on.
class ClipNode : public Node {
  public:
    static ClipNode* create();
    void setClipping(bool clipping) { clipping_ = clipping; }
    bool isClipping() const { return clipping_; }
    void visitWithTransform(RenderQueue* queue, const AffineTransform& parentToWorld) override;

  private:
    ClipNode() = default;
    bool clipping_ = true;
};

} // namespace engine
