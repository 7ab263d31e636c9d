/*
 * Forwards Box2D's four contact call-backs to the field, with the owners that ownersOf reads from
 * both bodies. The calls arrive while Box2D walks its lists, during a step or a body's
 * destruction, so a body that a handler asks XBPhysics to destroy is queued until that walk is
 * over.
 */
#include "vorn/physics/XBContactListener.h"

#include "vorn/field/XBGameField.h"
#include "vorn/physics/XBPhysics.h"

namespace vorn {

namespace {

struct Owners {
    XBGameObject* a;
    XBGameObject* b;
    // One missing owner is enough to make the pair false and drop the event.
    explicit operator bool() const { return a && b; }
};

Owners ownersOf(b2Contact* contact) {
    return {XBPhysics::ownerOf(contact->GetFixtureA()->GetBody()),
            XBPhysics::ownerOf(contact->GetFixtureB()->GetBody())};
}

} // namespace

void XBContactListener::BeginContact(b2Contact* contact) {
    if (Owners owners = ownersOf(contact)) field->beginContact(owners.a, owners.b, contact);
}

void XBContactListener::EndContact(b2Contact* contact) {
    if (Owners owners = ownersOf(contact)) field->endContact(owners.a, owners.b, contact);
}

void XBContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    if (Owners owners = ownersOf(contact)) field->onPreSolve(owners.a, owners.b, contact, oldManifold);
}

void XBContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (Owners owners = ownersOf(contact)) field->onPostSolve(owners.a, owners.b, contact, impulse);
}

} // namespace vorn
