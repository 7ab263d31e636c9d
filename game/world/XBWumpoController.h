#pragma once

#include "engine/core/Ptr.h"
#include "game/world/XBActorController.h"
#include "vorn/objects/XBScriptClass.h"
#include "vorn/params/XBPoint.h"

namespace vorn {

class XBWumpoDisplay;

// The hero: bounces by itself at every landing on ground that allows it,
// steers only in the air, passes one-way platforms from below, has one point
// of health and flies into the exit door at the end of a level.
//
// States: 0 playing; 2 spinning before the flight (body removed); 3 flying
// into the door; 1 arrived (display hidden).
class XBWumpoController : public XBScriptClass<XBWumpoController, XBActorController> {
  public:
    enum State { kPlaying = 0, kArrived = 1, kSpinning = 2, kFlying = 3 };

    // The upward impulse of a bounce per kilogram (m/s).
    static constexpr float kBounceSpeed = 21.0f;
    // Frames between two bounces.
    static constexpr int kBounceDelayFrames = 12;
    // Frames of the spin and of the flight into the door.
    static constexpr int kFlightFrames = 20;

    static XBWumpoController* create();
    ~XBWumpoController() override;

    void onEnterFrame(float& dt) override;
    void doInit(XBGameObject* object) override;
    void onStart() override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;
    void onPreSolve(XBGameObject* other, b2Contact* contact, const b2Manifold* manifold) override;
    void stepLeft() override;
    void stepRight() override;

    void subHealth(int amount) { health -= amount; }
    int getHealth() const { return health; }
    // Ignored while spinning or flying; the point is in scene units.
    void flyToDoor(XBPoint* point);
    // While off, the frame update does nothing.
    void disable(bool off) { enabled = !off; }
    bool isEnabled() const { return enabled; }
    void setState(int newState);
    int getState() const { return state; }
    XBWumpoDisplay* getWumpoDisplay() const { return wumpoDisplay; }
    bool getBounceAllowed() const { return bounceAllowed; }
    int getBounceDelay() const { return bounceDelay; }
    const b2Vec2& getImpulse() const { return impulse; }

  private:
    XBWumpoController();

    void stepSpin();
    void stepFlight();
    void bounceWhenLanded();
    void brakeOnRelease();
    // The air push of a step: the impulse below 2 m/s, then the actor's force.
    void steer(float sign, float impulseX);

    int state = kPlaying;
    XBWumpoDisplay* wumpoDisplay = nullptr;
    int bounceDelay = 0;
    b2Vec2 impulse{0, 0};
    bool bounceAllowed = false;
    bool enabled = true;
    bool braked = false;
    engine::Ptr<XBPoint> doorPoint;
    engine::Ptr<XBPoint> flightStep;
    int stateFrames = 0;
    int health = 1;
};

} // namespace vorn
