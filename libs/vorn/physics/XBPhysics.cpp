#include "vorn/physics/XBPhysics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "vorn/physics/XBContactListener.h"
#include "vorn/objects/XBGameObject.h"

namespace vorn {

namespace {

const b2Vec2 kGravity(0.0f, -10.0f);

const char* uidText(const XBGameObject* object) {
    return object && object->getUid() ? object->getUid()->getCString() : "";
}

void addMass(const b2Shape& shape, float density, float& mass, b2Vec2& weightedCentre, float& inertia) {
    if (density == 0.0f) return;
    b2MassData data;
    shape.ComputeMass(&data, density);
    mass += data.mass;
    weightedCentre += data.mass * data.center;
    inertia += data.I;
}

// Whether Box2D can take the body's mass once the fixture is added. It
// asserts that a dynamic body's rotational inertia about its centre stays
// above 0, which sizes, densities or offsets beyond float's useful range
// break (an infinite mass, or a shape so far out that the parallel-axis
// term swallows its own inertia). The same sums in the same order as
// b2Body::ResetMassData, the new fixture first as Box2D lists it.
bool massStaysValid(const b2Body& body, const b2FixtureDef& def) {
    if (body.GetType() != b2_dynamicBody || def.density <= 0.0f) return true;
    float mass = 0.0f, inertia = 0.0f;
    b2Vec2 centre(0.0f, 0.0f);
    addMass(*def.shape, def.density, mass, centre, inertia);
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext())
        addMass(*fixture->GetShape(), fixture->GetDensity(), mass, centre, inertia);
    if (!b2IsValid(mass) || !centre.IsValid() || !b2IsValid(inertia)) return false;
    if (mass > 0.0f) centre *= 1.0f / mass;
    if (inertia <= 0.0f || body.IsFixedRotation()) return true;
    inertia -= mass * b2Dot(centre, centre);
    return inertia > 0.0f;
}

} // namespace

XBPhysics::XBPhysics() = default;

XBPhysics::~XBPhysics() {
    if (world) world->SetContactListener(nullptr);
    contactListener.reset();
    releaseWorld();
    groundObject.reset();
}

void XBPhysics::initWithField(XBGameField* owner) {
    field = owner;
    auto* newWorld = new b2World(kGravity);
    newWorld->SetAllowSleeping(true);
    newWorld->SetContinuousPhysics(true);
    contactListener = std::make_unique<XBContactListener>(field);
    setWorld(newWorld);

    groundObject = XBGameObject::create();
    groundObject->setIdd(engine::String::create("idd"));
    groundObject->setTag(engine::String::create("tag"));
    groundObject->setAlias(engine::String::create("alias"));
    b2BodyDef ground;
    ground.type = b2_staticBody;
    ground.position.Set(0, 0);
    groundBody = createBody(ground, groundObject.get());
}

void XBPhysics::setWorld(b2World* newWorld) {
    if (newWorld == world.get()) return;
    releaseWorld();
    world.reset(newWorld);
    groundBody = nullptr;
    if (!world) return;
    world->SetDestructionListener(&fixtureDataRelease);
    world->SetContactListener(contactListener.get());
}

void XBPhysics::releaseWorld() {
    if (!world) return;
    // Box2D frees its memory at the end without telling the listener.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            releaseIdd(fixture);
    pendingDestruction.clear();
    world.reset();
}

void XBPhysics::step(float dt) {
    if (!world) return;
    world->Step(dt, velocityIterations, positionIterations);
    destroyPendingBodies();
}

b2Body* XBPhysics::createBody(const b2BodyDef& def, XBGameObject* owner) {
    if (!world) return nullptr;
    if (world->IsLocked()) {
        engine::log("XBPhysics: body of %s not created: the world is stepping", uidText(owner));
        return nullptr;
    }
    b2BodyDef ownedDef = def;
    ownedDef.userData.pointer = reinterpret_cast<uintptr_t>(owner);
    return world->CreateBody(&ownedDef);
}

void XBPhysics::destroyBody(b2Body* body) {
    if (!body || !world) return;
    if (std::find(pendingDestruction.begin(), pendingDestruction.end(), body) == pendingDestruction.end())
        pendingDestruction.push_back(body);
    // Inside the step, or inside a destruction whose ended contacts ask for
    // this one, Box2D is still walking its lists: the body waits.
    if (!world->IsLocked() && !destroying) destroyPendingBodies();
}

void XBPhysics::destroyPendingBodies() {
    destroying = true;
    // The body going stays listed until it is gone, so that asking for it
    // again from an ended contact changes nothing.
    while (!pendingDestruction.empty()) {
        world->DestroyBody(pendingDestruction.front());
        pendingDestruction.erase(pendingDestruction.begin());
    }
    destroying = false;
}

b2Fixture* XBPhysics::createFixture(b2Body* body, const b2FixtureDef& def, engine::String* idd) {
    if (!body || !world) return nullptr;
    if (world->IsLocked()) {
        engine::log("XBPhysics: fixture of %s not created: the world is stepping", uidText(ownerOf(body)));
        return nullptr;
    }
    if (!massStaysValid(*body, def)) {
        engine::log(
            "XBPhysics: fixture of %s not created: its mass is out of range (size, density or offset)",
            uidText(ownerOf(body)));
        return nullptr;
    }
    b2FixtureDef ownedDef = def;
    if (idd) idd->retain();
    ownedDef.userData.pointer = reinterpret_cast<uintptr_t>(idd);
    return body->CreateFixture(&ownedDef);
}

b2Joint* XBPhysics::createJoint(const b2JointDef& def) {
    if (!world) return nullptr;
    if (world->IsLocked()) {
        engine::log("XBPhysics: joint of %s not created: the world is stepping", uidText(ownerOf(def.bodyA)));
        return nullptr;
    }
    return world->CreateJoint(&def);
}

XBGameObject* XBPhysics::ownerOf(b2Body* body) {
    return body ? reinterpret_cast<XBGameObject*>(body->GetUserData().pointer) : nullptr;
}

engine::String* XBPhysics::fixtureIdd(b2Fixture* fixture) {
    return fixture ? reinterpret_cast<engine::String*>(fixture->GetUserData().pointer) : nullptr;
}

void XBPhysics::releaseIdd(b2Fixture* fixture) {
    if (engine::String* idd = fixtureIdd(fixture)) idd->release();
    fixture->GetUserData().pointer = 0;
}

} // namespace vorn
