/*
 * Turns Box2D bodies and joints into JSON by reading their state through getters, without changing
 * the simulation. A body is written with its fixtures, and each fixture adds its shape's geometry
 * to its own material and filter values. A joint gets a common part first, with its bodies named
 * through the physics wrapper, and then the values of its kind. Lists are put back into creation
 * order on the way.
 */
#include "PhysicsJson.h"

#include <vector>

#include <box2d/box2d.h>

#include "vorn/objects/XBGameObject.h"
#include "vorn/physics/XBPhysics.h"

namespace inspect {

namespace {

using json = nlohmann::ordered_json;

// Two bare numbers in braces become a JSON array, so a vector prints as [x, y], not as an object.
json vec(const b2Vec2& v) { return {v.x, v.y}; }

const char* bodyType(b2BodyType type) {
    switch (type) {
    case b2_staticBody:
        return "static";
    case b2_kinematicBody:
        return "kinematic";
    default:
        return "dynamic";
    }
}

const char* shapeName(b2Shape::Type type) {
    switch (type) {
    case b2Shape::e_circle:
        return "circle";
    case b2Shape::e_edge:
        return "edge";
    case b2Shape::e_polygon:
        return "polygon";
    default:
        return "chain";
    }
}

// Vertices and centre of a shape in the body's frame.
void addGeometry(json& out, b2Shape* shape) {
    json vertices = json::array();
    // Stays null for edges and chains, which are given no centre here; a chain also leaves the
    // vertex array empty, and a circle gives a centre but no vertices.
    json center = nullptr;
    switch (shape->GetType()) {
    case b2Shape::e_circle:
        center = vec(static_cast<b2CircleShape*>(shape)->m_p);
        break;
    case b2Shape::e_edge: {
        auto* edge = static_cast<b2EdgeShape*>(shape);
        vertices = {vec(edge->m_vertex1), vec(edge->m_vertex2)};
        break;
    }
    case b2Shape::e_polygon: {
        auto* polygon = static_cast<b2PolygonShape*>(shape);
        for (int i = 0; i < polygon->m_count; ++i)
            vertices.push_back(vec(polygon->m_vertices[i]));
        center = vec(polygon->m_centroid);
        break;
    }
    default:
        break;
    }
    out["shape"] = shapeName(shape->GetType());
    out["vertices"] = vertices;
    // For a circle this is its true radius; for polygons and edges it is the thin skin Box2D keeps
    // around them.
    out["radius"] = shape->m_radius;
    out["center"] = center;
}

json fixtureJson(b2Fixture* fixture) {
    json out;
    addGeometry(out, fixture->GetShape());
    const engine::String* idd = vorn::XBPhysics::fixtureIdd(fixture);
    const b2Filter& filter = fixture->GetFilterData();
    out["density"] = fixture->GetDensity();
    out["friction"] = fixture->GetFriction();
    out["restitution"] = fixture->GetRestitution();
    out["sensor"] = fixture->IsSensor();
    out["idd"] = idd ? json(idd->str()) : json(nullptr);
    out["category"] = filter.categoryBits;
    out["mask"] = filter.maskBits;
    out["group"] = filter.groupIndex;
    return out;
}

json bodyName(b2Body* body, const vorn::XBPhysics& physics) {
    // The ground body is compared first, so it gets its fixed name without an owner lookup; any
    // other body with no owner, or whose owner has no uid, prints null.
    if (body == physics.getGroundBody()) return "ground";
    const vorn::XBGameObject* owner = vorn::XBPhysics::ownerOf(body);
    return owner && owner->getUid() ? json(owner->getUid()->str()) : json(nullptr);
}

// The casts rely on GetType, which Box2D sets to match the concrete class. A kind without a case
// adds no keys and keeps only the common ones that jointsJson wrote.
void addJointValues(json& out, b2Joint* joint) {
    switch (joint->GetType()) {
    case e_distanceJoint: {
        auto* distance = static_cast<b2DistanceJoint*>(joint);
        out["length"] = distance->GetLength();
        out["minLength"] = distance->GetMinLength();
        out["maxLength"] = distance->GetMaxLength();
        out["stiffness"] = distance->GetStiffness();
        out["damping"] = distance->GetDamping();
        break;
    }
    case e_revoluteJoint: {
        auto* revolute = static_cast<b2RevoluteJoint*>(joint);
        out["referenceAngle"] = revolute->GetReferenceAngle();
        out["enableLimit"] = revolute->IsLimitEnabled();
        out["lowerAngle"] = revolute->GetLowerLimit();
        out["upperAngle"] = revolute->GetUpperLimit();
        out["enableMotor"] = revolute->IsMotorEnabled();
        out["motorSpeed"] = revolute->GetMotorSpeed();
        out["maxMotorTorque"] = revolute->GetMaxMotorTorque();
        break;
    }
    case e_prismaticJoint: {
        auto* prismatic = static_cast<b2PrismaticJoint*>(joint);
        // The axis is in body A's frame, unlike the world anchors printed for each joint.
        out["axis"] = vec(prismatic->GetLocalAxisA());
        out["referenceAngle"] = prismatic->GetReferenceAngle();
        out["enableLimit"] = prismatic->IsLimitEnabled();
        out["lowerTranslation"] = prismatic->GetLowerLimit();
        out["upperTranslation"] = prismatic->GetUpperLimit();
        out["enableMotor"] = prismatic->IsMotorEnabled();
        out["motorSpeed"] = prismatic->GetMotorSpeed();
        out["maxMotorForce"] = prismatic->GetMaxMotorForce();
        break;
    }
    case e_pulleyJoint: {
        auto* pulley = static_cast<b2PulleyJoint*>(joint);
        out["groundAnchorA"] = vec(pulley->GetGroundAnchorA());
        out["groundAnchorB"] = vec(pulley->GetGroundAnchorB());
        out["lengthA"] = pulley->GetLengthA();
        out["lengthB"] = pulley->GetLengthB();
        out["ratio"] = pulley->GetRatio();
        break;
    }
    case e_weldJoint: {
        auto* weld = static_cast<b2WeldJoint*>(joint);
        out["referenceAngle"] = weld->GetReferenceAngle();
        out["stiffness"] = weld->GetStiffness();
        out["damping"] = weld->GetDamping();
        break;
    }
    default:
        break;
    }
}

const char* jointName(b2JointType type) {
    switch (type) {
    case e_distanceJoint:
        return "distance";
    case e_revoluteJoint:
        return "revolute";
    case e_prismaticJoint:
        return "prismatic";
    case e_pulleyJoint:
        return "pulley";
    case e_weldJoint:
        return "weld";
    // Box2D's remaining kinds, such as gear or wheel joints, end up here; they are the same kinds
    // for which addJointValues adds nothing.
    default:
        return "other";
    }
}

} // namespace

json bodyJson(b2Body* body) {
    if (!body) return nullptr;
    json fixtures = json::array();
    // Inserting at the front turns the list round: Box2D's C, B, A becomes A, B, C, the order of
    // creation. A fixture's index in the output thus stays put when a later one is added.
    std::vector<b2Fixture*> made;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        made.insert(made.begin(), fixture); // Box2D lists the newest first
    for (b2Fixture* fixture : made)
        fixtures.push_back(fixtureJson(fixture));
    // Each inner pair starts with a string, which makes nlohmann::json build an object;
    // ordered_json keeps the keys in the order written.
    return {{"type", bodyType(body->GetType())},
            {"x", body->GetPosition().x},
            {"y", body->GetPosition().y},
            {"angle", body->GetAngle()},
            {"fixedRotation", body->IsFixedRotation()},
            {"gravityScale", body->GetGravityScale()},
            {"linearDamping", body->GetLinearDamping()},
            {"angularDamping", body->GetAngularDamping()},
            {"awake", body->IsAwake()},
            {"enabled", body->IsEnabled()},
            {"fixtures", fixtures}};
}

json jointsJson(const vorn::XBPhysics* physics) {
    json joints = json::array();
    b2World* world = physics ? physics->getWorld() : nullptr;
    // A world can only have come from a non-null physics, so past this line *physics may be
    // dereferenced.
    if (!world) return joints;
    std::vector<b2Joint*> made;
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext())
        made.insert(made.begin(), joint); // newest first here too
    for (b2Joint* joint : made) {
        json out = {{"type", jointName(joint->GetType())},
                    {"bodyA", bodyName(joint->GetBodyA(), *physics)},
                    {"bodyB", bodyName(joint->GetBodyB(), *physics)},
                    {"anchorA", vec(joint->GetAnchorA())},
                    {"anchorB", vec(joint->GetAnchorB())}};
        addJointValues(out, joint);
        joints.push_back(out);
    }
    return joints;
}

} // namespace inspect
