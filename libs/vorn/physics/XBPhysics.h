#pragma once

#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Ptr.h"
#include "engine/core/Values.h"

namespace vorn {

class XBContactListener;
class XBGameField;
class XBGameObject;

// The physics of one field: the Box2D world (gravity (0, -10) m/s², sleeping
// allowed, continuous physics), a static ground body at the origin without
// fixtures that joints attach to when they name no second body, the ground
// object that owns it, and the contact listener that routes contacts to the
// field.
//
// Every body's user data is the object that owns it; every fixture's user
// data is the engine string of its shape's "idd" (held here for the life of
// the fixture), or none.
//
// Box2D refuses to create or destroy anything while it steps (contact
// call-backs run inside the step): bodies destroyed then go right after the
// step, and bodies, fixtures and joints asked for then are not made (a log
// line says so). A body destroyed from a contact that another destruction
// ends goes once that one is done.
class XBPhysics {
  public:
    XBPhysics();
    virtual ~XBPhysics();
    XBPhysics(const XBPhysics&) = delete;
    XBPhysics& operator=(const XBPhysics&) = delete;

    void initWithField(XBGameField* field);
    // One world step of dt seconds (the field clamps dt), then the bodies
    // whose destruction waited for the step.
    void step(float dt);

    virtual b2World* getWorld() const { return world.get(); }
    // Takes the world over (the previous one goes with everything in it) and
    // installs the listeners on it.
    virtual void setWorld(b2World* newWorld);
    virtual b2Body* getGroundBody() const { return groundBody; }
    virtual void setGroundBody(b2Body* body) { groundBody = body; }

    XBGameObject* getGroundObject() const { return groundObject.get(); }
    XBContactListener* getContactListener() const { return contactListener.get(); }
    int getVelocityIterations() const { return velocityIterations; }
    int getPositionIterations() const { return positionIterations; }
    // True inside the step, while contact call-backs run.
    bool isLocked() const { return world && world->IsLocked(); }

    // The body with owner as its user data; none while the world steps.
    b2Body* createBody(const b2BodyDef& def, XBGameObject* owner);
    // At once; right after the step when the world is stepping, and right
    // after the body being destroyed when its ended contacts ask for it.
    void destroyBody(b2Body* body);
    // A fixture whose user data is idd (held); none while the world steps,
    // and none (logged) when the body's mass would leave what Box2D can take.
    b2Fixture* createFixture(b2Body* body, const b2FixtureDef& def, engine::String* idd);
    // A joint; none while the world steps.
    b2Joint* createJoint(const b2JointDef& def);

    static XBGameObject* ownerOf(b2Body* body);
    static engine::String* fixtureIdd(b2Fixture* fixture);

  private:
    // Lets go of the idd a fixture holds when Box2D destroys it with its body.
    class FixtureDataRelease : public b2DestructionListener {
      public:
        void SayGoodbye(b2Joint*) override {}
        void SayGoodbye(b2Fixture* fixture) override { releaseIdd(fixture); }
    };

    static void releaseIdd(b2Fixture* fixture);
    void releaseWorld();
    void destroyPendingBodies();

    std::unique_ptr<XBContactListener> contactListener;
    XBGameField* field = nullptr;
    engine::Ptr<XBGameObject> groundObject;
    int velocityIterations = 8;
    int positionIterations = 3;
    std::unique_ptr<b2World> world;
    b2Body* groundBody = nullptr;
    FixtureDataRelease fixtureDataRelease;
    std::vector<b2Body*> pendingDestruction;
    bool destroying = false;
};

} // namespace vorn
