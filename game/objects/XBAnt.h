#pragma once

#include "engine/core/Ptr.h"
#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// An archer ant: watches for the hero, aims when it comes near, shoots an
// arrow ("ant bullet") to the side it faces and aims again while the hero
// stays near.
class XBAnt : public XBScriptClass<XBAnt, XBLevelScript> {
  public:
    enum State { kWatching = 1, kAiming = 2, kAttacking = 3, kShooting = 4 };

    static constexpr int kWatchFrames = 40;
    static constexpr int kAimFrames = 100;
    // The hero must come closer than kSightDistance to be aimed at; the shot
    // is called off when it is farther than kShotDistance (squared units).
    static constexpr float kSightDistanceSq = 160000.0f;
    static constexpr float kShotDistanceSq = 202500.0f;
    // The arrow leaves the bow on this frame of the attack.
    static constexpr int kReleaseFrame = 8;
    static constexpr float kArrowOffsetX = 75.0f;
    static constexpr float kArrowOffsetY = 100.0f;

    static XBAnt* create();
    ~XBAnt() override;

    void onStart() override;
    void onEnterFrame(float& dt) override;
    void Free() override;

    void setState(int newState);
    int getState() const { return state; }
    bool getFacingRight() const { return facingRight; }
    void onAttackPlayed(XBMovicDisplay* shown);
    XBMovicDisplay* getAttack() const { return attack.get(); }

  private:
    XBAnt();

    void faceHero();
    void watch();
    void startAttack();
    void shoot();
    // Squared distance to the hero; infinite without one.
    float heroDistanceSq() const;

    int state = kWatching;
    int frames = 0;
    int chirpTimer = 0;
    // Held as well as shown as a child of the ant's display.
    engine::Ptr<XBMovicDisplay> attack;
    bool facingRight = false;
};

} // namespace vorn
