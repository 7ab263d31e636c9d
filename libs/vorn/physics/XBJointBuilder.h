#pragma once

#include <box2d/box2d.h>

namespace vorn {

class XBComponentParams;
class XBPhysics;

// The joint of a "joint" element. Body A is the object's own body; body B
// that of the object named by "body2" when it has one, else the ground body
// ("toGround" changes nothing). Anchors are pixels in body A's frame, turned
// into world metres with body A's transform. "type": 0 distance, 1 revolute,
// 2 prismatic, 3 pulley, 4 weld, 5 rope (a distance joint with only a
// maximum length between the rope's default anchors, (-1, 0) m on A and
// (1, 0) m on B). Box2D destroys joints with their bodies; nobody keeps them.
class XBJointBuilder {
  public:
    // The joint made in the physics world; none after a log line naming who
    // when the element describes nothing Box2D accepts, none without a line
    // for a type outside the list.
    static b2Joint* build(const XBComponentParams& params, int type, b2Body* bodyA, XBPhysics& physics,
                          const char* who);

  private:
    static b2Joint* distance(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics);
    static b2Joint* revolute(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics);
    static b2Joint* prismatic(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics,
                              const char* who);
    static b2Joint* pulley(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics,
                           const char* who);
    static b2Joint* weld(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics);
    static b2Joint* rope(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics);
};

} // namespace vorn
