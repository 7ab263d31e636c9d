#pragma once

#include <box2d/box2d.h>

#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// A free blob: hops in place, follows the hero to the right, is thrown
// onward by waypoints, parks at the last one and flies into the door once
// the hero is in.
class XBBlob : public XBScriptClass<XBBlob, XBLevelScript> {
  public:
    enum State { kStarted = 0, kWaiting = 1, kFollowing = 2, kThrown = 3, kParked = 4, kFlyingIn = 5 };

    // Vertical speed of a hop (m/s).
    static constexpr float kHopSpeed = 16.0f;
    // How far (scene units) the hero gets ahead before the blob follows,
    // and the blob ahead of the hero before it waits again.
    static constexpr float kFollowDistance = 130.0f;
    static constexpr float kFollowForce = 3.0f;
    static constexpr float kThrowFactor = 0.7f;
    static constexpr float kApexSpeed = 0.5f;
    // Blobs collide with everything but enemies (0x0002), the hero (0x0008),
    // other blobs (0x0010) and arrows (0x0020).
    static constexpr unsigned kCategory = 0x0010;
    static constexpr unsigned kMask = 0xFFC5;
    static constexpr float kGravityScale = 2.0f;
    static constexpr float kLinearDamping = 1.0f;
    static constexpr int kEffectLayer = 25;

    static XBBlob* create();

    void onEnterFrame(float& dt) override;
    void onStart() override;
    bool setPropertyByName(const char* name, XBProperty* property) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;
    void onPreSolve(XBGameObject* other, b2Contact* contact, const b2Manifold* manifold) override;

    virtual int getColor() const { return color; }
    virtual void setColor(int value) { color = value; }

    // The colour and the animation that shows it.
    void updateColor(int newColor);
    void setState(int newState);
    int getState() const { return state; }
    // End of the apex animation.
    void onAnim(XBMovicDisplay* shown);
    const b2Vec2& getThrowImpulse() const { return throwImpulse; }

  private:
    XBBlob() = default;

    void playApexAnimation();
    void followHero();
    void flyIntoDoor();
    // The waypoint's throw; true when the other object is one.
    bool meetWaypoint(XBGameObject* other);
    void land(b2Contact* contact);

    int state = kStarted;
    b2Vec2 jumpImpulse{0, 0};
    b2Vec2 throwImpulse{0, 0};
    float lastVy = 0;
    XBGameObject* hero = nullptr;
    bool jumpAnimPlaying = false;
    b2Vec2 followForce{0, 0};
    int color = 0;
};

} // namespace vorn
