#pragma once

#include <box2d/box2d.h>

#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// A mushroom that throws up whatever lands on it: the hero, blobs, enemies.
class XBBounceMushroom : public XBScriptClass<XBBounceMushroom, XBLevelScript> {
  public:
    static constexpr int kDefaultImpulse = 12;
    // Applied on top of the body's own mass, gravity scale and damping.
    static constexpr double kImpulseFactor = 0.92;

    static XBBounceMushroom* create();

    void onStart() override;
    bool setPropertyByName(const char* name, XBProperty* property) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;

    virtual int getImpulse() const { return impulse; }
    virtual void setImpulse(int value) { impulse = value; }
    // The impulse given to the last body bounced.
    const b2Vec2& getLastImpulse() const { return lastImpulse; }

  private:
    XBBounceMushroom() = default;

    void bounce(b2Body* target);

    int impulse = kDefaultImpulse;
    b2Vec2 lastImpulse{0, 0};
};

} // namespace vorn
