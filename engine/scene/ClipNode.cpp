/*
 * Wraps the usual node visit in a clip rectangle that is pushed before it and popped after it.
 */
#include "engine/scene/ClipNode.h"

#include "engine/render/RenderQueue.h"

namespace engine {

ClipNode* ClipNode::create() { return autoreleased(new ClipNode()); }

void ClipNode::visitWithTransform(RenderQueue* queue, const AffineTransform& parentToWorld) {
    if (!queue || !clipping_ || !isVisible()) {
        Node::visitWithTransform(queue, parentToWorld);
        return;
    }
    // Node's visit still takes parentToWorld, so this transform serves the clip alone.
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    queue->pushClip(world.apply(Rect(Point(), getContentSize())));
    Node::visitWithTransform(queue, parentToWorld);
    queue->popClip();
}

} // namespace engine
