#pragma once

#include <box2d/box2d.h>

#include "engine/core/Ptr.h"
#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// A lizard that catches whatever enters its catching zone with its tongue,
// pulls it along and throws it back up and to the left; touching the
// lizard's body makes it dig away and disappear.
//
// The prey is held while it is caught. A prey that is deleted or loses its
// body ends the catch; the dig, the end of the catch animation and the throw
// all let it go (dynamic again, the tongue off it), so no prey is ever left
// frozen.
class XBLizard : public XBScriptClass<XBLizard, XBLevelScript> {
  public:
    enum State {
        kWaiting = 0,
        kCatching = 1,
        kNoticing = 2,
        kPulling = 3,
        kDigging = 4,
        kFinishing = 5,
        kGone = 6
    };

    // The catch starts once the prey has been in the zone this long...
    static constexpr int kNoticeFrames = 40;
    // ...and an empty zone sends the lizard back to waiting after this.
    static constexpr int kGiveUpFrames = 150;
    // Frames of the catch animation: the tongue reaches out until the first,
    // pulls until the second, and then throws.
    static constexpr int kTongueOutFrame = 8;
    static constexpr int kThrowFrame = 22;
    static constexpr float kThrowStrength = 2.2f;

    static XBLizard* create();
    ~XBLizard() override;

    void onStart() override;
    void onEnterFrame(float& dt) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;
    void endContact(XBGameObject* other, b2Contact* contact) override;
    void Free() override;

    void setState(int newState);
    int getState() const { return state; }
    XBGameObject* getPrey() const { return prey.get(); }
    bool isPreyFrozen() const { return preyFrozen; }
    void onCatchPlayed(XBMovicDisplay* shown);
    void onDiggPlayed(XBMovicDisplay* shown);

  private:
    XBLizard();

    bool preyLost() const;
    b2Body* preyBody() const;
    void releasePrey();
    void notice();
    void startCatch();
    void startPull();
    void startDig();
    void stepCatch(float dt);
    void stepPull(float dt);
    void throwPrey();
    // The step that takes the prey from where it is caught to the point
    // (dx, dy) from the lizard, in that many frames.
    void aimTongue(float dx, float dy, double frames);
    void placePrey(int steps);

    b2Vec2 tongueStep{0, 0};
    b2Vec2 catchStart{0, 0};
    // Compared only, never followed: the zone contact of the prey.
    b2Contact* contact = nullptr;
    int state = kWaiting;
    int frames = 0;
    bool preyFrozen = false;
    engine::Ptr<XBGameObject> prey;
    b2Fixture* bodyFixture = nullptr;
    engine::Ptr<XBMovicDisplay> attack;
    engine::Ptr<XBMovicDisplay> tongue;
};

} // namespace vorn
