/*
 * Owns the Box2D world of a field and controls when bodies, fixtures and joints come and go. While
 * the world is locked, creation is refused with a log line and a null result, whereas destruction
 * is queued and carried out after the step. A body made here carries its game object as a plain
 * pointer in its user data; a fixture carries a retained string, which releaseIdd gives back.
 * Without a world, the create and destroy calls do nothing.
 */
#include "vorn/XBPhysics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "vorn/XBContactListener.h"
#include "vorn/XBGameObject.h"

namespace vorn {

namespace {

const b2Vec2 kGravity(0.0f, -10.0f);

const char* uidText(const XBGameObject* object) {
    return object && object->getUid() ? object->getUid()->getCString() : "";
}

} // namespace

XBPhysics::XBPhysics() = default;

XBPhysics::~XBPhysics() {
    // The world forgets the listener before the listener is destroyed, so tearing the world down
    // cannot call into a dead object.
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
    // Must exist before setWorld, which installs it on the new world.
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
    // Setting the current world again has to be a no-op: releaseWorld would delete it, and the
    // pointer stored next would dangle.
    if (newWorld == world.get()) return;
    releaseWorld();
    world.reset(newWorld);
    // The old ground body went with its world; initWithField makes the new one after this call.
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
    // Works on a copy, so the caller's definition stays unchanged; user data the caller put there
    // is replaced by the owner.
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
        // If destroying body A ends a contact whose handler asks for body B, B is appended and the
        // nested call returns because destroying is set. This loop then takes B next, so
        // DestroyBody is never entered from inside itself.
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
    b2FixtureDef ownedDef = def;
    // The user data is a bare integer that keeps nothing alive, so the fixture takes its own
    // reference here; releaseIdd drops it.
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
    // Zeroed so that a second call on the same fixture finds no string and does not release it
    // twice.
    fixture->GetUserData().pointer = 0;
}

} // namespace vorn
