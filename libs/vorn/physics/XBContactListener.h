#pragma once

#include <box2d/box2d.h>

namespace vorn {

class XBGameField;

// Turns Box2D's contact call-backs into field contact events between the
// objects that own the two bodies, fixture A's object first. The field
// applies the listening gates. Bodies without an owning object (made by hand
// outside the scene framework) are passed over.
class XBContactListener : public b2ContactListener {
  public:
    explicit XBContactListener(XBGameField* field) : field(field) {}
    ~XBContactListener() override = default;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  private:
    XBGameField* field;
};

} // namespace vorn
