#pragma once

#include <box2d/box2d.h>

#include "engine/core/Array.h"
#include "engine/core/Ptr.h"
#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"

namespace vorn {

// Moves a dynamic body like a character: while a direction is held and the
// body is below the speed limit, the frame update pushes it with a force; it
// tracks the contacts under the body (landed) and reports each landing
// through onGroundHit. The hero controller derives from it and replaces the
// horizontal steps and the landing reaction.
//
// Units are Box2D's: metres, metres per second, newtons. The object must
// have its body when the script is attached.
class XBActorController : public XBScriptClass<XBActorController, XBScriptComponent> {
  public:
    // The fixed speed limit of every step, m/s ("hSpeed" and "vSpeed" are
    // stored but do not change it).
    static constexpr float kSpeedLimit = 10.0f;

    static XBActorController* create();
    ~XBActorController() override;

    void onEnterFrame(float& dt) override;
    void doInit(XBGameObject* object) override;
    void onStart() override;
    bool setPropertyByName(const char* name, XBProperty* property) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;
    void endContact(XBGameObject* other, b2Contact* contact) override;

    virtual void onGroundHit(b2Contact* contact);
    virtual void stepLeft();
    virtual void stepRight();
    virtual void stepUp();
    virtual void stepDn();
    virtual bool getIsLanded() const { return isLanded; }
    virtual bool getIsSwim() const { return isSwim; }
    virtual bool getIsJumpUp() const { return isJumpUp; }
    virtual bool getIsFlying() const { return isFlying; }
    virtual void setIsFlying(bool flying) { isFlying = flying; }
    virtual float getHSpeed() const { return hSpeed; }
    virtual void setHSpeed(float speed) { hSpeed = speed; }
    virtual float getVSpeed() const { return vSpeed; }
    virtual void setVSpeed(float speed) { vSpeed = speed; }
    virtual bool getLookRight() const { return lookRight; }

    void moveLeft();
    void moveRight();
    void stopLeft() { goLeft = false; }
    void stopRight() { goRight = false; }
    void startUp();
    void startDn();
    void stopUp() { goUp = false; }
    void stopDn() { goDn = false; }
    void stopAll();
    void setForceMult(float multiplier) { forceMult = multiplier; }
    float getForceMult() const { return forceMult; }
    // No force, no linear or angular velocity.
    void resetForces();

    // Written by the tilt input; the input's stop puts 1.0 back.
    void setHForceFactor(float factor) { hForceFactor = factor; }
    float getHForceFactor() const { return hForceFactor; }
    bool getGoLeft() const { return goLeft; }
    bool getGoRight() const { return goRight; }
    const b2Vec2& getForce() const { return force; }
    int getGroundContactCount() const;

    // Whether the contact's other body lies under the object: its normal
    // towards the object points strictly between 25 and 160 degrees.
    static bool contactUnderActor(b2Contact* contact, const XBGameObject* object);

  protected:
    XBActorController() = default;

    // The push of one horizontal step: sign -1 left, +1 right.
    void stepHorizontal(float sign);

    b2Vec2 force{0, 0};
    engine::Ptr<engine::Array> groundContacts;
    b2Body* actorBody = nullptr;
    float forceMult = 1.0f;
    float mass = 0;
    bool goLeft = false, goRight = false, goUp = false, goDn = false;
    b2Vec2 velocity{0, 0};
    float hForceFactor = 1.0f;
    bool isLanded = false;
    bool isSwim = false;
    bool isJumpUp = false;
    bool isFlying = false;
    float hSpeed = 14.0f;
    float vSpeed = 14.0f;
    bool lookRight = true;
};

} // namespace vorn
