/*
 * Builds the Box2D joint that an element's parameters describe. build chooses body B, then
 * dispatches on the type to a method that fills a joint definition and passes it to
 * XBPhysics::createJoint, which returns null while the world is stepping. Most anchors are
 * computed from body A's transform at that moment, so the bodies must already be in place when
 * build is called.
 */
#include "vorn/physics/XBJointBuilder.h"

#include "engine/core/Log.h"
#include "vorn/params/XBComponentParams.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/physics/XBPhysics.h"
#include "vorn/physics/XBPhysicsUnits.h"

namespace vorn {

namespace {

// The values are those of the "type" parameter. build's range test relies on Distance being the
// lowest and Rope the highest, without gaps.
enum JointType { Distance = 0, Revolute = 1, Prismatic = 2, Pulley = 3, Weld = 4, Rope = 5 };

void reject(const char* who, const char* reason) {
    engine::log("XBGameObject:: joint of %s: %s", who, reason);
}

// A point of the element in pixels relative to body A, in world metres.
b2Vec2 worldAnchor(const XBComponentParams& params, const char* name, const b2Body* a) {
    // An absent point falls back to (0, 0), which is body A's origin.
    b2Vec2 local = params.point(name, b2Vec2(0, 0));
    return a->GetWorldPoint(toMetres(local.x, local.y));
}

b2Body* secondBody(const XBComponentParams& params, XBPhysics& physics) {
    XBGameObject* other = params.object("body2");
    // An object that was not found and one that has no body both end at the ground body, so body A
    // is then tied to the world.
    b2Body* body = other ? other->getxBody() : nullptr;
    return body ? body : physics.getGroundBody();
}

} // namespace

b2Joint* XBJointBuilder::build(const XBComponentParams& params, int type, b2Body* a, XBPhysics& physics,
                               const char* who) {
    if (type < Distance || type > Rope) return nullptr;
    b2Body* b = secondBody(params, physics);
    // Box2D asserts that a joint's two bodies differ; a "body2" that names the object itself is
    // caught here. The ground body can be null too, since setWorld clears it.
    if (!b || b == a) {
        reject(who, "a joint needs two different bodies");
        return nullptr;
    }
    switch (type) {
    case Distance:
        return distance(params, a, b, physics);
    case Revolute:
        return revolute(params, a, b, physics);
    case Prismatic:
        return prismatic(params, a, b, physics, who);
    case Pulley:
        return pulley(params, a, b, physics, who);
    case Weld:
        return weld(params, a, b, physics);
    default:
        // The range test above leaves only Rope for this branch.
        return rope(params, a, b, physics);
    }
}

b2Joint* XBJointBuilder::distance(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics) {
    b2DistanceJointDef def;
    // Both anchors are given in body A's frame, even the one that gets fixed to B. Initialize
    // takes the present distance between them as the joint's length.
    def.Initialize(a, b, worldAnchor(params, "anchor1", a), worldAnchor(params, "anchor2", a));
    return physics.createJoint(def);
}

b2Joint* XBJointBuilder::revolute(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics) {
    b2RevoluteJointDef def;
    def.Initialize(a, b, worldAnchor(params, "anchor", a));
    def.enableMotor = params.boolean("enableMotor");
    // Passing the definition's own value as the fallback keeps Box2D's default when the parameter
    // is absent.
    def.maxMotorTorque = params.number("maxTorque", def.maxMotorTorque);
    def.motorSpeed = params.number("motorSpeed", def.motorSpeed);
    // The limits are whole degrees and count from the angle between the bodies at this moment,
    // which Initialize records as the reference.
    def.upperAngle = static_cast<float>(params.integer("upperAngle", 0)) * kLimitRadiansPerDegree;
    def.lowerAngle = static_cast<float>(params.integer("lowerAngle", 0)) * kLimitRadiansPerDegree;
    def.enableLimit = params.boolean("enableLimit");
    return physics.createJoint(def);
}

b2Joint* XBJointBuilder::prismatic(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics,
                                   const char* who) {
    b2PrismaticJointDef def;
    // The axis is a direction: Box2D normalises it, so it is not scaled.
    def.Initialize(a, b, worldAnchor(params, "anchor", a), params.point("axis", b2Vec2(1, 0)));
    def.lowerTranslation = toMetres(params.number("lowerTranslation", 0));
    def.upperTranslation = toMetres(params.number("upperTranslation", 0));
    def.maxMotorForce = params.number("motorForce", def.maxMotorForce);
    def.motorSpeed = params.number("motorSpeed", def.motorSpeed);
    def.enableLimit = params.boolean("enableLimit");
    def.enableMotor = params.boolean("enableMotor");
    // Checked even when the limit is disabled, because Box2D asserts this order whenever it
    // constructs the joint. Equal limits pass.
    if (def.lowerTranslation > def.upperTranslation) {
        reject(who, "the lower translation lies above the upper one");
        return nullptr;
    }
    return physics.createJoint(def);
}

b2Joint* XBJointBuilder::pulley(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics,
                                const char* who) {
    float ratio = params.number("ration", 1.0f);
    // The negated comparison also refuses NaN, which "ratio <= b2_epsilon" would let through to
    // the assertion in Initialize.
    if (!(ratio > b2_epsilon)) {
        reject(who, "a pulley needs a ratio above 0");
        return nullptr;
    }
    // "maxLength1" and "maxLength2" have no effect: Initialize sets the
    // lengths from the anchors.
    b2PulleyJointDef def;
    def.Initialize(a, b, worldAnchor(params, "ground1", a), worldAnchor(params, "ground2", a),
                   worldAnchor(params, "anchor1", a), worldAnchor(params, "anchor2", a), ratio);
    return physics.createJoint(def);
}

b2Joint* XBJointBuilder::weld(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics) {
    b2WeldJointDef def;
    // Initialize also records the present angle between the bodies, so they are welded as they
    // stand.
    def.Initialize(a, b, worldAnchor(params, "anchor", a));
    return physics.createJoint(def);
}

b2Joint* XBJointBuilder::rope(const XBComponentParams& params, b2Body* a, b2Body* b, XBPhysics& physics) {
    // "anchor1" and "anchor2" are not applied: the rope keeps its default
    // anchors.
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA.Set(-1.0f, 0.0f);
    def.localAnchorB.Set(1.0f, 0.0f);
    def.minLength = 0;
    def.maxLength = toMetres(params.number("maxLength", 0));
    def.length = def.maxLength;
    // Without stiffness no spring pulls towards length: the anchors move freely between the two
    // limits and are held only at maxLength.
    def.stiffness = 0;
    return physics.createJoint(def);
}

} // namespace vorn
