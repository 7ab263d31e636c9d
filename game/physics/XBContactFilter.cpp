/*
 * Answers questions about a contact's two fixtures without the caller knowing which is A and which
 * is B. Only passOneWayPlatform changes the contact, by disabling it.
 */
#include "game/physics/XBContactFilter.h"

#include "vorn/objects/XBGameObject.h"
#include "vorn/physics/XBMathGeom.h"
#include "vorn/physics/XBPhysics.h"

namespace vorn {

bool XBContactFilter::isSolid(const b2Contact* contact) {
    return !contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor();
}

bool XBContactFilter::isLike(const b2Contact* contact) {
    // True for two solids and for two sensors, the exact opposite of hasOneSensor.
    return contact->GetFixtureA()->IsSensor() == contact->GetFixtureB()->IsSensor();
}

bool XBContactFilter::hasSolidFixture(const b2Contact* contact) {
    return !contact->GetFixtureA()->IsSensor() || !contact->GetFixtureB()->IsSensor();
}

bool XBContactFilter::hasOneSensor(const b2Contact* contact) {
    return contact->GetFixtureA()->IsSensor() != contact->GetFixtureB()->IsSensor();
}

bool XBContactFilter::involves(const b2Contact* contact, const b2Fixture* fixture) {
    // A null fixture matches nothing, so callers may pass one they never found.
    return fixture && (contact->GetFixtureA() == fixture || contact->GetFixtureB() == fixture);
}

bool XBContactFilter::iddStartsWith(b2Contact* contact, char letter) {
    for (b2Fixture* fixture : {contact->GetFixtureA(), contact->GetFixtureB()}) {
        const engine::String* idd = XBPhysics::fixtureIdd(fixture);
        if (idd && !idd->str().empty() && idd->str().front() == letter) return true;
    }
    return false;
}

b2Vec2 XBContactFilter::normalTowards(b2Contact* contact, const XBGameObject* object) {
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    b2Vec2 normal = manifold.normal;
    // Box2D's normal points from A to B, so it is turned round when the object owns A.
    if (XBPhysics::ownerOf(contact->GetFixtureA()->GetBody()) == object) normal = -normal;
    return normal;
}

float XBContactFilter::angleTowards(b2Contact* contact, const XBGameObject* object) {
    return XBMathGeom::VectorAngle(normalTowards(contact, object));
}

void XBContactFilter::passOneWayPlatform(b2Contact* contact, const b2Body* actor) {
    b2Fixture* platform =
        contact->GetFixtureA()->GetBody() == actor ? contact->GetFixtureB() : contact->GetFixtureA();
    const engine::String* idd = XBPhysics::fixtureIdd(platform);
    // A platform is marked by p as the second letter; the length is tested before that letter is
    // read.
    if (!idd || idd->length() < 2 || idd->str()[1] != 'p') return;
    b2AABB box;
    platform->GetShape()->ComputeAABB(&box, platform->GetBody()->GetTransform(), 0);
    // With the platform's top at 5, the actor passes through until its centre is at least 5 plus
    // the clearance. Box2D enables a contact again at its next update, so this has to be called in
    // every step.
    if (actor->GetPosition().y - kPlatformClearance < box.upperBound.y) contact->SetEnabled(false);
}

} // namespace vorn
