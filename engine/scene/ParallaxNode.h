#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// Moves its children at their own rates: where the parallax node is at P,
// a child added with (ratio, offset) shows at P × ratio + offset in the
// parallax node's parent space (ratio 1 moves with the node, 0 stays put).
// Child positions are updated when the node is visited and has moved. The
// parallax node itself is meant to be moved only, not scaled or turned.
class ParallaxNode : public Node {
  public:
    static ParallaxNode* create();

    using Node::addChild;
    void addChild(Node* child, int z, Point ratio, Point offset);
    // Without a ratio a child would not follow the rule: logged and ignored.
    void addChild(Node* child, int z, int tag) override;

    void visitWithTransform(RenderQueue* queue, const AffineTransform& parentToWorld) override;

  protected:
    ParallaxNode() = default;
    void onChildRemoved(Node* child) override;

  private:
    struct Placement {
        Node* child; // not held: the child list holds it
        Point ratio;
        Point offset;
    };
    void place(const Placement& placement) const;

    std::vector<Placement> placements_;
    Point placedFor_;
    bool placed_ = false;
};

} // namespace engine
