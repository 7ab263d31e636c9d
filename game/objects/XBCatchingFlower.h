#pragma once

#include <box2d/box2d.h>

#include "engine/core/Ptr.h"
#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

class XBWumpoController;

// A man-eating flower: a hero that stays in its zone for "delay" frames is
// drawn into its mouth and swallowed, and the level is lost. A hero without
// a body (on its way into the door) cannot be caught.
class XBCatchingFlower : public XBScriptClass<XBCatchingFlower, XBLevelScript> {
  public:
    enum State { kIdle = 0, kNoticing = 1, kSwallowing = 2, kClosing = 3 };

    static constexpr int kDefaultDelay = 40;
    static constexpr int kGiveUpFrames = 150;
    // The idle animation rustles on this frame.
    static constexpr int kRustleFrame = 90;
    // The hero is inside once the swallow passes this frame.
    static constexpr int kSwallowedFrame = 9;
    static constexpr int kGrabSteps = 10;

    static XBCatchingFlower* create();
    ~XBCatchingFlower() override;

    void onStart() override;
    void onEnterFrame(float& dt) override;
    bool setPropertyByName(const char* name, XBProperty* property) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;
    void endContact(XBGameObject* other, b2Contact* contact) override;

    virtual int getDelay() const { return delay; }
    virtual void setDelay(int value) { delay = value; }

    void setState(int newState);
    int getState() const { return state; }
    const b2Vec2& getMouthOffset() const { return mouthOffset; }

  private:
    XBCatchingFlower();

    void rustle();
    void notice();
    void startGrab();
    void stepSwallow(float dt);
    void stepClosing(float dt);
    b2Body* heroBody() const;

    // Compared only, never followed: the hero's zone contact.
    b2Contact* contact = nullptr;
    int frames = 0;
    bool soundPlayed = false;
    b2Vec2 mouthOffset{0, 0};
    int delay = kDefaultDelay;
    int state = kIdle;
    engine::Ptr<XBMovicDisplay> attack;
    XBWumpoController* victim = nullptr;
    b2Body* victimBody = nullptr;
    b2Vec2 grabStart{0, 0};
    b2Vec2 grabStep{0, 0};
    bool grabStarted = false;
};

} // namespace vorn
