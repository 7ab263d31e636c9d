/*
 * Keeps a ratio and an offset for each placed child beside the base child list and turns them into
 * child positions. Placement happens once when a child is added, then again on a visit that finds
 * the node moved. The removal hook drops the matching entry.
 */
#include "engine/scene/ParallaxNode.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

ParallaxNode* ParallaxNode::create() { return autoreleased(new ParallaxNode()); }

void ParallaxNode::addChild(Node* child, int z, Point ratio, Point offset) {
    if (!child || child->getParent()) {
        Node::addChild(child, z, child ? child->getTag() : kInvalidTag); // logs why
        return;
    }
    Node::addChild(child, z, child->getTag());
    // The base also refuses the node itself or an ancestor; such a child gets no placement.
    if (child->getParent() != this) return;
    placements_.push_back({child, ratio, offset});
    place(placements_.back());
}

void ParallaxNode::addChild(Node*, int, int) { log("ParallaxNode: addChild needs a ratio and an offset"); }

void ParallaxNode::onChildRemoved(Node* child) {
    std::erase_if(placements_, [child](const Placement& p) { return p.child == child; });
}

void ParallaxNode::place(const Placement& placement) const {
    Point at = getPosition();
    // At x = 100, ratio 0.5 and offset 10 show the child at 60, so its own x becomes 60 - 100 =
    // -40.
    Point shown(at.x * placement.ratio.x + placement.offset.x, at.y * placement.ratio.y + placement.offset.y);
    // Children are in this node's space, which starts at its position.
    placement.child->setPosition(shown - at);
}

void ParallaxNode::visitWithTransform(RenderQueue* queue, const AffineTransform& parentToWorld) {
    if (!placed_ || getPosition() != placedFor_) {
        for (const Placement& placement : placements_)
            place(placement);
        placedFor_ = getPosition();
        placed_ = true;
    }
    Node::visitWithTransform(queue, parentToWorld);
}

} // namespace engine
