#pragma once

#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// The ant's arrow: flies straight for a while, drops when it hits anything
// solid (hurting the hero once if that is what it hit) or runs out of
// flight, then fades away and goes.
class XBAntBullet : public XBScriptClass<XBAntBullet, XBLevelScript> {
  public:
    enum State { kLying = 0, kFlying = 1, kFalling = 2, kFading = 3 };

    static constexpr float kFlightSpeed = 6.0f;
    static constexpr int kFlightFrames = 130;
    static constexpr int kFallFrames = 30;
    static constexpr int kFadeStep = 2;
    static constexpr int kGoneOpacity = 20;
    static constexpr unsigned kCategory = 0x0020;

    static XBAntBullet* create();

    void onStart() override;
    void onEnterFrame(float& dt) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;

    // Shoots the arrow to the right or to the left.
    void doFly(bool right);
    void setState(int newState);
    int getState() const { return state; }
    void doDestroy();
    bool isDestroyed() const { return destroyed; }

  private:
    XBAntBullet() = default;

    void fly();
    void fall();
    void fade();

    bool destroyed = false;
    int frames = 0;
    int state = kLying;
};

} // namespace vorn
