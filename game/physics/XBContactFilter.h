#pragma once

#include <box2d/box2d.h>

namespace vorn {

class XBGameObject;

// The contact rules the hero, the actors, the world and the level objects
// share, below them all. A contact is "solid" when neither fixture is a
// sensor, "like" when both fixtures are sensors or neither is (one sensor
// against one solid fixture fails it).
class XBContactFilter {
  public:
    static bool isSolid(const b2Contact* contact);
    static bool isLike(const b2Contact* contact);
    // At least one fixture is not a sensor.
    static bool hasSolidFixture(const b2Contact* contact);
    // Exactly one fixture is a sensor: something in a trigger zone.
    static bool hasOneSensor(const b2Contact* contact);
    static bool involves(const b2Contact* contact, const b2Fixture* fixture);
    // Whether the idd of either fixture begins with the letter (a fixture
    // without an idd never does).
    static bool iddStartsWith(b2Contact* contact, char letter);
    // The world-manifold normal turned to point from the other body towards
    // the object's body.
    static b2Vec2 normalTowards(b2Contact* contact, const XBGameObject* object);
    // The direction of that normal, degrees in [0, 360).
    static float angleTowards(b2Contact* contact, const XBGameObject* object);
    // One-way platforms: a fixture whose idd has "p" as its second character
    // is passed through (the contact disabled for this step) unless the
    // actor's centre is at least kPlatformClearance above its top.
    static constexpr float kPlatformClearance = 0.59375f;
    static void passOneWayPlatform(b2Contact* contact, const b2Body* actor);
};

} // namespace vorn
